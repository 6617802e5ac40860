#pragma once

#include "strewcore/Config.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The faces of `mesh` as the scatter core takes them: corners, specified normals, a tangent per corner, the
/// material id and, into `surface`, the texture coordinates of every map channel. `mesh` is not changed.
void fillDistributionTriangles(const Mesh& mesh, Scatter::DistributionSurface& surface);

/// The faces with corners, normals and tangents only (the surface as it deforms).
Stack<Scatter::Triangle> distributionTriangleFrames(const Mesh& mesh);

} // namespace Tulmar::Vantor
