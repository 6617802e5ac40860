#include "VantorMaxUtils/Common/PreviewRenderer.h"

#include "VantorMaxShared/PerWorkerStorage.h"
#include "VantorMaxShared/TexmapEval.h"
#include "VantorMaxShared/UvwContext.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/thread/ParallelFor.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Tulmar::Vantor {

namespace {

constexpr i32 ROWS_PER_TASK = 10;
constexpr i32 ROW_PRIORITY = 2;
constexpr int MIN_PREVIEW_SIDE = 1024;
/// Tiled in u and v.
constexpr int PREVIEW_SYMMETRY = 3;

/// What a worker needs for one row: its own shade context and the row's pixels.
struct RowWorker {
    RowWorker(const TimeValue t, const int side)
        : context(t)
        , row(size_t(side)) {}

    UvwContext context;
    std::vector<BMM_Color_64> row;
};

WORD toWord(const float c) {
    return WORD(std::clamp(c, 0.f, 1.f) * 65535.f);
}

} // namespace

PreviewBitmap makePreviewBitmap(const MCHAR* name, const int side) {
    BitmapInfo info(name);
    info.SetWidth(side);
    info.SetHeight(side);
    info.SetType(BMM_TRUE_64);
    return PreviewBitmap(TheManager->Create(&info), [](Bitmap* b) {
        if (b) {
            b->DeleteThis();
        }
    });
}

BITMAPINFO* renderViewportPreview(Texmap& texmap, const TimeValue t, TexHandleMaker& maker, Interval& valid,
                                  const int forceW, const int forceH) {
    const Tulmar::Detail::FunctionElapsedTime timing(u"Function call",
                                                     u"Tulmar::Vantor::DisplayableTexmapMixin::GetVPDisplayDIB");
    valid = FOREVER;
    updateTexmapTree(&texmap, t, valid);
    const int side = std::max(maker.Size(), MIN_PREVIEW_SIDE);
    MSTR className;
    texmap.GetClassName(className);
    const PreviewBitmap bitmap = makePreviewBitmap((className + L"Temp").data(), side);
    if (!bitmap) {
        return nullptr;
    }

    Scheduler& scheduler = Scheduler::highPriorityInstance();
    PerWorkerSlots<std::unique_ptr<RowWorker>> workers(scheduler, [&] { return std::make_unique<RowWorker>(t, side); });
    parallelFor(scheduler, 0, side, ROWS_PER_TASK, ROW_PRIORITY, true, [&](const i32 y) {
        workers.withSlot([&](std::unique_ptr<RowWorker>& worker) {
            for (int x = 0; x < side; ++x) {
                worker->context.setUvw(
                    Point3((float(x) + 0.5f) / float(side), 1.f - (float(y) + 0.5f) / float(side), 0.f));
                const AColor c = texmap.EvalColor(worker->context);
                worker->row[size_t(x)] = BMM_Color_64{toWord(c.r), toWord(c.g), toWord(c.b), toWord(c.a)};
            }
            bitmap->PutPixels(0, y, side, worker->row.data());
        });
    });
    return maker.BitmapToDIB(bitmap.get(), PREVIEW_SYMMETRY, 0, forceW, forceH);
}

} // namespace Tulmar::Vantor
