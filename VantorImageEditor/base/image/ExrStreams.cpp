/*
 * Lets OpenEXR read and write through the base library's streams, and sets the global thread count
 * that loading and saving share.
 */
#include "base/image/ExrStreams.h"

#include "tulmar/core/System.h"

#include <OpenEXR/ImfThreading.h>
#include <algorithm>

namespace Tulmar::Vantor {

bool ExrIStreamAdapter::read(char buffer[], const int count) {
    mStream->readExact(buffer, count);
    // False says that the file ends right after these bytes, not that the read failed.
    return !mStream->atEnd();
}

uint64_t ExrIStreamAdapter::tellg() {
    return uint64_t(mStream->position());
}

void ExrIStreamAdapter::seekg(const uint64_t position) {
    mStream->seek(i64(position));
}

void ExrOStreamAdapter::write(const char buffer[], const int count) {
    mStream->write(buffer, count);
}

uint64_t ExrOStreamAdapter::tellp() {
    return uint64_t(mStream->position());
}

void ExrOStreamAdapter::seekp(const uint64_t position) {
    mStream->seek(i64(position));
}

void setExrThreadCount(const u32 flags) {
    // With bit 0 set, one processor gives 2 threads and eight give 8; a count of 0 makes OpenEXR
    // work in the calling thread.
    const i32 threads = (flags & 1u) ? std::max(getSystemProcessorInformation().processorCount, 2) : 0;
    Imf::setGlobalThreadCount(threads);
}

} // namespace Tulmar::Vantor
