/*
 * Checks GradientMap and MaxFalloffMap against values worked out by hand. The gradient tests place
 * a uv in channel 0 of the shading context and read back one colour channel; the falloff tests set
 * the view ray, normal, position or transforms and read a single number. Each fixture owns one
 * context that its helpers modify, so a value set by an earlier call stays in force until it is
 * replaced. Maps are prepared after their data is set and before they are evaluated.
 */
#include "tintlib/GradientMap.h"
#include "tintlib/MaxFalloffMap.h"
#include "vantor/scene/SettableShadeContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tulmar {
namespace {

using Interpolation = GradientMap::Interpolation;

// Wraps a plain colour as a stop. The interpolation belongs to the stretch that begins at this
// stop.
GradientMap::GradientStop stop(const f32 position, const Rgb& color, const Interpolation interpolation) {
    GradientMap::GradientStop result;
    result.set(result.position, position);
    result.set(result.color, ColorOrMap(color));
    result.set(result.interpolation, interpolation);
    return result;
}

class GradientMapTest : public ::testing::Test {
protected:
    /// Black at 0 and white at 1, given in the wrong order to show that stops are sorted.
    SharedPtr<GradientMap> blackToWhite(const Interpolation interpolation, const bool custom) {
        SharedPtr<GradientMap> map = makeShared<GradientMap>();
        // The interpolation under test sits on the stop at 0, where the blend begins. SOLID on the
        // stop at 1 would spoil the results if the map took the mode from the end of a stretch or
        // left the stops unsorted.
        map->data().set(map->data().stops, Stack<GradientMap::GradientStop>{stop(1.f, Rgb(1.f), Interpolation::SOLID),
                                                                            stop(0.f, Rgb(0.f), interpolation)});
        map->data().set(map->data().defaultInterpolation, Interpolation::LINEAR);
        map->data().set(map->data().customInterpolation, custom);
        map->ensurePrepared();
        return map;
    }

    // The colours in these tests are grey, so red stands for all three channels. The uv stays in
    // mContext after the call.
    f32 redAt(const GradientMap& map, const f32 u, const f32 v) {
        mContext.channels[0].uvw = Pos(u, v, 0.f);
        return map.evalColorImpl(mContext, nullptr).color.r;
    }

    Vantor::SettableShadeContext mContext;
};

TEST_F(GradientMapTest, StopInterpolationShapesTheBlend) {
    // Expected values at t = 0.25: ease-in is t² = 0.0625, ease-out 1 - 0.75² = 0.4375, and
    // ease-in-out 3t² - 2t³ = 0.1875 - 0.03125 = 0.15625. SOLID holds the black of the first stop.
    const std::tuple<Interpolation, bool, f32> cases[] = {
        {Interpolation::LINEAR, true, 0.25f},
        {Interpolation::EASE_IN, true, 0.0625f},
        {Interpolation::EASE_OUT, true, 0.4375f},
        {Interpolation::EASE_IN_OUT, true, 0.15625f},
        {Interpolation::SOLID, true, 0.f},
        // Without custom interpolation the default applies to every stop.
        {Interpolation::SOLID, false, 0.25f},
    };
    for (const auto& [interpolation, custom, expected] : cases) {
        SCOPED_TRACE(testing::Message() << i32(interpolation) << " custom " << custom);
        const SharedPtr<GradientMap> map = blackToWhite(interpolation, custom);
        EXPECT_NEAR(redAt(*map, 0.5f, 0.25f), expected, 1e-6f);
        // At the stops themselves each mode must return the exact stop colour; even SOLID has to
        // switch to white at 1.
        EXPECT_FLOAT_EQ(redAt(*map, 0.5f, 0.f), 0.f);
        EXPECT_FLOAT_EQ(redAt(*map, 0.5f, 1.f), 1.f);
    }
}

TEST_F(GradientMapTest, EndStopsHoldBeyondTheirPositions) {
    const SharedPtr<GradientMap> map = makeShared<GradientMap>();
    map->data().set(map->data().stops, Stack<GradientMap::GradientStop>{stop(0.25f, Rgb(0.2f), Interpolation::LINEAR),
                                                                        stop(0.75f, Rgb(0.8f), Interpolation::LINEAR)});
    map->ensurePrepared();
    EXPECT_FLOAT_EQ(redAt(*map, 0.f, 0.1f), 0.2f);
    // Halfway between the stops at 0.25 and 0.75 the result is the mean of 0.2 and 0.8. The
    // samples before and after it lie outside the stops and take the nearest stop's value.
    EXPECT_FLOAT_EQ(redAt(*map, 0.f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(redAt(*map, 0.f, 0.9f), 0.8f);
    EXPECT_EQ(map->evalColorImpl(mContext, nullptr).alpha, 1.f);
    const SharedPtr<GradientMap> empty = makeShared<GradientMap>();
    empty->ensurePrepared();
    // A gradient without stops evaluates to black instead of failing.
    EXPECT_EQ(redAt(*empty, 0.5f, 0.5f), 0.f);
}

TEST_F(GradientMapTest, TypesTurnUvIntoTheGradientParameter) {
    using T = GradientMap::Type;
    // DIAGONAL averages the coordinates: (0.2 + 0.6) / 2 = 0.4. RADIAL falls from 1 at the centre
    // by twice the distance, so 0.25 away gives 0.5, and the corner, 0.707 away, stops at 0
    // instead of going negative. BOX uses the larger of the two offsets, here 0.25 in v. SWEEP
    // counts turns from +u, so straight up is 0.25.
    const std::tuple<T, Vector2, f32> cases[] = {
        {T::LINEAR, {0.3f, 0.8f}, 0.8f}, {T::DIAGONAL, {0.2f, 0.6f}, 0.4f}, {T::PONG, {0.5f, 0.5f}, 1.f},
        {T::PONG, {0.f, 0.f}, 0.f},      {T::RADIAL, {0.5f, 0.5f}, 1.f},    {T::RADIAL, {0.75f, 0.5f}, 0.5f},
        {T::RADIAL, {1.f, 1.f}, 0.f},    {T::BOX, {0.6f, 0.75f}, 0.5f},     {T::SWEEP, {1.f, 0.5f}, 0.f},
        {T::SWEEP, {0.5f, 1.f}, 0.25f},  {T::SPIRAL, {0.75f, 0.5f}, 0.5f},  {T::TARTAN, {0.25f, 0.1f}, 0.5f},
        {T::TARTAN, {0.5f, 0.f}, 1.f},   {T::MAPPED, {0.3f, 0.3f}, 0.f},
    };
    for (const auto& [type, uv, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "type " << i32(type) << " uv " << uv);
        EXPECT_NEAR(GradientMap::parameter(type, uv.x, uv.y), expected, 1e-5f);
    }
}

class FalloffTest : public ::testing::Test {
protected:
    // Builds a new map for each call but leaves the normal in the shared context. The view ray is
    // up to the caller.
    f32 falloff(const MaxFalloffMap::Type type, const Dir& normal) {
        const SharedPtr<MaxFalloffMap> map = makeShared<MaxFalloffMap>();
        map->data().set(map->data().type, type);
        map->ensurePrepared();
        mContext.shadingNormal = normal;
        return map->evalFalloff(mContext);
    }

    Vantor::SettableShadeContext mContext;
};

TEST_F(FalloffTest, TypesRateHowTheNormalFacesTheView) {
    using T = MaxFalloffMap::Type;
    // The ray travels along -z, so a normal of +z looks straight back at the viewer.
    mContext.rayValue.direction = Dir(0, 0, -1);
    const Dir facing(0, 0, 1), side(1, 0, 0), away(0, 0, -1);
    // With c as the cosine between the normal and the way back to the viewer, TOWARDS_AWAY is (1 -
    // c) / 2, which gives 0, 0.5 and 1 for c = 1, 0 and -1. PERPENDICULAR_PARALLEL already reaches
    // 1 at c = 0.
    const std::tuple<T, Dir, f32> cases[] = {
        {T::TOWARDS_AWAY, facing, 0.f},
        {T::TOWARDS_AWAY, side, 0.5f},
        {T::TOWARDS_AWAY, away, 1.f},
        {T::PERPENDICULAR_PARALLEL, facing, 0.f},
        {T::PERPENDICULAR_PARALLEL, side, 1.f},
        {T::SHADOW_LIGHT, facing, 1.f},
        {T::SHADOW_LIGHT, away, 0.f},
        // The default IOR of 1.6 reflects (0.6 / 2.6)² head-on and everything at grazing incidence.
        {T::FRESNEL, facing, (0.6f / 2.6f) * (0.6f / 2.6f)},
        {T::FRESNEL, side, 1.f},
    };
    for (const auto& [type, normal, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "type " << i32(type) << " normal " << normal);
        EXPECT_NEAR(falloff(type, normal), expected, 1e-5f);
    }
}

TEST_F(FalloffTest, DistanceBlendRunsFromNearToFar) {
    const SharedPtr<MaxFalloffMap> map = makeShared<MaxFalloffMap>();
    MaxFalloffMap::Data& data = map->data();
    data.set(data.type, MaxFalloffMap::Type::DISTANCE_BLEND);
    data.set(data.nearDistance, 10.f);
    data.set(data.farDistance, 20.f);
    map->ensurePrepared();
    // The blend is (distance - 10) / 10, limited to 0..1: 5 would give -0.5 and 25 would give 1.5,
    // so both ends of the limit are tested.
    const std::pair<f32, f32> cases[] = {{5.f, 0.f}, {15.f, 0.5f}, {25.f, 1.f}};
    for (const auto& [distance, expected] : cases) {
        mContext.positionValue = Pos(0.f, distance, 0.f);
        EXPECT_FLOAT_EQ(map->evalFalloff(mContext), expected);
    }
    const SharedPtr<MaxFalloffMap> extrapolating = makeShared<MaxFalloffMap>();
    extrapolating->data().set(extrapolating->data().type, MaxFalloffMap::Type::DISTANCE_BLEND);
    extrapolating->data().set(extrapolating->data().nearDistance, 10.f);
    extrapolating->data().set(extrapolating->data().farDistance, 20.f);
    extrapolating->data().set(extrapolating->data().extrapolationOn, true);
    extrapolating->ensurePrepared();
    // The context still holds the last position of the loop, at distance 25. With extrapolation
    // on, the limit is gone and (25 - 10) / 10 = 1.5 comes through.
    EXPECT_FLOAT_EQ(extrapolating->evalFalloff(mContext), 1.5f);
}

TEST_F(FalloffTest, DirectionsComeFromCameraObjectAndWorld) {
    using D = MaxFalloffMap::Direction;
    mContext.worldToCamera = AffineTm::rotationZ(0.5f * std::numbers::pi_v<f32>);
    mContext.objectToWorld = AffineTm::rotationX(0.5f * std::numbers::pi_v<f32>);
    mContext.positionValue = Pos(0.f, 0.f, 0.f);
    mContext.shadingNormal = Dir(0, 1, 0);
    // The results follow (1 + c) / 2, with c the cosine between the chosen direction and the
    // normal +y: 1 for the same direction, 0.5 for a right angle and 0 for the opposite.
    const std::tuple<D, f32> cases[] = {
        // The camera's x axis, turned a quarter about z, lies along -y in the world: towards the normal's back.
        {D::CAMERA_X, 0.f},
        {D::WORLD_Y, 1.f},
        {D::WORLD_X, 0.5f},
        // The object's y axis, turned a quarter about x, is the world's z.
        {D::LOCAL_Y, 0.5f},
        {D::OBJECT, 1.f},
    };
    for (const auto& [direction, expected] : cases) {
        SCOPED_TRACE(i32(direction));
        const SharedPtr<MaxFalloffMap> map = makeShared<MaxFalloffMap>();
        map->data().set(map->data().direction, direction);
        // The shading point is at the origin, so the direction to this position is +y, equal to
        // the normal; hence the 1 expected for OBJECT.
        map->data().set(map->data().objectPosition, Pos(0.f, 5.f, 0.f));
        map->ensurePrepared();
        EXPECT_NEAR(map->evalFalloff(mContext), expected, 1e-5f);
    }
}

} // namespace
} // namespace Tulmar
