/*
 * Checks MixMap at two levels. The first test calls the static combine on single numbers, so each
 * operation is judged without colours, amounts or preparation. The fixture tests build a whole map
 * with a known bottom, top and grey amount, change its data where needed, then prepare and
 * evaluate it through a shared context. There the expected numbers come from blending the bottom
 * towards the combined value by the amount.
 */
#include "tintlib/MixMap.h"
#include "vantor/scene/SettableShadeContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tulmar {
namespace {

using Mode = MixMap::Mode;

TEST(MixMapTest, OperationsCombineBottomAndTop) {
    // Each row holds mode, bottom, top and result. Rows with a top of 0 or 1 pin the guarded
    // cases: DIVIDE by 0 gives 0, GAMMA with 0 returns the bottom, COLOR_BURN with 0 gives 0.
    // Otherwise GAMMA raises to 1 / top, so 0.25 squared is 0.0625. SUBTRACT may go negative, so
    // combine must not clamp it.
    const std::tuple<Mode, f32, f32, f32> cases[] = {
        {Mode::ADD, 0.25f, 0.5f, 0.75f},         {Mode::SUBTRACT, 0.25f, 0.5f, -0.25f},
        {Mode::MULTIPLY, 0.25f, 0.5f, 0.125f},   {Mode::DIVIDE, 0.25f, 0.5f, 0.5f},
        {Mode::DIVIDE, 0.25f, 0.f, 0.f},         {Mode::MINIMUM, 0.25f, 0.5f, 0.25f},
        {Mode::MAXIMUM, 0.25f, 0.5f, 0.5f},      {Mode::MIX, 0.25f, 0.5f, 0.5f},
        {Mode::GAMMA, 0.25f, 0.5f, 0.0625f},     {Mode::GAMMA, 0.25f, 0.f, 0.25f},
        {Mode::DIFFERENCE, 0.25f, 0.5f, 0.25f},  {Mode::SCREEN, 0.25f, 0.5f, 0.625f},
        {Mode::OVERLAY, 0.25f, 0.5f, 0.25f},     {Mode::OVERLAY, 0.75f, 0.5f, 0.75f},
        {Mode::COLOR_DODGE, 0.25f, 0.5f, 0.5f},  {Mode::COLOR_DODGE, 0.25f, 1.f, 1.f},
        {Mode::COLOR_BURN, 0.75f, 0.5f, 0.5f},   {Mode::COLOR_BURN, 0.75f, 0.f, 0.f},
        {Mode::LINEAR_BURN, 0.75f, 0.5f, 0.25f}, {Mode::LINEAR_LIGHT, 0.25f, 0.75f, 0.75f},
        {Mode::SOFT_LIGHT, 0.5f, 0.5f, 0.5f},    {Mode::HARD_LIGHT, 0.5f, 0.25f, 0.25f},
        {Mode::VIVID_LIGHT, 0.75f, 0.25f, 0.5f}, {Mode::VIVID_LIGHT, 0.25f, 0.75f, 0.5f},
        {Mode::PIN_LIGHT, 0.75f, 0.25f, 0.5f},   {Mode::PIN_LIGHT, 0.25f, 0.75f, 0.5f},
        {Mode::HARD_MIX, 0.25f, 0.5f, 0.f},      {Mode::HARD_MIX, 0.5f, 0.5f, 1.f},
        {Mode::EXCLUSION, 0.25f, 0.5f, 0.5f},
    };
    for (const auto& [mode, bottom, top, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << i32(mode) << " bottom " << bottom << " top " << top);
        EXPECT_NEAR(MixMap::combine(mode, bottom, top), expected, 1e-6f);
    }
}

class MixMapEvalTest : public ::testing::Test {
protected:
    SharedPtr<MixMap> makeMap(const Mode mode, const f32 amount) {
        SharedPtr<MixMap> map = makeShared<MixMap>();
        MixMap::MixMapData& data = map->data();
        data.set(data.mode, mode);
        // Switched off so that the tests can work out their expected values directly on the
        // numbers set here.
        data.set(data.mixInSRgb, false);
        data.set(data.bottomMap, ColorOrMap(Rgb(0.2f, 0.4f, 0.6f)));
        data.set(data.topMap, ColorOrMap(Rgb(0.6f, 0.4f, 0.2f)));
        data.set(data.mixMap, ColorOrMap(Rgb(amount, amount, amount)));
        return map;
    }
    Rgb colorOf(const MixMap& map) {
        map.ensurePrepared();
        return map.evalColorImpl(mContext, nullptr).color;
    }
    Vantor::SettableShadeContext mContext;
};

TEST_F(MixMapEvalTest, AmountBlendsTheBottomTowardsTheOperation) {
    const Rgb mixed = colorOf(*makeMap(Mode::MIX, 0.25f));
    EXPECT_NEAR(mixed.r, 0.3f, 1e-6f);
    EXPECT_NEAR(mixed.b, 0.5f, 1e-6f);
    const Rgb added = colorOf(*makeMap(Mode::ADD, 1.f));
    EXPECT_NEAR(added.r, 0.8f, 1e-6f);
    const Rgb none = colorOf(*makeMap(Mode::ADD, 0.f));
    EXPECT_NEAR(none.g, 0.4f, 1e-6f);
}

TEST_F(MixMapEvalTest, MultiplierAndContrastAdjustAnInput) {
    const SharedPtr<MixMap> map = makeMap(Mode::MIX, 1.f);
    map->data().set(map->data().topMultiplier, 0.5f);
    map->data().set(map->data().topContrast, 1.f);
    // Top red: 0.6 · 0.5 = 0.3, pushed from grey with doubled contrast: 0.1.
    EXPECT_NEAR(colorOf(*map).r, 0.1f, 1e-6f);
}

TEST_F(MixMapEvalTest, MixingCurveStepsBetweenTheSaturationPositions) {
    // The outer rows show that the curve is in force: a plain blend would give red 0.28 at amount
    // 0.2 and 0.52 at 0.8, not the pure bottom 0.2 and top 0.6.
    const std::pair<f32, f32> cases[] = {{0.2f, 0.2f}, {0.5f, 0.4f}, {0.8f, 0.6f}};
    for (const auto& [amount, red] : cases) {
        SCOPED_TRACE(amount);
        const SharedPtr<MixMap> map = makeMap(Mode::MIX, amount);
        map->data().set(map->data().mixingCurveEnable, true);
        EXPECT_NEAR(colorOf(*map).r, red, 1e-6f);
    }
}

TEST_F(MixMapEvalTest, SRgbMixingWorksOnEncodedValues) {
    const SharedPtr<MixMap> map = makeMap(Mode::MIX, 0.5f);
    map->data().set(map->data().mixInSRgb, true);
    // Black and white encode to themselves, so the encoding affects just the blend; mixing them
    // linearly would give 0.5.
    map->data().set(map->data().bottomMap, ColorOrMap(Rgb(0.f, 0.f, 0.f)));
    map->data().set(map->data().topMap, ColorOrMap(Rgb(1.f, 1.f, 1.f)));
    // Halfway in sRGB is 0.5 encoded, about 0.214 linear.
    EXPECT_NEAR(colorOf(*map).g, std::pow((0.5f + 0.055f) / 1.055f, 2.4f), 1e-5f);
}

} // namespace
} // namespace Tulmar
