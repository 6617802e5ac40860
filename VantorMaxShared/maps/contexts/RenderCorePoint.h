#pragma once

#include "VantorMaxShared/maps/contexts/MaxToVantorShadeContext.h"

#include "max.h"

#include "vantor/scene/MapCache.h"

namespace Tulmar::Vantor {

/// Calls `evaluate` (a render-core point, an empty map cache) at the render-core point that `sc`
/// stands on when it is one of the system's contexts, else at a reverse context over `sc`.
template <typename Evaluate> auto atRenderCorePoint(ShadeContext& sc, Evaluate&& evaluate) {
    MapCache cache;
    if (const auto* point = reinterpret_cast<const IShadeContext*>(sc.Execute(SC_EXECUTE_SHADING_POINT))) {
        return evaluate(*point, cache);
    }
    const MaxToVantorShadeContext reverse(sc);
    return evaluate(reverse, cache);
}

} // namespace Tulmar::Vantor
