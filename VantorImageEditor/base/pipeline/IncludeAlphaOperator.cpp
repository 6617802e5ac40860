/*
 * Relabels RGB elements as RGBA in the list and fills their fourth component on request, with a
 * second query to the same input.
 */
#include "base/pipeline/IncludeAlphaOperator.h"

#include "base/pipeline/OperatorUtils.h"

namespace Tulmar::Vantor::Pipeline {

Stack<ElementInfo> IncludeAlphaOperator::getElements() {
    return withKindChanged(input().getElements(), ElementInfo::RGB, ElementInfo::RGBA);
}

OptionalColor IncludeAlphaOperator::computeColor(const String& element, const Bucket& region, const f32 zoom,
                                                 const ImageOperatorsFlags flags) {
    OptionalColor colour = computeColorWaiting(input(), element, region, zoom, flags);
    if (colour) {
        // Same region and zoom as the colour, so both bitmaps match pixel for pixel.
        setAlpha(*colour, computeMonoWaiting(input(), ALPHA_ELEMENT, region, zoom, flags));
    }
    return colour;
}

} // namespace Tulmar::Vantor::Pipeline
