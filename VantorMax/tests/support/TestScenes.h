#pragma once

#include "max.h"

namespace Tulmar::Vantor::TestSupport {

/// A unit quad in the z = 0 plane moved by `offset` on x: two faces (0, 1, 2) and (0, 2, 3) of smoothing group 1,
/// edges 0 and 1 visible, with texture channel 1 (vertex v at (v, 0.5)).
void buildQuad(::Mesh& mesh, float offset);

/// A material of one of the host's own classes; null for a class it does not have.
Mtl* newHostMaterial(const Class_ID& id);
/// A map of one of the host's own classes; null for a class it does not have.
Texmap* newHostTexmap(const Class_ID& id);

} // namespace Tulmar::Vantor::TestSupport
