#include "base/image/ExrLoader.h"

#include "base/image/ElementNames.h"
#include "base/image/ExrHeaderScan.h"
#include "base/image/ExrParts.h"
#include "base/image/ExrStreams.h"
#include "base/image/ImageErrorMessage.h"
#include "tulmar/core/MemoryStatistics.h"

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

template <typename ExrAttribute> const ExrAttribute& exrAttributeAs(const Imf::Attribute& attribute) {
    const auto* typed = dynamic_cast<const ExrAttribute*>(&attribute);
    if (!typed) {
        throw Iex::TypeExc("Unexpected attribute type.");
    }
    return *typed;
}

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
             return Bucket{v.min.x, v.min.y, i32(i64(v.max.x) + 1), i32(i64(v.max.y) + 1)};
         })},
    };
    return table;
}

i64 widthOf(const Imath::Box2i& window) {
    return i64(window.max.x) - window.min.x + 1;
}

i64 heightOf(const Imath::Box2i& window) {
    return i64(window.max.y) - window.min.y + 1;
}

/// Refuses data windows whose channels could not be held, before any buffer is sized: a crafted header must not
/// overflow a count or ask for more memory than the machine has, or has free. Every part's channels count.
void checkSize(const std::vector<ExrPartLayout>& parts) {
    u64 bytes = 0;
    const MemoryStatistics memory = getMemoryStatistics();
    for (const ExrPartLayout& part : parts) {
        const i64 width = widthOf(part.dataWindow);
        const i64 height = heightOf(part.dataWindow);
        if (width <= 0 || height <= 0) {
            continue;
        }
        // Each side may reach 2^32, so the product is only formed once it is known to fit.
        if (width > MAX_CHANNEL_VALUES / height) {
            fail(u"File stores an image too large to be opened.\n\nIts data window holds more pixels than one channel "
                 u"can store.");
        }
        // At most 2^31 values of 4 bytes for each channel the part's header can list: the sum cannot overflow
        // before it passes the memory, where the loop ends.
        bytes += u64(width * height) * sizeof(f32) * u64(part.channels.size());
        if (memory.systemTotal && bytes > *memory.systemTotal) {
            fail(u"File stores an image too large to be opened.\n\nIts pixel data would need more memory than the "
                 u"computer has.");
        }
        if (memory.systemFree && bytes > *memory.systemFree) {
            fail(u"File stores an image too large to be opened.\n\nIts pixel data would need more memory than the "
                 u"computer has available now.");
        }
    }
}

/// Scan lines in one chunk of a scan-line file, by compression; an unknown method counts the most any method has.
i64 linesPerChunk(const i32 compression) {
    switch (compression) {
    case Imf::NO_COMPRESSION:
    case Imf::RLE_COMPRESSION:
    case Imf::ZIPS_COMPRESSION:
        return 1;
    case Imf::ZIP_COMPRESSION:
    case Imf::PXR24_COMPRESSION:
        return 16;
    case Imf::PIZ_COMPRESSION:
    case Imf::B44_COMPRESSION:
    case Imf::B44A_COMPRESSION:
    case Imf::DWAA_COMPRESSION:
        return 32;
    default:
        return 256;
    }
}

/// The most a compression method can shrink pixel data (run lengths of 128 bytes in 2; deflate's 258-byte matches
/// in 2 bits, and PXR24 first drops a quarter of every float); 0 where no bound is known.
f64 largestCompressionRatio(const i32 compression) {
    switch (compression) {
    case Imf::NO_COMPRESSION:
        return 1.0;
    case Imf::RLE_COMPRESSION:
        return 64.0;
    case Imf::ZIPS_COMPRESSION:
    case Imf::ZIP_COMPRESSION:
        return 1032.0;
    case Imf::PXR24_COMPRESSION:
        return 1032.0 * 4.0 / 3.0;
    default:
        return 0.0;
    }
}

/// Refuses a header that declares more pixel data than the file can hold, before any buffer is sized: every chunk
/// needs its offset-table entry and its own header (16 bytes at the least), and the stored pixel data can be no
/// smaller than the compression method allows. A short file that declares a huge image is refused at once rather
/// than after gigabytes are reserved. Called after `checkSize`, so width × height fits in 32 bits.
void checkFileHolds(const ExrPartLayout& part, const i64 fileSize) {
    const i64 width = widthOf(part.dataWindow);
    const i64 height = heightOf(part.dataWindow);
    if (width <= 0 || height <= 0) {
        return;
    }
    i64 chunks;
    if (part.tiled) {
        const i64 tileWidth = std::max<i64>(part.tileWidth, 1);
        const i64 tileHeight = std::max<i64>(part.tileHeight, 1);
        chunks = ((width + tileWidth - 1) / tileWidth) * ((height + tileHeight - 1) / tileHeight);
    } else {
        const i64 lines = linesPerChunk(part.compression);
        chunks = (height + lines - 1) / lines;
    }
    f64 pixelBytes = 0.0;
    for (const ExrChannelLayout& channel : part.channels) {
        const f64 sampleBytes = channel.type == Imf::HALF ? 2.0 : 4.0;
        pixelBytes += sampleBytes * f64(width / std::max(channel.xSampling, 1)) *
                      f64(height / std::max(channel.ySampling, 1));
    }
    // Deep parts may hold no samples at all.
    const f64 ratio = part.deep ? 0.0 : largestCompressionRatio(part.compression);
    const f64 needed = 16.0 * f64(chunks) + (ratio > 0.0 ? pixelBytes / ratio : 0.0);
    if (needed > f64(fileSize)) {
        fail(u"File stores an incomplete image.\n\nIts data window declares more pixel data than the file holds.");
    }
}

ChannelImage loadImage(const Io::Path& path, const u32 flags) {
    setExrThreadCount(flags);
    Io::FileInputStream stream(path);
    // OpenEXR sizes its buffers from the header before it reads what they hold: the header is checked first.
    const std::vector<ExrPartLayout> parts = scanExrHeaders(stream);
    checkSize(parts);
    for (const ExrPartLayout& part : parts) {
        checkFileHolds(part, stream.size());
    }
    ExrIStreamAdapter adapter(path.nativeUtf8(), stream);
    Imf::InputFile file(adapter, Imf::globalThreadCount());
    const Imf::Header& header = file.header();
    const Imath::Box2i& window = header.dataWindow();
    if (window.max.x < window.min.x || window.max.y < window.min.y) {
        fail(u"File stores no pixel data.\n\nIts data window is defined empty.");
    }

    AttributeMap attributes;
    for (auto it = header.begin(); it != header.end(); ++it) {
        const auto found = converters().find(it.attribute().typeName());
        if (found != converters().end()) {
            found->second(attributes, String::fromAscii(it.name()), it.attribute());
        }
    }

    const i64 width = widthOf(window);
    const i64 height = heightOf(window);

    ChannelMap channels;
    Imf::FrameBuffer frameBuffer;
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
        frameBuffer.insert(it.name(), Imf::Slice(sliceType, base, 4, size_t(4 * width), 1, 1, 0.0));
    }

    ChannelImage image(std::move(attributes), std::move(channels));
    image.addAttribute(AttributeNames::GAMMA, 1.f);
    if (!image.isValid()) {
        fail(u"File stores an invalid image.\n\nIt either does not have all required and properly defined attributes "
             u"(data and display windows, gamma), or its pixel data are incomplete.");
    }
    if (!image.hasRgb(ElementNames::BEAUTY_LAYER)) {
        fail(u"File stores an image without a valid beauty element.\n\nIt is either incomplete, or not stored with a "
             u"floating-point precision.");
    }
    file.setFrameBuffer(frameBuffer);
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
        return Unexpected(imageErrorMessage(String(), path));
    }
}

} // namespace Tulmar::Vantor
