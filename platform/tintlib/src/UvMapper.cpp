/*
 * Turns a shading point or a ray into texture coordinates. The constructor fills mSettings from
 * mData through refresh(), and the mapping methods read mSettings alone, so an edit of mData has
 * no effect on them until refresh() runs again. computeUvw() first separates environment lookups
 * from surface lookups. An environment lookup turns a direction into a 2D point with one of the
 * projection helpers, or takes the pixel position for the screen mode; a surface lookup starts
 * from a map channel or a position. Both routes end in transformAndWrap().
 */
#include "tintlib/UvMapper.h"

#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tulmar {

namespace {

constexpr f32 PI = std::numbers::pi_v<f32>;

// The lambda runs while static objects are initialised, and the constant exists just to trigger
// it. The enum names are registered ahead of the group whose fields use those enums.
const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(UvMapper::UvMapperData),
        [] {
            using W = UvMapper::WrapMode;
            using E = UvMapper::EnviroMapping;
            using M = UvMapper::Mode;
            DataObjects::autoRegisterExtendedEnum<W>(
                {{u"NoTiling", W::NO_TILING}, {u"Repeat", W::REPEAT}, {u"Mirror", W::MIRROR}, {u"Clamp", W::CLAMP}});
            DataObjects::autoRegisterExtendedEnum<E>({{u"Spherical", E::SPHERICAL},
                                                      {u"Screen", E::SCREEN},
                                                      {u"Dome", E::DOME},
                                                      {u"Cross", E::CROSS},
                                                      {u"MirrorBall", E::MIRROR_BALL}});
            DataObjects::autoRegisterExtendedEnum<M>(
                {{u"uvw", M::UVW}, {u"world", M::WORLD}, {u"local", M::LOCAL}, {u"forceEnviro", M::FORCE_ENVIRO}});
            return DataObjects::registerNativeGroup<UvMapper::UvMapperData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<UvMapper>();
    return true;
}();

Vector2 sphericalUv(const Dir& d) {
    // atan2 covers -π to π, so u runs from 0 to 1 with its seam at -x: +x gives 0.5 and +y gives
    // 0.75.
    const f32 u = 0.5f + std::atan2(d.y, d.x) / (2.f * PI);
    // Rounding can push a unit vector's z slightly past 1, where asin returns NaN; the clamp
    // prevents that. The horizon gives v = 0.5 and straight up gives 1.
    const f32 v = 0.5f + std::asin(std::clamp(d.z, -1.f, 1.f)) / PI;
    return {u, v};
}

/// A horizontal cross of six square faces on a 4 by 3 grid: the four side faces in the middle row (-y, +x, +y,
/// -x from the left), the top (+z) above and the bottom (-z) below the second face.
Vector2 crossUv(const Dir& d) {
    const f32 ax = std::abs(d.x), ay = std::abs(d.y), az = std::abs(d.z);
    f32 s, t;
    i32 column, row;
    // The largest component selects the face, and dividing by it brings s and t into -1..1. Ties
    // go to z first and then to x, so a direction on a cube edge still gets exactly one face.
    if (az >= ax && az >= ay) {
        s = d.x / az;
        t = d.z > 0.f ? -d.y / az : d.y / az;
        column = 1;
        row = d.z > 0.f ? 2 : 0;
    } else if (ax >= ay) {
        s = d.x > 0.f ? d.y / ax : -d.y / ax;
        t = d.z / ax;
        column = d.x > 0.f ? 1 : 3;
        row = 1;
    } else {
        s = d.y > 0.f ? -d.x / ay : d.x / ay;
        t = d.z / ay;
        column = d.y > 0.f ? 2 : 0;
        row = 1;
    }
    // Moves s and t from -1..1 to 0..1 inside the cell, then scales by the grid. For d = (1, 0,
    // 0), s and t are 0 in column 1, row 1, giving (1.5 / 4, 1.5 / 3) = (0.375, 0.5).
    return {(f32(column) + 0.5f * (s + 1.f)) / 4.f, (f32(row) + 0.5f * (t + 1.f)) / 3.f};
}

Vector2 mirrorBallUv(const Dir& d) {
    // The ball is photographed looking along +y: the direction d is reflected where the ball's normal lies halfway
    // between d and the way back to the camera (-y).
    const Dir normal = normalize(Dir(d.x, d.y - 1.f, d.z));
    // A direction straight back to the camera, (0, -1, 0), has itself as normal and lands in the
    // centre (0.5, 0.5); +x has the normal (0.707, -0.707, 0) and lands at u = 0.854.
    return {0.5f + 0.5f * normal.x, 0.5f + 0.5f * normal.z};
}

} // namespace

UvMapper::UvMapper() {
    refresh();
}

void UvMapper::refresh() const {
    // The values are matched by position, so this order has to follow the fields of Settings.
    mSettings = Settings{mData.get(mData.wrapU),       mData.get(mData.wrapV),           mData.get(mData.enviroMode),
                         mData.get(mData.uvTransform), mData.get(mData.rotateEnviro),    mData.get(mData.mode),
                         mData.get(mData.blur),        mData.get(mData.uvwMapChannel),   mData.get(mData.domeOrigin),
                         mData.get(mData.domeRadius),  mData.get(mData.domeCameraHeight)};
}

f32 UvMapper::wrap(const f32 value, const WrapMode mode) {
    switch (mode) {
    case WrapMode::NO_TILING:
        return value;
    case WrapMode::REPEAT:
        // floor rounds towards minus infinity, so negative values tile without a jump: -0.25
        // becomes 0.75.
        return value - std::floor(value);
    case WrapMode::MIRROR: {
        // The transform doubles a mirrored axis, so one period of 2 holds the tile and its mirror image.
        const f32 t = value - 2.f * std::floor(value * 0.5f);
        return t <= 1.f ? t : 2.f - t;
    }
    case WrapMode::CLAMP:
        return std::clamp(value, 0.f, 1.f);
    }
    TULMAR_STOP();
}

Pos UvMapper::transformAndWrap(const Pos& uvw) const {
    // The transform has to come before the wrap: scaling afterwards would stretch the result out
    // of the tile again. The third coordinate is transformed but not wrapped.
    const Pos p = mSettings.uvTransform.transform(uvw);
    return {wrap(p.x, mSettings.wrapU), wrap(p.y, mSettings.wrapV), p.z};
}

Pos UvMapper::computeUvw(const IShadeContext& context) const {
    if (context.kind() == IShadeContext::ENVIRONMENT || mSettings.mode == Mode::FORCE_ENVIRO) {
        // The screen mode depends on the pixel and not on a direction, so it is settled here and
        // must not reach computeEnviroUvw(), which stops on it.
        if (mSettings.enviroMode == EnviroMapping::SCREEN) {
            const Vector2 uv = computeScreenEnviroUv(context, 0.f);
            return transformAndWrap(Pos(uv.x, uv.y, 0.f));
        }
        if (mSettings.enviroMode == EnviroMapping::DOME) {
            // The dome's floor sits cameraHeight below the camera; the ray leaves the camera at the dome's origin.
            const ShadingRay ray = context.ray();
            const Dir start = offset(mSettings.domeOrigin, ray.origin) + Dir(0.f, 0.f, mSettings.domeCameraHeight);
            const Dir d = normalize(ray.direction);
            // Solves |start + d * t| = radius for the larger t, where the ray leaves the sphere.
            // With radius 10, start (0, 0, 2) and d pointing up, b = 2 and c = -96, so t = -2 +
            // √100 = 8 and the hit is (0, 0, 10). If the ray misses the sphere, max() keeps the
            // root real and t = -b is the point nearest the centre.
            const f32 b = dot(start, d);
            const f32 c = dot(start, start) - mSettings.domeRadius * mSettings.domeRadius;
            const f32 distance = -b + std::sqrt(std::max(0.f, b * b - c));
            return computeEnviroUvw(normalize(start + d * distance));
        }
        return computeEnviroUvw(context.ray().direction);
    }
    Pos p;
    switch (mSettings.mode) {
    case Mode::UVW:
        p = context.uvw(mSettings.uvwMapChannel);
        break;
    case Mode::WORLD:
        p = context.position();
        break;
    case Mode::LOCAL:
        p = context.toObject().transform(context.position());
        break;
    // Already handled by the environment branch above, which returns on each of its paths.
    case Mode::FORCE_ENVIRO:
        TULMAR_STOP();
    }
    return transformAndWrap(p);
}

Pos UvMapper::computeEnviroUvw(const Dir& direction) const {
    // The projections expect a unit vector, hence the normalisation. Turning the direction instead
    // of the finished uv lets one angle work for all the projections below.
    const Dir d = AffineTm::rotationZ(mSettings.rotateEnviro).transform(normalize(direction));
    Vector2 uv;
    switch (mSettings.enviroMode) {
    case EnviroMapping::SPHERICAL:
    // For the dome, computeUvw() has already replaced the ray by the direction from the dome's
    // centre to the hit point, so the spherical projection fits both.
    case EnviroMapping::DOME:
        uv = sphericalUv(d);
        break;
    case EnviroMapping::CROSS:
        uv = crossUv(d);
        break;
    case EnviroMapping::MIRROR_BALL:
        uv = mirrorBallUv(d);
        break;
    case EnviroMapping::SCREEN:
        TULMAR_STOP();
    }
    return transformAndWrap(Pos(uv.x, uv.y, 0.f));
}

Vector2 UvMapper::computeScreenEnviroUv(const IShadeContext& context, const f32 blur) const {
    const StaticArray<i32, 2> resolution = context.resolution();
    const Vector2 pixel = context.imagePosition();
    const f32 u = pixel.x / f32(std::max(1, resolution[0]));
    // Image rows count downwards while v grows upwards, so pixel.y = 0 gives v = 1. The max()
    // avoids a division by zero for an empty resolution.
    const f32 v = 1.f - pixel.y / f32(std::max(1, resolution[1]));
    // A blur of 0.2 keeps uv within 0.1..0.9. The cap of 0.5 keeps the lower bound of the clamps
    // below from passing the upper one; at blur 1 and above both coordinates become 0.5.
    const f32 margin = std::clamp(0.5f * blur, 0.f, 0.5f);
    return {std::clamp(u, margin, 1.f - margin), std::clamp(v, margin, 1.f - margin)};
}

} // namespace Tulmar
