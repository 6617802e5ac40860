#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Types.h"

namespace Tulmar::Io {

/// A source of bytes.
class BinaryInputStream : public Polymorphic {
public:
    /// Reads up to `byteCount` bytes and answers how many arrived: fewer only at the end of the data.
    /// Throws Tulmar::Exception on a read error.
    virtual i64 read(void* buffer, i64 byteCount) = 0;
};

/// A sink of bytes.
class BinaryOutputStream : public Polymorphic {
public:
    /// Writes all `byteCount` bytes or throws Tulmar::Exception.
    virtual void write(const void* buffer, i64 byteCount) = 0;
};

} // namespace Tulmar::Io
