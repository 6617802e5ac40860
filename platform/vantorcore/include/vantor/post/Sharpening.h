#pragma once

#include "tulmar/io/Bitmap.h"
#include "tulmar/math/Bucket.h"
#include "tulmar/math/Rgb.h"
#include "vantor/post/ImageOperatorsFlag.h"

namespace Tulmar::Vantor {

/// Sharpening (an unsharp mask) and blurring (a Gaussian) of finished images. Image borders repeat their edge
/// pixels, so a constant image stays constant.
class Sharpening {
public:
    /// `amount` is the strength of the sharpening (0 leaves it out); the radii are in image pixels at a sampling
    /// factor of 1 and are multiplied by `radiusScale`.
    void initialize(bool enabled, f32 amount, f32 sharpenRadius, f32 blurRadius, f32 radiusScale);

    /// How many image pixels around a region the filter reads when the image is sampled with factor `sampling`
    /// (source pixels per bitmap pixel): a multiple of the factor, 0 when filtering is off or does nothing. The
    /// radius never exceeds the image's larger side.
    i32 getWindowRadius(const Pixel& imageSize, i32 sampling) const;

    /// Filters `bitmap`, sampled with factor `sampling`, in place. The fourth lane is filtered too when
    /// `includeAlpha` is set, otherwise it is kept.
    void apply(ImageOperatorsFlags flags, BitmapImpl<Rgb>& bitmap, i32 sampling, bool includeAlpha) const;

private:
    bool mEnabled = false;
    f32 mAmount = 0.f;
    f32 mSharpenRadius = 0.f;
    f32 mBlurRadius = 0.f;
};

/// A copy of the pixels of `bitmap` inside `rect`; the part of `rect` outside the bitmap is left out.
BitmapImpl<Rgb> getSubBitmap(ImageOperatorsFlags flags, const BitmapImpl<Rgb>& bitmap, const Bucket& rect);

} // namespace Tulmar::Vantor
