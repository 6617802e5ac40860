#pragma once

#include "hairfur/HairFur.h"
#include "vantor/scene/Primitives.h"

namespace Tulmar::Vantor {

/// The strands of `hair` into `geometry`: each point's radius from the strand's root radius to its tip radius, and
/// per mapping channel (at least one) the strand's coordinates with the position along the strand (0 at the root,
/// 1 at the last point) added to w, in one buffer of all points with each strand's start index.
void fillHairStrands(const HairFur::IHairSet& hair, HairGeometry& geometry);

} // namespace Tulmar::Vantor
