#pragma once

#include "MeshFileContent.h"

#include "tulmar/core/Expected.h"

#include <string>
#include <string_view>

namespace Tulmar::Vantor::Io {

/// The ".vgeo" proxy format, little-endian: "VGEO", version, times, units, flags, names, then per sample its box,
/// point cloud, positions, normals, map channels and 72-byte face records, each list led by its count.
std::string encodeVgeo(const MeshFileContent& content);
/// Refuses anything that is not a complete, consistent file: counts beyond the bytes left, faces whose indices
/// leave the sample, a constant-topology flag over samples that differ, bytes after the last sample.
Expected<MeshFileContent> decodeVgeo(std::string_view bytes);

} // namespace Tulmar::Vantor::Io
