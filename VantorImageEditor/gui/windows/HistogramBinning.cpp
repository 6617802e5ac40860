/*
 * Counts an image's pixels into evenly spaced bins, one row per step of a parallel loop. Each
 * scheduler worker fills a set of its own, so the usual path takes no lock; a thread without a
 * worker index counts into the shared set under a lock. The workers' sets are added to the shared
 * one at the end.
 */
#include "gui/windows/HistogramBinning.h"

#include "tulmar/thread/Locks.h"
#include "tulmar/thread/ParallelFor.h"
#include "tulmar/thread/Scheduler.h"

namespace Tulmar::Vantor::Wx {

namespace {

f32 channelValue(const Rgb& pixel, const i32 channel) {
    switch (channel) {
    case 1:
        return pixel.r;
    case 2:
        return pixel.g;
    case 3:
        return pixel.b;
    default:
        return (pixel.r + pixel.g + pixel.b) / 3.f;
    }
}

} // namespace

void binPixels(const Rgb* pixels, const i64 count, const Vector2& range, const i32 channel, Stack<u64>& bins) {
    const f32 binCount = f32(bins.size());
    const f32 width = range.y - range.x;
    for (i64 index = 0; index < count; ++index) {
        // With a range of 0 to 1 and 256 bins, 0.5 gives offset 128 and bin 128, while -0.002
        // gives -0.512, which truncates to bin 0.
        const f32 offset = (channelValue(pixels[index], channel) - range.x) / width * binCount;
        // Compared before converting, so that NaN, infinities and huge values never reach the integer conversion.
        if (offset > -1.f && offset < binCount) {
            ++bins[i32(offset)];
        }
    }
}

Stack<u64> computeHistogram(const BitmapImpl<Rgb>& image, const Vector2& range, const i32 channel, const i32 binCount,
                            Scheduler& scheduler) {
    Stack<u64> shared;
    shared.resize(std::max(binCount, 0), 0);
    if (image.isEmpty() || binCount <= 0) {
        return shared;
    }
    Stack<Stack<u64>> perWorker;
    // The copies start at zero because nothing has been counted into the shared set yet.
    perWorker.resize(scheduler.maxParallelWorkerThreadsCount(), shared);
    SimpleLock sharedLock;
    const i32 width = image.width();
    parallelFor(scheduler, 0, image.height(), 1, Detail::ParallelForTask::SPLIT_PRIORITY, true, [&](const i32 row) {
        const Rgb* pixels = image.data() + i64(row) * width;
        if (const Optional<i32> worker = scheduler.getWorkerThreadIndex()) {
            binPixels(pixels, width, range, channel, perWorker[*worker]);
        } else {
            LockGuard guard(sharedLock);
            binPixels(pixels, width, range, channel, shared);
        }
    });
    for (const Stack<u64>& bins : perWorker) {
        for (i32 index = 0; index < binCount; ++index) {
            shared[index] += bins[index];
        }
    }
    return shared;
}

} // namespace Tulmar::Vantor::Wx
