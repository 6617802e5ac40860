/*
 * Writes into a buffer of fixed capacity given by the caller, and throws where a write or seek
 * would leave it.
 */
#include "tulmar/io/MemoryOutputStream.h"

#include "tulmar/core/Exception.h"

#include <algorithm>
#include <cstring>

namespace Tulmar::Io {

MemoryOutputStream::MemoryOutputStream(void* buffer, const i64 capacity)
    : mBuffer(static_cast<unsigned char*>(buffer))
    , mCapacity(std::max<i64>(capacity, 0)) {}

void MemoryOutputStream::write(const void* buffer, const i64 byteCount) {
    // Subtracting cannot overflow as adding to the position could. A refused write changes
    // nothing.
    if (byteCount < 0 || byteCount > mCapacity - mPosition) {
        throw Exception(String(u"Memory stream overflow: ") + String::fromInt(byteCount) + u" bytes at position " +
                        String::fromInt(mPosition) + u" of " + String::fromInt(mCapacity) + u".");
    }
    // memcpy must not get null pointers, even for zero bytes.
    if (byteCount > 0) {
        std::memcpy(mBuffer + mPosition, buffer, size_t(byteCount));
    }
    mPosition += byteCount;
    // Seeking back and overwriting does not lower the mark.
    mHighWater = std::max(mHighWater, mPosition);
}

void MemoryOutputStream::seek(const i64 position) {
    // The position just past the last byte is allowed.
    if (position < 0 || position > mCapacity) {
        throw Exception(String(u"Memory stream position ") + String::fromInt(position) + u" is outside 0.." +
                        String::fromInt(mCapacity) + u".");
    }
    mPosition = position;
}

} // namespace Tulmar::Io
