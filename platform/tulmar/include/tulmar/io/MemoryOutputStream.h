#pragma once

#include "tulmar/io/BinaryStream.h"

namespace Tulmar::Io {

/// Writes into a caller's buffer of fixed size; a write that would pass its end throws and writes nothing.
/// The position can be moved anywhere inside the buffer, so headers can be filled in after their content.
class MemoryOutputStream : public BinaryOutputStream {
public:
    MemoryOutputStream(void* buffer, i64 capacity);

    void write(const void* buffer, i64 byteCount) override;
    i64 position() const { return mPosition; }
    /// Throws when `position` lies outside [0, capacity].
    void seek(i64 position);
    i64 capacity() const { return mCapacity; }
    /// The end of the furthest write so far.
    i64 bytesWritten() const { return mHighWater; }

private:
    unsigned char* mBuffer;
    i64 mCapacity;
    i64 mPosition = 0;
    i64 mHighWater = 0;
};

} // namespace Tulmar::Io
