#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/io/Bitmap.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector2.h"

namespace Tulmar {
class Scheduler;
}

namespace Tulmar::Vantor::Wx {

/// Counts `count` pixels into `bins`, which split `range` of the channel's values evenly: channel 0 takes the mean
/// of red, green and blue, channels 1 to 3 red, green or blue. The bin is the offset into the range in bins,
/// truncated toward zero, so values less than one bin below the range still count in bin 0; values at the range's
/// end or past it, NaN and infinities are not counted.
void binPixels(const Rgb* pixels, i64 count, const Vector2& range, i32 channel, Stack<u64>& bins);

/// The histogram of the whole image as `binPixels` counts it, the rows binned in parallel on the scheduler's
/// workers, each into bins of its own (other threads share one locked set). `binCount` zeros for an empty image.
Stack<u64> computeHistogram(const BitmapImpl<Rgb>& image, const Vector2& range, i32 channel, i32 binCount,
                            Scheduler& scheduler);

} // namespace Tulmar::Vantor::Wx
