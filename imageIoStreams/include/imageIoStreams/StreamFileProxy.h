#pragma once

#include "imageIoStreams/Streams.h"

#include <string>

OIIO_NAMESPACE_BEGIN
namespace Streamutil {

// A temporary file that takes all bytes of an input stream, so that a reader that opens only named files can
// read a stream, or hands its bytes on to an output stream. The file is private to its user (mode 0600, a
// random name, never an existing file or link) and is deleted with the proxy. Move-only: a proxy owns its file.
class StreamFileProxy {
public:
    StreamFileProxy();
    ~StreamFileProxy();

    StreamFileProxy(const StreamFileProxy&) = delete;
    StreamFileProxy& operator=(const StreamFileProxy&) = delete;
    StreamFileProxy(StreamFileProxy&& other) noexcept;
    StreamFileProxy& operator=(StreamFileProxy&& other) noexcept;

    // Copies the stream from its first byte; false when the file cannot be written or a read comes back
    // short before the end. The stream is left where the last read left it.
    bool dumpStream(InputStream& stream);
    // Writes the file's bytes to the stream from its start; false when no file was written or the stream
    // refuses a write. Without a file the stream is neither moved nor written.
    bool feedStream(OutputStream& stream);

    // Empty when no temporary path could be reserved.
    const std::string& filename() const { return mPath; }

private:
    void removeFile();

    std::string mPath;
    bool mCreated = false;
};

} // namespace Streamutil
OIIO_NAMESPACE_END
