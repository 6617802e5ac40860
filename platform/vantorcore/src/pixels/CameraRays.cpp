#include "CameraRays.h"

#include "tulmar/core/Exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tulmar::Vantor {

namespace {

constexpr f32 PI = std::numbers::pi_v<f32>;
/// Mapping coefficients this close to 0 are the equidistant mapping.
constexpr f32 EQUIDISTANT_BAND = 1e-6f;

/// The fisheye's image radius of a ray `theta` radians off the axis, for the mapping coefficient k: tan(kθ)/k above
/// 0 (0.5 stereographic), θ at 0 (equidistant), sin(−kθ)/(−k) below (−0.5 equi-solid angle, −1 orthographic).
f32 fisheyeRadius(const f32 theta, const f32 k) {
    if (k > EQUIDISTANT_BAND) {
        return std::tan(std::min(k * theta, 0.5f * PI - 1e-4f)) / k;
    }
    if (k < -EQUIDISTANT_BAND) {
        return std::sin(std::min(-k * theta, 0.5f * PI)) / -k;
    }
    return theta;
}

/// The camera-space direction of cube face `face` (front, right, back, left, up, down) at the face position (a, b)
/// in [−1, 1]², a running right and b up; the camera looks down −Z with +Y up.
Dir cubeFaceDirection(const i32 face, const f32 a, const f32 b) {
    switch (face) {
    case 0:
        return {a, b, -1.f};
    case 1:
        return {1.f, b, a};
    case 2:
        return {-a, b, 1.f};
    case 3:
        return {-1.f, b, -a};
    case 4:
        return {a, 1.f, b};
    default:
        return {a, -1.f, -b};
    }
}

/// The point of the unit aperture that `u` picks for a bokeh image spanning [−1, 1]² (top row first): a pixel with a
/// chance in proportion to its luminance (from `cumulative`, the running sums of the luminances), then a uniform point
/// in it. The centre when the image is black.
Vector2 imageAperturePoint(const Vector2& u, const ColorImage& image, const Stack<f32>& cumulative) {
    if (image.width <= 0 || image.height <= 0 || cumulative.size() != image.width * image.height ||
        cumulative.back() <= 0.f) {
        return {};
    }
    const f32 target = u.x * cumulative.back();
    const i32 index = std::min(i32(std::upper_bound(cumulative.begin(), cumulative.end(), target) - cumulative.begin()),
                               cumulative.size() - 1);
    // Where the first number fell within the chosen pixel's share places the point across it.
    const f32 before = index > 0 ? cumulative[index - 1] : 0.f;
    const f32 share = cumulative[index] - before;
    const f32 across = share > 0.f ? std::clamp((target - before) / share, 0.f, 1.f) : 0.5f;
    const f32 column = f32(index % image.width) + across;
    const f32 row = f32(index / image.width) + u.y;
    return {2.f * column / f32(image.width) - 1.f, 1.f - 2.f * row / f32(image.height)};
}

} // namespace

CameraRays::CameraRays(const CameraData& camera, const Pixel& imageSize)
    : mType(camera.get(camera.type))
    , mWidth(f32(std::max(imageSize.x, 1)))
    , mHeight(f32(std::max(imageSize.y, 1))) {
    if (mType == CameraType::BAKE) {
        mBake = std::make_unique<BakeRays>(camera.get(camera.bakeTriangles));
        return;
    }
    const AnimatedType<AffineTm> transform = camera.get(camera.transform);
    mWorldToCamera = transform[0];
    mWorldToCameraAtClose = transform[std::max(transform.sampleCount() - 1, 0)];
    const Optional<AffineTm> inverse = mWorldToCamera.inverse();
    if (!inverse) {
        throw Exception(u"The camera transform cannot be inverted.");
    }
    mCameraToWorld = *inverse;
    // The field of view and the orthographic width span the image's width; the height follows its aspect.
    const f32 aspect = mHeight / mWidth;
    mHalfWidth = mType == CameraType::ORTHOGRAPHIC ? 0.5f * camera.get(camera.orthoWidth)[0]
                                                   : std::tan(0.5f * camera.get(camera.fieldOfView)[0]);
    mHalfHeight = mHalfWidth * aspect;
    if (mType == CameraType::PERSPECTIVE) {
        if (camera.get(camera.distortionType) == DistortionType::CUBIC) {
            mDistortion = camera.get(camera.distortionAmount);
        } else if (camera.get(camera.distortionType) == DistortionType::TEXMAP) {
            mDistortionImage = camera.get(camera.distortionImage);
        }
        const f32 fStop = camera.get(camera.fStop);
        // Without a focus plane in front of the lens there is nothing to focus on: the camera stays a pinhole.
        if (camera.get(camera.dofEnabled) && fStop > 0.f && mHalfWidth > 0.f &&
            camera.get(camera.focusDistance)[0] > 0.f) {
            // A thin lens: its focal length makes the film span the field of view; the f-number divides it into
            // the aperture's diameter.
            const f32 focalLength = 0.5f * camera.get(camera.sensorWidth) / mHalfWidth;
            mLensRadius = std::max(0.f, 0.5f * focalLength / fStop);
            mFocusDistance = camera.get(camera.focusDistance)[0];
            if (camera.get(camera.bokehType) == BokehType::BLADED) {
                mBlades = camera.get(camera.bokehBlades);
                mBladeRotation = camera.get(camera.bokehRotation);
            } else if (camera.get(camera.bokehType) == BokehType::TEXMAP) {
                mBokeh = camera.get(camera.bokehImage);
                f32 sum = 0.f;
                for (const Rgb& p : mBokeh.pixels) {
                    sum += std::max(0.f, 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b);
                    mBokehCumulative.push(sum);
                }
            }
        }
    }
    mStereo = camera.get(camera.vrEnabled) &&
              (mType == CameraType::SPHERICAL || mType == CameraType::CYLINDRICAL || mType == CameraType::CUBE_MAP);
    mEyeSeparation = camera.get(camera.vrEyeSeparation);
    mEyeFrontOffset = camera.get(camera.vrFrontOffset);
    mConvergence = camera.get(camera.vrConvergenceDistance);
    mWindowOffset = camera.get(camera.imageWindowOffset);
    mWindowSize = camera.get(camera.imageWindowSize);
    mCylinderHeight = camera.get(camera.cylinderHeight);
    mFisheyeMapping = camera.get(camera.fisheyeMapping);
    mFisheyeFov = camera.get(camera.fisheyeFov)[0];
    mFisheyeClamp = camera.get(camera.fisheyeClampToFov);
    switch (camera.get(camera.fisheyeFormat)) {
    case FisheyeFormat::CIRCULAR:
        mFisheyeRadius = 0.5f * std::min(mWidth, mHeight);
        break;
    case FisheyeFormat::CROPPED:
        mFisheyeRadius = 0.5f * mWidth;
        break;
    case FisheyeFormat::FULL_FRAME:
        mFisheyeRadius = 0.5f * std::hypot(mWidth, mHeight);
        break;
    }
}

Vector2 CameraRays::aperturePoint(const Vector2& u, const i32 blades, const f32 rotation) {
    if (blades < 3) {
        const f32 r = std::sqrt(u.x);
        const f32 phi = 2.f * PI * u.y;
        return {r * std::cos(phi), r * std::sin(phi)};
    }
    // A corner triangle picked by the first number, a uniform point in it from the rest of that number and the
    // second one.
    const f32 scaled = u.x * f32(blades);
    const i32 corner = std::min(i32(scaled), blades - 1);
    const f32 a = std::sqrt(scaled - f32(corner));
    const f32 b = u.y;
    const f32 phi0 = rotation + 2.f * PI * f32(corner) / f32(blades);
    const f32 phi1 = rotation + 2.f * PI * f32(corner + 1) / f32(blades);
    return {a * ((1.f - b) * std::cos(phi0) + b * std::cos(phi1)),
            a * ((1.f - b) * std::sin(phi0) + b * std::sin(phi1))};
}

Optional<Dir> CameraRays::fisheyeDirection(const f32 radius, const f32 angle, const f32 mapping,
                                           const f32 fieldOfView) {
    const f32 rho = radius * fisheyeRadius(0.5f * fieldOfView, mapping);
    f32 theta = rho;
    if (mapping > EQUIDISTANT_BAND) {
        theta = std::atan(mapping * rho) / mapping;
    } else if (mapping < -EQUIDISTANT_BAND) {
        if (-mapping * rho > 1.f) {
            return NONE;
        }
        theta = std::asin(-mapping * rho) / -mapping;
    }
    if (theta > PI) {
        return NONE;
    }
    const f32 s = std::sin(theta);
    return Dir(s * std::cos(angle), s * std::sin(angle), -std::cos(theta));
}

Optional<Dir> CameraRays::direction(const f32 u, const f32 v) const {
    switch (mType) {
    case CameraType::SPHERICAL: {
        const f32 phi = (u - 0.5f) * 2.f * PI;
        const f32 theta = (v - 0.5f) * PI;
        return Dir(std::sin(phi) * std::cos(theta), std::sin(theta), -std::cos(phi) * std::cos(theta));
    }
    case CameraType::CYLINDRICAL: {
        const f32 phi = (u - 0.5f) * 2.f * PI;
        return Dir(std::sin(phi), (v - 0.5f) * mCylinderHeight, -std::cos(phi));
    }
    case CameraType::CUBE_MAP: {
        const f32 strip = std::clamp(u, 0.f, 1.f) * 6.f;
        const i32 face = std::min(i32(strip), 5);
        return cubeFaceDirection(face, 2.f * (strip - f32(face)) - 1.f, 2.f * v - 1.f);
    }
    case CameraType::FISHEYE: {
        const f32 px = (u - 0.5f) * mWidth;
        const f32 py = (v - 0.5f) * mHeight;
        const f32 radius = std::hypot(px, py) / mFisheyeRadius;
        if (mFisheyeClamp && radius > 1.f) {
            return NONE;
        }
        return fisheyeDirection(radius, std::atan2(py, px), mFisheyeMapping, mFisheyeFov);
    }
    default: {
        // Perspective: the film at distance 1, bent by the cubic distortion around its centre, or looking through
        // the film position the distortion image holds for this one (its top row first).
        const ColorImage& map = mDistortionImage;
        f32 fu = u;
        f32 fv = v;
        if (map.width > 0 && map.height > 0 && map.pixels.size() == map.width * map.height) {
            const i32 column = std::clamp(i32(u * f32(map.width)), 0, map.width - 1);
            const i32 row = std::clamp(i32((1.f - v) * f32(map.height)), 0, map.height - 1);
            const Rgb& at = map.pixels[row * map.width + column];
            fu = at.r;
            fv = at.g;
        }
        const f32 nx = 2.f * fu - 1.f;
        const f32 ny = (2.f * fv - 1.f) * (mHeight / mWidth);
        const f32 bend = 1.f + mDistortion * (nx * nx + ny * ny);
        return Dir(nx * bend * mHalfWidth, ny * bend * mHalfWidth, -1.f);
    }
    }
}

CameraRay CameraRays::fromCamera(const Pos& origin, const Dir& direction) const {
    CameraRay ray;
    ray.origin = mCameraToWorld.transform(origin);
    ray.direction = normalize(mCameraToWorld.transform(direction));
    // Depth runs along the camera's axis, which a shear leaves where it was.
    ray.depthPerDistance = -mWorldToCamera.transform(ray.direction).z;
    return ray;
}

Optional<Vector2> CameraRays::project(const Pos& p, const bool atClose) const {
    const Pos c = (atClose ? mWorldToCameraAtClose : mWorldToCamera).transform(p);
    Vector2 film(c.x, c.y);
    if (mType == CameraType::PERSPECTIVE) {
        if (c.z >= 0.f) {
            return NONE;
        }
        film = film * (-1.f / c.z);
    } else if (mType != CameraType::ORTHOGRAPHIC) {
        return NONE;
    }
    if (mWindowSize.x <= 0.f || mWindowSize.y <= 0.f) {
        return NONE;
    }
    // The film's half width covers half its width, in either direction; the image shows the window's part of it.
    const f32 u = 0.5f + 0.5f * film.x / mHalfWidth;
    const f32 v = 0.5f + 0.5f * film.y / mHalfWidth * (mWidth / mHeight);
    return Vector2((u - mWindowOffset.x) / mWindowSize.x * mWidth, (v - mWindowOffset.y) / mWindowSize.y * mHeight);
}

Optional<CameraRay> CameraRays::stereoRay(const f32 u, const f32 v) const {
    const bool left = mType == CameraType::CUBE_MAP ? u < 0.5f : v >= 0.5f;
    const Optional<Dir> seen = mType == CameraType::CUBE_MAP ? direction(left ? 2.f * u : 2.f * u - 1.f, v)
                                                             : direction(u, left ? 2.f * v - 1.f : 2.f * v);
    if (!seen) {
        return NONE;
    }
    // Each eye sits half the separation to the side of the way the ray looks round, and the front offset ahead.
    const f32 around = std::hypot(seen->x, seen->z);
    const Dir ahead = around > 0.f ? Dir(seen->x / around, 0.f, seen->z / around) : Dir(0.f, 0.f, -1.f);
    const Dir side(-ahead.z, 0.f, ahead.x);
    const Dir eye = side * (0.5f * mEyeSeparation * (left ? -1.f : 1.f)) + ahead * mEyeFrontOffset;
    const Pos start(eye.x, eye.y, eye.z);
    // Finite convergence turns both eyes towards the point the centre's ray reaches at that distance.
    const Dir towards = mConvergence > 0.f && mConvergence < 1e29f ? normalize(*seen) * mConvergence - eye : *seen;
    CameraRay ray = fromCamera(start, towards);
    ray.depthPerDistance = 1.f;
    return ray;
}

Optional<CameraRay> CameraRays::ray(const f32 x, const f32 y, const Vector2& lens) const {
    if (mBake) {
        return mBake->ray(x, y, mWidth, mHeight);
    }
    f32 u = x / mWidth;
    f32 v = 1.f - y / mHeight;
    if (mStereo) {
        return stereoRay(u, v);
    }
    if (mType == CameraType::ORTHOGRAPHIC || mType == CameraType::PERSPECTIVE) {
        // The image shows the window's part of the film (a region or blow-up, the pixel aspect).
        u = mWindowOffset.x + u * mWindowSize.x;
        v = mWindowOffset.y + v * mWindowSize.y;
    }
    if (mType == CameraType::ORTHOGRAPHIC) {
        return fromCamera(Pos((2.f * u - 1.f) * mHalfWidth, (2.f * v - 1.f) * mHalfHeight, 0.f), Dir(0.f, 0.f, -1.f));
    }
    const Optional<Dir> seen = direction(u, v);
    if (!seen) {
        return NONE;
    }
    if (mType != CameraType::PERSPECTIVE) {
        CameraRay ray = fromCamera(Pos(0.f, 0.f, 0.f), *seen);
        // Panoramic depth is the distance from the eye.
        ray.depthPerDistance = 1.f;
        return ray;
    }
    if (!hasLens()) {
        return fromCamera(Pos(0.f, 0.f, 0.f), *seen);
    }
    // The pinhole ray's point on the focus plane is sharp; rays from the rest of the lens meet there.
    const Vector2 onLens = (mBokehCumulative.empty() ? aperturePoint(lens, mBlades, mBladeRotation)
                                                     : imageAperturePoint(lens, mBokeh, mBokehCumulative)) *
                           mLensRadius;
    const Pos start(onLens.x, onLens.y, 0.f);
    const Dir focused = *seen * mFocusDistance;
    return fromCamera(start, Dir(focused.x - start.x, focused.y - start.y, focused.z));
}

} // namespace Tulmar::Vantor
