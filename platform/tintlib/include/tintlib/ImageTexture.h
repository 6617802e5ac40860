#pragma once

#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/io/ImageFormat.h"
#include "tulmar/io/Path.h"
#include "tulmar/math/Rgb.h"

namespace Tulmar {

/// An image decoded for texturing: RGBA floats as the file stores them (no gamma applied, colours not multiplied by
/// alpha), rows bottom-up so that
/// texel (0, 0) is the lower left corner, as texture coordinates count. A texture that failed to load keeps the
/// reason and has no texels.
class ImageTexture {
public:
    /// Images beyond this many texels on a side, or beyond MAX_TEXELS in all, are refused before anything is
    /// allocated: a damaged header must not make the reader reserve gigabytes.
    static constexpr i32 MAX_SIDE = 65536;
    static constexpr i64 MAX_TEXELS = i64(1) << 28;

    /// Reads the file. Identical reads of an unchanged file (same size and modification time) share one decoded
    /// image while any texture map still holds it.
    static SharedPtr<const ImageTexture> load(const Io::Path& path);
    /// Decodes an image held in memory; `format` names what the bytes are said to be.
    static SharedPtr<const ImageTexture> decode(const Stack<u8>& bytes, ImageFormat format);
    /// A texture that did not load, with the reason.
    static SharedPtr<const ImageTexture> failed(const Io::Path& path, String reason);

    bool isLoaded() const { return mError.isEmpty(); }
    /// Why the load failed (a sentence); empty when it succeeded.
    const String& errorText() const { return mError; }
    const Io::Path& path() const { return mPath; }
    i32 width() const { return mWidth; }
    i32 height() const { return mHeight; }
    bool hasAlpha() const { return mHasAlpha; }
    /// Whether the file stores floating-point values (linear data such as exr or hdr).
    bool isFloatingPoint() const { return mFloatingPoint; }
    /// The gamma the file's values are encoded with: 1.0 for floating-point data, 2.2 for integer data.
    f32 encodingGamma() const { return mFloatingPoint ? 1.f : 2.2f; }

    /// The texel at column x, row y (row 0 at the bottom); both must be inside the image.
    RgbAlpha texel(i32 x, i32 y) const;

private:
    ImageTexture() = default;
    static SharedPtr<const ImageTexture> read(const Io::Path& path, const String& fileName, const void* memory,
                                              i64 memorySize);

    Io::Path mPath;
    String mError;
    i32 mWidth = 0;
    i32 mHeight = 0;
    bool mHasAlpha = false;
    bool mFloatingPoint = false;
    Stack<RgbAlpha> mTexels;
};

} // namespace Tulmar
