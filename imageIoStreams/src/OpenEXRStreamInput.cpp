/*
 * Reads flat OpenEXR images from a named file or a caller's stream and describes their parts as
 * image specs. Both kinds of open test for the OpenEXR signature, then give openWithFactory a way
 * to make the stream; it builds the file object on that stream and selects part 0. seek_subimage
 * replaces the current part and spec, and readImage decodes what they describe, so the seek comes
 * before the read. Failures answer false and leave a text for geterror.
 */
#include "imageIoStreams/OpenEXRStreamInput.h"

#include "imageIoStreams/OpenEXRStreamAdapters.h"

#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfInputPart.h>
#include <OpenEXR/ImfPartType.h>
#include <OpenEXR/ImfStdIO.h>
#include <OpenEXR/ImfTestFile.h>
#include <OpenEXR/ImfThreading.h>
#include <OpenEXR/ImfTiledInputPart.h>
#include <OpenImageIO/filesystem.h>

#include <exception>

OIIO_NAMESPACE_BEGIN

namespace {

TypeDesc typeOf(Imf::PixelType type) {
    switch (type) {
    case Imf::HALF:
        return TypeDesc::HALF;
    case Imf::FLOAT:
        return TypeDesc::FLOAT;
    default:
        return TypeDesc::UINT;
    }
}

ImageSpec specOf(const Imf::Header& header) {
    const Imath::Box2i& data = header.dataWindow();
    const Imath::Box2i& display = header.displayWindow();
    ImageSpec spec;
    spec.x = data.min.x;
    spec.y = data.min.y;
    // Both corners of an OpenEXR window belong to it, hence the + 1: x from 0 to 1919 is 1920
    // pixels wide.
    spec.width = data.max.x - data.min.x + 1;
    spec.height = data.max.y - data.min.y + 1;
    spec.full_x = display.min.x;
    spec.full_y = display.min.y;
    spec.full_width = display.max.x - display.min.x + 1;
    spec.full_height = display.max.y - display.min.y + 1;
    spec.channelnames.clear();
    spec.channelformats.clear();
    bool mixed = false;
    TypeDesc first;
    // OpenEXR keeps channels sorted by name, so an RGBA file is listed, and later interleaved, as
    // A, B, G, R.
    for (auto channel = header.channels().begin(); channel != header.channels().end(); ++channel) {
        const TypeDesc type = typeOf(channel.channel().type);
        if (spec.channelnames.empty()) {
            first = type;
        }
        mixed = mixed || type != first;
        spec.channelnames.emplace_back(channel.name());
        spec.channelformats.push_back(type);
    }
    spec.nchannels = static_cast<int>(spec.channelnames.size());
    // HALF, HALF, FLOAT counts as mixed: the common format becomes FLOAT and the list of channel
    // formats stays. With HALF throughout, the format alone says it and the list is emptied.
    spec.format = mixed ? TypeDesc(TypeDesc::FLOAT) : first;
    if (!mixed) {
        spec.channelformats.clear();
    }
    // readImage takes a tile width above 0 as the sign of a tiled part.
    if (header.hasTileDescription()) {
        spec.tile_width = static_cast<int>(header.tileDescription().xSize);
        spec.tile_height = static_cast<int>(header.tileDescription().ySize);
    }
    // The type attribute may be absent from a single-part file, and asking for it then would
    // throw.
    spec.deep = header.hasType() && Imf::isDeepData(header.type());
    spec.attribute("oiio:ColorSpace", "Linear");
    return spec;
}

} // namespace

OpenEXRStreamInput::~OpenEXRStreamInput() {
    close();
}

void OpenEXRStreamInput::error(std::string text) {
    mError = std::move(text);
}

std::string OpenEXRStreamInput::geterror() {
    return std::exchange(mError, std::string());
}

bool OpenEXRStreamInput::open(const std::string& name, ImageSpec& newspec) {
    if (!Filesystem::is_regular(name)) {
        error("Could not open file \"" + name + "\"");
        return false;
    }
    if (!Imf::isOpenExrFile(name.c_str())) {
        error("\"" + name + "\" is not an OpenEXR file");
        return false;
    }
    // Capturing by reference is enough because openWithFactory calls the factory before it returns
    // and does not keep it.
    return openWithFactory([&name] { return std::make_unique<Imf::StdIFStream>(name.c_str()); }, newspec);
}

bool OpenEXRStreamInput::open(InputStream& stream, ImageSpec& newspec) {
    // This test comes before openWithFactory closes the previous file, so a rejected stream leaves
    // that file open.
    if (!valid_file(stream)) {
        error("The stream is not an OpenEXR file");
        return false;
    }
    return openWithFactory([&stream] { return std::make_unique<OpenEXRInputStreamAdapter>(stream); }, newspec);
}

bool OpenEXRStreamInput::open(InputStream& stream, ImageSpec& newspec, const ImageSpec&) {
    return open(stream, newspec);
}

bool OpenEXRStreamInput::valid_file(InputStream& stream) const {
    OpenEXRInputStreamAdapter probe(stream);
    try {
        return Imf::isOpenExrFile(probe);
    } catch (const std::exception&) {
        // A stream too short for the signature makes the probe throw; that simply means no match.
        return false;
    }
}

bool OpenEXRStreamInput::openWithFactory(const StreamFactory& factory, ImageSpec& newspec) {
    close();
    int threads = 0;
    // Changes OpenEXR's thread pool for the whole process; a negative setting becomes 0, which
    // decodes on the calling thread.
    if (getattribute("exr_threads", threads)) {
        Imf::setGlobalThreadCount(threads < 0 ? 0 : threads);
    }
    mSpec = ImageSpec();
    try {
        mStream = factory();
        mFile = std::make_unique<Imf::MultiPartInputFile>(*mStream, Imf::globalThreadCount());
    } catch (const std::exception& exception) {
        error(std::string("OpenEXR exception: ") + exception.what());
        // close() leaves mError alone, so the text recorded just before survives the clean-up.
        close();
        return false;
    } catch (...) {
        error("OpenEXR exception: unknown");
        close();
        return false;
    }
    mSubimages = mFile->parts();
    if (!seek_subimage(0, newspec)) {
        close();
        return false;
    }
    return true;
}

bool OpenEXRStreamInput::seek_subimage(int subimage, ImageSpec& newspec) {
    // A refused index changes neither the current part nor newspec. After close mSubimages is 0,
    // so no index passes.
    if (!mFile || subimage < 0 || subimage >= mSubimages) {
        error("No subimage " + std::to_string(subimage));
        return false;
    }
    mSubimage = subimage;
    mSpec = specOf(mFile->header(subimage));
    newspec = mSpec;
    return true;
}

bool OpenEXRStreamInput::readImage(std::vector<float>& pixels) {
    if (!mFile) {
        error("The reader is not open");
        return false;
    }
    if (mSpec.deep) {
        error("Deep pixels cannot be read as a flat image");
        return false;
    }
    const size_t channels = static_cast<size_t>(mSpec.nchannels);
    // With 3 channels and a data window 100 pixels wide starting at (10, 20), the strides are 12
    // and 1200 bytes. The origin then lies 10 * 12 + 20 * 1200 = 24120 bytes before the buffer,
    // which puts pixel (10, 20) on its first float.
    const size_t pixelStride = channels * sizeof(float);
    const size_t lineStride = pixelStride * static_cast<size_t>(mSpec.width);
    pixels.assign(channels * static_cast<size_t>(mSpec.width) * static_cast<size_t>(mSpec.height), 0.0f);
    // OpenEXR addresses the frame buffer by absolute pixel coordinates of the data window.
    char* origin = reinterpret_cast<char*>(pixels.data()) - static_cast<ptrdiff_t>(mSpec.x) * pixelStride -
                   static_cast<ptrdiff_t>(mSpec.y) * lineStride;
    Imf::FrameBuffer frame;
    for (size_t channel = 0; channel < channels; ++channel) {
        frame.insert(mSpec.channelnames[channel],
                     Imf::Slice(Imf::FLOAT, origin + channel * sizeof(float), pixelStride, lineStride));
    }
    try {
        if (mSpec.tile_width > 0) {
            Imf::TiledInputPart part(*mFile, mSubimage);
            part.setFrameBuffer(frame);
            // Tile ranges include both ends, and the calls without a level argument mean level 0,
            // the full-size image.
            part.readTiles(0, part.numXTiles(0) - 1, 0, part.numYTiles(0) - 1);
        } else {
            Imf::InputPart part(*mFile, mSubimage);
            part.setFrameBuffer(frame);
            part.readPixels(mSpec.y, mSpec.y + mSpec.height - 1);
        }
    } catch (const std::exception& exception) {
        error(std::string("OpenEXR exception: ") + exception.what());
        return false;
    }
    return true;
}

// May be called repeatedly or before an open, as resetting an empty pointer does nothing. mSpec
// keeps its last value until the next open.
bool OpenEXRStreamInput::close() {
    mFile.reset();
    mStream.reset();
    mSubimages = 0;
    mSubimage = -1;
    return true;
}

OIIO_NAMESPACE_END
