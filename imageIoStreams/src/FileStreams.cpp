#include "imageIoStreams/FileStreams.h"

#include <sys/types.h>

#include <cstdint>
#include <limits>

OIIO_NAMESPACE_BEGIN
namespace Streamutil {

namespace {

constexpr size_t failedPosition = std::numeric_limits<size_t>::max();

// 64-bit positions: long is not wide enough everywhere, and a position beyond off_t is a failed seek.
bool seekTo(FILE* file, size_t position) {
    if (position > static_cast<size_t>(std::numeric_limits<off_t>::max())) {
        return false;
    }
    return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
}

size_t tellOf(FILE* file, bool seekFailed) {
    if (seekFailed) {
        return failedPosition;
    }
    const off_t position = ftello(file);
    return position < 0 ? failedPosition : static_cast<size_t>(position);
}

} // namespace

size_t FileInputStream::read(void* buffer, size_t length) {
    return mSeekFailed ? 0 : fread(buffer, 1, length, mFile);
}

void FileInputStream::seekg(size_t position) {
    mSeekFailed = !seekTo(mFile, position);
}

size_t FileInputStream::tellg() {
    return tellOf(mFile, mSeekFailed);
}

bool FileInputStream::isEof() {
    return !mSeekFailed && feof(mFile) != 0;
}

bool FileOutputStream::write(const void* data, size_t length) {
    // An empty write may come with no buffer at all, which fwrite must not be given.
    return !mSeekFailed && (length == 0 || fwrite(data, 1, length, mFile) == length);
}

void FileOutputStream::seekp(size_t position) {
    mSeekFailed = !seekTo(mFile, position);
}

size_t FileOutputStream::tellp() {
    return tellOf(mFile, mSeekFailed);
}

} // namespace Streamutil
OIIO_NAMESPACE_END
