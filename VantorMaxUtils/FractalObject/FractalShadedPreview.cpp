/*
 * Traces a coarse image of the fractal for a perspective viewport. The constructor turns the
 * camera into an eye point and a linear grid of world-space ray directions, one per window pixel.
 * Tracing splits the window into vertical strips one stride wide, which run in parallel; each
 * strip shoots one ray per square block in object space and spreads the result over the block's
 * pixels in world space. Two helpers supply the camera and the stride that the constructor takes.
 */
#include "VantorMaxUtils/FractalObject/FractalShadedPreview.h"

#include "VantorMaxUtils/Scatter/ScatterMath.h"

#include "tulmar/thread/ParallelFor.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

// 0.1° to 179°: wider views would make the pixel size explode.
constexpr f32 MIN_FIELD_OF_VIEW = 0.0017453292f;
constexpr f32 MAX_FIELD_OF_VIEW = 3.1241393f;
// The stride for -10, the lowest "previzResolution" the parameter block allows: 1 + 10.
constexpr i32 MAX_STRIDE = 11;
// The parallel loop: column blocks per task and the scheduler priority.
constexpr i32 GRAIN = 15;
constexpr i32 PRIORITY = 3;

} // namespace

FractalShadedPreview::FractalShadedPreview(const CameraData& camera, const i32 width, const i32 height,
                                           const i32 stride, const Matrix3& objectTm,
                                           const VolumeFractalObjectConfig& config)
    : mConfig(config)
    , mObjectTm(objectTm)
    , mWorldToObject(objectTm.Inverse())
    , mWidth(std::max(width, 0))
    , mHeight(std::max(height, 0))
    , mStride(std::max(stride, 1)) {
    const f32 fov =
        std::clamp(camera.get(camera.fieldOfView).staticValue(), MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW);
    // Pixel size on a plane at distance 1 from the eye. A 90° view 640 pixels wide gives 2 · 1 /
    // 640 = 0.003125. The same size serves both axes, so the field of view is the horizontal one
    // and pixels are square. A zero width must not reach the division.
    const f32 pixel = mWidth > 0 ? 2.f * std::tan(fov * 0.5f) / f32(mWidth) : 0.f;
    const Stack<Pos>& positions = camera.get(camera.positions);
    mEye = positions.empty() ? Point3(0.f, 0.f, 0.f) : toPoint3(positions[0]);
    mStepX = toPoint3(normalize(camera.get(camera.horizontalAxis))) * pixel;
    // Window rows run downwards, the camera's vertical axis upwards.
    mStepY = toPoint3(normalize(camera.get(camera.verticalAxis))) * -pixel;
    // Stepping back half the window from the view direction gives the ray of pixel (0, 0), so
    // pixel (width / 2, height / 2) looks straight ahead.
    mFirstPixel = toPoint3(normalize(camera.get(camera.viewDirection))) -
                  (mStepY * f32(mHeight) + mStepX * f32(mWidth)) * 0.5f;
}

i32 FractalShadedPreview::columnBlockCount() const {
    // For a width of 640 and a stride of 11 this is 650 / 11 = 59 blocks; the last starts at
    // column 638 and is two columns wide, which is why the tracing clips its ends.
    return (mWidth + mStride - 1) / mStride;
}

Point3 FractalShadedPreview::pixelDirection(const i32 x, const i32 y) const {
    return mFirstPixel + mStepX * f32(x) + mStepY * f32(y);
}

void FractalShadedPreview::traceColumnBlock(const i32 block, PixelSample* samples) const {
    const i32 x0 = block * mStride;
    const i32 x1 = std::min(x0 + mStride, mWidth);
    const Pos eye = toPos(mWorldToObject.PointTransform(mEye));
    for (i32 y0 = 0; y0 < mHeight; y0 += mStride) {
        const i32 y1 = std::min(y0 + mStride, mHeight);
        // The block's top left pixel stands for the whole block. Normalising comes after the
        // transform, because the node's scale changes the vector's length.
        const Point3 direction = Normalize(mWorldToObject.VectorTransform(pixelDirection(x0, y0)));
        const Optional<VolumeFractalObjectConfig::Hit> hit = mConfig.intersect(0.5f, ShadingRay{eye, toDir(direction)});
        f32 shade = -1.f;
        f32 distance = 0.f;
        if (hit) {
            // Clamped at 0 so that a hit facing away cannot turn negative and read as a miss.
            shade = std::max(0.f, -DotProd(direction, toPoint3(hit->direction)));
            // Measured in the world, since a distance along the object-space ray would be wrong
            // for a scaled node.
            distance = Length(mObjectTm.PointTransform(toPoint3(hit->position)) - mEye);
        }
        for (i32 x = x0; x < x1; ++x) {
            for (i32 y = y0; y < y1; ++y) {
                PixelSample& sample = samples[y + x * mHeight];
                sample.shade = shade;
                if (hit) {
                    // Every pixel of the block lies on its own ray, at the block's hit distance.
                    const Point3 position = mEye + Normalize(pixelDirection(x, y)) * distance;
                    sample.x = position.x;
                    sample.y = position.y;
                    sample.z = position.z;
                }
            }
        }
    }
}

void FractalShadedPreview::trace(PixelSample* samples) const {
    parallelFor(Scheduler::highPriorityInstance(), 0, columnBlockCount(), GRAIN, PRIORITY, true,
                [this, samples](const i32 block) { traceColumnBlock(block, samples); });
}

bool makeViewportCamera(ViewExp& view, CameraData& camera) {
    if (!view.IsPerspView()) {
        return false;
    }
    Matrix3 worldToView;
    view.GetAffineTM(worldToView);
    return bool(camera.createPerspective(AnimatedType<AffineTm>(toAffineTm(worldToView)),
                                         AnimatedType<f32>(view.GetFOV())));
}

i32 shadedPreviewStride(const i32 resolution) {
    // Widened to 64 bits because 1 minus the smallest i32 does not fit an i32. A resolution of -4
    // gives 5, 3 gives -2 and is raised to 1, and -20 gives 21 and is lowered to 11.
    return i32(std::clamp<i64>(1 - i64(resolution), 1, MAX_STRIDE));
}

} // namespace Tulmar::Vantor
