/*
 * Copies pixels between 3ds Max bitmaps and render-core images, one row at a time through a
 * scratch row of BMM_Color_fl. Each direction supplies only the body for a row, and forEachRow
 * decides whether the rows run in order or in parallel. Parallel rows have no fixed order, so a
 * body may write only to its own row and to the scratch buffer it is given.
 */
#include "VantorMaxShared/rendererTools/RendererMaxUtils.h"

#include "VantorMaxShared/PerWorkerStorage.h"

#include "tulmar/thread/ParallelFor.h"
#include "tulmar/thread/Scheduler.h"

namespace Tulmar::Vantor {

namespace {

constexpr i32 ROWS_PER_TASK = 25;
constexpr i32 TRANSFER_PRIORITY = 4;

/// Runs `row` for every row of [first, end): on the high-priority scheduler's workers with PARALLEL in `flags`,
/// else in order on the calling thread. `row` gets the row and the calling thread's scratch row of `width` pixels.
template <typename RowBody> void forEachRow(const i32 first, const i32 end, const i32 width, const i32 flags,
                                            RowBody&& row) {
    Scheduler& scheduler = Scheduler::highPriorityInstance();
    PerWorkerStorage<BMM_Color_fl> scratch(scheduler, width);
    const auto body = [&](const i32 y) { scratch.withRow([&](BMM_Color_fl* buffer) { row(y, buffer); }); };
    if ((flags & BitmapTransferFlag::PARALLEL) != 0) {
        parallelFor(scheduler, first, end, ROWS_PER_TASK, TRANSFER_PRIORITY, true, body);
    } else {
        for (i32 y = first; y < end; ++y) {
            body(y);
        }
    }
}

} // namespace

void copyImageToBitmap(const BitmapImpl<Rgb>& image, Bitmap& bitmap, const i32 flags) {
    const i32 width = image.width();
    forEachRow(0, image.height(), width, flags, [&](const i32 y, BMM_Color_fl* buffer) {
        for (i32 x = 0; x < width; ++x) {
            const Rgb& p = image(x, y);
            buffer[x] = BMM_Color_fl{p.r, p.g, p.b, p.a};
        }
        bitmap.PutPixels(0, y, width, buffer);
    });
}

BitmapImpl<Rgb> readBitmapToImage(const Bitmap& bitmap, const Bucket& rect, const i32 flags) {
    const BitmapStorage* storage = bitmap.Storage();
    Bucket area = rect;
    // A rectangle without area selects the whole bitmap. The product is taken in 64 bits because
    // 65536 by 65536 is 2^32, which would become 0 in 32 bits and pass for an empty rectangle.
    if (i64(rect.x1 - rect.x0) * i64(rect.y1 - rect.y0) == 0) {
        if (storage == nullptr) {
            return BitmapImpl<Rgb>(0, 0);
        }
        area = Bucket{0, 0, storage->Width(), storage->Height()};
    }
    const i32 width = area.x1 - area.x0;
    BitmapImpl<Rgb> image = BitmapImpl<Rgb>::forOverwrite(width, area.y1 - area.y0);
    forEachRow(area.y0, area.y1, width, flags, [&](const i32 y, BMM_Color_fl* buffer) {
        storage->GetPixels(area.x0, y, width, buffer);
        for (i32 x = 0; x < width; ++x) {
            // Bitmap rows count from area.y0 and image rows from 0: with area.y0 at 10, bitmap row
            // 12 lands in image row 2.
            image(x, y - area.y0) = Rgb(buffer[x].r, buffer[x].g, buffer[x].b, buffer[x].a);
        }
    });
    return image;
}

} // namespace Tulmar::Vantor
