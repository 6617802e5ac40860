#pragma once

#include "vantor/scene/CameraData.h"
#include "vantor/scene/VolumeFractalObjectConfig.h"

#include "max.h"

namespace Tulmar::Vantor {

/// One pixel of the shaded preview: where its ray meets the fractal (world space), then its shade; a shade below 0
/// marks a pixel whose ray missed (its position is then left as it was).
struct PixelSample {
    f32 x = 0.f;
    f32 y = 0.f;
    f32 z = 0.f;
    f32 shade = -1.f;
};

/// The rays of one shaded preview: one ray per `stride` × `stride` block of window pixels, whose hit is spread
/// over the block's pixels by distance. It holds its own copy of everything it reads, so column blocks can be
/// traced on any threads at once; each block writes only its own records.
class FractalShadedPreview {
public:
    /// `camera` is a perspective camera; `objectTm` takes the fractal's object space to the world.
    FractalShadedPreview(const CameraData& camera, i32 width, i32 height, i32 stride, const Matrix3& objectTm,
                         const VolumeFractalObjectConfig& config);

    /// The number of column blocks: the width divided by the stride, rounded up.
    i32 columnBlockCount() const;
    /// Traces column block `block` into `samples`, which holds width × height records, pixel (x, y) at
    /// y + x · height.
    void traceColumnBlock(i32 block, PixelSample* samples) const;
    /// Traces every column block into `samples` on the high-priority scheduler and returns when all are done.
    void trace(PixelSample* samples) const;

private:
    Point3 pixelDirection(i32 x, i32 y) const;

    VolumeFractalObjectConfig mConfig;
    Matrix3 mObjectTm;
    Matrix3 mWorldToObject;
    Point3 mEye;
    Point3 mStepX;
    Point3 mStepY;
    Point3 mFirstPixel;
    i32 mWidth;
    i32 mHeight;
    i32 mStride;
};

/// The render core's camera of a perspective `view`, from the view's transform and field of view (all the preview
/// reads). False for any other view, which the preview does not shade.
bool makeViewportCamera(ViewExp& view, CameraData& camera);

/// The pixel stride of the shaded preview for a "previzResolution" of `resolution`: 1 − resolution, kept in
/// 1..11 also for values a scene may hold outside the parameter's range.
i32 shadedPreviewStride(i32 resolution);

} // namespace Tulmar::Vantor
