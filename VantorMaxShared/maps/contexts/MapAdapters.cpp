/*
 * Keeps the stop for unmatched point kinds out of the evalInMaxShadeContext template.
 */
#include "VantorMaxShared/maps/contexts/MapAdapters.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor::Detail {

void unknownShadingPointKind() {
    Tulmar::Detail::throwStopException("MapAdapters.cpp", 94);
}

} // namespace Tulmar::Vantor::Detail
