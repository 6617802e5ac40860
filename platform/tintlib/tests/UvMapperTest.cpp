/*
 * Checks how UvMapper turns a shading context into texture coordinates, from the UV transform and
 * wrap modes to environment projections and setting limits. Most tests take one path: write
 * settings into the mapper's data group, call refresh(), fill the context and compare what
 * computeUvw returns with expected numbers. The refresh has to follow the settings, because the
 * mapper computes from what it took over at the last one. wrap() and computeScreenEnviroUv are
 * called without a refresh.
 */
#include "tintlib/UvMapper.h"
#include "vantor/scene/SettableShadeContext.h"

#include <gtest/gtest.h>

#include <numbers>

namespace Tulmar {
namespace {

using Wrap = UvMapper::WrapMode;
constexpr f32 PI = std::numbers::pi_v<f32>;

/// The UV transform as a plug-in builds it from tiling, offset and angle: offset first, then rotation and scale
/// about the tile centre.
AffineTm uvTransform(const Vector2 tiling, const Vector2 offset, const f32 angle) {
    // Matrices apply right to left. With tiling 2 and a quarter turn, (0.75, 0.5) is (0.25, 0)
    // from the pivot, turns to (0, 0.25), scales to (0, 0.5) and ends at (0.5, 1).
    const Dir pivot(0.5f, 0.5f, 0.5f);
    return AffineTm::translation(pivot) * AffineTm::scaling(Dir(tiling.x, tiling.y, 1.f)) * AffineTm::rotationZ(angle) *
           AffineTm::translation(-pivot) * AffineTm::translation(Dir(-offset.x, -offset.y, 0.f));
}

// Leaves W unchecked; a test that needs it compares z itself.
void expectUv(const Pos& actual, const Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST(UvMapperTest, TilingOffsetsAndRotationMapTheChannel) {
    struct Case {
        const char* name;
        Vector2 tiling, offset;
        f32 angle;
        Wrap wrap;
        Vector2 uv, expected;
    };
    // Wrapping acts after the transform: tiling 2 takes u 0.9 to 1.3, which repeats to 0.3; offset
    // 0.6 takes u 0.5 to -0.1, which repeats to 0.9 but clamps to 0.
    const Case cases[] = {
        {"identity", {1, 1}, {0, 0}, 0.f, Wrap::REPEAT, {0.25f, 0.75f}, {0.25f, 0.75f}},
        {"tiling about the centre", {2, 2}, {0, 0}, 0.f, Wrap::NO_TILING, {0.3f, 0.6f}, {0.1f, 0.7f}},
        {"tiling repeats", {2, 2}, {0, 0}, 0.f, Wrap::REPEAT, {0.9f, 0.5f}, {0.3f, 0.5f}},
        {"anisotropic tiling", {4, 1}, {0, 0}, 0.f, Wrap::NO_TILING, {0.75f, 0.75f}, {1.5f, 0.75f}},
        {"offset", {1, 1}, {0.1f, 0.2f}, 0.f, Wrap::REPEAT, {0.5f, 0.5f}, {0.4f, 0.3f}},
        {"offset repeats below 0", {1, 1}, {0.6f, 0.f}, 0.f, Wrap::REPEAT, {0.5f, 0.5f}, {0.9f, 0.5f}},
        {"offset clamps", {1, 1}, {0.6f, 0.f}, 0.f, Wrap::CLAMP, {0.5f, 0.5f}, {0.f, 0.5f}},
        {"quarter turn", {1, 1}, {0, 0}, 0.5f * PI, Wrap::NO_TILING, {0.75f, 0.5f}, {0.5f, 0.75f}},
        {"half turn", {1, 1}, {0, 0}, PI, Wrap::NO_TILING, {0.25f, 0.25f}, {0.75f, 0.75f}},
        {"turn then tile", {2, 2}, {0, 0}, 0.5f * PI, Wrap::NO_TILING, {0.75f, 0.5f}, {0.5f, 1.f}},
    };
    Vantor::SettableShadeContext context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new mapper per case keeps settings from carrying over. Mode and channel stay at their
        // defaults, which have to read channel 0.
        UvMapper mapper;
        mapper.data().set(mapper.data().uvTransform, uvTransform(c.tiling, c.offset, c.angle));
        mapper.data().set(mapper.data().wrapU, c.wrap);
        mapper.data().set(mapper.data().wrapV, c.wrap);
        mapper.refresh();
        context.channels[0].uvw = Pos(c.uv.x, c.uv.y, 0.f);
        expectUv(mapper.computeUvw(context), c.expected);
    }
}

TEST(UvMapperTest, WrapModesFoldCoordinatesIntoTheTile) {
    // REPEAT keeps the distance above the next lower integer, so -0.25 gives 0.75 and 3 gives 0,
    // not 1. MIRROR has a period of 2 and runs backwards in every second tile: 1.25 gives 2 - 1.25
    // = 0.75.
    const std::tuple<Wrap, f32, f32> cases[] = {
        {Wrap::NO_TILING, 1.5f, 1.5f}, {Wrap::NO_TILING, -0.5f, -0.5f}, {Wrap::REPEAT, 1.25f, 0.25f},
        {Wrap::REPEAT, -0.25f, 0.75f}, {Wrap::REPEAT, 3.f, 0.f},        {Wrap::MIRROR, 0.25f, 0.25f},
        {Wrap::MIRROR, 1.25f, 0.75f},  {Wrap::MIRROR, 2.25f, 0.25f},    {Wrap::MIRROR, -0.25f, 0.25f},
        {Wrap::CLAMP, 1.5f, 1.f},      {Wrap::CLAMP, -1.f, 0.f},        {Wrap::CLAMP, 0.5f, 0.5f},
    };
    for (const auto& [mode, value, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << i32(mode) << " value " << value);
        EXPECT_NEAR(UvMapper::wrap(value, mode), expected, 1e-6f);
    }
}

TEST(UvMapperTest, ModesChooseTheCoordinates) {
    Vantor::SettableShadeContext context;
    context.channels[0].uvw = Pos(0.1f, 0.2f, 0.3f);
    context.channels[2].uvw = Pos(0.4f, 0.5f, 0.6f);
    context.positionValue = Pos(10.25f, 20.5f, 3.f);
    // LOCAL has to undo this translation: 10.25 - 10.5 = -0.25, which repeats to 0.75, and 20.5 -
    // 20.25 = 0.25. WORLD ignores it.
    context.objectToWorld = AffineTm::translation(Dir(10.5f, 20.25f, 0.f));
    const std::tuple<UvMapper::Mode, i32, Pos> cases[] = {
        {UvMapper::Mode::UVW, 0, Pos(0.1f, 0.2f, 0.3f)},
        {UvMapper::Mode::UVW, 2, Pos(0.4f, 0.5f, 0.6f)},
        // World and object coordinates repeat like any other (W is never wrapped).
        {UvMapper::Mode::WORLD, 0, Pos(0.25f, 0.5f, 3.f)},
        {UvMapper::Mode::LOCAL, 0, Pos(0.75f, 0.25f, 3.f)},
    };
    for (const auto& [mode, channel, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << i32(mode) << " channel " << channel);
        UvMapper mapper;
        mapper.data().set(mapper.data().mode, mode);
        mapper.data().set(mapper.data().uvwMapChannel, channel);
        mapper.refresh();
        const Pos uvw = mapper.computeUvw(context);
        EXPECT_NEAR(uvw.x, expected.x, 1e-5f);
        EXPECT_NEAR(uvw.y, expected.y, 1e-5f);
        EXPECT_NEAR(uvw.z, expected.z, 1e-5f);
    }
}

TEST(UvMapperTest, ReadsItsDataOnlyWhenRefreshed) {
    Vantor::SettableShadeContext context;
    context.channels[0].uvw = Pos(0.5f, 0.5f, 0.f);
    UvMapper mapper;
    mapper.data().set(mapper.data().uvTransform, AffineTm::translation(Dir(0.25f, 0.f, 0.f)));
    // The data already holds the shift, but a mapper that was never refreshed still maps with the
    // identity.
    expectUv(mapper.computeUvw(context), {0.5f, 0.5f});
    mapper.refresh();
    expectUv(mapper.computeUvw(context), {0.75f, 0.5f});
}

TEST(UvMapperTest, EnvironmentDirectionsMapToTheEnvironmentImage) {
    struct Case {
        const char* name;
        UvMapper::EnviroMapping mapping;
        f32 rotate;
        Dir direction;
        Vector2 expected;
    };
    using E = UvMapper::EnviroMapping;
    // SPHERICAL expects u = 0.5 + azimuth / (2 * PI), counted from +x towards +y, and v = 0.5 +
    // elevation / PI; the rotation adds to the azimuth. On the mirror ball, +x is 90 degrees from
    // the centre direction -y, which puts it at sin(45 degrees) of the ball's radius 0.5. The
    // cross has four columns and three rows: 0.375 is the middle of the second column (1.5 / 4),
    // 5/6 that of the top row (2.5 / 3).
    const Case cases[] = {
        {"spherical horizon", E::SPHERICAL, 0.f, Dir(1, 0, 0), {0.5f, 0.5f}},
        {"spherical quarter turn", E::SPHERICAL, 0.f, Dir(0, 1, 0), {0.75f, 0.5f}},
        {"spherical zenith", E::SPHERICAL, 0.f, Dir(0, 0, 1), {0.5f, 1.f}},
        {"spherical nadir", E::SPHERICAL, 0.f, Dir(0, 0, -1), {0.5f, 0.f}},
        {"rotated environment", E::SPHERICAL, 0.5f * PI, Dir(1, 0, 0), {0.75f, 0.5f}},
        {"mirror ball centre", E::MIRROR_BALL, 0.f, Dir(0, -1, 0), {0.5f, 0.5f}},
        {"mirror ball side", E::MIRROR_BALL, 0.f, Dir(1, 0, 0), {0.5f + 0.5f * std::numbers::sqrt2_v<f32> / 2.f, 0.5f}},
        {"cross top face", E::CROSS, 0.f, Dir(0, 0, 1), {0.375f, 5.f / 6.f}},
        {"cross +x face", E::CROSS, 0.f, Dir(1, 0, 0), {0.375f, 0.5f}},
        {"cross -x face", E::CROSS, 0.f, Dir(-1, 0, 0), {0.875f, 0.5f}},
    };
    Vantor::SettableShadeContext context;
    // This kind alone makes the mapper use the ray direction; its mode stays at the default.
    context.kindValue = IShadeContext::ENVIRONMENT;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UvMapper mapper;
        mapper.data().set(mapper.data().enviroMode, c.mapping);
        mapper.data().set(mapper.data().rotateEnviro, c.rotate);
        mapper.data().set(mapper.data().wrapU, Wrap::NO_TILING);
        // The zenith lies at v = 1, which the default REPEAT would fold to 0.
        mapper.data().set(mapper.data().wrapV, Wrap::NO_TILING);
        mapper.refresh();
        context.rayValue.direction = c.direction;
        expectUv(mapper.computeUvw(context), c.expected);
    }
}

TEST(UvMapperTest, ForcedEnvironmentMapsSurfacePointsByTheirRay) {
    Vantor::SettableShadeContext context;
    context.rayValue.direction = Dir(0, 0, 1);
    UvMapper mapper;
    // The context's kind is not set to ENVIRONMENT here, so the mode has to bring in the ray.
    mapper.data().set(mapper.data().mode, UvMapper::Mode::FORCE_ENVIRO);
    mapper.data().set(mapper.data().wrapV, Wrap::NO_TILING);
    mapper.refresh();
    expectUv(mapper.computeUvw(context), {0.5f, 1.f});
}

TEST(UvMapperTest, DomeProjectsFromTheCameraHeight) {
    Vantor::SettableShadeContext context;
    context.kindValue = IShadeContext::ENVIRONMENT;
    UvMapper mapper;
    mapper.data().set(mapper.data().enviroMode, UvMapper::EnviroMapping::DOME);
    mapper.data().set(mapper.data().domeRadius, 10.f);
    mapper.data().set(mapper.data().domeCameraHeight, 0.f);
    mapper.data().set(mapper.data().wrapV, Wrap::NO_TILING);
    mapper.refresh();
    // From the dome's centre a ray sees the dome where a spherical map would.
    context.rayValue.direction = Dir(0, 0, 1);
    expectUv(mapper.computeUvw(context), {0.5f, 1.f});
    // Raised by half the radius, a horizontal ray meets the dome higher up than its own direction says.
    mapper.data().set(mapper.data().domeCameraHeight, 5.f);
    mapper.refresh();
    context.rayValue.direction = Dir(1, 0, 0);
    const Pos uvw = mapper.computeUvw(context);
    EXPECT_NEAR(uvw.x, 0.5f, 1e-5f);
    // The ray stays at height 5 until it meets the dome of radius 10, at an elevation of asin(5 /
    // 10) = 30 degrees from the centre, so v = 0.5 + 30 / 180, about 0.667.
    EXPECT_NEAR(uvw.y, 0.5f + std::asin(0.5f) / PI, 1e-5f);
}

TEST(UvMapperTest, ScreenCoordinatesStayInsideTheImageByTheBlur) {
    Vantor::SettableShadeContext context;
    context.resolutionValue = {640, 480};
    UvMapper mapper;
    // Pixel rows count downwards but v upwards: row 120 of 480 gives 1 - 0.25 = 0.75. Corners move
    // in by half the blur, so 0.1 turns 0 into 0.05 and 1 into 0.95.
    const std::tuple<Vector2, f32, Vector2> cases[] = {
        {{320.f, 120.f}, 0.f, {0.5f, 0.75f}},
        {{0.f, 480.f}, 0.f, {0.f, 0.f}},
        {{0.f, 480.f}, 0.1f, {0.05f, 0.05f}},
        {{640.f, 0.f}, 0.1f, {0.95f, 0.95f}},
        // A blur beyond the image keeps the point at its centre.
        {{640.f, 0.f}, 3.f, {0.5f, 0.5f}},
    };
    for (const auto& [pixel, blur, expected] : cases) {
        SCOPED_TRACE(testing::Message() << pixel << " blur " << blur);
        context.imagePositionValue = pixel;
        const Vector2 uv = mapper.computeScreenEnviroUv(context, blur);
        EXPECT_NEAR(uv.x, expected.x, 1e-5f);
        EXPECT_NEAR(uv.y, expected.y, 1e-5f);
    }
}

TEST(UvMapperTest, DataGroupKeepsItsLimits) {
    UvMapper mapper;
    UvMapper::UvMapperData& data = mapper.data();
    EXPECT_EQ(data.get(data.wrapU), Wrap::REPEAT);
    EXPECT_EQ(data.get(data.blur), 1.f);
    EXPECT_EQ(data.get(data.domeRadius), 200.f);
    EXPECT_EQ(data.get(data.domeCameraHeight), 20.f);
    // Setting a value below the minimum stores the minimum instead of failing, and get() shows it
    // without a refresh.
    data.set(data.domeRadius, -5.f);
    EXPECT_EQ(data.get(data.domeRadius), 0.000001f);
    data.set(data.uvwMapChannel, -1);
    EXPECT_EQ(data.get(data.uvwMapChannel), 0);
    EXPECT_EQ(mapper.className(), u"Tulmar::UvMapper");
}

} // namespace
} // namespace Tulmar
