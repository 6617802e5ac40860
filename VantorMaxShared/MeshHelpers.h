#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/math/Vector3.h"
#include "vantor/files/AxisBox.h"

#include "max.h"

namespace Tulmar::Vantor {

/// Resets `mesh` to the 8 vertices and 12 faces of `box`: one smoothing group per side (the
/// bottom side none), the diagonal edge of each side invisible, material id 0, smoothing flags off.
void buildBoxMesh(const AxisBox& box, ::Mesh& mesh);

/// Resets `mesh` to a UV sphere of `radius` around the origin: two poles and `rings` rings of
/// `segments` vertices (rings × segments + 2 vertices, 2 × segments × rings faces), texture
/// vertices with a seam copy of each pole per segment, smoothing group 1 everywhere and material ids
/// cycling through 0 .. `materialIdCount` − 1 per face pair, starting at 1. Segments and rings
/// below 1, and a material id count below 1, count as 1.
void buildSphereMesh(::Mesh& mesh, f32 radius, i32 segments, i32 rings, i32 materialIdCount);

/// Draws the 12 edges of `box` through `gw` as one open polyline of 16 points.
void drawBoxWireframe(GraphicsWindow& gw, const AxisBox& box);

/// `count` points spread uniformly over the faces of `mesh` (by area). The generator is seeded
/// with a fixed seed, so the same mesh always gives the same points. A mesh without faces, or a
/// count of 0 or less, gives none; faces whose corners lie outside the vertices are left out.
Stack<Pos> sampleMeshSurfacePoints(const ::Mesh& mesh, i32 count);

} // namespace Tulmar::Vantor
