#pragma once

#include "imageIoStreams/Streams.h"

#include <OpenEXR/ImfIO.h>
#include <OpenEXR/ImfMultiPartInputFile.h>
#include <OpenImageIO/imageio.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

OIIO_NAMESPACE_BEGIN

// An OpenEXR reader that reads a named file or a caller's stream directly (no copy), through OpenEXR. The
// stream must stay alive, and its position belongs to the reader, until close.
class OpenEXRStreamInput {
public:
    OpenEXRStreamInput() = default;
    ~OpenEXRStreamInput();
    OpenEXRStreamInput(const OpenEXRStreamInput&) = delete;
    OpenEXRStreamInput& operator=(const OpenEXRStreamInput&) = delete;

    bool open(const std::string& name, ImageSpec& newspec);
    bool open(InputStream& stream, ImageSpec& newspec);
    // The configuration is not used: OpenEXR reads the stream as it is.
    bool open(InputStream& stream, ImageSpec& newspec, const ImageSpec& config);
    // Whether the stream starts with OpenEXR's magic number; the position is kept (streams of 8 bytes or more).
    bool valid_file(InputStream& stream) const;

    int subimages() const { return mSubimages; }
    bool seek_subimage(int subimage, ImageSpec& newspec);
    const ImageSpec& spec() const { return mSpec; }
    // The current subimage's flat pixels, all channels interleaved in the image spec's channel order, as float.
    bool readImage(std::vector<float>& pixels);
    bool close();

    // The recorded error text, cleared by the call.
    std::string geterror();

private:
    using StreamFactory = std::function<std::unique_ptr<Imf::IStream>()>;

    bool openWithFactory(const StreamFactory& factory, ImageSpec& newspec);
    void error(std::string text);

    ImageSpec mSpec;
    int mSubimages = 0;
    int mSubimage = -1;
    std::string mError;
    // The file objects read through the stream and go before it.
    std::unique_ptr<Imf::IStream> mStream;
    std::unique_ptr<Imf::MultiPartInputFile> mFile;
};

OIIO_NAMESPACE_END
