#pragma once

#include "vantor/files/OpenVdbGridInfo.h"

#include <openvdb/openvdb.h>

namespace Tulmar::Vantor::Detail {

/// Opens an OpenVDB file for reading; the library's grid types are registered first. Throws OpenVdbException.
openvdb::io::File openVdbFile(const Tulmar::Io::Path& path);

/// The information of a grid whose active voxels lie in `activeBox` (in index space).
OpenVdbGridInfo describeGrid(const openvdb::GridBase& grid, const openvdb::CoordBBox& activeBox);

/// Runs `read`, turning any failure of the library into an OpenVdbException that names the file.
template <typename Read> auto readingVdb(const Tulmar::Io::Path& path, Read&& read) {
    try {
        return read();
    } catch (const OpenVdbException&) {
        throw;
    } catch (const std::exception& e) {
        throw OpenVdbException(u"Cannot read the OpenVDB file \"" + path.fileName() + u"\": " +
                               String::fromUtf8(e.what()));
    }
}

} // namespace Tulmar::Vantor::Detail
