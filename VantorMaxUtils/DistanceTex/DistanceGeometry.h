#pragma once

#include "max.h"

#include "tintlib/DistanceMap.h"
#include "tulmar/core/Stack.h"

namespace Tulmar::Vantor {

/// Appends the geometry of `node`'s object at `t` as distance records: the faces of its mesh (in world space with
/// `worldSpace`, else in the object's own space), and a spline's segments as degenerate triangles. A node without an
/// object adds nothing.
void appendNodeGeometry(Stack<TriangleGeometry>& records, INode& node, TimeValue t, bool worldSpace);

/// Appends every face of `mesh` under `tm`: the first vertex and the edges to the second and third. A mirroring
/// transform swaps the two edges, so that the face keeps its orientation.
void appendMeshGeometry(Stack<TriangleGeometry>& records, const Mesh& mesh, const Matrix3& tm);

} // namespace Tulmar::Vantor
