#pragma once

#include "max.h"

#include "tintlib/DistanceMap.h"
#include "tulmar/core/Stack.h"

namespace Tulmar::Vantor {

/// The system's scatter object and its second class.
inline const Class_ID SCATTER_CLASS_ID(0x63b20069, 0x325e5220);
inline const Class_ID SCATTER_SECOND_CLASS_ID(0x63b20069, 0x325e5221);

/// The most records one scatter object adds; the rest of its instances are left out.
inline constexpr i64 SCATTER_RECORD_LIMIT = 5000000;

/// Appends the geometry of `node`'s object at `t` as distance records: the faces of its mesh (in world space with
/// `worldSpace`, else in the object's own space), a spline's segments as degenerate triangles, each particle's shape
/// and each scatter instance's model. A node without an object adds nothing. `scatterLimitReached` is set when a
/// scatter object was cut at SCATTER_RECORD_LIMIT.
void appendNodeGeometry(Stack<TriangleGeometry>& records, INode& node, TimeValue t, bool worldSpace,
                        bool& scatterLimitReached);

/// Appends every face of `mesh` under `tm`: the first vertex and the edges to the second and third. A mirroring
/// transform swaps the two edges, so that the face keeps its orientation.
void appendMeshGeometry(Stack<TriangleGeometry>& records, const Mesh& mesh, const Matrix3& tm);

} // namespace Tulmar::Vantor
