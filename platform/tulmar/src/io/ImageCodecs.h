#pragma once

#include "tulmar/io/ImageIo.h"

#include <string>

namespace Tulmar::Detail {

/// Pixels row by row (y * width + x), alpha in the fourth component.
struct RowImage {
    i32 width = 0;
    i32 height = 0;
    bool hasAlpha = false;
    Stack<Rgb> pixels;
};

/// Throws Tulmar::Exception unless 0 < width, 0 < height and width * height <= MAX_IMAGE_PIXELS.
void checkImageSize(i64 width, i64 height);

// Codecs work in memory; their exceptions carry a sentence without the file name, which the caller adds.
std::string encodeExr(const RowImage& image, const ImageSaveSettings& settings);
RowImage decodeExr(const std::string& bytes);
std::string encodePng(const RowImage& image, const ImageSaveSettings& settings);
RowImage decodePng(const std::string& bytes);
std::string encodeJpeg(const RowImage& image, const ImageSaveSettings& settings);
RowImage decodeJpeg(const std::string& bytes);

} // namespace Tulmar::Detail
