/*
 * Hands a changed node colour to the edge item before the base class realizes it.
 */
#include "VantorMaxShared/MeshEdgeItem.h"

namespace Tulmar::Vantor {

void MeshEdgeItem::Realize(MaxSDK::Graphics::DrawContext& dc) {
    if (updateColor(dc)) {
        SetColor(AColor(*cachedColor()));
    }
    MeshEdgeRenderItem::Realize(dc);
}

} // namespace Tulmar::Vantor
