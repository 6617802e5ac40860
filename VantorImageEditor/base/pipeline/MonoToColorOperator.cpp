#include "base/pipeline/MonoToColorOperator.h"

#include "base/pipeline/OperatorUtils.h"

namespace Tulmar::Vantor::Pipeline {

Stack<ElementInfo> MonoToColorOperator::getElements() {
    return withKindChanged(input().getElements(), ElementInfo::MONO, ElementInfo::RGB);
}

OptionalColor MonoToColorOperator::computeColor(const String& element, const Bucket& region, const f32 zoom,
                                                const ImageOperatorsFlags flags) {
    OptionalColor colour = computeColorWaiting(input(), element, region, zoom, flags);
    if (colour) {
        return colour;
    }
    const OptionalMono mono = computeMonoWaiting(input(), element, region, zoom, flags);
    if (!mono) {
        return NONE;
    }
    ColorBitmap grey(mono->width(), mono->height());
    for (i32 i = 0, n = grey.pixels().size(); i < n; ++i) {
        const f32 v = mono->data()[i];
        grey.data()[i] = Rgb(v, v, v, v);
    }
    return grey;
}

} // namespace Tulmar::Vantor::Pipeline
