#pragma once

#include "imageIoStreams/Streams.h"

#include <OpenEXR/ImfIO.h>
#include <OpenEXR/ImfMultiPartOutputFile.h>
#include <OpenEXR/ImfOutputFile.h>
#include <OpenEXR/ImfTiledOutputFile.h>
#include <OpenImageIO/imageio.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

OIIO_NAMESPACE_BEGIN

class OpenEXROutputStreamAdapter;

// An OpenEXR writer to a named file or a caller's stream, without a copy. OpenEXR finishes the file in close
// (it seeks back to the offset table), so the stream must stay valid and seekable until close returns.
class OpenEXRStreamOutput {
public:
    using OpenMode = ImageOutput::OpenMode;

    OpenEXRStreamOutput() = default;
    ~OpenEXRStreamOutput();
    OpenEXRStreamOutput(const OpenEXRStreamOutput&) = delete;
    OpenEXRStreamOutput& operator=(const OpenEXRStreamOutput&) = delete;

    bool open(const std::string& name, const ImageSpec& spec, OpenMode mode = ImageOutput::Create);
    bool open(const std::string& name, int subimages, const ImageSpec* specs);
    bool open(OutputStream& stream, const ImageSpec& spec, OpenMode mode = ImageOutput::Create);
    bool open(OutputStream& stream, int subimages, const ImageSpec* specs);

    // The current subimage's (or MIP level's) pixels in the image spec's format, channels interleaved, the whole
    // data window.
    bool writeImage(const void* data);
    // Finishes the file; false when any write to the stream failed, the incomplete output stays as written.
    bool close();

    // The recorded error text, cleared by the call.
    std::string geterror();

private:
    using StreamFactory = std::function<std::unique_ptr<Imf::OStream>()>;

    bool openWithFactory(const StreamFactory& factory, const ImageSpec& spec, OpenMode mode);
    bool openWithFactory(const StreamFactory& factory, int subimages, const ImageSpec* specs);
    bool takeStream(const StreamFactory& factory);
    // Moves a MIP-mapped tiled file on to its next level, which `spec` must describe.
    bool appendMipLevel(const ImageSpec& spec);
    // Drops the file objects and the stream; false when a write to the stream was refused.
    bool release();
    void error(std::string text);

    ImageSpec mSpec;
    std::vector<ImageSpec> mSpecs;
    int mPart = 0;
    int mParts = 0;
    // The MIP level the pixels go to (0 but in a MIP-mapped tiled file).
    int mLevel = 0;
    bool mWriteFailed = false;
    std::string mError;
    // The file objects write through the stream and are destroyed before it.
    std::unique_ptr<Imf::OStream> mStream;
    OpenEXROutputStreamAdapter* mAdapter = nullptr;
    std::unique_ptr<Imf::OutputFile> mScanlineFile;
    std::unique_ptr<Imf::TiledOutputFile> mTiledFile;
    std::unique_ptr<Imf::MultiPartOutputFile> mMultiPartFile;
};

OIIO_NAMESPACE_END
