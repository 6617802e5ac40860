/*
 * Mixes two versions of the same element and falls back to the undenoised one when the mix cannot
 * be made. Both inputs are asked for the same region and zoom, and the blend is written in place
 * into the bitmap from input 0. While blending is off, input 1 is not asked for colours.
 */
#include "base/pipeline/BlendDenoisedOperator.h"

#include "base/pipeline/OperatorUtils.h"

#include <cmath>

namespace Tulmar::Vantor::Pipeline {
namespace {

constexpr i32 BLEND_AMOUNT = 993;
constexpr i32 BLEND_ENABLED = 989;

} // namespace

Stack<ElementInfo> BlendDenoisedOperator::getElements() {
    Stack<String> denoised;
    for (const ElementInfo& element : input(1).getElements()) {
        if ((element.flags & ElementInfo::HAS_DENOISED) != 0) {
            denoised.push(element.name);
        }
    }
    // The list stays that of input 0: an element found only in input 1 is not added.
    Stack<ElementInfo> elements = input(0).getElements();
    for (ElementInfo& element : elements) {
        if (denoised.contains(element.name)) {
            element.flags |= ElementInfo::HAS_DENOISED;
        }
    }
    return elements;
}

OptionalColor BlendDenoisedOperator::computeColor(const String& element, const Bucket& region, const f32 zoom,
                                                  const ImageOperatorsFlags flags) {
    OptionalColor source = computeColorWaiting(input(0), element, region, zoom, flags);
    if (!source || !setting(BLEND_ENABLED).asBool()) {
        return source;
    }
    const OptionalColor denoised = computeColorWaiting(input(1), element, region, zoom, flags);
    // Both come from the same request; a bitmap of another size would be read out of bounds.
    if (!denoised || denoised->size() != source->size()) {
        return source;
    }
    const f32 amount = setting(BLEND_AMOUNT).asFloat();
    Rgb* out = source->data();
    const Rgb* in = denoised->data();
    forEachPixelBlock(source->pixels().size(), [out, in, amount](const i64 first, const i64 end) {
        for (i64 i = first; i < end; ++i) {
            const Rgb& d = in[i];
            // A pixel with a NaN or infinite component in the denoised bitmap keeps all three
            // source values, even at an amount of 1.
            if (std::isfinite(d.r) && std::isfinite(d.g) && std::isfinite(d.b)) {
                // With amount 0.25, a source of 2 and a denoised value of 4 give 2 + 0.25 * 2 =
                // 2.5.
                out[i].r += amount * (d.r - out[i].r);
                out[i].g += amount * (d.g - out[i].g);
                out[i].b += amount * (d.b - out[i].b);
            }
        }
    });
    return source;
}

bool BlendDenoisedOperator::withColorPlanes(const Stack<String>& elements, const Bucket& region,
                                            const ImageOperatorsFlags flags, const Use& use) {
    // An input without IColorPlanes gives a null pointer here, and the answer is then false
    // without `use` being passed on.
    auto* planes = dynamic_cast<IColorPlanes*>(&input(0));
    return planes && !setting(BLEND_ENABLED).asBool() && planes->withColorPlanes(elements, region, flags, use);
}

} // namespace Tulmar::Vantor::Pipeline
