#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"

#include "max.h"
#include "maxsdk/Nitrous.h"

namespace Tulmar::Vantor {

/// The colour of a line-based viewport item, decided per node: a colour function of (node, time),
/// overridden by the node's state colour (selected, frozen, dependent), and the last colour used.
class CustomItemBase {
public:
    using ColorFunction = Function<Color(INode*, TimeValue)>;

    /// The colour function starts as the node's viewport colour.
    CustomItemBase();
    virtual ~CustomItemBase() = default;

    void setColorFunction(ColorFunction function) { mColorFunction = std::move(function); }
    const Optional<Color>& cachedColor() const { return mCachedColor; }

    /// Recomputes the colour for the draw context's node and time; true when it differs from the
    /// cached one (or none was cached), which it then replaces.
    bool updateColor(MaxSDK::Graphics::DrawContext& dc);

private:
    ColorFunction mColorFunction;
    Optional<Color> mCachedColor;
};

/// Whether the viewport being drawn looks through `owner` (a camera's own view hides its gizmos).
bool isOwnersView(MaxSDK::Graphics::DrawContext& dc, INode* owner);

/// The colour packed as 0xFFRRGGBB, each channel the low 8 bits of int(c × 255 + 0.5).
DWORD packItemColor(const Color& color);

/// Wraps `item` in a custom render item handle of visibility group `group` (the gizmo group unless
/// given), with `consolidation` when it names a strategy, and adds it.
void addCustomRenderItem(MaxSDK::Graphics::IRenderItemContainer& container, MaxSDK::Graphics::ICustomRenderItem* item,
                         int group = MaxSDK::Graphics::RenderItemVisible_Gizmo,
                         const MaxSDK::Graphics::ConsolidationData& consolidation = {});

/// Whether the viewports run the retained-mode (render item) display.
bool isNitrousActive();

} // namespace Tulmar::Vantor
