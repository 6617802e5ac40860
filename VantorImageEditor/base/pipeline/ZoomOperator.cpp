#include "base/pipeline/ZoomOperator.h"

namespace Tulmar::Vantor::Pipeline {

namespace {

template <typename T> BitmapImpl<T> magnify(const BitmapImpl<T>& source, const i32 n) {
    BitmapImpl<T> result(source.width() * n, source.height() * n);
    for (i32 y = 0; y < result.height(); ++y) {
        const T* row = source.data() + i64(y / n) * source.width();
        T* out = result.data() + i64(y) * result.width();
        for (i32 x = 0; x < result.width(); ++x) {
            out[x] = row[x / n];
        }
    }
    return result;
}

i32 blockSize(const f32 zoom) {
    return i32(1.f / zoom);
}

} // namespace

OptionalColor ZoomOperator::computeColor(const String& element, const Bucket& region, const f32 zoom,
                                         const ImageOperatorsFlags flags) {
    if (zoom >= 1.f) {
        return computeColorWaiting(input(), element, region, zoom, flags);
    }
    const OptionalColor source = computeColorWaiting(input(), element, region, 1.f, flags);
    if (!source) {
        return NONE;
    }
    return magnify(*source, blockSize(zoom));
}

OptionalMono ZoomOperator::computeMono(const String& element, const Bucket& region, const f32 zoom,
                                       const ImageOperatorsFlags flags) {
    if (zoom >= 1.f) {
        return computeMonoWaiting(input(), element, region, zoom, flags);
    }
    const OptionalMono source = computeMonoWaiting(input(), element, region, 1.f, flags);
    if (!source) {
        return NONE;
    }
    return magnify(*source, blockSize(zoom));
}

} // namespace Tulmar::Vantor::Pipeline
