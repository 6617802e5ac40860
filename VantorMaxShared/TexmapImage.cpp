/*
 * Repacks the grid that evalTexmap samples into the colour image type, copying pixel by pixel in
 * row order.
 */
#include "VantorMaxShared/TexmapImage.h"

#include "VantorMaxShared/TexmapEval.h"

namespace Tulmar::Vantor {

ColorImage evalTexmapImage(Texmap* texmap, const i32 width, const i32 height, const TimeValue t) {
    const EvaluatedMapImage sampled = evalTexmap(texmap, width, height, t);
    ColorImage image;
    if (sampled.isEmpty()) {
        return image;
    }
    // The size comes from the sample, not from the arguments, so that the pixel count and the
    // stored size agree.
    image.width = i32(sampled.width);
    image.height = i32(sampled.height);
    image.pixels.reserve(image.width * image.height);
    for (u32 y = 0; y < sampled.height; ++y) {
        for (u32 x = 0; x < sampled.width; ++x) {
            const AColor& c = sampled.at(x, y);
            image.pixels.push(Rgb(c.r, c.g, c.b, c.a));
        }
    }
    return image;
}

} // namespace Tulmar::Vantor
