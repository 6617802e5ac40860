#pragma once

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace Tulmar::Bench {

/// The settings the renderer's JPEG format compresses with (after libjpeg's defaults), for comparisons with it.
inline void setVantorJpegSettings(jpeg_compress_struct& info, const int quality, const int smoothing) {
    jpeg_default_colorspace(&info);
    info.arith_code = FALSE;
    info.optimize_coding = TRUE;
    info.CCIR601_sampling = FALSE;
    info.smoothing_factor = smoothing;
    jpeg_set_quality(&info, quality, TRUE);
}

/// Compresses packed RGB bytes with libjpeg-turbo alone: its defaults, then what `configure` sets.
template <typename Configure>
void writePlainJpeg(const char* path, const unsigned char* rgb, const int width, const int height,
                    const Configure& configure) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    FILE* file = std::fopen(path, "wb");
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(&rgb[size_t(info.next_scanline) * size_t(width) * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

} // namespace Tulmar::Bench
