/*
 * Returns the given colour unchanged, whatever the shading context.
 */
#include "tintlib/TonemapControlMap.h"

namespace Tulmar {

Rgb TonemapControlMap::unmapIfNotAffected(const Rgb& color, const IShadeContext&) const {
    return color;
}

} // namespace Tulmar
