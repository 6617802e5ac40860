#pragma once

#include "tulmar/io/ImageFormat.h"
#include "tulmar/io/ImageIterator.h"

namespace Tulmar {

/// Options of `saveImage`.
struct ImageSaveSettings {
    /// JPEG quality 1..100; 0 (or anything outside the range) gives the default 95. Other formats ignore it.
    i32 quality = 0;
    /// EXR: ZIP compression, else none. PNG: zlib's default level, else none. JPEG ignores it.
    bool compress = true;

    friend bool operator==(const ImageSaveSettings& a, const ImageSaveSettings& b) = default;
};

/// An image as `loadImage` gives it: stored column by column, so element (x, y) is at x * height + y.
struct LoadedImage {
    i32 width = 0;
    i32 height = 0;
    /// Colour of each pixel (the fourth component is 0).
    Stack<Rgb> colour;
    /// Alpha of each pixel; 1 where the file has no alpha.
    Stack<f32> alpha;
};

/// Largest image, in pixels, that is read or written; larger sizes in a file are taken as damage.
inline constexpr i64 MAX_IMAGE_PIXELS = i64(1) << 27;

/// Reads an EXR, PNG or JPEG file, in the given format or, without one, the format of the file's extension.
/// Throws Tulmar::Exception with a sentence naming the file when it cannot be read, is damaged or has another
/// format.
///
/// 8-bit formats (PNG, JPEG) load as value / 255; EXR loads R, G, B and A as stored (missing colour channels
/// as 0). Values are not converted between transfer curves in either direction.
LoadedImage loadImage(const Io::Path& path, Optional<ImageFormat> format = NONE);

/// Writes the iterator's pixels as an EXR, PNG or JPEG file, in the given format or, without one, the format
/// of the file's extension. The file is replaced whole: a failed save leaves the previous file as it was.
/// Throws Tulmar::Exception on failure (unwritable path, unsupported format, empty or oversized image).
///
/// `parallel`: the iterator may be called from several threads at once; its rows are then fetched in parallel.
///
/// EXR stores 32-bit float R, G, B (and A when the iterator has alpha) unchanged. PNG and JPEG store each
/// component as round(clamp(v, 0, 1) * 255), NaN as 0: the one rule for 8 bits, with no transfer curve
/// applied. PNG keeps alpha when the iterator has it; JPEG never stores alpha.
void saveImage(const Io::Path& path, const IImageIterator& image, bool parallel, Optional<ImageFormat> format = NONE,
               const ImageSaveSettings& settings = {});

/// The 8-bit value of a component under the rule above.
u8 toEightBit(f32 value);

} // namespace Tulmar
