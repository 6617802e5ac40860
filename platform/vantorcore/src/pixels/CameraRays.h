#pragma once

#include "BakeRays.h"
#include "tulmar/core/Optional.h"
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/Pixel.h"
#include "tulmar/math/Vector2.h"
#include "tulmar/math/Vector3.h"
#include "vantor/scene/CameraData.h"

#include <memory>

namespace Tulmar::Vantor {

/// A camera ray: origin, unit direction, and the factor that turns a distance along it into camera depth.
struct CameraRay {
    Pos origin;
    Dir direction;
    f32 depthPerDistance = 1.f;
};

/// Turns image positions into camera rays for the orthographic, perspective, spherical, cylindrical, cube-map,
/// fisheye and bake projections, with depth of field (a thin lens) and cubic distortion for the perspective one. The
/// camera transform may shear (a shifted lens): rays follow it as it is.
class CameraRays {
public:
    CameraRays(const CameraData& camera, const Pixel& imageSize);

    /// Whether rays start from points spread over the lens; `ray` then reads its `lens` argument.
    bool hasLens() const { return mLensRadius > 0.f; }

    /// The ray through the image position (x, y) in pixels, (0, 0) being the top left corner; none where the
    /// projection shows nothing (outside a fisheye's field of view). `lens` (in [0, 1)²) picks the point of the lens
    /// the ray leaves from.
    Optional<CameraRay> ray(f32 x, f32 y, const Vector2& lens = {}) const;
    const AffineTm& worldToCamera() const { return mWorldToCamera; }

    /// Where the world point `p` lies in the image, in pixels from the bottom left corner (x right, y up), seen
    /// through the camera as it is at the shutter's open (`atClose` false) or close: perspective and orthographic
    /// cameras only, and none behind a perspective one.
    Optional<Vector2> project(const Pos& p, bool atClose) const;

    /// The point of the unit aperture that `u` (in [0, 1)²) picks: uniform over the unit disc, or over the regular
    /// polygon of `blades` corners (at least 3) on the unit circle, turned by `rotation` radians.
    static Vector2 aperturePoint(const Vector2& u, i32 blades, f32 rotation);

    /// The camera-space direction a fisheye shows at `radius` (0 at the centre, 1 on the circle of the field of
    /// view), `angle` radians counterclockwise from the image's x axis; none past what the mapping can show.
    static Optional<Dir> fisheyeDirection(f32 radius, f32 angle, f32 mapping, f32 fieldOfView);

private:
    /// The camera-space direction (before distortion and lens) at the normalised image position (u, v), u running
    /// right and v up over [0, 1].
    Optional<Dir> direction(f32 u, f32 v) const;
    CameraRay fromCamera(const Pos& origin, const Dir& direction) const;
    /// The panoramic ray at (u, v) from one of the two eyes of a stereo camera: the left eye's image above (cube map:
    /// left of) the right eye's.
    Optional<CameraRay> stereoRay(f32 u, f32 v) const;

    CameraType mType;
    /// The rays of a bake camera; none for the other projections.
    std::unique_ptr<BakeRays> mBake;
    AffineTm mWorldToCamera;
    AffineTm mCameraToWorld;
    /// The last transform sample: where the camera is as the shutter closes.
    AffineTm mWorldToCameraAtClose;
    f32 mHalfWidth = 1.f;
    f32 mHalfHeight = 1.f;
    f32 mWidth = 1.f;
    f32 mHeight = 1.f;
    /// The part of the film the image shows, in normalised film coordinates (v up).
    Vector2 mWindowOffset;
    Vector2 mWindowSize = Vector2(1.f, 1.f);
    f32 mDistortion = 0.f;
    /// A texture distortion: per film position, the film position to look through in red and green.
    ColorImage mDistortionImage;
    f32 mCylinderHeight = 2.f;
    f32 mFisheyeMapping = 0.f;
    f32 mFisheyeFov = 3.1415927f;
    /// The fisheye circle's radius in pixels.
    f32 mFisheyeRadius = 1.f;
    bool mFisheyeClamp = true;
    bool mStereo = false;
    f32 mEyeSeparation = 0.f;
    f32 mEyeFrontOffset = 0.f;
    f32 mConvergence = 1e30f;
    f32 mLensRadius = 0.f;
    f32 mFocusDistance = 100.f;
    i32 mBlades = 0;
    f32 mBladeRotation = 0.f;
    /// A bokeh image spread over the aperture's square, and the running sums of its pixels' luminances.
    ColorImage mBokeh;
    Stack<f32> mBokehCumulative;
};

} // namespace Tulmar::Vantor
