#pragma once

#include "tulmar/core/AutoPtr.h"
#include "tulmar/io/Path.h"
#include "vantor/files/FileSystem.h"
#include "vantor/files/IMesh.h"

namespace Tulmar::Vantor::Io {

/// A proxy mesh file. ".vgeo" files (the format written here) and ".obj" files are read; the older ".vbin",
/// ".vmesh", ".vzmesh" and ".vproxy" formats are refused with a message. Sizes and indices read from a file are
/// checked before anything is allocated or used, so a damaged file is refused, never half-read. Reading from
/// several threads at once is safe; saving is not.
class IMeshFile : public IMesh {
public:
    /// Axis convention of `create`: Z up, as the file stores it.
    static constexpr i32 AXIS_Z_UP = 0;

    /// Opens `path` through `fileSystem`, which must outlive the file. Never fails: a file that cannot be read
    /// answers isOpened() false with the reason in errorText(), and can still be saved to (that is how new files
    /// are made). Only axis convention 0 is known.
    static AutoPtr<IMeshFile> create(const Tulmar::Io::Path& path, i32 axisConvention, IFileSystem& fileSystem);

    virtual bool isOpened() const = 0;
    /// Whether the samples differ in their faces or counts (then they cannot be blended).
    virtual bool topologyChanges() const = 0;
    /// Writes every sample of `source` (none is allowed: such a file opens with no samples) to this file's path in the
    /// ".vgeo" format; the file then holds them and
    /// counts as opened. On failure (another extension, a sample the source cannot deliver or whose indices are
    /// broken, a write error) the answer is false, errorText() tells why and the file on disk is unchanged.
    virtual bool save(IMesh& source) = 0;
    /// Why the file did not open or the last save failed; empty otherwise.
    virtual const String& errorText() const = 0;
    virtual const Tulmar::Io::Path& path() const = 0;
};

namespace StandIn {
/// Test hook of the stand-in: how often readSample was called on `file` (0 for a file of another kind).
i32 readSampleCalls(const IMeshFile& file);
} // namespace StandIn

} // namespace Tulmar::Vantor::Io
