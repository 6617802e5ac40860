/*
 * Checks how MaterialMapSlotEvaluator reduces a slot to a map, a multiplier and a blend, and how
 * BlinnToGgxMap converts its values. No map is evaluated here; the tests look just at what the
 * evaluator stores and at the static conversion.
 */
#include "tintlib/MaterialMapSlot.h"
#include "tintlib/MaterialFactoryMaps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tulmar {
namespace {

// Exists to provide a map pointer that can be compared; its results play no part.
class FlatMap final : public IMap {
public:
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return {}; }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return {}; }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return {}; }
    void prepareForRendering() const override {}
};

TEST(MaterialMapSlotEvaluatorTest, FixesMapMultiplierAndBlendFromTheSlot) {
    using Mode = MaterialMapSlotEvaluator::BlendMode;
    const SharedPtr<IMap> map = makeShared<FlatMap>();
    struct Case {
        const char* name;
        MaterialMapSlot slot;
        bool hasMap;
        f32 amount;
        Mode mode;
    };
    // The same map gives three outcomes: mixed at 0.25 when the amount is switched on, full
    // replacement with amount 1 and no blend when it is off, and a null map when the map is
    // disabled.
    const Case cases[] = {
        {"constant only", MaterialMapSlot(Rgb(0.2f, 0.4f, 0.6f)), false, 0.f, Mode::NONE},
        {"map mixed by its amount", MaterialMapSlot(Rgb(0.2f, 0.4f, 0.6f), map, true, 1.f, true, 0.25f), true, 0.25f,
         Mode::MIX},
        {"map without amount replaces the constant",
         MaterialMapSlot(Rgb(0.2f, 0.4f, 0.6f), map, true, 1.f, false, 0.25f), true, 1.f, Mode::NONE},
        {"disabled map", MaterialMapSlot(Rgb(0.2f, 0.4f, 0.6f), map, false, 1.f, true, 0.25f), false, 0.f, Mode::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MaterialMapSlotEvaluator evaluator(c.slot);
        EXPECT_EQ(evaluator.hasMap(), c.hasMap);
        EXPECT_EQ(evaluator.map().get(), c.hasMap ? map.get() : nullptr);
        EXPECT_FLOAT_EQ(evaluator.blendAmount(), c.amount);
        EXPECT_EQ(evaluator.blendMode(), c.mode);
        EXPECT_EQ(evaluator.constantColor(), Rgb(0.2f, 0.4f, 0.6f));
        // 0.4 is the mean of 0.2, 0.4 and 0.6.
        EXPECT_FLOAT_EQ(evaluator.constantMono(), 0.4f);
    }
}

TEST(MaterialMapSlotEvaluatorTest, MultiplierCombinesFactorAndMultiplier) {
    MaterialMapSlot slot(Rgb(1.f, 1.f, 1.f), nullptr, true, 2.f);
    slot.factor = Rgb(0.5f, 0.25f, 1.f, 0.75f);
    const MaterialMapSlotEvaluator evaluator(slot);
    // The multiplier 2 scales all four channels of the factor. The mono value is the scaled alpha,
    // 0.75 * 2 = 1.5; the mean of the colour channels would be about 1.17.
    EXPECT_EQ(evaluator.multiplier(), Rgb(1.f, 0.5f, 2.f, 1.5f));
    EXPECT_FLOAT_EQ(evaluator.monoMultiplier(), 1.5f);
}

TEST(BlinnToGgxTest, ConversionIsMonotoneAndBounded) {
    EXPECT_NEAR(BlinnToGgxMap::convertOrvoBlinnToGgx(0.f), 0.f, 1e-6f);
    // The upper end is about 0.851, so the conversion does not reach 1.
    EXPECT_NEAR(BlinnToGgxMap::convertOrvoBlinnToGgx(1.f), 1.f - std::pow(2.f / 4097.f, 0.25f), 1e-6f);
    // Starting below the range lets the first result, 0, pass the strict comparison.
    f32 previous = -1.f;
    for (i32 i = 0; i <= 100; ++i) {
        const f32 value = BlinnToGgxMap::convertOrvoBlinnToGgx(f32(i) / 100.f);
        ASSERT_GT(value, previous);
        previous = value;
    }
    // Inputs outside 0..1 act like the nearest end, and NaN gives 0 instead of spreading into the
    // shading.
    EXPECT_EQ(BlinnToGgxMap::convertOrvoBlinnToGgx(-3.f), 0.f);
    EXPECT_EQ(BlinnToGgxMap::convertOrvoBlinnToGgx(5.f), BlinnToGgxMap::convertOrvoBlinnToGgx(1.f));
    EXPECT_EQ(BlinnToGgxMap::convertOrvoBlinnToGgx(std::nanf("")), 0.f);
}

} // namespace
} // namespace Tulmar
