/*
 * Passes OpenEXR's reads, writes, seeks and tells on to the caller's streams, and turns their
 * short reads and refused writes into exceptions.
 */
#include "imageIoStreams/OpenEXRStreamAdapters.h"

#include <OpenEXR/Iex.h>

OIIO_NAMESPACE_BEGIN

namespace {
constexpr const char* streamName = "{stream}";
}

OpenEXRInputStreamAdapter::OpenEXRInputStreamAdapter(InputStream& stream)
    : Imf::IStream(streamName)
    , mStream(&stream) {}

OpenEXRInputStreamAdapter::~OpenEXRInputStreamAdapter() = default;

bool OpenEXRInputStreamAdapter::read(char c[], int n) {
    // Without the clamp a count of -1 would turn into the largest size_t.
    const size_t wanted = n < 0 ? 0 : static_cast<size_t>(n);
    if (mStream->read(c, wanted) < wanted) {
        throw Iex::InputExc("Error while reading a stream.");
    }
    // After FileInputStream gives exactly the last bytes this is still true, since feof is set
    // only by a read that runs past the end.
    return !mStream->isEof();
}

uint64_t OpenEXRInputStreamAdapter::tellg() {
    return mStream->tellg();
}

void OpenEXRInputStreamAdapter::seekg(uint64_t position) {
    mStream->seekg(position);
}

OpenEXROutputStreamAdapter::OpenEXROutputStreamAdapter(OutputStream& stream)
    : Imf::OStream(streamName)
    , mStream(&stream) {}

OpenEXROutputStreamAdapter::~OpenEXROutputStreamAdapter() = default;

void OpenEXROutputStreamAdapter::write(const char c[], int n) {
    const size_t length = n < 0 ? 0 : static_cast<size_t>(n);
    if (!mStream->write(c, length)) {
        // Set before the throw, which leaves the function.
        mWriteFailed = true;
        throw Iex::IoExc("Error while writing a stream.");
    }
}

uint64_t OpenEXROutputStreamAdapter::tellp() {
    return mStream->tellp();
}

void OpenEXROutputStreamAdapter::seekp(uint64_t position) {
    mStream->seekp(position);
}

OIIO_NAMESPACE_END
