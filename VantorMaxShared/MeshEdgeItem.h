#pragma once

#include "VantorMaxShared/CustomItemBase.h"

namespace Tulmar::Vantor {

/// The visible edges of a mesh (not owned; it must outlive the item) in its node's colour.
class MeshEdgeItem : public MaxSDK::Graphics::Utilities::MeshEdgeRenderItem, public CustomItemBase {
public:
    explicit MeshEdgeItem(::Mesh* mesh)
        : MeshEdgeRenderItem(mesh, false, false) {}

    void Realize(MaxSDK::Graphics::DrawContext& dc) override;
};

} // namespace Tulmar::Vantor
