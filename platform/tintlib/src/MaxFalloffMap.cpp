/*
 * Computes a falloff value from the distance along the ray or from the angle between the surface
 * normal and a chosen direction. evalFalloff handles the distance type first, since it needs no
 * direction; the other types turn the cosine obtained with direction() into 0..1.
 */
#include "tintlib/MaxFalloffMap.h"

#include "vantor/scene/IShadeContext.h"

#include <algorithm>
#include <cmath>

namespace Tulmar {

namespace {

/// Unpolarised reflectance of a dielectric of index `ior` seen at cosine `c`; 1 under total internal reflection.
f32 dielectricFresnel(const f32 c, const f32 ior) {
    // Squared cosine of the refracted ray by Snell's law. Index 1.5 at c = 1 gives k = 1 and a
    // reflectance of 0.04; index 0.5 at c = 0.5 gives k = -2, total reflection.
    const f32 k = 1.f - (1.f - c * c) / (ior * ior);
    if (k <= 0.f) {
        return 1.f;
    }
    const f32 t = std::sqrt(k);
    const f32 rs = (c - ior * t) / (c + ior * t);
    const f32 rp = (t - ior * c) / (t + ior * c);
    return 0.5f * (rs * rs + rp * rp);
}

} // namespace

Dir MaxFalloffMap::direction(const IShadeContext& context) const {
    switch (mDirection) {
    case Direction::CAMERA_Z:
        return normalize(context.ray().direction);
    case Direction::CAMERA_X:
        return normalize(context.fromCamera().axis(0));
    case Direction::CAMERA_Y:
        return normalize(context.fromCamera().axis(1));
    case Direction::OBJECT:
        return normalize(offset(context.position(), mObjectPosition));
    case Direction::LOCAL_X:
    case Direction::LOCAL_Y:
    case Direction::LOCAL_Z:
        // Depends on LOCAL_X, LOCAL_Y and LOCAL_Z being consecutive enumerators, which gives axes
        // 0, 1 and 2.
        return normalize(context.fromObject().axis(i32(mDirection) - i32(Direction::LOCAL_X)));
    case Direction::WORLD_X:
        return {1.f, 0.f, 0.f};
    case Direction::WORLD_Y:
        return {0.f, 1.f, 0.f};
    case Direction::WORLD_Z:
        return {0.f, 0.f, 1.f};
    }
    TULMAR_STOP();
}

f32 MaxFalloffMap::evalFalloff(const IShadeContext& context) const {
    f32 value = 0.f;
    if (mType == Type::DISTANCE_BLEND) {
        // Equal distances would divide by zero below.
        if (mFarDistance == mNearDistance) {
            return 0.f;
        }
        const f32 distance = length(offset(context.ray().origin, context.position()));
        // With near 10 and far 30, a distance of 15 gives 0.25 and 40 gives 1.5, which is cut to 1
        // unless extrapolation is on.
        value = (distance - mNearDistance) / (mFarDistance - mNearDistance);
        return mExtrapolationOn ? value : std::clamp(value, 0.f, 1.f);
    }
    const f32 c = std::clamp(dot(normalize(context.normal(0)), direction(context)), -1.f, 1.f);
    switch (mType) {
    case Type::TOWARDS_AWAY:
        value = 0.5f * (1.f + c);
        break;
    case Type::PERPENDICULAR_PARALLEL:
        value = 1.f - std::abs(c);
        break;
    case Type::FRESNEL:
        value = dielectricFresnel(std::abs(c), mIorOn ? mIor : context.ior());
        break;
    case Type::SHADOW_LIGHT:
        value = std::max(0.f, -c);
        break;
    case Type::DISTANCE_BLEND:
        TULMAR_STOP();
    }
    // std::clamp lets NaN through, hence the separate test.
    return std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f);
}

} // namespace Tulmar
