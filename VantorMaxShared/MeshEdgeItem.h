#pragma once

#include "VantorMaxShared/CustomItemBase.h"

namespace Tulmar::Vantor {

namespace Detail {
/// The item's own copy of its mesh, a base so that it exists before the edge item that draws it is built.
struct OwnedItemMesh {
    ::Mesh ownedMesh;
};
} // namespace Detail

/// The visible edges of a mesh in its node's colour. The item draws a copy of the mesh: the viewport may keep and
/// draw the item after its object rebuilt or freed the mesh it was made from (a redraw before the next update, or
/// an object deleted meanwhile).
class MeshEdgeItem : private Detail::OwnedItemMesh,
                     public MaxSDK::Graphics::Utilities::MeshEdgeRenderItem,
                     public CustomItemBase {
public:
    explicit MeshEdgeItem(const ::Mesh& mesh)
        : OwnedItemMesh{mesh}
        , MeshEdgeRenderItem(&ownedMesh, false, false) {}

    void Realize(MaxSDK::Graphics::DrawContext& dc) override;
};

} // namespace Tulmar::Vantor
