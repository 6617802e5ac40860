#include "../../src/pixels/CameraRays.h"

#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr f32 PI = std::numbers::pi_v<f32>;

/// A camera at the origin looking down −Z with +Y up (the identity transform), of the given projection.
CameraData cameraOf(const CameraType type, const std::function<void(CameraData&)>& adjust = {}) {
    CameraData camera;
    EXPECT_TRUE(camera.createPerspective(AnimatedType<AffineTm>(AffineTm()), AnimatedType<f32>(2.f * std::atan(0.5f))));
    camera.set(camera.type, type);
    if (adjust) {
        adjust(camera);
    }
    return camera;
}

void expectDirection(const Optional<CameraRay>& ray, const Dir& expected, const char* what) {
    ASSERT_TRUE(ray.has_value()) << what;
    const Dir e = normalize(expected);
    EXPECT_NEAR(ray->direction.x, e.x, 1e-4f) << what;
    EXPECT_NEAR(ray->direction.y, e.y, 1e-4f) << what;
    EXPECT_NEAR(ray->direction.z, e.z, 1e-4f) << what;
}

TEST(CameraRaysTest, EachProjectionLooksWhereItsMappingSays) {
    const auto fisheye = [](const f32 mapping, const FisheyeFormat format) {
        return [mapping, format](CameraData& c) {
            c.set(c.fisheyeMapping, mapping);
            c.set(c.fisheyeFormat, format);
            c.set(c.fisheyeFov, AnimatedType<f32>(PI));
        };
    };
    const auto distortionImage = [](CameraData& c) {
        ColorImage map;
        map.width = 2;
        map.height = 2;
        map.pixels = {Rgb(0.f, 1.f, 0.f), Rgb(0.5f, 0.5f, 0.f), Rgb(0.f, 0.f, 0.f), Rgb(1.f, 0.f, 0.f)};
        c.set(c.distortionType, DistortionType::TEXMAP);
        c.set(c.distortionImage, map);
    };
    struct Case {
        const char* what;
        CameraData camera;
        Pixel size;
        Vector2 at;
        Dir expected;
    };
    // Image positions in pixels from the top left corner.
    const Case cases[] = {
        // tan(fov / 2) = 0.5 spans half the width; the height follows the aspect.
        {"perspective right edge", cameraOf(CameraType::PERSPECTIVE), {40, 20}, {40.f, 10.f}, Dir(0.5f, 0.f, -1.f)},
        {"perspective top edge", cameraOf(CameraType::PERSPECTIVE), {40, 20}, {20.f, 0.f}, Dir(0.f, 0.25f, -1.f)},
        {"cubic distortion bends the edge by 1 + k r²",
         cameraOf(CameraType::PERSPECTIVE,
                  [](CameraData& c) {
                      c.set(c.distortionType, DistortionType::CUBIC);
                      c.set(c.distortionAmount, 0.2f);
                  }),
         {40, 20}, {40.f, 10.f}, Dir(0.5f * 1.2f, 0.f, -1.f)},
        // A distortion image of 2 x 2 pixels: the top right quarter of the film looks through the film's centre, the
        // bottom right one through the bottom right corner.
        {"distortion image's top right quarter", cameraOf(CameraType::PERSPECTIVE, distortionImage), {40, 20},
         {35.f, 2.f}, Dir(0.f, 0.f, -1.f)},
        {"distortion image's bottom right quarter", cameraOf(CameraType::PERSPECTIVE, distortionImage), {40, 20},
         {35.f, 18.f}, Dir(0.5f, -0.25f, -1.f)},
        // An image window of the film's top right quarter: the image's centre shows the film's point (0.75, 0.75).
        {"image window",
         cameraOf(CameraType::PERSPECTIVE,
                  [](CameraData& c) {
                      c.set(c.imageWindowOffset, Vector2(0.5f, 0.5f));
                      c.set(c.imageWindowSize, Vector2(0.5f, 0.5f));
                  }),
         {40, 20}, {20.f, 10.f}, Dir(0.25f, 0.125f, -1.f)},
        // Longitude over the width (360°), latitude over the height (180°).
        {"spherical centre", cameraOf(CameraType::SPHERICAL), {80, 40}, {40.f, 20.f}, Dir(0.f, 0.f, -1.f)},
        {"spherical three quarters across", cameraOf(CameraType::SPHERICAL), {80, 40}, {60.f, 20.f}, Dir(1.f, 0.f, 0.f)},
        {"spherical left edge", cameraOf(CameraType::SPHERICAL), {80, 40}, {0.f, 20.f}, Dir(0.f, 0.f, 1.f)},
        {"spherical a quarter down", cameraOf(CameraType::SPHERICAL), {80, 40}, {40.f, 10.f},
         Dir(0.f, std::sin(PI / 4.f), -std::cos(PI / 4.f))},
        // The image height spans the cylinder's height on a unit radius.
        {"cylindrical top",
         cameraOf(CameraType::CYLINDRICAL, [](CameraData& c) { c.set(c.cylinderHeight, 3.f); }), {80, 40},
         {40.f, 0.f}, Dir(0.f, 1.5f, -1.f)},
        {"cylindrical a quarter across", cameraOf(CameraType::CYLINDRICAL), {80, 40}, {20.f, 20.f},
         Dir(-1.f, 0.f, 0.f)},
        // Six square faces side by side: front, right, back, left, up, down.
        {"cube front centre", cameraOf(CameraType::CUBE_MAP), {60, 10}, {5.f, 5.f}, Dir(0.f, 0.f, -1.f)},
        {"cube right centre", cameraOf(CameraType::CUBE_MAP), {60, 10}, {15.f, 5.f}, Dir(1.f, 0.f, 0.f)},
        {"cube back centre", cameraOf(CameraType::CUBE_MAP), {60, 10}, {25.f, 5.f}, Dir(0.f, 0.f, 1.f)},
        {"cube left centre", cameraOf(CameraType::CUBE_MAP), {60, 10}, {35.f, 5.f}, Dir(-1.f, 0.f, 0.f)},
        {"cube up centre", cameraOf(CameraType::CUBE_MAP), {60, 10}, {45.f, 5.f}, Dir(0.f, 1.f, 0.f)},
        {"cube down centre", cameraOf(CameraType::CUBE_MAP), {60, 10}, {55.f, 5.f}, Dir(0.f, -1.f, 0.f)},
        {"cube front's top right corner", cameraOf(CameraType::CUBE_MAP), {60, 10}, {10.f, 0.f},
         Dir(1.f, 1.f, -1.f)},
        {"cube up face's bottom edge meets the front", cameraOf(CameraType::CUBE_MAP), {60, 10}, {45.f, 10.f},
         Dir(0.f, 1.f, -1.f)},
        // A 180° fisheye: the circle's rim is 90° off the axis; half way out depends on the mapping.
        {"equidistant rim", cameraOf(CameraType::FISHEYE, fisheye(0.f, FisheyeFormat::CIRCULAR)), {40, 40},
         {40.f, 20.f}, Dir(1.f, 0.f, 0.f)},
        {"equidistant half way up", cameraOf(CameraType::FISHEYE, fisheye(0.f, FisheyeFormat::CIRCULAR)), {40, 40},
         {20.f, 10.f}, Dir(0.f, std::sin(PI / 4.f), -std::cos(PI / 4.f))},
        {"stereographic half way: tan(θ/2) = 0.5",
         cameraOf(CameraType::FISHEYE, fisheye(0.5f, FisheyeFormat::CIRCULAR)), {40, 40}, {30.f, 20.f},
         Dir(std::sin(2.f * std::atan(0.5f)), 0.f, -std::cos(2.f * std::atan(0.5f)))},
        {"equi-solid half way: sin(θ/2) = sin(45°) / 2",
         cameraOf(CameraType::FISHEYE, fisheye(-0.5f, FisheyeFormat::CIRCULAR)), {40, 40}, {30.f, 20.f},
         Dir(std::sin(2.f * std::asin(0.25f * std::sqrt(2.f))), 0.f,
             -std::cos(2.f * std::asin(0.25f * std::sqrt(2.f))))},
        {"orthographic fisheye half way: sin θ = 0.5",
         cameraOf(CameraType::FISHEYE, fisheye(-1.f, FisheyeFormat::CIRCULAR)), {40, 40}, {30.f, 20.f},
         Dir(0.5f, 0.f, -std::sqrt(0.75f))},
        // A circle as wide as the image: its rim is the image's right edge, above the height of a 2:1 image.
        {"cropped circle's rim at the right edge",
         cameraOf(CameraType::FISHEYE, fisheye(0.f, FisheyeFormat::CROPPED)), {40, 20}, {40.f, 10.f},
         Dir(1.f, 0.f, 0.f)},
        // The full frame's circle passes through the corners.
        {"full frame's corner on the rim", cameraOf(CameraType::FISHEYE, fisheye(0.f, FisheyeFormat::FULL_FRAME)),
         {40, 30}, {40.f, 0.f}, Dir(0.8f, 0.6f, 0.f)},
    };
    for (const Case& c : cases) {
        const CameraRays rays(c.camera, c.size);
        expectDirection(rays.ray(c.at.x, c.at.y), c.expected, c.what);
    }
}

TEST(CameraRaysTest, AFisheyeShowsNothingOutsideItsFieldWhenLimitedToIt) {
    for (const bool limited : {true, false}) {
        const CameraData camera = cameraOf(CameraType::FISHEYE, [limited](CameraData& c) {
            c.set(c.fisheyeFov, AnimatedType<f32>(PI));
            c.set(c.fisheyeClampToFov, limited);
        });
        // The corner of a square image lies √2 times the circle's radius out: 127° off the axis.
        const Optional<CameraRay> corner = CameraRays(camera, {40, 40}).ray(40.f, 40.f);
        EXPECT_EQ(corner.has_value(), !limited);
        if (corner) {
            EXPECT_NEAR(std::acos(-corner->direction.z), std::sqrt(2.f) * 0.5f * PI, 1e-4f);
        }
    }
    // An orthographic fisheye cannot look past 90°, limited or not.
    const CameraData orthographic = cameraOf(CameraType::FISHEYE, [](CameraData& c) {
        c.set(c.fisheyeMapping, -1.f);
        c.set(c.fisheyeFov, AnimatedType<f32>(PI));
        c.set(c.fisheyeClampToFov, false);
    });
    EXPECT_FALSE(CameraRays(orthographic, {40, 40}).ray(40.f, 40.f).has_value());
}

TEST(CameraRaysTest, ApertureFillsTheDiscOrThePolygonOfItsBlades) {
    // The end of a corner triangle's far edge is its corner, turned by the rotation.
    for (const i32 blades : {3, 6}) {
        for (i32 corner = 0; corner < blades; ++corner) {
            const Vector2 p = CameraRays::aperturePoint({(f32(corner) + 0.999999f) / f32(blades), 0.f}, blades, 0.3f);
            const f32 angle = 0.3f + 2.f * PI * f32(corner) / f32(blades);
            EXPECT_NEAR(p.x, std::cos(angle), 1e-3f) << blades << " blades, corner " << corner;
            EXPECT_NEAR(p.y, std::sin(angle), 1e-3f) << blades << " blades, corner " << corner;
        }
    }
    // Every point lies inside: the disc, or for blades the polygon, whose edges are cos(π / n) from the centre.
    for (const i32 blades : {0, 5}) {
        for (i32 i = 0; i < 64; ++i) {
            for (i32 j = 0; j < 64; ++j) {
                const Vector2 p = CameraRays::aperturePoint({f32(i) / 64.f, f32(j) / 64.f}, blades, 0.f);
                ASSERT_LE(std::hypot(p.x, p.y), 1.f + 1e-5f);
                if (blades > 0) {
                    const f32 angle = std::atan2(p.y, p.x);
                    const f32 sector = 2.f * PI / f32(blades);
                    const f32 within = angle - sector * (std::floor(angle / sector) + 0.5f);
                    ASSERT_LE(std::hypot(p.x, p.y) * std::cos(within), std::cos(PI / f32(blades)) + 1e-5f);
                }
            }
        }
    }
}

TEST(CameraRaysTest, ABokehImageSpreadsTheApertureByItsBrightness) {
    // The lens of radius 9 (a 36-unit film at f/2, tan(fov / 2) = 0.5) shaped by an image over its square.
    const auto lensOf = [](const ColorImage& image) {
        return cameraOf(CameraType::PERSPECTIVE, [image](CameraData& c) {
            c.set(c.dofEnabled, true);
            c.set(c.sensorWidth, 36.f);
            c.set(c.fStop, 2.f);
            c.set(c.bokehType, BokehType::TEXMAP);
            c.set(c.bokehImage, image);
        });
    };
    // Only the top right pixel of four by four is lit: every ray leaves the aperture's top right sixteenth.
    ColorImage corner;
    corner.width = corner.height = 4;
    corner.pixels.resize(16);
    corner.pixels[3] = Rgb(1.f, 1.f, 1.f);
    // Of two pixels side by side, the left one three times as bright takes three quarters of the rays.
    ColorImage pair;
    pair.width = 2;
    pair.height = 1;
    pair.pixels = {Rgb(0.75f, 0.75f, 0.75f), Rgb(0.25f, 0.25f, 0.25f)};
    const CameraRays cornerLens(lensOf(corner), {40, 20});
    const CameraRays pairLens(lensOf(pair), {40, 20});
    i32 left = 0;
    i32 count = 0;
    for (i32 i = 0; i < 32; ++i) {
        for (i32 j = 0; j < 32; ++j) {
            const Vector2 u((f32(i) + 0.5f) / 32.f, (f32(j) + 0.5f) / 32.f);
            const Pos p = cornerLens.ray(20.f, 10.f, u)->origin;
            ASSERT_GE(p.x, 4.5f - 1e-4f);
            ASSERT_LE(p.x, 9.f + 1e-4f);
            ASSERT_GE(p.y, 4.5f - 1e-4f);
            ASSERT_LE(p.y, 9.f + 1e-4f);
            left += pairLens.ray(20.f, 10.f, u)->origin.x < 0.f ? 1 : 0;
            ++count;
        }
    }
    EXPECT_NEAR(f32(left) / f32(count), 0.75f, 0.01f);
    // A black image leaves the lens a pinhole.
    ColorImage black;
    black.width = black.height = 1;
    black.pixels.resize(1);
    const Pos centre = CameraRays(lensOf(black), {40, 20}).ray(20.f, 10.f, {0.3f, 0.7f})->origin;
    EXPECT_EQ(centre.x, 0.f);
    EXPECT_EQ(centre.y, 0.f);
}

TEST(CameraRaysTest, AThinLensFocusesOnItsFocusPlane) {
    // A 36-unit film over a field with tan(fov / 2) = 0.5 has a focal length of 36; at f/2 the lens is 18 across.
    const CameraData camera = cameraOf(CameraType::PERSPECTIVE, [](CameraData& c) {
        c.set(c.dofEnabled, true);
        c.set(c.sensorWidth, 36.f);
        c.set(c.fStop, 2.f);
        c.set(c.focusDistance, AnimatedType<f32>(100.f));
    });
    const CameraRays rays(camera, {40, 20});
    ASSERT_TRUE(rays.hasLens());
    f32 widest = 0.f;
    for (const Vector2 lens : {Vector2(0.f, 0.f), Vector2(0.999f, 0.25f), Vector2(0.5f, 0.5f), Vector2(0.25f, 0.9f)}) {
        // The pixel half way to the right edge sees (25, 0, -100) on the focus plane from every point of the lens.
        const Optional<CameraRay> ray = rays.ray(30.f, 10.f, lens);
        ASSERT_TRUE(ray.has_value());
        EXPECT_NEAR(ray->origin.z, 0.f, 1e-5f);
        widest = std::max(widest, std::hypot(ray->origin.x, ray->origin.y));
        const f32 t = -100.f / ray->direction.z;
        EXPECT_NEAR(ray->origin.x + t * ray->direction.x, 25.f, 1e-3f);
        EXPECT_NEAR(ray->origin.y + t * ray->direction.y, 0.f, 1e-3f);
        // Depth runs along the axis, not the ray.
        EXPECT_NEAR(ray->depthPerDistance, -ray->direction.z, 1e-6f);
    }
    EXPECT_NEAR(widest, 9.f, 0.02f);
    // No focus plane in front of the lens: a pinhole.
    CameraData unfocused = camera;
    unfocused.set(unfocused.focusDistance, AnimatedType<f32>(0.f));
    EXPECT_FALSE(CameraRays(unfocused, {40, 20}).hasLens());
}

TEST(CameraRaysTest, AShearedTransformShiftsThePictureWithoutZooming) {
    // The shift of a lens: camera-space points move sideways by 0.25 per unit of depth (a camera-to-world shear).
    AffineTm shear;
    shear.setAxis(2, Dir(0.25f, 0.f, 1.f));
    CameraData camera = cameraOf(CameraType::PERSPECTIVE);
    ASSERT_TRUE(camera.createPerspective(AnimatedType<AffineTm>(*shear.inverse()),
                                         AnimatedType<f32>(2.f * std::atan(0.5f))));
    const CameraRays rays(camera, {40, 20});
    // The centre looks at what the unshifted camera sees a quarter to the left; the edges keep their distance.
    expectDirection(rays.ray(20.f, 10.f), Dir(-0.25f, 0.f, -1.f), "centre");
    expectDirection(rays.ray(40.f, 10.f), Dir(0.25f, 0.f, -1.f), "right edge");
    expectDirection(rays.ray(0.f, 10.f), Dir(-0.75f, 0.f, -1.f), "left edge");
    EXPECT_NEAR(rays.ray(20.f, 10.f)->depthPerDistance, 1.f / std::hypot(0.25f, 1.f), 1e-5f);
}

TEST(CameraRaysTest, StereoPanoramasShowTheLeftEyeAboveOrBeforeTheRightOne) {
    const auto stereo = [](const CameraType type, const f32 convergence) {
        return cameraOf(type, [convergence](CameraData& c) {
            c.set(c.vrEnabled, true);
            c.set(c.vrEyeSeparation, 6.f);
            c.set(c.vrFrontOffset, 1.f);
            c.set(c.vrConvergenceDistance, convergence);
        });
    };
    struct Case {
        const char* what;
        CameraData camera;
        Pixel size;
        Vector2 at;
        Pos origin;
        Dir direction;
    };
    // Each eye sits 3 to the side of the way its ray looks round and 1 ahead; converging eyes meet the centre's ray
    // at the convergence distance.
    const Case cases[] = {
        {"spherical, left eye, ahead", stereo(CameraType::SPHERICAL, 1e30f), {80, 80}, {40.f, 20.f},
         Pos(-3.f, 0.f, -1.f), Dir(0.f, 0.f, -1.f)},
        {"spherical, right eye, ahead", stereo(CameraType::SPHERICAL, 1e30f), {80, 80}, {40.f, 60.f},
         Pos(3.f, 0.f, -1.f), Dir(0.f, 0.f, -1.f)},
        {"spherical, left eye, to the right", stereo(CameraType::SPHERICAL, 1e30f), {80, 80}, {60.f, 20.f},
         Pos(1.f, 0.f, -3.f), Dir(1.f, 0.f, 0.f)},
        {"cylindrical, right eye, converging at 100", stereo(CameraType::CYLINDRICAL, 100.f), {80, 80},
         {40.f, 60.f}, Pos(3.f, 0.f, -1.f), Dir(-3.f, 0.f, -99.f)},
        {"cube map, left eye's front", stereo(CameraType::CUBE_MAP, 1e30f), {120, 10}, {5.f, 5.f},
         Pos(-3.f, 0.f, -1.f), Dir(0.f, 0.f, -1.f)},
        {"cube map, right eye's back", stereo(CameraType::CUBE_MAP, 1e30f), {120, 10}, {85.f, 5.f},
         Pos(-3.f, 0.f, 1.f), Dir(0.f, 0.f, 1.f)},
    };
    for (const Case& c : cases) {
        const Optional<CameraRay> ray = CameraRays(c.camera, c.size).ray(c.at.x, c.at.y);
        expectDirection(ray, c.direction, c.what);
        EXPECT_NEAR(ray->origin.x, c.origin.x, 1e-4f) << c.what;
        EXPECT_NEAR(ray->origin.y, c.origin.y, 1e-4f) << c.what;
        EXPECT_NEAR(ray->origin.z, c.origin.z, 1e-4f) << c.what;
    }
}

TEST(CameraRaysTest, RefusesATransformThatCannotBeInverted) {
    const CameraData flat = cameraOf(CameraType::PERSPECTIVE, [](CameraData& c) {
        c.set(c.transform, AnimatedType<AffineTm>(AffineTm(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0)));
    });
    EXPECT_THROW(CameraRays(flat, {4, 4}), Exception);
}

} // namespace
