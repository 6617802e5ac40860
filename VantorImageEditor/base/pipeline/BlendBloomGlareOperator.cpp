/*
 * Sums two inputs pixel by pixel and lists the second input's layer beside the first's elements,
 * so a caller can request the mix or the glow alone.
 */
#include "base/pipeline/BlendBloomGlareOperator.h"

#include "base/image/ElementNames.h"
#include "base/pipeline/OperatorUtils.h"

namespace Tulmar::Vantor::Pipeline {

Stack<ElementInfo> BlendBloomGlareOperator::getElements() {
    Stack<ElementInfo> elements = input(0).getElements();
    if (const Optional<ElementInfo> layer =
            findElement(input(1).getElements(), ElementNames::BLOOM_GLARE_INTERACTIVE)) {
        elements.push(*layer);
    }
    return elements;
}

OptionalColor BlendBloomGlareOperator::computeColor(const String& element, const Bucket& region, const f32 zoom,
                                                    const ImageOperatorsFlags flags) {
    const OptionalColor layer = computeColorWaiting(input(1), element, region, zoom, flags);
    if (element == ElementNames::BLOOM_GLARE_INTERACTIVE) {
        return layer;
    }
    OptionalColor image = computeColorWaiting(input(0), element, region, zoom, flags);
    // A missing glow leaves the image unchanged, while a missing image gives none even if the glow
    // is there.
    if (image && layer) {
        addColor(*image, *layer);
    }
    return image;
}

} // namespace Tulmar::Vantor::Pipeline
