/*
 * Copies a rectangle of frame-buffer pixels into a 3ds Max bitmap. The pixels are fetched in one
 * call, then each row is converted in a per-worker scratch row and written with PutPixels, either
 * on the calling thread or by the scheduler. An empty region or a failed fetch returns before the
 * bitmap is touched.
 */
#include "VantorMax/core/VfbToMax.h"

#include "VantorMaxShared/PerWorkerStorage.h"

#include "max.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/thread/ParallelFor.h"
#include "tulmar/thread/Scheduler.h"

namespace Tulmar::Vantor {

namespace {

constexpr u32 ALWAYS_FETCHED = 0x178;
constexpr i32 ROWS_PER_TASK = 25;
constexpr i32 COPY_PRIORITY = 4;

} // namespace

i32 vfbToMax(const IFrameBuffer& frameBuffer, const i32 channel, Bitmap& bitmap, const Bucket& region,
             const u32 flags) {
    Tulmar::Detail::FunctionElapsedTime trace(u"Function call", u"Tulmar::Vantor::vfbToMax");
    // The first two flags keep their bit positions; PARALLEL, 0x8, is shifted down to bit 0 before
    // the mask.
    const u32 fetchFlags = (flags & (VfbToMaxFlag::TONE_MAPPING | VfbToMaxFlag::RENDER_STAMP)) |
                           ((flags >> 3) & FetchFlag::MULTITHREADED) | ALWAYS_FETCHED;
    const i32 width = region.x1 - region.x0;
    const i32 rows = region.y1 - region.y0;
    if (width <= 0 || rows <= 0) {
        return 0;
    }
    const Expected<PixelRows> fetched = frameBuffer.getPixels(channel, region, fetchFlags);
    if (!fetched) {
        return 0;
    }
    // With a height of 100 and region rows 10 to 30, the offset is 70, so fetched rows 0 to 19
    // land on bitmap rows 70 to 89.
    const i32 rowOffset = frameBuffer.getSize().y - region.y1;
    Scheduler& scheduler = Scheduler::highPriorityInstance();
    PerWorkerStorage<BMM_Color_fl> storage(scheduler, width);
    const auto copyRow = [&](const i32 r) {
        storage.withRow([&](BMM_Color_fl* row) {
            const Rgb* source = fetched->row(r);
            for (i32 x = 0; x < width; ++x) {
                row[x] = BMM_Color_fl{source[x].r, source[x].g, source[x].b, source[x].a};
            }
            bitmap.PutPixels(region.x0, r + rowOffset, width, row);
        });
    };
    if ((flags & VfbToMaxFlag::PARALLEL) != 0) {
        parallelFor(scheduler, 0, rows, ROWS_PER_TASK, COPY_PRIORITY, true, copyRow);
    } else {
        for (i32 r = 0; r < rows; ++r) {
            copyRow(r);
        }
    }
    return 0;
}

} // namespace Tulmar::Vantor
