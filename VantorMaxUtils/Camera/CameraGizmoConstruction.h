#pragma once

// The steps every icon table runs, in the order the generated tables call them.

#include "maxsdk/Mesh.h"

namespace Tulmar::Vantor {

/// Empties the mesh into `vertexCount` vertices and `faceCount` faces.
void beginIcon(Mesh& mesh, int vertexCount, int faceCount);
/// Vertex `index` from the table's single-precision values, each times `scale`.
void setIconVert(Mesh& mesh, float scale, int index, float x, float y, float z);
/// Face `index`: its vertices, the visibility of its edges a-b, b-c and c-a, and its smoothing mask.
void setIconFace(Mesh& mesh, int index, DWORD a, DWORD b, DWORD c, int visAB, int visBC, int visCA, DWORD smGroup);
/// Normals, bounding box and edge list of the finished icon.
void endIcon(Mesh& mesh);

} // namespace Tulmar::Vantor
