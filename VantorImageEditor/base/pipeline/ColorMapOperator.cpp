/*
 * Applies a colour mapping to the input's pixels in place, with the rows shared among threads. The
 * mapping is built anew for each request from the current settings, and elements flagged
 * SEPARATE_FILE pass through unmapped.
 */
#include "base/pipeline/ColorMapOperator.h"

#include "base/pipeline/OperatorUtils.h"
#include "tulmar/thread/ParallelFor.h"

namespace Tulmar::Vantor::Pipeline {

namespace {
// The task priority of the mapping's row loop on the high-priority scheduler.
constexpr i32 ROW_TASK_PRIORITY = 4;
} // namespace

template <typename Mapping>
OptionalColor ColorMapOperator<Mapping>::computeColor(const String& element, const Bucket& region, const f32 zoom,
                                                      const ImageOperatorsFlags flags) {
    OptionalColor source = computeColorWaiting(input(), element, region, zoom, flags);
    if (!source) {
        return NONE;
    }
    const Optional<ElementInfo> info = findElement(input().getElements(), element);
    if (info && (info->flags & ElementInfo::SEPARATE_FILE) != 0) {
        return source;
    }
    const Bucket display = input().getDisplayWindow();
    const Bucket data = input().getDataWindow();
    // Positions are counted from the display window's corner: with data.x0 10, display.x0 4 and
    // region.x0 3 the origin is 9, and at zoom 2 column 5 of the bitmap maps to 9 + 10 = 19.
    const Pixel origin(data.x0 - display.x0 + region.x0, data.y0 - display.y0 + region.y0);
    const Mapping mapping(getPostProcessData(settings(), display.size(), CameraData()));

    ColorBitmap& pixels = *source;
    parallelFor(Scheduler::highPriorityInstance(), 0, pixels.height(), 1, ROW_TASK_PRIORITY, true, [&](const i32 y) {
        Rgb* row = pixels.data() + i64(y) * pixels.width();
        const i32 py = origin.y + i32(f32(y) * zoom);
        for (i32 x = 0; x < pixels.width(); ++x) {
            const Pixel position(origin.x + i32(f32(x) * zoom), py);
            row[x] = mapping.map(row[x], position, flags);
        }
    });
    return source;
}

// The body of computeColor is defined here and not in the header, so a further mapping type needs
// its own instantiation line.
template class ColorMapOperator<ColorMapping>;

} // namespace Tulmar::Vantor::Pipeline
