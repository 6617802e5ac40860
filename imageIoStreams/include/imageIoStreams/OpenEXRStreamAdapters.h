#pragma once

#include "imageIoStreams/Streams.h"

#include <OpenEXR/ImfIO.h>

#include <cstdint>

OIIO_NAMESPACE_BEGIN

// Presents an InputStream to OpenEXR as its own input stream, named "{stream}" in OpenEXR's error texts.
// A short read throws OpenEXR's input exception "Error while reading a stream.".
class OpenEXRInputStreamAdapter : public Imf::IStream {
public:
    explicit OpenEXRInputStreamAdapter(InputStream& stream);
    ~OpenEXRInputStreamAdapter() override;

    bool read(char c[], int n) override;
    uint64_t tellg() override;
    void seekg(uint64_t position) override;

private:
    InputStream* mStream;
};

// Presents an OutputStream to OpenEXR. A refused write throws OpenEXR's I/O exception "Error while writing a
// stream."; OpenEXR swallows exceptions while it finishes a file on destruction, so the adapter also remembers
// that a write failed, for the writer to report.
class OpenEXROutputStreamAdapter : public Imf::OStream {
public:
    explicit OpenEXROutputStreamAdapter(OutputStream& stream);
    ~OpenEXROutputStreamAdapter() override;

    void write(const char c[], int n) override;
    uint64_t tellp() override;
    void seekp(uint64_t position) override;

    bool writeFailed() const { return mWriteFailed; }

private:
    OutputStream* mStream;
    bool mWriteFailed = false;
};

OIIO_NAMESPACE_END
