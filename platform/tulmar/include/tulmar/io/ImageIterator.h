#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Exception.h"
#include "tulmar/io/Bitmap.h"
#include "tulmar/math/Rgb.h"

namespace Tulmar {

/// A source of pixels for `saveImage`. Pixel values depend only on their coordinates, so the writer may ask
/// for them in any order (and, when the caller allows it, from several threads at once).
class IImageIterator : public Polymorphic {
public:
    /// Width and height.
    virtual Pixel getResolution() const = 0;
    /// Colour and alpha of pixel (x, y), 0 <= x < width, 0 <= y < height, row 0 at the top.
    virtual RgbAlpha getPixel(i32 x, i32 y) const = 0;
    /// Whether the alpha values carry information; without it, alpha is not written.
    virtual bool hasAlpha() const = 0;
};

/// Pixels of a colour bitmap with an optional single-channel alpha bitmap of the same size (alpha 1 without).
/// The iterator refers to the bitmaps, which must outlive it; an alpha bitmap of another size is a programming
/// error (StopException).
template <int Tag> class RgbImageIterator : public IImageIterator {
public:
    explicit RgbImageIterator(const BitmapImpl<Rgb, Tag>& colour, const BitmapImpl<f32>* alpha = nullptr)
        : mColour(colour)
        , mAlpha(alpha) {
        TULMAR_ASSERT(!alpha || alpha->size() == colour.size());
    }

    Pixel getResolution() const override { return mColour.size(); }
    RgbAlpha getPixel(const i32 x, const i32 y) const override {
        return {mColour(x, y), mAlpha ? (*mAlpha)(x, y) : 1.f};
    }
    bool hasAlpha() const override { return mAlpha != nullptr; }

private:
    const BitmapImpl<Rgb, Tag>& mColour;
    const BitmapImpl<f32>* mAlpha;
};

/// Pixels of a colour bitmap whose fourth component is alpha.
template <int Tag> class RgbaImageIterator : public IImageIterator {
public:
    explicit RgbaImageIterator(const BitmapImpl<Rgb, Tag>& colour)
        : mColour(colour) {}

    Pixel getResolution() const override { return mColour.size(); }
    RgbAlpha getPixel(const i32 x, const i32 y) const override {
        const Rgb& c = mColour(x, y);
        return {c, c.a};
    }
    bool hasAlpha() const override { return true; }

private:
    const BitmapImpl<Rgb, Tag>& mColour;
};

} // namespace Tulmar
