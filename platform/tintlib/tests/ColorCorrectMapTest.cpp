/*
 * Checks the colour corrections of ColorCorrectMap by evaluating maps with a constant input
 * colour. The fixture builds a map, a test edits its data, and correct() prepares and evaluates
 * it. Expected colours are linear, while several corrections work on sRGB-encoded values, which is
 * why 0.21404, the linear value of an encoded 0.5, turns up repeatedly. LUT tests write their
 * table to the temporary folder of the fixture.
 */
#include "tintlib/ColorCorrectMap.h"
#include "ImageFixtures.h"
#include "vantor/scene/SettableShadeContext.h"

namespace Tulmar {
namespace {

// The default tolerance leaves room for expected values that are rounded to five decimals.
void expectRgb(const Rgb& actual, const Rgb& expected, const f32 tolerance = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

class ColorCorrectMapTest : public Testing::TempFolderTest {
protected:
    SharedPtr<ColorCorrectMap> makeMap(const Rgb& input) {
        SharedPtr<ColorCorrectMap> map = makeShared<ColorCorrectMap>();
        map->data().set(map->data().inputMap, ColorOrMap(input));
        return map;
    }
    // Preparation has to precede the evaluation. The tests finish editing a map before they first
    // pass it here, so none relies on a later change being noticed.
    Rgb correct(const ColorCorrectMap& map) {
        map.ensurePrepared();
        return map.evalColorImpl(mContext, nullptr).color;
    }
    Vantor::SettableShadeContext mContext;
};

TEST_F(ColorCorrectMapTest, DefaultsLeaveTheColourAlone) {
    // Black and white are included because they are the ends of the range, where an encoding round
    // trip or a clamp would show.
    for (const Rgb& color : {Rgb(0.f, 0.f, 0.f), Rgb(0.2f, 0.5f, 0.9f), Rgb(1.f, 1.f, 1.f), Rgb(0.01f, 0.3f, 0.7f)}) {
        SCOPED_TRACE(testing::Message() << color);
        expectRgb(correct(*makeMap(color)), color);
    }
}

TEST_F(ColorCorrectMapTest, AdjustmentsChangeTheColourAsNamed) {
    using Data = ColorCorrectMap::ColorCorrectMapData;
    struct Case {
        const char* name;
        Function<void(Data&)> set;
        Rgb input, expected;
    };
    // Exposure 1 multiplies by 2^1. For gamma 2, the input 0.21404 encodes to 0.5, whose square
    // root 0.7071 decodes to 0.45817. Contrast 0 pulls each channel to an encoded 0.5, so three
    // different inputs all end at 0.21404.
    const Case cases[] = {
        {"exposure doubles per stop", [](Data& d) { d.set(d.exposure, 1.f); }, {0.1f, 0.2f, 0.3f}, {0.2f, 0.4f, 0.6f}},
        {"tint multiplies",
         [](Data& d) { d.set(d.tint, ColorOrMap(Rgb(0.5f, 1.f, 0.f))); },
         {0.4f, 0.4f, 0.4f},
         {0.2f, 0.4f, 0.f}},
        {"invert works on encoded values",
         [](Data& d) { d.set(d.invertColors, true); },
         {0.f, 1.f, 0.f},
         {1.f, 0.f, 1.f}},
        {"saturation -1 leaves grey", [](Data& d) { d.set(d.saturation, -1.f); }, {1.f, 1.f, 1.f}, {1.f, 1.f, 1.f}},
        {"a third of a hue turn makes red green",
         [](Data& d) { d.set(d.hueShift, 120.f); },
         {1.f, 0.f, 0.f},
         {0.f, 1.f, 0.f}},
        {"hue leaves grey alone", [](Data& d) { d.set(d.hueShift, 77.f); }, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
        {"gamma brightens encoded values",
         [](Data& d) { d.set(d.gamma, 2.f); },
         {0.21404f, 0.21404f, 0.21404f},
         {0.45817f, 0.45817f, 0.45817f}},
        {"contrast 0 gives mid grey",
         [](Data& d) { d.set(d.contrast, 0.f); },
         {0.9f, 0.1f, 0.f},
         {0.21404f, 0.21404f, 0.21404f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new map for each case keeps one adjustment from leaking into the next.
        const SharedPtr<ColorCorrectMap> map = makeMap(c.input);
        c.set(map->data());
        expectRgb(correct(*map), c.expected);
    }
}

TEST_F(ColorCorrectMapTest, WarmerTemperatureCoolsTheImage) {
    // The input has equal channels, so a difference between red and blue can come from the
    // temperature alone. The test checks just the direction of the shift, not its size.
    const SharedPtr<ColorCorrectMap> map = makeMap(Rgb(0.5f, 0.5f, 0.5f));
    map->data().set(map->data().temperature, 3000.f);
    const Rgb balanced = correct(*map);
    // A low colour temperature is corrected by taking red away and adding blue.
    EXPECT_LT(balanced.r, balanced.b);
}

TEST_F(ColorCorrectMapTest, LutAndCurvesApplyWhenEnabled) {
    // A 1D table that inverts every channel.
    writeBytes("invert.cube", "LUT_1D_SIZE 2\n1 1 1\n0 0 0\n");
    const SharedPtr<ColorCorrectMap> map = makeMap(Rgb(0.f, 1.f, 0.f));
    ColorCorrectMap::ColorCorrectMapData& data = map->data();
    // Naming the file is not enough for the table to apply; lutEnable is set separately below.
    data.set(data.lutFileName, path("invert.cube"));
    expectRgb(correct(*makeMap(Rgb(0.f, 1.f, 0.f))), Rgb(0.f, 1.f, 0.f));
    data.set(data.lutEnable, true);
    data.set(data.lutOpacity, 1.f);
    // The table maps 0 to 1 and 1 to 0, so at full opacity green disappears and the other two
    // channels are filled.
    expectRgb(correct(*map), Rgb(1.f, 0.f, 1.f));

    const SharedPtr<ColorCorrectMap> half = makeMap(Rgb(0.f, 1.f, 0.f));
    half->data().set(half->data().lutFileName, path("invert.cube"));
    half->data().set(half->data().lutEnable, true);
    half->data().set(half->data().lutOpacity, 0.5f);
    // Half opacity mixes the original and the inverted value in encoded space: 0 and 1 meet at
    // 0.5, which is 0.21404 in linear terms. A mix of linear values would give 0.5 instead.
    expectRgb(correct(*half), Rgb(0.21404f, 0.21404f, 0.21404f));

    const SharedPtr<ColorCorrectMap> curved = makeMap(Rgb(1.f, 1.f, 1.f));
    // Both end points have the output 0, so this curve removes its channel whatever the input. It
    // is set for green only, and red and blue must pass through unchanged.
    const Vector2 zero[] = {{0.f, 0.f}, {1.f, 0.f}};
    ColorCurve curves;
    curves[ColorCurve::GREEN] = Curve(zero, CurveInterpolation::LINEAR_SPLINES);
    curved->data().set(curved->data().curvesColorCurve, curves);
    curved->data().set(curved->data().curvesEnable, true);
    expectRgb(correct(*curved), Rgb(1.f, 0.f, 1.f));
}

TEST_F(ColorCorrectMapTest, MissingLutLeavesTheOtherSteps) {
    const SharedPtr<ColorCorrectMap> map = makeMap(Rgb(0.1f, 0.2f, 0.3f));
    map->data().set(map->data().lutEnable, true);
    // Nothing writes this file, so loading has to fail. The exposure set next must still double
    // the input, which shows that the failure skips just the table.
    map->data().set(map->data().lutFileName, path("missing.cube"));
    map->data().set(map->data().exposure, 1.f);
    expectRgb(correct(*map), Rgb(0.2f, 0.4f, 0.6f));
}

TEST_F(ColorCorrectMapTest, BorrowsTheSettingsOfAnotherMap) {
    // The source has a different input colour, so the results tell borrowed settings from a
    // borrowed input.
    const SharedPtr<ColorCorrectMap> source = makeMap(Rgb(0.9f, 0.9f, 0.9f));
    source->data().set(source->data().exposure, 1.f);
    const SharedPtr<ColorCorrectMap> map = makeMap(Rgb(0.1f, 0.2f, 0.3f));
    map->data().set(map->data().settingsMap, EntityHolder<ColorCorrectMap>(source));
    // Linking the other map changes nothing while settingsSource keeps its default: the exposure
    // of 1 is not applied.
    expectRgb(correct(*map), Rgb(0.1f, 0.2f, 0.3f));
    const SharedPtr<ColorCorrectMap> borrowing = makeMap(Rgb(0.1f, 0.2f, 0.3f));
    borrowing->data().set(borrowing->data().settingsMap, EntityHolder<ColorCorrectMap>(source));
    borrowing->data().set(borrowing->data().settingsSource, ColorCorrectMap::SettingsSource::SETTINGS_MAP);
    // Now the source's exposure doubles this map's own input, 0.1 to 0.2; had the source's input
    // been taken too, red would be 1.8.
    expectRgb(correct(*borrowing), Rgb(0.2f, 0.4f, 0.6f));
}

} // namespace
} // namespace Tulmar
