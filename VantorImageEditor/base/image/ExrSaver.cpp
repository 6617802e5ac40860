/*
 * Turns a ChannelImage into a scan-line EXR file, written through a stream that the whole-file
 * writer supplies. writeFile completes the header and the frame buffer from the attributes and
 * channels, then constructs the OpenEXR output file, and last encodes the pixels directly from the
 * image's memory, which must stay unchanged until the save returns. Helpers throw, and save turns
 * what they throw into the returned error text.
 */
#include "base/image/ExrSaver.h"

#include "base/image/ExrStreams.h"
#include "base/image/ImageErrorMessage.h"
#include "tulmar/io/Files.h"

#include <OpenEXR/ImfBoxAttribute.h>
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfDoubleAttribute.h>
#include <OpenEXR/ImfFloatAttribute.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfIntAttribute.h>
#include <OpenEXR/ImfOutputFile.h>
#include <OpenEXR/ImfStringAttribute.h>
#include <OpenEXR/ImfThreading.h>
#include <OpenEXR/ImfVecAttribute.h>

#include <string>

namespace Tulmar::Vantor {

namespace {

[[noreturn]] void fail(const String& text) {
    throw Exception(text);
}

// A Bucket ends one past its last pixel, an EXR box on it: x1 1920 becomes max.x 1919.
Imath::Box2i inclusiveBox(const Bucket& bucket) {
    return Imath::Box2i(Imath::V2i(bucket.x0, bucket.y0), Imath::V2i(bucket.x1 - 1, bucket.y1 - 1));
}

/// Attribute names are ASCII in the file: every other character (a surrogate pair counting as one) becomes '_'.
std::string asciiName(const String& name) {
    std::string ascii;
    for (i32 i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i];
        if (unit < 0x80) {
            ascii += char(unit);
            continue;
        }
        ascii += '_';
        // The units D83D DE00 form one character and give one '_'; a surrogate without its partner
        // gives one as well.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] < 0xE000) {
            ++i;
        }
    }
    return ascii;
}

// The two windows come from the image and the rest is fixed: square pixels, lines stored from top
// to bottom, and ZIP, which packs 16 lines to a chunk.
Imf::Header buildExrHeader(const ChannelImage& image) {
    return Imf::Header(inclusiveBox(image.getAttribute<Bucket>(AttributeNames::DISPLAY_WINDOW)),
                       inclusiveBox(image.getDataWindow()), 1.f, Imath::V2f(0.f, 0.f), 1.f, Imf::INCREASING_Y,
                       Imf::ZIP_COMPRESSION);
}

// Returns null when the attribute holds another type, which lets writeExrAttribute try the types
// in turn.
template <typename T> const T* valueOf(const IAttribute& attribute) {
    const auto* typed = dynamic_cast<const Attribute<T>*>(&attribute);
    return typed ? &typed->value() : nullptr;
}

// An attribute of a type outside this chain is left out of the file without an error.
void writeExrAttribute(const IAttribute& attribute, const std::string& name, Imf::Header& header) {
    if (const auto* text = valueOf<String>(attribute)) {
        const Expected<std::string> utf8 = text->toUtf8();
        if (!utf8) {
            fail(u"String value \"" + *text + u"\" cannot be encoded to UTF-8.");
        }
        header.insert(name, Imf::StringAttribute(*utf8));
    } else if (const auto* bucket = valueOf<Bucket>(attribute)) {
        header.insert(name, Imf::Box2iAttribute(inclusiveBox(*bucket)));
    } else if (const auto* integer = valueOf<i32>(attribute)) {
        header.insert(name, Imf::IntAttribute(*integer));
    } else if (const auto* single = valueOf<f32>(attribute)) {
        header.insert(name, Imf::FloatAttribute(*single));
    } else if (const auto* dbl = valueOf<f64>(attribute)) {
        header.insert(name, Imf::DoubleAttribute(*dbl));
    } else if (const auto* pixel = valueOf<Pixel>(attribute)) {
        header.insert(name, Imf::V2iAttribute(Imath::V2i(pixel->x, pixel->y)));
    } else if (const auto* colour = valueOf<Rgb>(attribute)) {
        header.insert(name, Imf::V3fAttribute(Imath::V3f(colour->r, colour->g, colour->b)));
    }
}

void writeExrAttributes(const ChannelImage& image, Imf::Header& header) {
    for (const auto& [key, attribute] : image.attributes()) {
        const std::string name = asciiName(key);
        // The header already holds its standard attributes, such as the two windows, and these win
        // over the image's. The test also settles names that asciiName makes equal: of "é" and
        // "ä", both "_", the one visited first is written.
        if (header.find(name) == header.end()) {
            writeExrAttribute(*attribute, name, header);
        }
    }
}

// Returns false just when the channel does not hold T, so that the caller can try the next type;
// an empty name or a wrong size throws. Header and frame buffer are left alone until these tests
// have passed.
template <typename T>
bool addExrChannel(const IChannel& channel, const Imf::PixelType type, const Bucket& window, Imf::Header& header,
                   Imf::FrameBuffer& frameBuffer) {
    const auto* typed = dynamic_cast<const Channel<T>*>(&channel);
    if (!typed) {
        return false;
    }
    const std::string name = channel.getName().asUtf8();
    if (name.empty()) {
        fail(u"File channels must have non-empty names.");
    }
    // OpenEXR reads width × height values from the slice: a channel of another size would be read past its end.
    if (typed->getWidth() != u32(window.width()) || typed->getHeight() != u32(window.height())) {
        fail(u"File channels must cover the whole data window.");
    }
    const i64 width = window.width();
    // Moves the base back so that the window's first pixel, addressed by absolute coordinates,
    // falls on data()[0]: by 2010 values for a window 100 wide from (10, 20).
    const T* base = typed->data() - ptrdiff_t(width * window.y0 + window.x0);
    header.channels().insert(name, Imf::Channel(type, 1, 1, false));
    // Slice takes a non-const pointer for reading and writing alike; an output file just reads
    // through it, so the cast does not lead to a change of the image.
    frameBuffer.insert(name, Imf::Slice(type, const_cast<char*>(reinterpret_cast<const char*>(base)), 4,
                                        size_t(4 * width), 1, 1, 0.0, false, false));
    return true;
}

void writeFile(const ChannelImage& image, Io::FileOutputStream& stream, const Io::Path& path) {
    const Bucket& window = image.getDataWindow();
    // Tested before the header is built, as inclusiveBox would turn an empty window into a box
    // whose max lies before its min.
    if (window.isEmpty()) {
        fail(u"File stores no pixel data.\n\nIts data window is defined empty.");
    }
    Imf::Header header = buildExrHeader(image);
    writeExrAttributes(image, header);
    Imf::FrameBuffer frameBuffer;
    for (const auto& [name, channel] : image.channels()) {
        if (!addExrChannel<f32>(*channel, Imf::FLOAT, window, header, frameBuffer) &&
            !addExrChannel<u32>(*channel, Imf::UINT, window, header, frameBuffer)) {
            TULMAR_STOP();
        }
    }
    ExrOStreamAdapter adapter(path.nativeUtf8(), stream);
    // The constructor writes the header to the stream, so the attributes and channels must be in
    // it by now.
    Imf::OutputFile file(adapter, header, Imf::globalThreadCount());
    file.setFrameBuffer(frameBuffer);
    // Takes a number of lines, unlike readPixels, which takes the first and the last line.
    file.writePixels(window.height());
}

void saveImage(const ChannelImage& image, const Io::Path& path, const u32 flags) {
    // Sets the global count that writeFile later passes to the output file.
    setExrThreadCount(flags);
    // The base library's whole-file writer: flushed to the disk before it replaces the old file, a link kept.
    const Expected<void> written =
        Io::rewriteWholeFile(path, [&](Io::FileOutputStream& stream) { writeFile(image, stream, path); });
    if (!written) {
        fail(written.error());
    }
}

} // namespace

Expected<void> ExrSaver::save(const ChannelImage& image, const Io::Path& path) {
    try {
        saveImage(image, path, mFlags);
        return {};
    } catch (const std::exception& e) {
        return Unexpected(imageErrorMessage(tulmarExceptionToString(e), path));
    } catch (...) {
        return Unexpected(imageErrorMessage(String(), path));
    }
}

} // namespace Tulmar::Vantor
