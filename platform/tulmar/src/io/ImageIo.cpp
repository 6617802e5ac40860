/*
 * Loads and saves images, converting between the codecs' row-by-row pixels and the layouts used by
 * callers. Loading reads the whole file, decodes it in memory and rearranges the pixels column by
 * column, with alpha in a separate array. Saving pulls the pixels from an iterator, encodes them
 * to bytes and only then writes the file, so a failure while fetching or encoding leaves the
 * target untouched. The format is settled first in both directions, and errors raised by a codec
 * are thrown again with the path in front.
 */
#include "tulmar/io/ImageIo.h"

#include "ImageCodecs.h"
#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>
#include <vector>

namespace Tulmar {

namespace Detail {

// Both sides must be positive before the division below, which would otherwise divide by zero.
void checkImageSize(const i64 width, const i64 height) {
    if (width <= 0 || height <= 0) {
        throw Exception(String(u"The image has no pixels (") + String::fromInt(width) + u" x " +
                        String::fromInt(height) + u").");
    }
    // Dividing the limit avoids an overflow of width * height and is still exact for whole
    // numbers: with a limit of 100 and a height of 30 the quotient is 3, so a width of 3 (90
    // pixels) passes and 4 (120) is refused.
    if (width > MAX_IMAGE_PIXELS / height) {
        throw Exception(String(u"The image is too large (") + String::fromInt(width) + u" x " +
                        String::fromInt(height) + u"); at most " + String::fromInt(MAX_IMAGE_PIXELS) +
                        u" pixels are supported.");
    }
}

} // namespace Detail

namespace {

// An explicit format wins over the extension, so a file may carry any name when the caller states
// its format.
ImageFormat chooseFormat(const Io::Path& path, const Optional<ImageFormat> format) {
    const Optional<ImageFormat> chosen = format ? format : getImageFormatFromFileName(path);
    if (!chosen) {
        throw Exception(String(u"The image format of \"") + path.nativeStr() + u"\" is not known from its extension.");
    }
    if (!isImageFormatSupported(*chosen)) {
        throw Exception(String(u"Images in the ") + imageFormatName(*chosen).toUpper() +
                        u" format cannot be read or written.");
    }
    return *chosen;
}

/// Fills rows [from, to) of `image` from the iterator.
void fetchRows(const IImageIterator& iterator, Detail::RowImage& image, const i32 from, const i32 to) {
    // Touches no rows outside the range, which lets several threads fill one image without
    // locking.
    for (i32 y = from; y < to; ++y) {
        Rgb* row = image.pixels.data() + i64(y) * image.width;
        for (i32 x = 0; x < image.width; ++x) {
            const RgbAlpha pixel = iterator.getPixel(x, y);
            row[x] = Rgb(pixel.color.r, pixel.color.g, pixel.color.b, pixel.alpha);
        }
    }
}

// With parallel set, getPixel is called from several threads at once, so the iterator has to allow
// that.
Detail::RowImage fetch(const IImageIterator& iterator, const bool parallel) {
    const Pixel size = iterator.getResolution();
    Detail::checkImageSize(size.x, size.y);
    Detail::RowImage image;
    image.width = size.x;
    image.height = size.y;
    image.hasAlpha = iterator.hasAlpha();
    image.pixels.resize(size.x * size.y);
    // The thread count may be reported as 0 when unknown, hence the lower bound of 1. The upper
    // bound gives each thread at least one row: 8 cores and 3 rows make 3 threads. The size check
    // above keeps that bound from falling below 1.
    const i32 threads = parallel ? std::clamp(i32(std::thread::hardware_concurrency()), 1, std::min(size.y, 16)) : 1;
    if (threads == 1) {
        fetchRows(iterator, image, 0, image.height);
        return image;
    }
    // An exception of the iterator must not leave its thread; the first one is raised here after the join.
    std::vector<std::exception_ptr> errors(static_cast<size_t>(threads));
    std::vector<std::thread> workers;
    for (i32 t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            try {
                // Neighbouring blocks share their boundary formula, so no row is missed or done
                // twice: 10 rows on 4 threads split at 0, 2, 5, 7 and 10. The 64-bit product
                // cannot overflow.
                fetchRows(iterator, image, i32(i64(image.height) * t / threads),
                          i32(i64(image.height) * (t + 1) / threads));
            } catch (...) {
                // Each worker has its own slot, so storing the error needs no lock.
                errors[size_t(t)] = std::current_exception();
            }
        });
    }
    // All workers must be joined before the errors are read, and before the locals they refer to
    // go away.
    for (std::thread& worker : workers) {
        worker.join();
    }
    // Slots are in row order, so if several threads failed, the error of the topmost block is the
    // one raised.
    for (const std::exception_ptr& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
    return image;
}

[[noreturn]] void rethrowFor(const char16_t* action, const Io::Path& path, const std::exception& e) {
    throw Exception(String(action) + u" \"" + path.nativeStr() + u"\": " + tulmarExceptionToString(e));
}

} // namespace

u8 toEightBit(const f32 value) {
    // Written as a negation because every comparison with NaN is false.
    if (!(value > 0.f)) {
        return 0; // also NaN
    }
    // Values from 1 up, infinity included, return before lround, whose result could not hold them.
    // The rest round to nearest: 0.5 gives 127.5 and so 128.
    return value >= 1.f ? 255 : u8(std::lround(value * 255.f));
}

LoadedImage loadImage(const Io::Path& path, const Optional<ImageFormat> format) {
    const ImageFormat chosen = chooseFormat(path, format);
    Expected<std::string> bytes = Io::readWholeFile(path);
    if (!bytes) {
        throw Exception(bytes.error());
    }
    Detail::RowImage image;
    try {
        // The last branch takes whatever is neither EXR nor PNG; chooseFormat has already refused
        // unsupported formats.
        image = chosen == ImageFormat::EXR   ? Detail::decodeExr(*bytes)
                : chosen == ImageFormat::PNG ? Detail::decodePng(*bytes)
                                             : Detail::decodeJpeg(*bytes);
    } catch (const std::exception& e) {
        rethrowFor(u"Cannot load the image", path, e);
    }
    LoadedImage loaded;
    loaded.width = image.width;
    loaded.height = image.height;
    loaded.colour.resize(image.width * image.height);
    loaded.alpha.resize(image.width * image.height);
    for (i32 y = 0; y < image.height; ++y) {
        for (i32 x = 0; x < image.width; ++x) {
            const Rgb& pixel = image.pixels[y * image.width + x];
            // Goes from row order to column order: in an image 3 wide and 2 high, the pixel x = 2,
            // y = 0 moves from index 2 to index 4.
            loaded.colour[x * image.height + y] = Rgb(pixel.r, pixel.g, pixel.b);
            // Images without alpha come out fully opaque.
            loaded.alpha[x * image.height + y] = image.hasAlpha ? pixel.a : 1.f;
        }
    }
    return loaded;
}

void saveImage(const Io::Path& path, const IImageIterator& iterator, const bool parallel,
               const Optional<ImageFormat> format, const ImageSaveSettings& settings) {
    const ImageFormat chosen = chooseFormat(path, format);
    // Declared outside the try block so that the encoded bytes outlive it and the image copy is
    // released before writing.
    std::string bytes;
    try {
        const Detail::RowImage image = fetch(iterator, parallel);
        bytes = chosen == ImageFormat::EXR   ? Detail::encodeExr(image, settings)
                : chosen == ImageFormat::PNG ? Detail::encodePng(image, settings)
                                             : Detail::encodeJpeg(image, settings);
    } catch (const std::exception& e) {
        rethrowFor(u"Cannot save the image", path, e);
    }
    if (const Expected<void> written = Io::rewriteWholeFile(path, bytes); !written) {
        throw Exception(written.error());
    }
}

} // namespace Tulmar
