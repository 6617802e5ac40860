/*
 * Writes OpenEXR images to a named file or a caller's stream through one of three OpenEXR file
 * objects: scanline, tiled or multi-part. The open overloads wrap the destination in a factory and
 * turn the specs into headers before the factory runs, so a refused spec leaves the destination
 * and any file already open untouched. The order of calls is a creating open, writeImage, then an
 * append open and another writeImage for each further part or level, and close. mSpec holds the
 * layout that the next writeImage expects of its pixels, while mPart and mLevel say where they go.
 * A failing call returns false and leaves its text for geterror.
 */
#include "imageIoStreams/OpenEXRStreamOutput.h"

#include "imageIoStreams/OpenEXRStreamAdapters.h"

#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfOutputPart.h>
#include <OpenEXR/ImfPartType.h>
#include <OpenEXR/ImfStdIO.h>
#include <OpenEXR/ImfThreading.h>
#include <OpenEXR/ImfTiledOutputPart.h>

#include <exception>
#include <vector>

OIIO_NAMESPACE_BEGIN

namespace {

// An unsupported type such as uint8 returns false and leaves pixelType as it was.
bool pixelTypeOf(TypeDesc type, Imf::PixelType& pixelType) {
    if (type == TypeDesc::HALF) {
        pixelType = Imf::HALF;
    } else if (type == TypeDesc::FLOAT) {
        pixelType = Imf::FLOAT;
    } else if (type == TypeDesc::UINT) {
        pixelType = Imf::UINT;
    } else {
        return false;
    }
    return true;
}

// Turns an image spec into an OpenEXR header; an empty answer, or the reason it cannot be written.
std::string headerOf(const ImageSpec& spec, bool multiPart, int index, Imf::Header& header) {
    if (spec.width <= 0 || spec.height <= 0 || spec.nchannels <= 0) {
        return "Image resolution and channel count must be greater than 0";
    }
    // A full size that is not positive falls back to the data size, while full_x and full_y are
    // used as given.
    const int fullWidth = spec.full_width > 0 ? spec.full_width : spec.width;
    const int fullHeight = spec.full_height > 0 ? spec.full_height : spec.height;
    // The display window comes first, the data window second. OpenEXR boxes include both corners,
    // hence the -1: 5 pixels from x = 0 span 0 to 4.
    header = Imf::Header(
        Imath::Box2i({spec.full_x, spec.full_y}, {spec.full_x + fullWidth - 1, spec.full_y + fullHeight - 1}),
        Imath::Box2i({spec.x, spec.y}, {spec.x + spec.width - 1, spec.y + spec.height - 1}));
    for (int channel = 0; channel < spec.nchannels; ++channel) {
        Imf::PixelType type;
        if (!pixelTypeOf(spec.channelformat(channel), type)) {
            return "OpenEXR does not support the pixel format " + std::string(spec.channelformat(channel).c_str());
        }
        header.channels().insert(spec.channel_name(channel), Imf::Channel(type));
    }
    const bool tiled = spec.tile_width > 0 && spec.tile_height > 0;
    if (tiled) {
        if (spec.deep) {
            return "Deep tiled images are not supported";
        }
        // The library's level attributes: "openexr:levelmode" 0 one level, 1 MIP levels (written one by one,
        // each appended after the one before); "openexr:roundingmode" 0 rounds the level sizes down, 1 up.
        const int levelMode = spec.get_int_attribute("openexr:levelmode", 0);
        const int roundingMode = spec.get_int_attribute("openexr:roundingmode", 0);
        // Level mode 1 passes only for a single-part file, so the parts of a multi-part file have
        // one level each.
        if (levelMode != 0 && (levelMode != 1 || multiPart)) {
            return "OpenEXR level mode " + std::to_string(levelMode) + " is not supported here";
        }
        if (roundingMode != 0 && roundingMode != 1) {
            return "OpenEXR rounding mode " + std::to_string(roundingMode) + " is not supported";
        }
        header.setTileDescription(Imf::TileDescription(
            static_cast<unsigned>(spec.tile_width), static_cast<unsigned>(spec.tile_height),
            levelMode == 1 ? Imf::MIPMAP_LEVELS : Imf::ONE_LEVEL, roundingMode == 1 ? Imf::ROUND_UP : Imf::ROUND_DOWN));
    }
    if (spec.deep) {
        // Deep data takes only the single-line compressions.
        header.compression() = Imf::ZIPS_COMPRESSION;
    }
    if (multiPart) {
        // OpenEXR requires a type and a distinct name for each part of a multi-part file; an
        // unnamed part gets its index, as in "subimage0".
        header.setType(spec.deep ? Imf::DEEPSCANLINE : (tiled ? Imf::TILEDIMAGE : Imf::SCANLINEIMAGE));
        const std::string name = spec.get_string_attribute("oiio:subimagename");
        header.setName(name.empty() ? "subimage" + std::to_string(index) : name);
    }
    return {};
}

// OpenEXR finds pixel (x, y) at base + x * pixelStride + y * lineStride in absolute coordinates,
// so the base is moved back from the caller's first pixel. With three float channels, 5 pixels a
// line and a data window at (2, 1), the strides are 12 and 60 and the base lies 84 bytes before
// data, which puts pixel (2, 1) exactly on data.
Imf::FrameBuffer frameOf(const ImageSpec& spec, const void* data) {
    const size_t pixelStride = spec.pixel_bytes(true);
    const size_t lineStride = spec.scanline_bytes(true);
    const char* origin = static_cast<const char*>(data) - static_cast<ptrdiff_t>(spec.x) * pixelStride -
                         static_cast<ptrdiff_t>(spec.y) * lineStride;
    Imf::FrameBuffer frame;
    for (int channel = 0; channel < spec.nchannels; ++channel) {
        // headerOf accepted these formats at open, so the result needs no check here.
        Imf::PixelType type = Imf::HALF;
        pixelTypeOf(spec.channelformat(channel), type);
        // The offset is the size of the channels before this one, 0, 4 and 8 for float RGB, and
        // holds for mixed formats too. Slice takes a plain char pointer, but writing only reads
        // through it.
        frame.insert(
            spec.channel_name(channel),
            Imf::Slice(type, const_cast<char*>(origin) + spec.pixel_bytes(0, channel, true), pixelStride, lineStride));
    }
    return frame;
}

} // namespace

// A failure found here is lost with the object; a caller who needs to know must call close()
// first.
OpenEXRStreamOutput::~OpenEXRStreamOutput() {
    close();
}

void OpenEXRStreamOutput::error(std::string text) {
    mError = std::move(text);
}

// Reading the message also clears it, so a second call returns an empty string.
std::string OpenEXRStreamOutput::geterror() {
    return std::exchange(mError, std::string());
}

// The file is created only when the factory runs, after the spec was accepted. Capturing the name
// by reference works because the factory is not kept beyond this call.
bool OpenEXRStreamOutput::open(const std::string& name, const ImageSpec& spec, OpenMode mode) {
    return openWithFactory([&name] { return std::make_unique<Imf::StdOFStream>(name.c_str()); }, spec, mode);
}

bool OpenEXRStreamOutput::open(const std::string& name, int subimages, const ImageSpec* specs) {
    return openWithFactory([&name] { return std::make_unique<Imf::StdOFStream>(name.c_str()); }, subimages, specs);
}

// The stream must stay alive until the file is closed, since OpenEXR still writes to it then. The
// append modes ignore this argument and go on with the stream of the creating open.
bool OpenEXRStreamOutput::open(OutputStream& stream, const ImageSpec& spec, OpenMode mode) {
    return openWithFactory([&stream] { return std::make_unique<OpenEXROutputStreamAdapter>(stream); }, spec, mode);
}

bool OpenEXRStreamOutput::open(OutputStream& stream, int subimages, const ImageSpec* specs) {
    return openWithFactory([&stream] { return std::make_unique<OpenEXROutputStreamAdapter>(stream); }, subimages,
                           specs);
}

// Ends any earlier file before the new stream is made. mAdapter points into the object mStream
// owns and is null for a file opened by name.
bool OpenEXRStreamOutput::takeStream(const StreamFactory& factory) {
    release();
    mStream = factory();
    mAdapter = dynamic_cast<OpenEXROutputStreamAdapter*>(mStream.get());
    return mStream != nullptr;
}

// A deep spec goes to the overload for several subimages, which sends a single flat spec back
// here; the opposite tests on deep keep the two from calling each other forever.
bool OpenEXRStreamOutput::openWithFactory(const StreamFactory& factory, const ImageSpec& spec, OpenMode mode) {
    if (mode == ImageOutput::AppendSubimage) {
        // The parts of a file are declared when it is created; appending moves on to the next declared one.
        if (!mMultiPartFile || mPart + 1 >= mParts) {
            error("Cannot append a subimage that was not declared when the file was opened");
            return false;
        }
        // Pixels follow the declared part, whatever the image spec passed now says, so that a differing spec cannot
        // make OpenEXR read past the caller's pixels.
        ++mPart;
        mSpec = mSpecs[static_cast<size_t>(mPart)];
        return true;
    }
    if (mode == ImageOutput::AppendMIPLevel) {
        return appendMipLevel(spec);
    }
    if (spec.deep) {
        return openWithFactory(factory, 1, &spec);
    }
    Imf::Header header;
    if (std::string reason = headerOf(spec, false, 0, header); !reason.empty()) {
        error(reason);
        return false;
    }
    // The factory runs inside the try block too, because OpenEXR's own file stream throws when the
    // file cannot be opened.
    try {
        if (!takeStream(factory)) {
            error("Unknown error opening EXR file");
            return false;
        }
        // This is the same test as in headerOf, so a tiled file object always gets a header with a
        // tile description.
        if (spec.tile_width > 0 && spec.tile_height > 0) {
            mTiledFile = std::make_unique<Imf::TiledOutputFile>(*mStream, header, Imf::globalThreadCount());
        } else {
            mScanlineFile = std::make_unique<Imf::OutputFile>(*mStream, header, Imf::globalThreadCount());
        }
    } catch (const std::exception& exception) {
        error(std::string("OpenEXR exception: ") + exception.what());
        // release() does not touch mError, so the message set before it survives.
        release();
        return false;
    } catch (...) {
        error("OpenEXR exception: unknown");
        release();
        return false;
    }
    mSpec = spec;
    mPart = 0;
    mParts = 1;
    mLevel = 0;
    return true;
}

// The level mode is tested before the level count, which OpenEXR refuses to give for RIP levels.
// An 8 x 8 file rounded down has levels of 8, 4, 2 and 1, so with mLevel at 3 nothing more can be
// appended.
bool OpenEXRStreamOutput::appendMipLevel(const ImageSpec& spec) {
    // The levels of a file are declared when it is created; appending moves on to the next one, on the stream of
    // that open.
    if (!mTiledFile || mTiledFile->levelMode() != Imf::MIPMAP_LEVELS || mLevel + 1 >= mTiledFile->numLevels()) {
        error("Cannot append a MIP level that was not declared when the file was opened");
        return false;
    }
    const int level = mLevel + 1;
    // The caller's pixels must cover the level exactly: a differing size would make OpenEXR read past them.
    if (spec.width != mTiledFile->levelWidth(level) || spec.height != mTiledFile->levelHeight(level) ||
        spec.nchannels != mSpec.nchannels) {
        error("MIP level " + std::to_string(level) + " is " + std::to_string(mTiledFile->levelWidth(level)) + "x" +
              std::to_string(mTiledFile->levelHeight(level)) + " with " + std::to_string(mSpec.nchannels) +
              " channels");
        return false;
    }
    // Only the size changes: the pixels must come in the format and channel order of the creating
    // open, whatever the spec passed now says.
    mSpec.width = spec.width;
    mSpec.height = spec.height;
    mLevel = level;
    return true;
}

bool OpenEXRStreamOutput::openWithFactory(const StreamFactory& factory, int subimages, const ImageSpec* specs) {
    if (subimages < 1 || !specs) {
        error("OpenEXR does not support " + std::to_string(subimages) + " subimages.");
        return false;
    }
    // One flat image is written as an ordinary single-part file.
    if (subimages == 1 && !specs[0].deep) {
        return openWithFactory(factory, specs[0], ImageOutput::Create);
    }
    std::vector<Imf::Header> headers(static_cast<size_t>(subimages));
    for (int index = 0; index < subimages; ++index) {
        if (std::string reason = headerOf(specs[index], true, index, headers[static_cast<size_t>(index)]);
            !reason.empty()) {
            error(reason);
            return false;
        }
    }
    try {
        if (!takeStream(factory)) {
            error("Unknown error opening EXR file");
            return false;
        }
        // With false, OpenEXR throws if the parts disagree on shared attributes such as the
        // display window, instead of copying those of the first part.
        mMultiPartFile = std::make_unique<Imf::MultiPartOutputFile>(*mStream, headers.data(), subimages, false,
                                                                    Imf::globalThreadCount());
    } catch (const std::exception& exception) {
        error(std::string("OpenEXR exception: ") + exception.what());
        release();
        return false;
    } catch (...) {
        error("OpenEXR exception: unknown exception");
        release();
        return false;
    }
    // The specs are copied because later appends need them when the caller's array may be gone.
    mSpecs.assign(specs, specs + subimages);
    mSpec = specs[0];
    mPart = 0;
    mParts = subimages;
    return true;
}

// Writes the whole current part or level in one call; data must hold all its pixels contiguously,
// as mSpec describes them.
bool OpenEXRStreamOutput::writeImage(const void* data) {
    if (!mStream) {
        error("The writer is not open");
        return false;
    }
    if (mSpec.deep) {
        error("Deep pixels cannot be written as a flat image");
        return false;
    }
    const Imf::FrameBuffer frame = frameOf(mSpec, data);
    try {
        if (mScanlineFile) {
            mScanlineFile->setFrameBuffer(frame);
            mScanlineFile->writePixels(mSpec.height);
        } else if (mTiledFile) {
            mTiledFile->setFrameBuffer(frame);
            // Tile bounds are inclusive: 5 pixels in tiles of 2 make 3 columns, 0 to 2.
            mTiledFile->writeTiles(0, mTiledFile->numXTiles(mLevel) - 1, 0, mTiledFile->numYTiles(mLevel) - 1, mLevel);
        } else if (mSpec.tile_width > 0 && mSpec.tile_height > 0) {
            // The part object is only a handle; the multi-part file keeps the state of the part.
            Imf::TiledOutputPart part(*mMultiPartFile, mPart);
            part.setFrameBuffer(frame);
            part.writeTiles(0, part.numXTiles(0) - 1, 0, part.numYTiles(0) - 1);
        } else {
            Imf::OutputPart part(*mMultiPartFile, mPart);
            part.setFrameBuffer(frame);
            part.writePixels(mSpec.height);
        }
    } catch (const std::exception& exception) {
        // The file stays open after a failed write until close(), the destructor or the next
        // accepted creating open ends it.
        error(std::string("OpenEXR exception: ") + exception.what());
        return false;
    }
    return true;
}

bool OpenEXRStreamOutput::release() {
    // OpenEXR writes the offset tables while its file objects are destroyed and swallows any failure there;
    // the adapter remembers a refused write, so a file left incomplete is never reported as written.
    mScanlineFile.reset();
    mTiledFile.reset();
    mMultiPartFile.reset();
    // This must come after the resets above, which may still write, and before mStream is
    // destroyed, since mAdapter points into it.
    const bool failed = mAdapter && mAdapter->writeFailed();
    mAdapter = nullptr;
    mStream.reset();
    mSpecs.clear();
    mParts = 0;
    mPart = 0;
    mLevel = 0;
    return !failed;
}

// Closing a writer that is not open succeeds, and so does a second close after a failed one.
bool OpenEXRStreamOutput::close() {
    if (!release()) {
        error("Error while writing a stream.");
        return false;
    }
    return true;
}

OIIO_NAMESPACE_END
