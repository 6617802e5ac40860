// The shadow generator's sampling: ray counts, ray targets and sampling from many threads at once.

#include "VantorMaxUtils/Shadows/ShadowSampling.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

namespace ShadowsTest {
namespace {

using namespace Tulmar::Vantor;

/// A shading point at `at` that records its shadow rays' targets; everything above z = 5 is in shadow.
class RecordingQuery : public ShadowQuery {
public:
    // The generator has a fixed default seed, so each run draws the same numbers.
    explicit RecordingQuery(const Point3& at, const Color& weight = Color(1.f, 1.f, 1.f), unsigned seed = 1)
        : at(at)
        , weight(weight)
        , generator(seed) {}
    Point3 position() const override { return at; }
    Color colorWeight() const override { return weight; }
    float random() override { return std::uniform_real_distribution<float>(0.f, 1.f)(generator); }
    float rayLength() const override { return 50.f; }
    Color transmission(const Point3& target) override {
        targets.push_back(target);
        // The answer depends on the target's x alone, which lets a test recompute the expected
        // mean from the recorded targets.
        return target.x > 5.f ? Color(0.f, 0.f, 0.f) : Color(1.f, 1.f, 1.f);
    }

    void setShadowTransmission(const Color& value) override { stored = value; }

    Point3 at;
    Color weight;
    std::mt19937 generator;
    std::vector<Point3> targets;
    Color stored{-1.f, -1.f, -1.f};
};

TEST(ShadowSamplingTest, RayCountsFollowTheSamplesAndTheWeight) {
    const struct {
        int samples;
        Color weight;
        // The expected count is the samples times the largest weight component, rounded down but
        // at least 1. So 10 * 2 gives 20, 10 * 0.25 = 2.5 gives 2, 10 * 0.15 = 1.5 gives 1, and 10
        // * 0.05 = 0.5 is raised to 1.
        size_t rays;
    } cases[] = {{10, Color(0.05f, 0.05f, 0.05f), 1},
                 {10, Color(2.f, 0.5f, 0.1f), 20},
                 {10, Color(0.15f, 0.1f, 0.f), 1},
                 {10, Color(0.25f, 0.f, 0.f), 2},
                 {0, Color(2.f, 2.f, 2.f), 1}};
    for (const auto& c : cases) {
        ShadowLight light;
        light.position = Point3(0.f, 0.f, 10.f);
        // Zero samples go with a zero radius, the state without area shadows; one ray is then sent
        // even though the weight is 2.
        light.radius = c.samples > 0 ? 1.f : 0.f;
        light.samples = c.samples;
        RecordingQuery query(Point3(0.f, 0.f, 0.f), c.weight);
        shadowTransmission(light, query);
        EXPECT_EQ(query.targets.size(), c.rays) << c.samples << " " << c.weight.r;
    }
}

TEST(ShadowSamplingTest, WithoutAreaShadowsOneRayGoesToTheLightOrAlongItsDirection) {
    ShadowLight point;
    point.position = Point3(3.f, 4.f, 10.f);
    RecordingQuery toPoint(Point3(1.f, 1.f, 1.f));
    shadowTransmission(point, toPoint);
    ASSERT_EQ(toPoint.targets.size(), 1u);
    // Compared exactly: the ray has to end at the light's own position and not at a point computed
    // from a direction and a length.
    EXPECT_EQ(toPoint.targets[0], point.position);

    ShadowLight sun;
    sun.directional = true;
    sun.direction = Normalize(Point3(1.f, 0.f, 1.f));
    RecordingQuery toSun(Point3(1.f, 1.f, 1.f));
    shadowTransmission(sun, toSun);
    ASSERT_EQ(toSun.targets.size(), 1u);
    // A directional light has no position to aim at, so the target lies one ray length along its
    // direction. From (1, 1, 1) that is about (36.36, 1, 36.36).
    EXPECT_LT(Length(toSun.targets[0] - (Point3(1.f, 1.f, 1.f) + sun.direction * 50.f)), 1e-4f);
}

TEST(ShadowSamplingTest, AreaTargetsLieOnTheDiskAcrossTheAxisAndAverage) {
    ShadowLight light;
    light.position = Point3(0.f, 0.f, 10.f);
    light.radius = 8.f;
    light.samples = 400;
    RecordingQuery query(Point3(0.f, 0.f, 0.f));
    const Color result = shadowTransmission(light, query);
    ASSERT_EQ(query.targets.size(), 400u);
    size_t shadowed = 0;
    for (const Point3& target : query.targets) {
        // The light is straight above the shaded point, so the axis is z and the whole disk lies
        // in the plane z = 10.
        EXPECT_NEAR(target.z, 10.f, 1e-4f);
        EXPECT_LE(Length(target - light.position), 8.f + 1e-4f);
        shadowed += target.x > 5.f ? 1 : 0;
    }
    // Without a shadowed target the mean below would be 1, and a sampler that never reached x > 5
    // would pass.
    EXPECT_GT(shadowed, 0u);
    // Each ray counts equally: 60 shadowed targets out of 400 would give 0.85.
    EXPECT_NEAR(result.r, 1.f - float(shadowed) / 400.f, 1e-5f);
}

TEST(ShadowSamplingTest, TheAuxiliaryAxisFlipsNearTheZAxis) {
    const struct {
        Point3 axis;
        Point3 u;
    } cases[] = {{Point3(0.f, 0.f, 1.f), Normalize(CrossProd(Point3(1.f, 0.f, 0.f), Point3(0.f, 0.f, 1.f)))},
                 {Normalize(Point3(0.05f, 0.f, 1.f)),
                  Normalize(CrossProd(Point3(0.f, 1.f, 0.f), Normalize(Point3(0.05f, 0.f, 1.f))))},
                 {Point3(1.f, 0.f, 0.f), Point3(0.f, 0.f, -1.f)}};
    for (const auto& c : cases) {
        Point3 u;
        Point3 v;
        shadowFrame(c.axis, u, v);
        EXPECT_LT(Length(u - c.u), 1e-5f);
        // Both vectors have to be perpendicular to the axis, or the light's disk would tilt.
        EXPECT_NEAR(DotProd(u, c.axis), 0.f, 1e-5f);
        EXPECT_NEAR(DotProd(v, c.axis), 0.f, 1e-5f);
        EXPECT_NEAR(Length(v), 1.f, 1e-5f);
    }
}

TEST(ShadowSamplingTest, EightThreadsSampleWhatOneThreadSamples) {
    ShadowLight light;
    light.position = Point3(0.f, 0.f, 10.f);
    light.radius = 8.f;
    light.samples = 64;
    const auto sampleAll = [&](const unsigned seed) {
        std::vector<Color> results;
        for (int i = 0; i < 200; ++i) {
            // Each query has its own generator, seeded from the call's seed and the index, so the
            // results do not depend on which thread runs first.
            RecordingQuery query(Point3(float(i % 7), 0.f, 0.f), Color(1.f, 1.f, 1.f), seed + unsigned(i));
            results.push_back(shadowTransmission(light, query));
        }
        return results;
    };
    const std::vector<Color> expected = sampleAll(7);
    // Sized before the threads start, so each one writes only to its own slot and the outer vector
    // never reallocates.
    std::vector<std::vector<Color>> results(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < 8; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([&, t] { results[t] = sampleAll(7); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& result : results) {
        // Equal seeds must give bit-equal colours, so no tolerance is used; state shared between
        // calls could show up here as a difference.
        EXPECT_EQ(result, expected);
    }
}

} // namespace
} // namespace ShadowsTest
