/*
 * Checks that the colour mapping operator gives exactly what ColorMapping gives pixel by pixel,
 * with positions counted in the display window. The fixture loads one small image into a real load
 * operator and puts the map behind it; the tests ask for the same region with and without the step
 * in question and compare. Settings change between requests, so a result has to be taken while its
 * settings are in force.
 */
#include "base/pipeline/ColorMapOperator.h"
#include "GraphTestSupport.h"

namespace Tulmar::Vantor::Pipeline {
namespace {

using Testing::MemorySource;
using Testing::syntheticImage;

constexpr i32 EXPOSURE_VALUE = 340;
constexpr i32 VIGNETTE_INTENSITY = 349;
constexpr i32 CURVES_ENABLED = 369;
constexpr i32 MASTER_CURVE = 370;

const ElementInfo BEAUTY{u"", ElementInfo::RGBA, 0};
const ElementInfo NORMALS{u"Normals", ElementInfo::RGB, ElementInfo::SEPARATE_FILE};

class ColorMapOperatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data window sits inside a larger display window; the vignette is placed in the display window.
        source.show(syntheticImage({BEAUTY, NORMALS}, {3, 2, 15, 10}, {0, 0, 20, 12}));
        source.load.setElementFlags(ElementInfo::SEPARATE_FILE, {NORMALS.name});
        // A load writes the file's settings (here the defaults) into the store: set the test's own again.
        settings.setValue(EXPOSURE_VALUE, Property(1.f));
        // The vignette makes the result depend on the position, so a wrong window offset or zoom
        // step shows in the comparison.
        settings.setValue(VIGNETTE_INTENSITY, Property(0.8f));
        map.setInput(0, &source.load);
        map.setSettings(&settings);
    }

    Settings settings;
    // Keeps using the settings it is given, so it is declared after them and goes before them.
    MemorySource source{settings};
    ColorMapOperator<> map;
};

TEST_F(ColorMapOperatorTest, MapsEveryPixelAtItsDisplayPosition) {
    const ColorMapping mapping(getPostProcessData(settings, Pixel(20, 12)));
    for (const f32 zoom : {1.f, 2.f}) {
        SCOPED_TRACE(zoom);
        const Bucket region{2, 1, 10, 7};
        const OptionalColor input = source.load.computeColor(u"", region, zoom, {});
        const OptionalColor mapped = map.computeColor(u"", region, zoom, ImageOperatorsFlag::MULTITHREADED);
        ASSERT_TRUE(input && mapped);
        ASSERT_EQ(mapped->size(), input->size());
        for (i32 y = 0; y < mapped->height(); ++y) {
            for (i32 x = 0; x < mapped->width(); ++x) {
                // Data window origin, region origin, then the zoom step: at zoom 2 the pixel (3,
                // 2) lies at 3 + 2 + 6 = 11 and 2 + 1 + 4 = 7.
                const Pixel position(3 + region.x0 + i32(f32(x) * zoom), 2 + region.y0 + i32(f32(y) * zoom));
                const Rgb want = mapping.map((*input)(x, y), position);
                ASSERT_EQ((*mapped)(x, y), want) << x << "," << y;
                ASSERT_EQ((*mapped)(x, y).a, (*input)(x, y).a) << "the fourth component is kept";
            }
        }
    }
    // If the mapping left the pixels as they are, the loop above would also accept an operator
    // that does nothing.
    EXPECT_NE(map.computeColor(u"", {0, 0, 4, 4}, 1.f, {}), source.load.computeColor(u"", {0, 0, 4, 4}, 1.f, {}))
        << "the exposure changes the pixels";
}

TEST_F(ColorMapOperatorTest, SkipCurvesLeavesOutTheCurvesStep) {
    settings.setValue(CURVES_ENABLED, Property(true));
    // A falling curve, from 1 at 0 down to 0 at 1, so that the step has a clear effect.
    settings.setValue(MASTER_CURVE, Property(Stack<Vector2>{{0.f, 1.f}, {1.f, 0.f}}));
    const Bucket region{0, 0, 6, 6};
    const OptionalColor withCurves = map.computeColor(u"", region, 1.f, {});
    const OptionalColor withoutCurves = map.computeColor(u"", region, 1.f, ImageOperatorsFlag::SKIP_CURVES);
    // Switched off only after the two requests above, which need the curves enabled; the result is
    // the reference for the flag.
    settings.setValue(CURVES_ENABLED, Property(false));
    const OptionalColor curvesOff = map.computeColor(u"", region, 1.f, {});
    ASSERT_TRUE(withCurves && withoutCurves && curvesOff);
    EXPECT_EQ(*withoutCurves, *curvesOff);
    // Shows that the curve matters at all; otherwise the equality above would prove nothing.
    EXPECT_NE(*withCurves, *curvesOff);
}

TEST_F(ColorMapOperatorTest, DataElementsAndMissingOnesPassUnchanged) {
    const Bucket region{1, 1, 9, 5};
    EXPECT_EQ(map.computeColor(NORMALS.name, region, 1.f, {}), source.load.computeColor(NORMALS.name, region, 1.f, {}));
    EXPECT_FALSE(map.computeColor(u"Missing", region, 1.f, {}));
}

} // namespace
} // namespace Tulmar::Vantor::Pipeline
