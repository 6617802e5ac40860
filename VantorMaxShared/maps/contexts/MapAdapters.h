#pragma once

#include "VantorMaxShared/maps/TexmapToVantorMap.h"
#include "VantorMaxShared/maps/contexts/EnvironmentShadeContext.h"
#include "VantorMaxShared/maps/contexts/MediumShadeContext.h"
#include "VantorMaxShared/maps/contexts/SurfaceShadeContext.h"

namespace Tulmar::Vantor {

namespace Detail {
/// Stops: the render core handed a shading point of a kind no 3ds Max context stands for.
[[noreturn]] void unknownShadingPointKind();
} // namespace Detail

/// Calls `call` (the adapter's 3ds Max map, a 3ds Max shade context) with the context that stands
/// for `point`'s kind (surface, medium or environment), built on the stack and gone on the way out,
/// also when the map throws. Any other kind of point stops.
template <typename Call>
auto evalInMaxShadeContext(const TexmapToVantorMap& adapter, const IShadeContext& point, MapCache* cache, Call&& call) {
    switch (point.kind()) {
    case IShadeContext::SURFACE: {
        SurfaceShadeContext sc(point, cache, adapter.settings(), adapter.time(), adapter.inMaterialEditor());
        return call(adapter.texmap(), sc);
    }
    case IShadeContext::MEDIUM: {
        MediumShadeContext sc(point, cache, adapter.settings(), adapter.time(), adapter.inMaterialEditor());
        return call(adapter.texmap(), sc);
    }
    case IShadeContext::ENVIRONMENT: {
        EnvironmentShadeContext sc(point, cache, adapter.settings(), adapter.time(), adapter.inMaterialEditor());
        return call(adapter.texmap(), sc);
    }
    default:
        Detail::unknownShadingPointKind();
    }
}

} // namespace Tulmar::Vantor
