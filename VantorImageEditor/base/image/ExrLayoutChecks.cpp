#include "base/image/ExrLayoutChecks.h"

#include "base/image/Channel.h"
#include "tulmar/core/Exception.h"
#include "tulmar/core/MemoryStatistics.h"

#include <OpenEXR/ImfCompression.h>
#include <OpenEXR/ImfPixelType.h>

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

/// A tile may reach past a small image (64 × 64 tiles over a 10 × 10 image are common), but not by more than this
/// on either side: OpenEXR sizes its tile buffers from the tile, not from the image.
constexpr i64 TILE_SLACK = 1024;

[[noreturn]] void fail(const char16_t* text) {
    throw Exception(text);
}

i64 widthOf(const Imath::Box2i& window) {
    return i64(window.max.x) - window.min.x + 1;
}

i64 heightOf(const Imath::Box2i& window) {
    return i64(window.max.y) - window.min.y + 1;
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

/// The most a compression method can shrink pixel data: run lengths of 128 bytes in 2; deflate's 258-byte matches
/// in 2 bits (PXR24 first drops a quarter of every float); B44 packs 4 × 4 halves (32 bytes) in 14 bytes, and B44A
/// a flat block in 3; PIZ's Huffman code gives a run of 256 16-bit values no less than 10 bits; DWA's transform
/// keeps one of 64 values of a flat block, which deflate then shrinks. 0 where no bound is known.
f64 largestCompressionRatio(const i32 compression) {
    constexpr f64 DEFLATE = 1032.0;
    switch (compression) {
    case Imf::NO_COMPRESSION:
        return 1.0;
    case Imf::RLE_COMPRESSION:
        return 64.0;
    case Imf::ZIPS_COMPRESSION:
    case Imf::ZIP_COMPRESSION:
        return DEFLATE;
    case Imf::PXR24_COMPRESSION:
        return DEFLATE * 4.0 / 3.0;
    case Imf::B44_COMPRESSION:
        return 32.0 / 14.0;
    case Imf::B44A_COMPRESSION:
        return 32.0 / 3.0;
    case Imf::PIZ_COMPRESSION:
        return 256.0 * 16.0 / 10.0;
    case Imf::DWAA_COMPRESSION:
    case Imf::DWAB_COMPRESSION:
        return 64.0 * DEFLATE;
    default:
        return 0.0;
    }
}

/// Bytes of one pixel over all of the part's channels, as OpenEXR's buffers hold it.
i64 bytesPerPixel(const ExrPartLayout& part) {
    i64 bytes = 0;
    for (const ExrChannelLayout& channel : part.channels) {
        bytes += channel.type == Imf::HALF ? 2 : 4;
    }
    return bytes;
}

/// What OpenEXR reserves before it decodes: a chunk buffer and a compressor of about twice its size for each of
/// its line or tile buffers (two for each thread, at least one), and for a tiled file one row of tiles.
u64 openExrBufferBytes(const ExrPartLayout& part, const i64 width, const i32 threads) {
    const u64 buffers = u64(std::max(1, 2 * threads));
    const u64 pixel = u64(bytesPerPixel(part));
    if (!part.tiled) {
        return buffers * 3 * u64(linesPerChunk(part.compression)) * u64(width) * pixel;
    }
    const u64 tile = u64(part.tileWidth) * part.tileHeight * pixel;
    return buffers * 3 * tile + u64(width) * part.tileHeight * pixel;
}

/// Refuses a window whose pixels could not be counted in a channel, and tiles OpenEXR would size far beyond the
/// image, before anything else is computed from them.
void checkShape(const ExrPartLayout& part) {
    const i64 width = widthOf(part.dataWindow);
    const i64 height = heightOf(part.dataWindow);
    // Each side may reach 2^32, so the product is only formed once it is known to fit.
    if (width > MAX_CHANNEL_VALUES / height) {
        fail(u"File stores an image too large to be opened.\n\nIts data window holds more pixels than one channel "
             u"can store.");
    }
    if (part.tiled && (i64(part.tileWidth) > std::max(width, TILE_SLACK) ||
                       i64(part.tileHeight) > std::max(height, TILE_SLACK))) {
        fail(u"File stores an image too large to be opened.\n\nIts tiles are larger than the image they cover.");
    }
}

/// Refuses parts whose channels and OpenEXR's buffers for them could not be held: a crafted header must not ask for
/// more memory than the machine has, or has free. Every part counts. Called after `checkShape`.
void checkMemory(const std::vector<ExrPartLayout>& parts, const i32 threads) {
    u64 bytes = 0;
    const MemoryStatistics memory = getMemoryStatistics();
    for (const ExrPartLayout& part : parts) {
        const i64 width = widthOf(part.dataWindow);
        const i64 height = heightOf(part.dataWindow);
        if (width <= 0 || height <= 0) {
            continue;
        }
        // At most 2^31 values of 4 bytes for each channel the part's header can list, and buffers of at most 2^31
        // lines or tiles of them: the sum cannot overflow before it passes the memory, where the loop ends.
        bytes += u64(width * height) * sizeof(f32) * u64(part.channels.size());
        bytes += openExrBufferBytes(part, width, threads);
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

/// Refuses a header that declares more pixel data than the file can hold, before any buffer is sized: every chunk
/// needs its offset-table entry and its own header (16 bytes at the least), and the stored pixel data can be no
/// smaller than the compression method allows. A short file that declares a huge image is refused at once rather
/// than after gigabytes are reserved. Called after `checkShape`, so width × height fits in 32 bits.
void checkFileHolds(const ExrPartLayout& part, const i64 fileSize) {
    const i64 width = widthOf(part.dataWindow);
    const i64 height = heightOf(part.dataWindow);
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

} // namespace

void checkExrLayouts(const std::vector<ExrPartLayout>& parts, const i64 fileSize, const i32 threads) {
    // The first part is the image; OpenEXR would refuse its empty window only after sizing the rest.
    if (!parts.empty()) {
        const Imath::Box2i& window = parts.front().dataWindow;
        if (window.max.x < window.min.x || window.max.y < window.min.y) {
            fail(u"File stores no pixel data.\n\nIts data window is defined empty.");
        }
    }
    const auto hasPixels = [](const ExrPartLayout& part) {
        return widthOf(part.dataWindow) > 0 && heightOf(part.dataWindow) > 0;
    };
    for (const ExrPartLayout& part : parts) {
        if (hasPixels(part)) {
            checkShape(part);
        }
    }
    checkMemory(parts, threads);
    for (const ExrPartLayout& part : parts) {
        if (hasPixels(part)) {
            checkFileHolds(part, fileSize);
        }
    }
}

} // namespace Tulmar::Vantor
