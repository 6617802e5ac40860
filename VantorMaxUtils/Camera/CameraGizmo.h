#pragma once

// The camera's viewport meshes: its icon, one shape per group of projection types, and the rectangle of its
// planes. The builders keep nothing; everything they make lives in the mesh passed in.

#include "maxsdk/Mesh.h"

namespace Tulmar::Vantor {

/// The icon of the orthographic, perspective and fisheye projections: a camera body with a lens along -Z
/// (327 vertices, 269 faces), every coordinate times `scale`.
void buildCameraGizmoDefault(float scale, Mesh& mesh);
/// The spherical projection's icon: a truncated icosahedron with a lens disc on each hexagon (360, 316).
void buildCameraGizmoShape2(float scale, Mesh& mesh);
/// The cylindrical projection's icon: a hexagonal prism with six lenses around Y and two plates (192, 152).
void buildCameraGizmoShape3(float scale, Mesh& mesh);
/// The cube-map projection's icon: a cube with a hood and a lens on each side (208, 180).
void buildCameraGizmoShape4(float scale, Mesh& mesh);

/// Replaces the mesh with the rectangle through the first four of `points` (in order around it; the count is not
/// looked at, so at least four must be there): two faces, the four sides visible, the diagonal 0-2 hidden.
void buildQuadMesh(const Point3* points, int count, Mesh& mesh);

/// Copies `point` into vertex `index`, which must be below the count last given to Mesh::setNumVerts.
void setMeshVert(Mesh& mesh, int index, const Point3& point);
/// Sets the face's vertices in this order, its winding; nothing else of the face changes.
void setFaceVerts(Face& face, DWORD a, DWORD b, DWORD c);
/// Replaces the face's smoothing-group word.
void setFaceSmGroup(Face& face, DWORD smGroup);

} // namespace Tulmar::Vantor
