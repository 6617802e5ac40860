#pragma once

#include "imageIoStreams/StreamFileProxy.h"
#include "imageIoStreams/StreamIOProxy.h"
#include "imageIoStreams/Streams.h"

#include <OpenImageIO/imageio.h>

#include <memory>
#include <string>

OIIO_NAMESPACE_BEGIN

// Opens a reader of any format on a caller's stream. A plug-in that reads through an I/O proxy reads the
// stream directly (it must stay alive until the reader is closed); any other reader gets a temporary copy of
// the stream, which stays until the next stream open or the destruction of this object.
class StreamImageInput {
public:
    // Without a reader (a format that the library does not know) every open and test answers false.
    explicit StreamImageInput(ImageInput::unique_ptr input);
    ~StreamImageInput();
    StreamImageInput(const StreamImageInput&) = delete;
    StreamImageInput& operator=(const StreamImageInput&) = delete;

    bool open(InputStream& stream, ImageSpec& newspec);
    bool open(InputStream& stream, ImageSpec& newspec, const ImageSpec& config);
    // Whether a reader of this format opens a temporary copy of the stream; the stream is left at 0.
    bool valid_file(InputStream& stream) const;

    ImageInput& input() { return *mInput; }
    // The temporary copy of the last stream opened through one, or nullptr.
    const Streamutil::StreamFileProxy* fileProxy() const { return mFileProxy.get(); }
    std::string geterror() { return mInput ? mInput->geterror() : std::string(); }

private:
    bool openStream(InputStream& stream, ImageSpec& newspec, const ImageSpec* config);

    std::unique_ptr<Streamutil::StreamFileProxy> mFileProxy;
    std::unique_ptr<InputStreamIOProxy> mIoProxy;
    // Declared last so that the reader closes before the file or proxy that it reads goes away.
    ImageInput::unique_ptr mInput;
};

// Opens a writer on a caller's stream where the plug-in writes through an I/O proxy; any other writer refuses
// a stream (false, no error text).
class StreamImageOutput {
public:
    explicit StreamImageOutput(ImageOutput::unique_ptr output);
    ~StreamImageOutput();
    StreamImageOutput(const StreamImageOutput&) = delete;
    StreamImageOutput& operator=(const StreamImageOutput&) = delete;

    bool open(OutputStream& stream, const ImageSpec& newspec, ImageOutput::OpenMode mode = ImageOutput::Create);
    bool open(OutputStream& stream, int subimages, const ImageSpec* specs);

    ImageOutput& output() { return *mOutput; }
    std::string geterror() { return mOutput ? mOutput->geterror() : std::string(); }

private:
    bool attach(OutputStream& stream, bool create);

    std::unique_ptr<OutputStreamIOProxy> mIoProxy;
    ImageOutput::unique_ptr mOutput;
};

OIIO_NAMESPACE_END
