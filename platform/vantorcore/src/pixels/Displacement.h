#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/math/Vector3.h"

namespace Tulmar::Vantor {

class Mesh;

/// The vertex positions of the mesh's first time step as the renderer traces them: each vertex moved along its
/// normal by the displacement record of its first face's material id (wrapping round the list). A record with a
/// map moves it by minLevel + (maxLevel - minLevel) x the map's mono value at the vertex's coordinates of the
/// record's channel; a record without a map, or a mesh without records, leaves the vertex where it is.
Stack<Pos> displacedPositions(const Mesh& mesh);

} // namespace Tulmar::Vantor
