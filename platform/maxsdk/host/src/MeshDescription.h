#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

class Mesh;

namespace MaxHost {

/// Fills `mesh` from the "mesh" value of a scene description's object: either an object with
/// "vertices" (three numbers each), "faces" (three vertex indices each), optional per-face
/// "smoothing" groups and "materialIds", and optional "mapChannels" (channel number → "vertices"
/// of two or three numbers and "faces" of three indices, one per face); or the name of a Wavefront
/// OBJ file, relative to `folder`, whose polygons become fans of triangles. Returns the reason when
/// the value does not describe a valid mesh; `mesh` is then left as it was.
std::string readMeshDescription(const nlohmann::json& value, const std::filesystem::path& folder, Mesh& mesh);

/// Reads the text of an OBJ file into `mesh`: "v", "vt", "f" (with v, v/vt, v//vn or v/vt/vn corners,
/// negative indices counting back), "s" smoothing groups and "usemtl" (a material id per name, in
/// the order they first appear); other statements are ignored. The reason on failure names the line.
std::string readObjText(const std::string& text, Mesh& mesh);

} // namespace MaxHost
