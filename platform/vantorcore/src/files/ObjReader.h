#pragma once

#include "MeshFileContent.h"

#include "tulmar/core/Expected.h"

#include <string_view>

namespace Tulmar::Vantor::Io {

/// Reads a Wavefront ".obj" text into one static sample: "v", "vt" (map channel 1), "vn", "f" (polygons split
/// into fans, the inner edges hidden), "o" (the object name), "usemtl" (material ids by first appearance, the
/// first name as the material name). Faces without normals get their flat normal; faces without texture
/// coordinates in a file that has some use (0, 0, 0). Other statements are skipped. Every index is checked.
Expected<MeshFileContent> readObj(std::string_view text);

} // namespace Tulmar::Vantor::Io
