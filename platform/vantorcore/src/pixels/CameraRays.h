#pragma once

#include "BakeRays.h"

#include "tulmar/math/AffineTm.h"
#include "tulmar/math/Pixel.h"
#include "tulmar/math/Vector3.h"
#include "vantor/scene/CameraData.h"

#include <memory>

namespace Tulmar::Vantor {

/// A camera ray: origin, unit direction, and the factor that turns a distance along it into camera depth.
struct CameraRay {
    Pos origin;
    Dir direction;
    f32 depthPerDistance = 1.f;
    /// False where the camera sees nothing at all (a bake image outside the baked object's texture space).
    bool covered = true;
};

/// Turns image positions into camera rays. Perspective, orthographic and bake cameras are modelled; creating one
/// for any other projection fails with an exception that names it.
class CameraRays {
public:
    CameraRays(const CameraData& camera, const Pixel& imageSize);

    /// The ray through the image position (x, y) in pixels, (0, 0) being the top left corner.
    CameraRay ray(f32 x, f32 y) const;
    const AffineTm& worldToCamera() const { return mWorldToCamera; }

private:
    CameraType mType;
    /// The rays of a bake camera; none for the other projections.
    std::unique_ptr<BakeRays> mBake;
    AffineTm mWorldToCamera;
    AffineTm mCameraToWorld;
    Dir mForward;
    f32 mHalfWidth = 1.f;
    f32 mHalfHeight = 1.f;
    f32 mWidth = 1.f;
    f32 mHeight = 1.f;
};

} // namespace Tulmar::Vantor
