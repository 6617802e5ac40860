/*
 * Blurs an image in place with one kernel applied along rows and then along columns, which costs
 * two kernel lengths per pixel instead of their product. The first pass writes a scratch image and
 * the second reads that and writes back into the original, so a pass never reads pixels it has
 * already changed. The kernel comes from the caller, and gaussianKernel builds a normalised one.
 */
#include "vantor/post/Blur.h"

#include "vantor/post/RowLoop.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor::Detail {

namespace {

template <typename T> constexpr i32 channelCount() {
    // Rgb has its fourth channel blurred along with the colour; other pixel types have three.
    return std::is_same_v<T, Rgb> ? 4 : 3;
}

/// One pass along rows (`horizontal`) or columns, from `source` into `target`.
template <typename T>
void blurPass(const ImageOperatorsFlags flags, const BitmapImpl<T>& source, BitmapImpl<T>& target,
              const Stack<f32>& kernel, const bool clampEdges, const bool horizontal) {
    const i32 width = source.width();
    const i32 height = source.height();
    // The kernel needs an odd number of weights so that one sits on the centre: 7 weights give
    // radius 3.
    const i32 radius = (kernel.size() - 1) / 2;
    const i32 length = horizontal ? width : height;
    forEachRow(flags, height, [&](const i32 y) {
        for (i32 x = 0; x < width; ++x) {
            T sum{};
            const i32 centre = horizontal ? x : y;
            for (i32 k = -radius; k <= radius; ++k) {
                i32 at = centre + k;
                if (at < 0 || at >= length) {
                    if (!clampEdges) {
                        // A skipped sample counts as black and the weights are not rescaled, so
                        // the result fades towards the borders.
                        continue;
                    }
                    at = std::clamp(at, 0, length - 1);
                }
                const T& value = horizontal ? source(at, y) : source(x, at);
                const f32 weight = kernel[k + radius];
                for (i32 c = 0; c < channelCount<T>(); ++c) {
                    sum[c] += weight * value[c];
                }
            }
            target(x, y) = sum;
        }
    });
}

} // namespace

Stack<f32> gaussianKernel(const f32 sigma) {
    // Written as a negation so that NaN also gets the single weight, which separableBlur treats as
    // nothing to do.
    if (!(sigma > 0.f)) {
        return {1.f};
    }
    // Taken in floating point first: a huge (or infinite) sigma must not overflow the conversion.
    const i32 radius = i32(std::min(std::ceil(3.f * sigma), f32(MAX_KERNEL_RADIUS)));
    Stack<f32> kernel;
    f32 total = 0.f;
    for (i32 k = -radius; k <= radius; ++k) {
        const f32 weight = std::exp(-0.5f * f32(k * k) / (sigma * sigma));
        kernel.push(weight);
        total += weight;
    }
    // Dividing by the sum makes the weights add up to 1, so flat areas keep their brightness.
    for (f32& weight : kernel) {
        weight /= total;
    }
    return kernel;
}

template <typename T>
void separableBlur(const ImageOperatorsFlags flags, BitmapImpl<T>& image, const Stack<f32>& kernel,
                   const bool clampEdges) {
    if (image.isEmpty() || kernel.size() <= 1) {
        return;
    }
    // Every pixel is written by the first pass, on the workers: no fill on the calling thread first.
    BitmapImpl<T> rowsDone = BitmapImpl<T>::forOverwrite(image.width(), image.height());
    blurPass(flags, image, rowsDone, kernel, clampEdges, true);
    blurPass(flags, rowsDone, image, kernel, clampEdges, false);
}

template void separableBlur(ImageOperatorsFlags, BitmapImpl<Rgb>&, const Stack<f32>&, bool);
template void separableBlur(ImageOperatorsFlags, BitmapImpl<CompressedRgb>&, const Stack<f32>&, bool);

} // namespace Tulmar::Vantor::Detail
