/*
 * Runs the full displacement collection and tests only its map, ignoring the levels.
 */
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/parsers/DisplacementCollection.h"

namespace Tulmar::Vantor {

bool hasDisplacementMap(Mtl* mtl, const TimeValue t) {
    return collectDisplacement(mtl, t).map != nullptr;
}

} // namespace Tulmar::Vantor
