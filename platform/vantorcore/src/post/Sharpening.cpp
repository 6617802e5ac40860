#include "vantor/post/Sharpening.h"

#include "vantor/post/Blur.h"
#include "vantor/post/RowLoop.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

void Sharpening::initialize(const bool enabled, const f32 amount, const f32 sharpenRadius, const f32 blurRadius,
                            const f32 radiusScale) {
    mEnabled = enabled;
    // NaN counts as none.
    const auto nonNegative = [](const f32 value) { return value > 0.f ? value : 0.f; };
    mAmount = nonNegative(amount);
    mSharpenRadius = nonNegative(sharpenRadius * radiusScale);
    mBlurRadius = nonNegative(blurRadius * radiusScale);
}

i32 Sharpening::getWindowRadius(const Pixel& imageSize, const i32 sampling) const {
    if (!mEnabled) {
        return 0;
    }
    const i32 step = std::max(sampling, 1);
    const auto reach = [step](const f32 radius) { return radius > 0.f ? std::ceil(3.f * radius / f32(step)) : 0.f; };
    // The unsharp mask is taken of the blurred pixels, so the two kernels' reaches add up. They are limited in
    // floating point, so that no radius overflows the conversion.
    const f32 pixels = reach(mBlurRadius) + (mAmount > 0.f ? reach(mSharpenRadius) : 0.f);
    const i32 limit = (std::max(imageSize.x, imageSize.y) + step - 1) / step;
    return i32(std::min(pixels, f32(limit))) * step;
}

void Sharpening::apply(const ImageOperatorsFlags flags, BitmapImpl<Rgb>& bitmap, const i32 sampling,
                       const bool includeAlpha) const {
    if (!mEnabled || bitmap.isEmpty()) {
        return;
    }
    const f32 step = f32(std::max(sampling, 1));
    // A kernel reaching more than three image sizes sees only repeated edge pixels beyond: the sigma is held there
    // so that no radius costs more than the image is wide.
    const f32 widest = f32(std::max(bitmap.width(), bitmap.height()));
    const auto sigma = [&](const f32 radius) { return std::min(radius / step, widest); };
    Stack<f32> alpha;
    if (!includeAlpha) {
        for (const Rgb& pixel : bitmap.pixels()) {
            alpha.push(pixel.a);
        }
    }
    Detail::separableBlur(flags, bitmap, Detail::gaussianKernel(sigma(mBlurRadius)), true);
    if (mAmount > 0.f) {
        const Stack<f32> kernel = Detail::gaussianKernel(sigma(mSharpenRadius));
        if (kernel.size() > 1) {
            BitmapImpl<Rgb> mask = bitmap;
            Detail::separableBlur(flags, mask, kernel, true);
            Stack<Rgb>& pixels = bitmap.pixels();
            for (i32 i = 0; i < pixels.size(); ++i) {
                pixels[i] += mAmount * (pixels[i] - mask.pixels()[i]);
            }
        }
    }
    if (!includeAlpha) {
        for (i32 i = 0; i < alpha.size(); ++i) {
            bitmap.pixels()[i].a = alpha[i];
        }
    }
}

BitmapImpl<Rgb> getSubBitmap(const ImageOperatorsFlags flags, const BitmapImpl<Rgb>& bitmap, const Bucket& rect) {
    const Bucket inside = rect.intersection({0, 0, bitmap.width(), bitmap.height()});
    BitmapImpl<Rgb> result(inside.width(), inside.height());
    Detail::forEachRow(flags, result.height(), [&](const i32 y) {
        for (i32 x = 0; x < result.width(); ++x) {
            result(x, y) = bitmap(inside.x0 + x, inside.y0 + y);
        }
    });
    return result;
}

} // namespace Tulmar::Vantor
