/*
 * Lets code written against OpenImageIO's IOProxy read or write a caller's stream, which must
 * outlive the proxy. Positional calls move the stream's single position and then put it back, so
 * they must not run at the same time as other calls on that stream.
 */
#include "imageIoStreams/StreamIOProxy.h"

#include <limits>

OIIO_NAMESPACE_BEGIN

namespace {

constexpr const char* proxyName = "{stream}";

// A position beyond the signed range, such as all ones, becomes -1.
int64_t signedPosition(size_t position) {
    return position > static_cast<size_t>(std::numeric_limits<int64_t>::max()) ? -1 : static_cast<int64_t>(position);
}

} // namespace

InputStreamIOProxy::InputStreamIOProxy(InputStream& stream)
    : IOProxy(proxyName, Read)
    , mStream(&stream) {}

int64_t InputStreamIOProxy::tell() {
    return signedPosition(mStream->tellg());
}

bool InputStreamIOProxy::seek(int64_t offset) {
    if (offset < 0) {
        return false;
    }
    mStream->seekg(static_cast<size_t>(offset));
    // Reading the position back shows whether the seek succeeded.
    return tell() == offset;
}

size_t InputStreamIOProxy::read(void* buffer, size_t size) {
    return mStream->read(buffer, size);
}

size_t InputStreamIOProxy::pread(void* buffer, size_t size, int64_t offset) {
    const int64_t before = tell();
    if (before < 0 || !seek(offset)) {
        return 0;
    }
    const size_t count = read(buffer, size);
    // If the old position cannot be restored, the result is 0 even though bytes were read.
    return seek(before) ? count : 0;
}

OutputStreamIOProxy::OutputStreamIOProxy(OutputStream& stream)
    : IOProxy(proxyName, Write)
    , mStream(&stream) {}

int64_t OutputStreamIOProxy::tell() {
    return signedPosition(mStream->tellp());
}

bool OutputStreamIOProxy::seek(int64_t offset) {
    if (offset < 0) {
        return false;
    }
    mStream->seekp(static_cast<size_t>(offset));
    return tell() == offset;
}

size_t OutputStreamIOProxy::write(const void* buffer, size_t size) {
    // The stream reports only success or failure, so a partial write counts as 0 bytes.
    return mStream->write(buffer, size) ? size : 0;
}

size_t OutputStreamIOProxy::pwrite(const void* buffer, size_t size, int64_t offset) {
    const int64_t before = tell();
    if (before < 0 || !seek(offset)) {
        return 0;
    }
    const size_t count = write(buffer, size);
    return seek(before) ? count : 0;
}

OIIO_NAMESPACE_END
