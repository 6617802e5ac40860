#pragma once

#include "VantorMaxShared/CustomItemBase.h"

#include "tulmar/core/Types.h"

namespace Tulmar::Vantor {

/// Coloured line lists of an object's viewport display (icons, gizmos, boxes). The owner adds the
/// lines through the spline item's own operations; the item follows its node's colour.
class LinesRenderItem : public MaxSDK::Graphics::Utilities::SplineRenderItem, public CustomItemBase {
public:
    /// Flag bit 0: drawn without the scale of the node's transform.
    static constexpr i32 NO_SCALE = 1;

    explicit LinesRenderItem(i32 flags = 0)
        : mItemFlags(flags) {}

    /// The node through whose view the item is not drawn (a camera's own lines).
    void setOwner(INode* owner) { mOwner = owner; }

    /// Recolours every vertex when the colour changed, then builds the buffers.
    void Realize(MaxSDK::Graphics::DrawContext& dc) override;
    void Display(MaxSDK::Graphics::DrawContext& dc) override;

private:
    i32 mItemFlags;
    INode* mOwner = nullptr;
};

} // namespace Tulmar::Vantor
