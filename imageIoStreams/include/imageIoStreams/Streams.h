#pragma once

#include <OpenImageIO/oiioversion.h>

#include <cstddef>

OIIO_NAMESPACE_BEGIN

// A source of bytes that an image reader can take in place of a file name. A short read together with
// isEof() marks the end of the data; a short read while isEof() is still false is an error. Seeking has no
// result: a failed seek shows in what later reads and tells return.
class InputStream {
public:
    virtual ~InputStream() = default;

    virtual size_t read(void* buffer, size_t length) = 0;
    virtual void seekg(size_t position) = 0;
    virtual size_t tellg() = 0;
    virtual bool isEof() = 0;

protected:
    InputStream() = default;
};

// A sink of bytes that an image writer can take in place of a file name. It must accept a write of 0 bytes
// and seeks back to any earlier position (the EXR writer returns to its offset table when it finishes).
class OutputStream {
public:
    virtual ~OutputStream() = default;

    // True when all the bytes were taken.
    virtual bool write(const void* data, size_t length) = 0;
    virtual void seekp(size_t position) = 0;
    virtual size_t tellp() = 0;

protected:
    OutputStream() = default;
};

OIIO_NAMESPACE_END
