#pragma once

#include "vantor/scene/CameraData.h"

#include "max.h"

namespace Tulmar::Vantor {

/// `texmap` sampled at `t` over a `width` × `height` grid (as `evalTexmap` samples it) as the render core's colour
/// image, row by row: the pixel of column x and row y is at index y × width + x, alpha kept. An empty sample (null
/// map, empty grid, a black map) gives the empty image.
ColorImage evalTexmapImage(Texmap* texmap, i32 width, i32 height, TimeValue t);

} // namespace Tulmar::Vantor
