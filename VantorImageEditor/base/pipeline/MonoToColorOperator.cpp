/*
 * Announces single-channel elements as RGB and delivers them as grey, trying the input's colour
 * first and its single channel second, so that whatever reads from this operator can ask for
 * colour alone.
 */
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
    // No colour may mean a single-channel element or no data at all; only this second request
    // tells them apart.
    const OptionalMono mono = computeMonoWaiting(input(), element, region, zoom, flags);
    if (!mono) {
        return NONE;
    }
    // The bitmap starts without defined contents, so the loop must write each pixel.
    ColorBitmap grey = ColorBitmap::forOverwrite(mono->width(), mono->height());
    forEachPixelBlock(grey.pixels().size(), [&grey, &mono](const i64 first, const i64 end) {
        for (i64 i = first; i < end; ++i) {
            const f32 v = mono->data()[i];
            grey.data()[i] = Rgb(v, v, v, v);
        }
    });
    return grey;
}

} // namespace Tulmar::Vantor::Pipeline
