#pragma once

#include "imageIoStreams/Streams.h"

#include <OpenImageIO/filesystem.h>

OIIO_NAMESPACE_BEGIN

// OpenImageIO's I/O proxy over a caller's stream, for the format plug-ins that read or write through one.
// The proxy neither owns nor closes the stream.
class InputStreamIOProxy : public Filesystem::IOProxy {
public:
    explicit InputStreamIOProxy(InputStream& stream);

    const char* proxytype() const override { return "vantorstream"; }
    int64_t tell() override;
    bool seek(int64_t offset) override;
    size_t read(void* buffer, size_t size) override;
    size_t pread(void* buffer, size_t size, int64_t offset) override;

private:
    InputStream* mStream;
};

class OutputStreamIOProxy : public Filesystem::IOProxy {
public:
    explicit OutputStreamIOProxy(OutputStream& stream);

    const char* proxytype() const override { return "vantorstream"; }
    int64_t tell() override;
    bool seek(int64_t offset) override;
    size_t write(const void* buffer, size_t size) override;
    size_t pwrite(const void* buffer, size_t size, int64_t offset) override;

private:
    OutputStream* mStream;
};

OIIO_NAMESPACE_END
