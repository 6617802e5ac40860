/*
 * Opens an EXR file in two passes over one stream: the headers are scanned and checked first, then
 * OpenEXR decodes the first part straight into channel memory. loadImage builds attributes and
 * channels from the header, hands both to the ChannelImage and tests that image before a pixel is
 * decoded; further parts are added last. Errors travel as exceptions from the helpers up to load,
 * which turns them into the returned error text.
 */
#include "base/image/ExrLoader.h"

#include "base/image/ElementNames.h"
#include "base/image/ExrHeaderScan.h"
#include "base/image/ExrLayoutChecks.h"
#include "base/image/ExrParts.h"
#include "base/image/ExrStreams.h"
#include "base/image/ImageErrorMessage.h"

#include <Iex.h>
#include <OpenEXR/ImfBoxAttribute.h>
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfDoubleAttribute.h>
#include <OpenEXR/ImfFloatAttribute.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfInputFile.h>
#include <OpenEXR/ImfIntAttribute.h>
#include <OpenEXR/ImfStringAttribute.h>
#include <OpenEXR/ImfThreading.h>
#include <OpenEXR/ImfVecAttribute.h>

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace Tulmar::Vantor {

namespace {

[[noreturn]] void fail(const char16_t* text) {
    throw Exception(text);
}

// Throws instead of returning null, so a converter can call value() on the result at once.
template <typename ExrAttribute> const ExrAttribute& exrAttributeAs(const Imf::Attribute& attribute) {
    const auto* typed = dynamic_cast<const ExrAttribute*>(&attribute);
    if (!typed) {
        throw Iex::TypeExc("Unexpected attribute type.");
    }
    return *typed;
}

// Wraps convert in one common signature, so that converters for different attribute types fit in
// one table. T is the editor's type for the stored value; a name already in the map ends the load
// instead of replacing the first value.
template <typename ExrAttribute, typename T, typename Convert>
std::function<void(AttributeMap&, const String&, const Imf::Attribute&)> converter(Convert convert) {
    return [convert](AttributeMap& map, const String& name, const Imf::Attribute& attribute) {
        if (map.contains(name)) {
            fail(u"File stores duplicate attributes.");
        }
        map.emplace(name,
                    std::make_unique<Attribute<T>>(name, T(convert(exrAttributeAs<ExrAttribute>(attribute).value()))));
    };
}

using Converter = std::function<void(AttributeMap&, const String&, const Imf::Attribute&)>;

const std::unordered_map<std::string, Converter>& converters() {
    static const std::unordered_map<std::string, Converter> table = {
        {"string", converter<Imf::StringAttribute, String>([](const std::string& v) { return String::fromUtf8(v); })},
        {"int", converter<Imf::IntAttribute, i32>([](const int v) { return v; })},
        {"float", converter<Imf::FloatAttribute, f32>([](const float v) { return v; })},
        {"double", converter<Imf::DoubleAttribute, f64>([](const double v) { return v; })},
        {"v2i", converter<Imf::V2iAttribute, Pixel>([](const Imath::V2i& v) {
             return Pixel{v.x, v.y};
         })},
        {"v3f", converter<Imf::V3fAttribute, Rgb>([](const Imath::V3f& v) { return Rgb(v.x, v.y, v.z); })},
        {"box2i", converter<Imf::Box2iAttribute, Bucket>([](const Imath::Box2i& v) {
             // OpenEXR's box includes its max corner while a Bucket ends one past it: max.x 1919
             // becomes x1 1920.
             return Bucket{v.min.x, v.min.y, i32(i64(v.max.x) + 1), i32(i64(v.max.y) + 1)};
         })},
    };
    return table;
}

i64 widthOf(const Imath::Box2i& window) {
    // Both corners lie inside the window, hence the + 1. Widening first matters for a window from
    // -2^31 to 2^31 - 1, whose width of 2^32 does not fit in 32 bits.
    return i64(window.max.x) - window.min.x + 1;
}

i64 heightOf(const Imath::Box2i& window) {
    return i64(window.max.y) - window.min.y + 1;
}

ChannelImage loadImage(const Io::Path& path, const u32 flags) {
    // Comes first because the memory check and the decoder below both read the global thread
    // count.
    setExrThreadCount(flags);
    Io::FileInputStream stream(path);
    // OpenEXR sizes its buffers from the header before it reads what they hold: the header is checked first.
    checkExrLayouts(scanExrHeaders(stream), stream.size(), Imf::globalThreadCount());
    // OpenEXR reads through the adapter while file lives, so stream and adapter are declared
    // before it and destroyed after it.
    ExrIStreamAdapter adapter(path.nativeUtf8(), stream);
    Imf::InputFile file(adapter, Imf::globalThreadCount());
    const Imf::Header& header = file.header();
    const Imath::Box2i& window = header.dataWindow();

    AttributeMap attributes;
    for (auto it = header.begin(); it != header.end(); ++it) {
        // Attributes whose type is missing from the table are skipped without an error and do not
        // reach the image.
        const auto found = converters().find(it.attribute().typeName());
        if (found != converters().end()) {
            found->second(attributes, String::fromAscii(it.name()), it.attribute());
        }
    }

    const i64 width = widthOf(window);
    const i64 height = heightOf(window);

    ChannelMap channels;
    Imf::FrameBuffer frameBuffer;
    // OpenEXR addresses a pixel by its absolute coordinates, so each base pointer is moved back by
    // the index of the window's first pixel. For a window 100 wide that starts at (10, 20), origin
    // is 100 × 20 + 10 = 2010 values, and pixel (10, 20) lands on data()[0].
    const ptrdiff_t origin = ptrdiff_t(width * window.min.y + window.min.x);
    for (auto it = header.channels().begin(); it != header.channels().end(); ++it) {
        const Imf::PixelType type = it.channel().type;
        if (type != Imf::UINT && type != Imf::HALF && type != Imf::FLOAT) {
            continue;
        }
        const String name = String::fromUtf8(it.name());
        if (channels.contains(name)) {
            fail(u"File stores duplicate channels.");
        }
        char* base;
        Imf::PixelType sliceType;
        if (type == Imf::UINT) {
            auto channel = std::make_unique<UIntChannel>(name);
            channel->resizeForOverwrite(u32(width), u32(height));
            base = reinterpret_cast<char*>(channel->data() - origin);
            sliceType = Imf::UINT;
            channels.emplace(name, std::move(channel));
        } else {
            // OpenEXR widens HALF samples when the slice asks for FLOAT, straight into their final slots.
            auto channel = std::make_unique<FloatChannel>(name);
            channel->resizeForOverwrite(u32(width), u32(height));
            base = reinterpret_cast<char*>(channel->data() - origin);
            sliceType = Imf::FLOAT;
            channels.emplace(name, std::move(channel));
        }
        // Both sample types take 4 bytes, so one layout fits them: at a width of 1920 the next
        // line starts 7680 bytes on.
        frameBuffer.insert(it.name(), Imf::Slice(sliceType, base, 4, size_t(4 * width), 1, 1, 0.0));
    }

    ChannelImage image(std::move(attributes), std::move(channels));
    image.addAttribute(AttributeNames::GAMMA, 1.f);
    // This test and the next run before readPixels, so an unsuitable file is refused without
    // decoding its pixels.
    if (!image.isValid()) {
        fail(u"File stores an invalid image.\n\nIt either does not have all required and properly defined attributes "
             u"(data and display windows, gamma), or its pixel data are incomplete.");
    }
    if (!image.hasRgb(ElementNames::BEAUTY_LAYER)) {
        fail(u"File stores an image without a valid beauty element.\n\nIt is either incomplete, or not stored with a "
             u"floating-point precision.");
    }
    file.setFrameBuffer(frameBuffer);
    // Both line numbers are absolute and inclusive, like the window's corners.
    file.readPixels(window.min.y, window.max.y);
    readFurtherExrParts(path, file.version(), window, image);
    return image;
}

} // namespace

Expected<ChannelImage> ExrLoader::load(const Io::Path& path) {
    try {
        return loadImage(path, mFlags);
    } catch (const std::exception& e) {
        return Unexpected(imageErrorMessage(tulmarExceptionToString(e), path));
    } catch (...) {
        // What does not derive from std::exception carries no text to show, so an empty one is
        // passed with the path.
        return Unexpected(imageErrorMessage(String(), path));
    }
}

} // namespace Tulmar::Vantor
