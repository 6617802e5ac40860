/*
 * Lets the graph be asked for zooms below 1, that is, for enlarged pixels. Factors of 1 and above
 * go to the input unchanged; below 1 the input is computed at factor 1 and each pixel is repeated
 * as a square block. Colour and mono requests share this path through zoomed().
 */
#include "base/pipeline/ZoomOperator.h"

namespace Tulmar::Vantor::Pipeline {

namespace {

template <typename T> BitmapImpl<T> magnify(const BitmapImpl<T>& source, const i32 n) {
    BitmapImpl<T> result(source.width() * n, source.height() * n);
    for (i32 y = 0; y < result.height(); ++y) {
        // Integer division repeats source pixels: with n = 3, output rows 0 to 2 read source row 0
        // and row 3 reads row 1; columns likewise.
        const T* row = source.data() + i64(y / n) * source.width();
        T* out = result.data() + i64(y) * result.width();
        for (i32 x = 0; x < result.width(); ++x) {
            out[x] = row[x / n];
        }
    }
    return result;
}

/// `compute` asks the input at a sampling factor; below 1 it is asked at factor 1 and the result magnified.
template <typename T, typename Compute> Optional<BitmapImpl<T>> zoomed(const f32 zoom, const Compute& compute) {
    if (zoom >= 1.f) {
        return compute(zoom);
    }
    const Optional<BitmapImpl<T>> source = compute(1.f);
    if (!source) {
        return NONE;
    }
    // The factor is cut to a whole number: 0.25 gives 4, 0.4 gives 2. As zoom is below 1 here, it
    // is at least 1.
    return magnify(*source, i32(1.f / zoom));
}

} // namespace

OptionalColor ZoomOperator::computeColor(const String& element, const Bucket& region, const f32 zoom,
                                         const ImageOperatorsFlags flags) {
    return zoomed<Rgb>(zoom,
                       [&](const f32 factor) { return computeColorWaiting(input(), element, region, factor, flags); });
}

OptionalMono ZoomOperator::computeMono(const String& element, const Bucket& region, const f32 zoom,
                                       const ImageOperatorsFlags flags) {
    return zoomed<f32>(zoom,
                       [&](const f32 factor) { return computeMonoWaiting(input(), element, region, factor, flags); });
}

} // namespace Tulmar::Vantor::Pipeline
