#pragma once

#include "imageIoStreams/Streams.h"

#include <cstdio>

OIIO_NAMESPACE_BEGIN
namespace Streamutil {

// Streams over a C stream that the caller opened and closes; copies share the C stream and its position.
// A failed seek puts the object into a failed state until the next successful seek: reads give 0 without
// end of file, writes answer false and tells answer the all-ones position, so the failure is never lost.
class FileInputStream : public InputStream {
public:
    explicit FileInputStream(FILE* file)
        : mFile(file) {}

    size_t read(void* buffer, size_t length) override;
    void seekg(size_t position) override;
    size_t tellg() override;
    bool isEof() override;

private:
    FILE* mFile;
    bool mSeekFailed = false;
};

class FileOutputStream : public OutputStream {
public:
    explicit FileOutputStream(FILE* file)
        : mFile(file) {}

    bool write(const void* data, size_t length) override;
    void seekp(size_t position) override;
    size_t tellp() override;

private:
    FILE* mFile;
    bool mSeekFailed = false;
};

} // namespace Streamutil
OIIO_NAMESPACE_END
