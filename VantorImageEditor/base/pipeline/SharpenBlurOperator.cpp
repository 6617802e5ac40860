#include "base/pipeline/SharpenBlurOperator.h"

#include "base/pipeline/OperatorUtils.h"
#include "vantor/post/Sharpening.h"

#include <algorithm>

namespace Tulmar::Vantor::Pipeline {

namespace {

constexpr i32 SHARPEN_AMOUNT = 379;
constexpr i32 SHARPEN_RADIUS = 380;
constexpr i32 BLUR_RADIUS = 382;
constexpr i32 SHARPEN_BLUR_ENABLED = 383;

/// The start of the widened region on one axis: the filter's reach before `start`, or as far as the image allows
/// while keeping the sampling grid (a multiple of `sampling` away from `start`).
i32 widenedStart(const i32 start, const i32 radius, const i32 sampling) {
    return start - radius >= 0 ? start - radius : start % sampling;
}

/// Where the requested region begins in the filtered bitmap on one axis, in bitmap pixels; kept inside the bitmap
/// so that the cut-out has the requested size also when the factor is not a whole number.
i32 cutStart(const i32 offset, const f32 zoom, const i32 wanted, const i32 available) {
    return std::clamp(i32(f32(offset) / zoom), 0, std::max(available - wanted, 0));
}

} // namespace

OptionalColor SharpenBlurOperator::computeColor(const String& element, const Bucket& region, const f32 zoom,
                                                const ImageOperatorsFlags flags) {
    // A filter of its own per request: requests come from several threads at once.
    Sharpening sharpening;
    sharpening.initialize(setting(SHARPEN_BLUR_ENABLED).asBool(), setting(SHARPEN_AMOUNT).asFloat(),
                          setting(SHARPEN_RADIUS).asFloat(), setting(BLUR_RADIUS).asFloat(), 1.f);
    const Bucket window = input().getDataWindow();
    const i32 sampling = std::max(i32(zoom), 1);
    const i32 radius = sharpening.getWindowRadius(window.size(), sampling);
    const Optional<ElementInfo> info = findElement(input().getElements(), element);
    if (radius < 1 || (info && (info->flags & ElementInfo::OTHER_POST) != 0)) {
        return computeColorWaiting(input(), element, region, zoom, flags);
    }

    const Bucket widened{widenedStart(region.x0, radius, sampling), widenedStart(region.y0, radius, sampling),
                         std::min(region.x1 + radius, window.width()), std::min(region.y1 + radius, window.height())};
    OptionalColor source = computeColorWaiting(input(), element, widened, zoom, flags);
    if (!source) {
        return NONE;
    }
    sharpening.apply(ImageOperatorsFlag::MULTITHREADED, *source, sampling, false);

    const Pixel wanted = sampledSize(region, zoom);
    const Pixel from(cutStart(region.x0 - widened.x0, zoom, wanted.x, source->width()),
                     cutStart(region.y0 - widened.y0, zoom, wanted.y, source->height()));
    return getSubBitmap(ImageOperatorsFlag::MULTITHREADED, *source, Bucket::fromSize(from, wanted));
}

} // namespace Tulmar::Vantor::Pipeline
