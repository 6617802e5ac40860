#pragma once

#include "maxsdk/Mesh.h"
#include "maxsdk/Persist.h"

namespace MaxStandIn::Detail {

/// Writes the mesh (vertices, faces, map channels, explicit normals) as chunks at the current level.
IOResult saveMesh(ISave* isave, Mesh& mesh);
/// Reads chunks written by saveMesh until the level ends; unknown chunks are skipped.
IOResult loadMesh(ILoad* iload, Mesh& mesh);

} // namespace MaxStandIn::Detail
