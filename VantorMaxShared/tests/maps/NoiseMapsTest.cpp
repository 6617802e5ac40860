/*
 * Converts native noise and cellular maps and checks the properties of the results, the colours
 * they give and the warnings raised on the way. convertTo turns the host's map into a render map,
 * removes the output wrappers and prepares it; overPoints then runs a check at 40 points. The
 * colour tests take the map's own computeNoise at each point as their input, so they pin the step
 * from noise value to colour and not the noise pattern itself.
 */
#include "MapsTestSupport.h"

#include "VantorMaxShared/maps/NativeMapFrame.h"
#include "VantorMaxShared/maps/contexts/MaxToVantorShadeContext.h"

#include "maxsdk/ShadeContextPoint.h"

#include <algorithm>
#include <cmath>

using namespace MapsTest;
using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace StdMapParams;

namespace {

/// Evaluates natively converted noise maps over a row of points.
class NoiseMapsTest : public NativeConversionFixture {
protected:
    /// The native map of `texmap` under its output wrappers, prepared; null when it is no T.
    template <typename T> T* convertTo(Texmap* texmap) {
        // The fixture keeps the owner, because the pointer returned below doesn't own the map. The
        // next call replaces this owner, so a pointer from an earlier call must not be used after
        // that.
        converted = convert(texmap);
        auto* result = dynamic_cast<T*>(stripOutputWrappers(converted).get());
        if (result) {
            result->ensurePrepared();
        }
        return result;
    }
    /// Calls `check` (a shading point) at points spread over a few units.
    template <typename Check> void overPoints(Check&& check) {
        for (int i = 0; i < 40; ++i) {
            MaxStandIn::PointShadeContext sc;
            // The coordinates grow at different rates and with mixed signs, so the points don't
            // follow one axis. The last one, for i = 39, is (14.43, 4.29, -8.97).
            sc.point = Point3(0.37f * f32(i), 0.11f * f32(i), -0.23f * f32(i));
            const MaxToVantorShadeContext point(sc);
            check(point);
        }
    }

    SharedPtr<IMap> converted;
};

TEST_F(NoiseMapsTest, NoiseBlendsItsColoursBetweenItsThresholds) {
    Texmap* noise = map(NOISE_CLASS_ID);
    IParamBlock2* pb = noise->GetParamBlock(0);
    // With black and white as the two colours, the red channel read below is the blend weight
    // itself.
    pb->SetValue(noise_color1, 0, Color(0.f, 0.f, 0.f));
    pb->SetValue(noise_color2, 0, Color(1.f, 1.f, 1.f));
    pb->SetValue(noise_size, 0, 1.f);
    // The rows are equal thresholds, a low threshold above the high one, and the full range.
    const struct {
        f32 low;
        f32 high;
    } cases[] = {{0.5f, 0.5f}, {0.8f, 0.2f}, {0.f, 1.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.low);
        pb->SetValue(noise_lowthresh, 0, c.low);
        pb->SetValue(noise_hithresh, 0, c.high);
        NoiseMap* result = convertTo<NoiseMap>(noise);
        ASSERT_NE(result, nullptr);
        overPoints([&](const IShadeContext& point) {
            const f32 n = result->computeNoise(point, nullptr);
            // The distance between the thresholds is taken without its sign. For 0.8 and 0.2, n =
            // 0.95 gives 0.15 / 0.6 = 0.25, and n = 0.5 gives -0.5, which clamps to 0. For equal
            // thresholds the divisor is 1e-6 instead of 0, so the ramp becomes a step at 0.5.
            const f32 expected = std::clamp((n - c.low) / std::max(1e-6f, std::abs(c.high - c.low)), 0.f, 1.f);
            EXPECT_NEAR(result->evalColorImpl(point, nullptr).color.r, expected, 1e-5f) << n;
        });
    }
    // This covers all three conversions: equal or swapped thresholds are not reported as
    // unsupported.
    EXPECT_TRUE(warnings.empty());
}

TEST_F(NoiseMapsTest, NoiseLevelsAreLimitedAndTurbulenceAndPhaseWarnOnceEach) {
    Texmap* noise = map(NOISE_CLASS_ID);
    IParamBlock2* pb = noise->GetParamBlock(0);
    // 30 levels are cut to 20 without a warning. The two warnings expected below belong to the
    // type and the phase, in that order.
    pb->SetValue(noise_levels, 0, 30.f);
    pb->SetValue(noise_type, 0, NOISE_TURB);
    pb->SetValue(noise_phase, 0, 0.5f);
    NoiseMap* result = convertTo<NoiseMap>(noise);
    ASSERT_NE(result, nullptr);
    EXPECT_FLOAT_EQ(result->data().get(result->data().levels), 20.f);
    EXPECT_EQ(result->data().get(result->data().type), NoiseMap::Type::FRACTAL) << "turbulence renders as fractal";
    const String name = texmapName(noise);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], String(u"The current value \"Turbulence\" of parameter \"noise type\" in map \"") + name +
                               u"\" is not supported. The map will be rendered as if this parameter was set to value "
                               u"\"Fractal\".");
    EXPECT_EQ(warnings[1], String(u"Parameter \"noise phase\" of map \"") + name +
                               u"\" is not supported. The map will be rendered as if this parameter was set to its "
                               u"default value.");
    const UvMapper* mapper = result->data().get(result->data().uvMapper).get();
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(mapper->data().get(mapper->data().mode), UvMapper::Mode::LOCAL) << "the map's object coordinates";
    // A noise map obtained without converting a native one uses local coordinates as well. The
    // mode key comes from the converted map's mapper and is applied to another mapper's data.
    EXPECT_EQ(makeSharedNoiseMap()->data().get(makeSharedNoiseMap()->data().uvMapper)->data().get(mapper->data().mode),
              UvMapper::Mode::LOCAL);
}

TEST_F(NoiseMapsTest, CellularRampsFromLowOverMidToHigh) {
    Texmap* cellular = map(CELLULAR_CLASS_ID);
    IParamBlock2* pb = cellular->GetParamBlock(0);
    // The grey levels equal their positions on the ramp, so the colour must equal the noise: n =
    // 0.25 lies half-way between 0 and 0.5 and gives 0.25.
    pb->SetValue(cellular_color1, 0, Color(0.f, 0.f, 0.f));
    pb->SetValue(cellular_color2, 0, Color(0.5f, 0.5f, 0.5f));
    pb->SetValue(cellular_color3, 0, Color(1.f, 1.f, 1.f));
    CellularMap* result = convertTo<CellularMap>(cellular);
    ASSERT_NE(result, nullptr);
    overPoints([&](const IShadeContext& point) {
        const f32 n = result->computeNoise(point, nullptr);
        // The ramp is linear through (0, low), (0.5, mid) and (1, high) for these grey levels.
        EXPECT_NEAR(result->evalColorImpl(point, nullptr).color.g, n, 1e-5f);
    });
    // The size is halved and has a lower limit: 100 becomes 50, while 0.01 would become 0.005 and
    // is raised to 0.1.
    for (const auto& [size, expected] : {std::pair{100.f, 50.f}, std::pair{0.01f, 0.1f}}) {
        pb->SetValue(cellular_size, 0, size);
        // convertTo replaces the owner of the earlier map, so result must not be used from here
        // on.
        CellularMap* sized = convertTo<CellularMap>(cellular);
        EXPECT_FLOAT_EQ(sized->data().get(sized->data().size), expected);
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(NoiseMapsTest, CellularWarnsOncePerGroupNamingTheFirstChangedMember) {
    Texmap* cellular = map(CELLULAR_CLASS_ID);
    IParamBlock2* pb = cellular->GetParamBlock(0);
    // Iterations and roughness are both changed, yet the one warning names just Iterations. The
    // chips setting is supported: it becomes the cell shape and adds no warning.
    pb->SetValue(cellular_iteration, 0, 5.f);
    pb->SetValue(cellular_rough, 0, 0.3f);
    pb->SetValue(cellular_chips, 0, 1);
    CellularMap* result = convertTo<CellularMap>(cellular);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->data().get(result->data().shape), CellularMap::CellShape::CHIPS);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], String(u"Parameter \"Fractal (parameter Iterations has non-default value)\" of map \"") +
                               texmapName(cellular) +
                               u"\" is not supported. The map will be rendered as if this parameter was set to its "
                               u"default value.");
}

} // namespace
