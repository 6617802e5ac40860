#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/io/Bitmap.h"
#include "vantor/post/ImageOperatorsFlag.h"
#include "vantor/post/PostProcessData.h"

namespace Tulmar::Vantor {

/// Progress of a bloom-and-glare computation: the callback receives the fraction done after every step, on the
/// thread that runs the computation.
struct BloomGlareProgress {
    SharedPtr<Function<void(f32 fraction)>> callback;
    u32 total = 1;
    u32 done = 0;
};

/// The number of steps `computeBloomAndGlare` reports for these parameters.
u32 getBloomGlareTotalSteps(const BloomGlareParams& params, const CameraData& camera);

/// Replaces the pixels of `image` by its bloom-and-glare layer (the glow alone, which the caller adds to the image).
/// Light above the threshold spreads: the bloom as a round blur, the glare along the streak lines; each part carries
/// its intensity times the light above the threshold, so intensities of 0 give a black layer. Light that would
/// land outside the image is lost. `progress.done` grows by one per step.
void computeBloomAndGlare(ImageOperatorsFlags flags, BitmapImpl<CompressedRgb>& image, const BloomGlareParams& params,
                          const CameraData& camera, BloomGlareProgress& progress);

} // namespace Tulmar::Vantor
