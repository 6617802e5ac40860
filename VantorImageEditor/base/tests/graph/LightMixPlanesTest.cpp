/*
 * Checks that the light mix computes the same pixels whether its input lends whole planes or it
 * has to ask for each light. Two mix operators share settings and image information and differ
 * only in their input: one reads through the blend operator, the other through a wrapper that
 * passes requests on and counts them. Each case runs both and compares the results exactly; the
 * counter at the end shows how often the second path asked.
 */
#include "GraphTestSupport.h"
#include "base/pipeline/BlendDenoisedOperator.h"
#include "base/pipeline/LightMixOperator.h"

namespace Tulmar::Vantor::Pipeline {
namespace {

using Testing::MemorySource;
using Testing::syntheticImage;

constexpr i32 LIGHT_COLORS = 362;
constexpr i32 LIGHT_INTENSITIES = 363;
constexpr i32 LIGHTS_ON = 381;
constexpr i32 BLEND_ENABLED = 989;
const String MIX = u"LightMix Interactive";

/// Passes the load operator's answers on, but lends no planes: the light mix then asks light by light.
class WithoutPlanes : public IOperator {
public:
    explicit WithoutPlanes(IOperator& source)
        : mSource(source) {}
    i64 getStamp() override { return mSource.getStamp(); }
    Stack<ElementInfo> getElements() override { return mSource.getElements(); }
    Bucket getDisplayWindow() override { return mSource.getDisplayWindow(); }
    Bucket getDataWindow() override { return mSource.getDataWindow(); }
    OptionalColor computeColor(const String& element, const Bucket& region, const f32 zoom,
                               const ImageOperatorsFlags flags) override {
        // Counts failed requests as well, since it is raised before the source answers.
        ++requests;
        return mSource.computeColor(element, region, zoom, flags);
    }
    OptionalMono computeMono(const String& element, const Bucket& region, const f32 zoom,
                             const ImageOperatorsFlags flags) override {
        return mSource.computeMono(element, region, zoom, flags);
    }
    i32 requests = 0;

private:
    // Not owned: the wrapped operator has to outlive this one.
    IOperator& mSource;
};

class LightMixPlanesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Large enough for the row passes to split among the workers, with an RGBA light among RGB ones.
        source.show(syntheticImage({{u"", ElementInfo::RGBA, 0},
                                    {u"Key", ElementInfo::RGB, 0},
                                    {u"Fill", ElementInfo::RGBA, 0},
                                    {u"Rim", ElementInfo::RGB, 0}},
                                   97, 61));
        source.load.setElementFlags(ElementInfo::LIGHT_SELECT, {u"Key", u"Fill", u"Rim"});
        // Set after the image is shown, because a load writes settings of its own into the store.
        // The three lists run in the same order of lights: the middle one is off, the outer two
        // have different intensities and colours, so swapped entries change the result.
        settings.setValue(LIGHTS_ON, Property(Stack<bool>{true, false, true}));
        settings.setValue(LIGHT_INTENSITIES, Property(Stack<f32>{1.5f, 1.f, 0.25f}));
        settings.setValue(LIGHT_COLORS, Property(Stack<Rgb>{Rgb(1.f, 0.4f, 0.7f), Rgb(1.f), Rgb(0.2f, 0.9f, 1.f)}));
        // Both inputs are the same operator, so blending mixes the image with itself. The
        // reference path, which has no blend operator, therefore stays valid when blending is
        // switched on.
        blend.setInput(0, &source.load);
        blend.setInput(1, &source.load);
        blend.setSettings(&settings);
        for (LightMixOperator* mix : {&fromPlanes, &lightByLight}) {
            mix->setSettings(&settings);
            // Given separately because the inputs, a blend operator and a wrapper, are not the
            // load operator itself.
            mix->setImageInfoProvider(&source.load);
        }
        fromPlanes.setInput(0, &blend);
        lightByLight.setInput(0, &plain);
    }

    Settings settings;
    MemorySource source{settings};
    BlendDenoisedOperator blend;
    WithoutPlanes plain{source.load};
    LightMixOperator fromPlanes;
    LightMixOperator lightByLight;
};

TEST_F(LightMixPlanesTest, ThePlanesGiveTheSamePixelsAsTheLightsOneByOne) {
    struct Case {
        const char* what;
        Bucket region;
        f32 zoom;
        bool blending;
    };
    // The last region is 98 wide on an image of 97, one column too many, and is the case where
    // neither path may give a result.
    const Case cases[] = {
        {"whole image", {0, 0, 97, 61}, 1.f, false},
        {"inner region", {13, 7, 80, 59}, 1.f, false},
        {"zoomed out", {0, 0, 97, 61}, 2.f, false},
        {"blending on", {0, 0, 97, 61}, 1.f, true},
        {"outside the image", {0, 0, 98, 61}, 1.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.setValue(BLEND_ENABLED, Property(c.blending));
        const OptionalColor expected = lightByLight.computeColor(MIX, c.region, c.zoom, {});
        const OptionalColor actual = fromPlanes.computeColor(MIX, c.region, c.zoom, ImageOperatorsFlag::WAIT_FOR_ASYNC);
        // An empty answer has to be empty on both paths; only then are there pixels to compare.
        ASSERT_EQ(actual.has_value(), expected.has_value());
        if (expected) {
            // Bit for bit: the same arithmetic in the same order.
            EXPECT_EQ(*actual, *expected);
        }
    }
    // The light that is off was never asked for: two requests a mix, and one where the first light cannot be given.
    EXPECT_EQ(plain.requests, 2 * 4 + 1);
}

} // namespace
} // namespace Tulmar::Vantor::Pipeline
