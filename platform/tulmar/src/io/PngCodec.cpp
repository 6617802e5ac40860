/*
 * Converts between float pixels and PNG files in memory through libpng's simplified interface,
 * with 8 bits per channel both ways. Saving therefore clips values to 0..1, and a failure in
 * libpng becomes an exception carrying its message.
 */
#include "ImageCodecs.h"

#include "tulmar/core/Exception.h"

#include <png.h>

#include <vector>

namespace Tulmar::Detail {

namespace {

/// Frees libpng's state however the work ends.
struct PngImage {
    png_image image{};
    // libpng refuses a structure whose version is not set, so this comes before any call.
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }

    [[noreturn]] void fail(const char16_t* what) const {
        throw Exception(String(what) + u": " + String::fromUtf8(image.message) + u".");
    }
};

} // namespace

std::string encodePng(const RowImage& image, const ImageSaveSettings& settings) {
    const int channels = image.hasAlpha ? 4 : 3;
    std::vector<png_byte> rows(size_t(image.pixels.size()) * size_t(channels));
    for (i32 i = 0; i < image.pixels.size(); ++i) {
        for (int c = 0; c < channels; ++c) {
            rows[size_t(i) * size_t(channels) + size_t(c)] = toEightBit(image.pixels[i][c]);
        }
    }
    PngImage png;
    png.image.width = png_uint_32(image.width);
    png.image.height = png_uint_32(image.height);
    png.image.format = image.hasAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png.image.flags = settings.compress ? 0 : PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = 0;
    // Without a buffer this call only reports the size needed; the second call, with the same
    // settings, writes the data.
    if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, rows.data(), 0, nullptr)) {
        png.fail(u"The PNG image cannot be encoded");
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png.image, bytes.data(), &size, 0, rows.data(), 0, nullptr)) {
        png.fail(u"The PNG image cannot be encoded");
    }
    // The second call sets size to the bytes actually written.
    bytes.resize(size);
    return bytes;
}

RowImage decodePng(const std::string& bytes) {
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
        png.fail(u"The file is not a readable PNG image");
    }
    // The header alone gives the size, so it is checked before any pixel memory is allocated.
    checkImageSize(png.image.width, png.image.height);
    RowImage image;
    image.width = i32(png.image.width);
    image.height = i32(png.image.height);
    // Must be read before the format is overwritten below, or each file would appear to have
    // alpha.
    image.hasAlpha = (png.image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // 8-bit RGBA as stored; libpng converts grey, palette and 16-bit files to it.
    png.image.format = PNG_FORMAT_RGBA;
    // The size macro depends on the format, so it has to follow the change to RGBA.
    std::vector<png_byte> rows(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, rows.data(), 0, nullptr)) {
        png.fail(u"The PNG image is damaged");
    }
    image.pixels.resize(image.width * image.height);
    for (i32 i = 0; i < image.pixels.size(); ++i) {
        const png_byte* p = &rows[size_t(i) * 4];
        // Each pixel has four bytes whatever the file held; without alpha in the file the fourth
        // is 255, giving 1.
        image.pixels[i] = Rgb(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f);
    }
    return image;
}

} // namespace Tulmar::Detail
