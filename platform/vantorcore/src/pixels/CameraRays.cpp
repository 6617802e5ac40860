#include "CameraRays.h"

#include "tulmar/core/Exception.h"

#include <cmath>

namespace Tulmar::Vantor {

CameraRays::CameraRays(const CameraData& camera, const Pixel& imageSize)
    : mType(camera.get(camera.type))
    , mWidth(f32(std::max(imageSize.x, 1)))
    , mHeight(f32(std::max(imageSize.y, 1))) {
    if (mType == CameraType::BAKE) {
        mBake = std::make_unique<BakeRays>(camera.get(camera.bakeTriangles));
        return;
    }
    if (mType != CameraType::PERSPECTIVE && mType != CameraType::ORTHOGRAPHIC) {
        throw Exception(u"This renderer draws perspective, orthographic and bake cameras only.");
    }
    const AnimatedType<AffineTm> transform = camera.get(camera.transform);
    mWorldToCamera = transform[0];
    const Optional<AffineTm> inverse = mWorldToCamera.inverse();
    if (!inverse) {
        throw Exception(u"The camera transform cannot be inverted.");
    }
    mCameraToWorld = *inverse;
    mForward = normalize(-mCameraToWorld.axis(2));
    // The field of view and the orthographic width span the image's width; the height follows its aspect.
    const f32 aspect = mHeight / mWidth;
    mHalfWidth = mType == CameraType::PERSPECTIVE ? std::tan(0.5f * camera.get(camera.fieldOfView)[0])
                                                  : 0.5f * camera.get(camera.orthoWidth)[0];
    mHalfHeight = mHalfWidth * aspect;
}

CameraRay CameraRays::ray(const f32 x, const f32 y) const {
    if (mBake) {
        const Optional<CameraRay> baked = mBake->ray(x, y, mWidth, mHeight);
        CameraRay none;
        none.covered = false;
        return baked ? *baked : none;
    }
    const f32 sx = (2.f * x / mWidth - 1.f) * mHalfWidth;
    const f32 sy = (1.f - 2.f * y / mHeight) * mHalfHeight;
    CameraRay ray;
    if (mType == CameraType::PERSPECTIVE) {
        ray.origin = mCameraToWorld.translationPart();
        ray.direction = normalize(mCameraToWorld.transform(Dir(sx, sy, -1.f)));
        ray.depthPerDistance = dot(ray.direction, mForward);
    } else {
        ray.origin = mCameraToWorld.transform(Pos(sx, sy, 0.f));
        ray.direction = mForward;
    }
    return ray;
}

} // namespace Tulmar::Vantor
