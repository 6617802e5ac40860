#include "imageIoStreams/StreamImageInput.h"

OIIO_NAMESPACE_BEGIN

namespace {
constexpr const char* streamName = "{stream}";
}

StreamImageInput::StreamImageInput(ImageInput::unique_ptr input)
    : mInput(std::move(input)) {}

StreamImageInput::~StreamImageInput() {
    if (mInput) {
        mInput->close();
    }
}

bool StreamImageInput::open(InputStream& stream, ImageSpec& newspec) {
    return openStream(stream, newspec, nullptr);
}

bool StreamImageInput::open(InputStream& stream, ImageSpec& newspec, const ImageSpec& config) {
    return openStream(stream, newspec, &config);
}

bool StreamImageInput::openStream(InputStream& stream, ImageSpec& newspec, const ImageSpec* config) {
    if (!mInput) {
        return false;
    }
    // The reader may still read the earlier proxy or temporary file.
    mInput->close();
    if (mInput->supports("ioproxy")) {
        mIoProxy = std::make_unique<InputStreamIOProxy>(stream);
        stream.seekg(0);
        if (!mInput->set_ioproxy(mIoProxy.get())) {
            return false;
        }
        return config ? mInput->open(streamName, newspec, *config) : mInput->open(streamName, newspec);
    }
    mFileProxy = std::make_unique<Streamutil::StreamFileProxy>();
    if (!mFileProxy->dumpStream(stream)) {
        return false;
    }
    return config ? mInput->open(mFileProxy->filename(), newspec, *config)
                  : mInput->open(mFileProxy->filename(), newspec);
}

bool StreamImageInput::valid_file(InputStream& stream) const {
    // A fresh reader of the same format opens the copy: some readers' own valid_file refuses files they
    // read, and the probe must not disturb the reader this object holds. It goes before the copy it reads.
    if (!mInput) {
        return false;
    }
    Streamutil::StreamFileProxy probe;
    ImageInput::unique_ptr probeReader = ImageInput::create(mInput->format_name());
    ImageSpec spec;
    const bool valid = probe.dumpStream(stream) && probeReader && probeReader->open(probe.filename(), spec);
    if (probeReader) {
        probeReader->close();
    }
    stream.seekg(0);
    return valid;
}

StreamImageOutput::StreamImageOutput(ImageOutput::unique_ptr output)
    : mOutput(std::move(output)) {}

StreamImageOutput::~StreamImageOutput() {
    if (mOutput) {
        mOutput->close();
    }
}

bool StreamImageOutput::attach(OutputStream& stream, bool create) {
    if (!mOutput || !mOutput->supports("ioproxy")) {
        return false;
    }
    // Appending goes on writing where the creating open wrote.
    if (create || !mIoProxy) {
        mOutput->close();
        mIoProxy = std::make_unique<OutputStreamIOProxy>(stream);
    }
    return mOutput->set_ioproxy(mIoProxy.get());
}

bool StreamImageOutput::open(OutputStream& stream, const ImageSpec& newspec, ImageOutput::OpenMode mode) {
    return attach(stream, mode == ImageOutput::Create) && mOutput->open(streamName, newspec, mode);
}

bool StreamImageOutput::open(OutputStream& stream, int subimages, const ImageSpec* specs) {
    return attach(stream, true) && mOutput->open(streamName, subimages, specs);
}

OIIO_NAMESPACE_END
