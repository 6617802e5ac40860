#include "ImageCodecs.h"

#include "tulmar/core/Exception.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace Tulmar::Detail {

namespace {

// libjpeg reports errors by calling error_exit, which must not return. It jumps back to the setjmp of the
// function that called libjpeg; those functions hold no C++ objects with destructors between the setjmp and
// the libjpeg calls, so the jump skips nothing that needs cleaning up.
struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info) {
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void onMessage(j_common_ptr info, const int level) {
    // A file that ends early would decode with grey in place of the missing rows: refuse it. Other warnings
    // (extraneous bytes, for example) leave the pixels intact and are not shown.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        onError(info);
    }
}

void prepareErrors(ErrorManager& errors) {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onError;
    errors.manager.emit_message = onMessage;
    errors.message[0] = '\0';
}

/// Compresses 8-bit RGB rows; returns false with `errors.message` set on failure. `output` is malloc'ed by
/// libjpeg and owned by the caller afterwards, also on failure.
bool compress(ErrorManager& errors, const unsigned char* rgb, const int width, const int height, const int quality,
              unsigned char** output, unsigned long* size) {
    jpeg_compress_struct info;
    info.err = &errors.manager;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, output, size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + size_t(info.next_scanline) * size_t(width) * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

/// Reads the header of a JPEG in memory; false with the message set when it is not one.
bool readHeader(ErrorManager& errors, jpeg_decompress_struct& info, const unsigned char* data, const size_t size) {
    info.err = &errors.manager;
    if (setjmp(errors.jump)) {
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    return true;
}

/// Decodes into `rgb` (width * height * 3 bytes, allocated by the caller after `readHeader`).
bool decompress(ErrorManager& errors, jpeg_decompress_struct& info, unsigned char* rgb) {
    if (setjmp(errors.jump)) {
        return false;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb + size_t(info.output_scanline) * size_t(info.output_width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

/// Destroys the decompressor whatever state it was left in (destroying one never created is harmless).
struct Decompressor {
    jpeg_decompress_struct info{};
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

} // namespace

std::string encodeJpeg(const RowImage& image, const ImageSaveSettings& settings) {
    if (image.width > JPEG_MAX_DIMENSION || image.height > JPEG_MAX_DIMENSION) {
        throw Exception(String(u"JPEG images are at most ") + String::fromInt(JPEG_MAX_DIMENSION) +
                        u" pixels wide and high.");
    }
    std::vector<unsigned char> rgb(size_t(image.pixels.size()) * 3);
    for (i32 i = 0; i < image.pixels.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            rgb[size_t(i) * 3 + size_t(c)] = toEightBit(image.pixels[i][c]);
        }
    }
    const int quality = settings.quality >= 1 && settings.quality <= 100 ? settings.quality : 95;
    ErrorManager errors;
    prepareErrors(errors);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    const bool ok = compress(errors, rgb.data(), image.width, image.height, quality, &output, &size);
    std::string bytes;
    if (ok) {
        bytes.assign(reinterpret_cast<const char*>(output), size);
    }
    std::free(output);
    if (!ok) {
        throw Exception(String(u"The JPEG image cannot be encoded: ") + String::fromUtf8(errors.message) + u".");
    }
    return bytes;
}

RowImage decodeJpeg(const std::string& bytes) {
    ErrorManager errors;
    prepareErrors(errors);
    Decompressor decompressor;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    auto failure = [&] {
        return Exception(String(u"The file is not a readable JPEG image: ") + String::fromUtf8(errors.message) + u".");
    };
    if (!readHeader(errors, decompressor.info, data, bytes.size())) {
        throw failure();
    }
    checkImageSize(decompressor.info.output_width, decompressor.info.output_height);
    std::vector<unsigned char> rgb(size_t(decompressor.info.output_width) * decompressor.info.output_height * 3);
    if (!decompress(errors, decompressor.info, rgb.data())) {
        throw failure();
    }
    RowImage image;
    image.width = i32(decompressor.info.output_width);
    image.height = i32(decompressor.info.output_height);
    image.pixels.resize(image.width * image.height);
    for (i32 i = 0; i < image.pixels.size(); ++i) {
        const unsigned char* p = &rgb[size_t(i) * 3];
        image.pixels[i] = Rgb(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1.f);
    }
    return image;
}

} // namespace Tulmar::Detail
