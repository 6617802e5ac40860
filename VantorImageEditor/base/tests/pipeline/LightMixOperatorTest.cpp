/*
 * Checks that the light mix operator adds one computed element to those of its input and builds it
 * by recolouring each light select and summing the results. The fixture wires the operator to a
 * fake source, a settings object and a fake image description, and the tests change these between
 * requests. Expected values come either from plain sums, where all lights are white at intensity
 * one, or from a separate double-precision calculation. The light settings are arrays matched to
 * the light selects by position, so the order of the source's elements matters throughout.
 */
#include "base/pipeline/LightMixOperator.h"

#include "FakeOperators.h"
#include "base/image/ElementNames.h"

#include <gtest/gtest.h>

namespace Tulmar::Vantor::Pipeline {
namespace {

using Testing::FakeSource;

constexpr i32 LIGHT_COLORS = 362;
constexpr i32 LIGHT_INTENSITIES = 363;
constexpr i32 LIGHTS_ON = 381;
constexpr u32 LIGHT_SELECT = ElementInfo::LIGHT_SELECT;
const String MIX = u"LightMix Interactive";
// Spans 5 - 2 = 3 by 3 - 1 = 2 pixels, the size of the bitmaps from `pattern`. The fake source
// ignores the region it is given, so the two sizes have to be kept equal by hand.
const Bucket REGION{2, 1, 5, 3};

// Looks the name up on each call, so a test changes what the operator is told by writing to
// `descriptions`, with no new stamp on the source.
class FakeImageInfo : public IImageInfoProvider {
public:
    std::map<String, RenderElementInfo> descriptions;
    Optional<RenderElementInfo> getRenderElementInfo(const String& name) override {
        const auto found = descriptions.find(name);
        return found == descriptions.end() ? Optional<RenderElementInfo>() : found->second;
    }
    ImageCameraData getCameraData() override { return {}; }
    /// An image the renderer did not write.
    void copyRenderAttributes(ChannelImage&) override {}
};

/// A 3 × 2 bitmap whose pixels all differ, so that a mix-up of lights or pixels shows.
ColorBitmap pattern(const f32 base) {
    ColorBitmap bitmap(3, 2);
    for (i32 y = 0; y < 2; ++y) {
        for (i32 x = 0; x < 3; ++x) {
            // For base 1 the pixel (2, 1) is (1.2, 0.7, 0.4). Alpha is 1 here although the mix has
            // to come out with alpha 0, so a source alpha that leaks into the sum is noticed.
            bitmap(x, y) =
                Rgb(base + 0.1f * f32(x), base * 0.5f + 0.2f * f32(y), base * 0.25f + 0.05f * f32(x + y), 1.f);
        }
    }
    return bitmap;
}

/// A double-precision twin of the mixing space, from the same decimals.
Rgb referenceTransform(const Rgb& p, const Rgb& color, const f64 intensity) {
    // `a` leads into the mixing space and `b`, its inverse, leads back. `n` holds the reciprocals
    // of the row sums of `a`: the first row adds up to about 0.91853, and 0.91853 × 1.08869 is 1.
    // White at intensity one therefore scales by 1 in each lane and returns the pixel unchanged.
    const f64 a[3][3] = {{0.558984876, 0.359535128, 1.391159e-05},
                         {0.0937297419, 0.856224954, 0.0710945576},
                         {0.0186749808, 0.0967735276, 1.22417986}};
    const f64 n[3] = {1.08869147, 0.979384661, 0.746475697};
    const f64 b[3][3] = {{1.92372298, -0.813120067, 0.0472002923},
                         {-0.209525824, 1.26419652, -0.0734161511},
                         {-0.0127832033, -0.0875326917, 0.821957111}};
    const f64 c[3] = {intensity * color.r, intensity * color.g, intensity * color.b};
    const f64 q[3] = {p.r, p.g, p.b};
    f64 t[3];
    for (i32 i = 0; i < 3; ++i) {
        // The light's colour is taken into the mixing space as well and becomes one factor per
        // lane, with which the converted pixel is multiplied before the way back.
        const f64 m = n[i] * (a[i][0] * c[0] + a[i][1] * c[1] + a[i][2] * c[2]);
        t[i] = m * (a[i][0] * q[0] + a[i][1] * q[1] + a[i][2] * q[2]);
    }
    f64 out[3];
    for (i32 i = 0; i < 3; ++i) {
        out[i] = b[i][0] * t[0] + b[i][1] * t[1] + b[i][2] * t[2];
    }
    return Rgb(f32(out[0]), f32(out[1]), f32(out[2]));
}

// Compares the three colour lanes within the tolerance but wants alpha to be exactly 0, whatever
// alpha `expected` holds. The size check comes first because the loop indexes both bitmaps; when
// it fails, it leaves only this helper and the calling test runs on.
void expectNear(const ColorBitmap& actual, const ColorBitmap& expected, const f32 tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (i32 i = 0; i < actual.pixels().size(); ++i) {
        for (i32 c = 0; c < 3; ++c) {
            EXPECT_NEAR(actual.pixels()[i][c], expected.pixels()[i][c], tolerance) << "pixel " << i << " lane " << c;
        }
        EXPECT_EQ(actual.pixels()[i].a, 0.f) << "pixel " << i;
    }
}

/// An input with the beauty, three light selects and one plain element.
class LightMixOperatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        mix.setInput(0, &source);
        mix.setSettings(&settings);
        mix.setImageInfoProvider(&info);
        // Key, Fill and Rim are at positions 0, 1 and 2, which are also their indices in the
        // settings arrays. Fill is RGBA while the others are RGB, so both colour types have to
        // count as lights.
        source.elements = {{u"Key", ElementInfo::RGB, LIGHT_SELECT},
                           {u"Fill", ElementInfo::RGBA, LIGHT_SELECT},
                           {u"Rim", ElementInfo::RGB, LIGHT_SELECT},
                           {u"", ElementInfo::RGBA, 0},
                           {u"Diffuse", ElementInfo::RGB, 0}};
        source.colors = {
            {u"Key", pattern(1.f)}, {u"Fill", pattern(2.f)}, {u"Rim", pattern(4.f)}, {u"Diffuse", pattern(8.f)}};
    }

    OptionalColor mixed(const f32 zoom = 1.f) { return mix.computeColor(MIX, REGION, zoom, {}); }

    /// The sum of the lights' transformed patterns.
    ColorBitmap reference(const Stack<std::tuple<String, Rgb, f64>>& lights) {
        ColorBitmap sum(3, 2);
        for (const auto& [name, color, intensity] : lights) {
            // The name has to be a key of `source.colors`: the subscript would otherwise insert an
            // empty bitmap, and the loop below would read past its end.
            const ColorBitmap& p = source.colors[name];
            for (i32 i = 0; i < sum.pixels().size(); ++i) {
                sum.pixels()[i] += referenceTransform(p.pixels()[i], color, intensity);
            }
        }
        return sum;
    }

    FakeSource source;
    FakeImageInfo info;
    Settings settings;
    // Declared last and so destroyed first, while the source, the settings and the provider it was
    // given pointers to still exist.
    LightMixOperator mix;
};

TEST_F(LightMixOperatorTest, OtherElementsAreTheInputsOwn) {
    const ImageOperatorsFlags flags = ImageOperatorsFlag::MULTITHREADED;
    const OptionalColor diffuse = mix.computeColor(u"Diffuse", REGION, 2.f, flags);
    EXPECT_EQ(diffuse, source.colors[u"Diffuse"]);
    EXPECT_EQ(source.lastRegion, REGION);
    EXPECT_EQ(source.lastZoom, 2.f);
    EXPECT_EQ(source.lastFlags, flags);
    EXPECT_FALSE(mix.computeColor(u"Missing", REGION, 1.f, {}).has_value());
    // The fake would return its Diffuse bitmap for any region, so the refusal of this zero-width
    // one has to come from the operator itself.
    EXPECT_FALSE(mix.computeColor(u"Diffuse", {2, 2, 2, 5}, 1.f, {}).has_value()) << "an empty region";
}

// No setting is written here, so this also fixes what the operator does with the settings' initial
// values: each light is on, white and at intensity one.
TEST_F(LightMixOperatorTest, WhiteLightsAtIntensityOneGiveTheSumOfTheLights) {
    const OptionalColor result = mixed();
    ASSERT_TRUE(result.has_value());
    ColorBitmap sum(3, 2);
    for (const char16_t* name : {u"Key", u"Fill", u"Rim"}) {
        for (i32 i = 0; i < sum.pixels().size(); ++i) {
            sum.pixels()[i] += Rgb(source.colors[name].pixels()[i].r, source.colors[name].pixels()[i].g,
                                   source.colors[name].pixels()[i].b);
        }
    }
    expectNear(*result, sum, 1e-5f);
}

TEST_F(LightMixOperatorTest, ColouredAndBrighterLightsFollowTheMixingSpace) {
    settings.setValue(LIGHTS_ON, Property(Stack<bool>{true, true, true}));
    settings.setValue(LIGHT_INTENSITIES, Property(Stack<f32>{1.f, 2.f, 0.5f}));
    settings.setValue(LIGHT_COLORS, Property(Stack<Rgb>{Rgb(2.f, 1.f, 1.f), Rgb(1.f), Rgb(0.2f, 0.4f, 0.9f)}));
    const OptionalColor result = mixed();
    ASSERT_TRUE(result.has_value());
    expectNear(
        *result,
        reference({{u"Key", Rgb(2.f, 1.f, 1.f), 1.0}, {u"Fill", Rgb(1.f), 2.0}, {u"Rim", Rgb(0.2f, 0.4f, 0.9f), 0.5}}),
        1e-4f);
    // The mixing space is no plain product: red doubled in it is not red doubled in the image.
    settings.setValue(LIGHTS_ON, Property(Stack<bool>{true, false, false}));
    // Only Key stays on, still coloured (2, 1, 1). Its first pixel (1, 0.5, 0.25) comes out with
    // red near 1.82 instead of 2 and green near 0.47 instead of 0.5, because the lanes of the
    // mixing space each blend red, green and blue.
    const ColorBitmap key = *mixed();
    const Rgb& original = source.colors[u"Key"](0, 0);
    EXPECT_GT(std::abs(key(0, 0).r - 2.f * original.r), 1e-2f);
    EXPECT_GT(std::abs(key(0, 0).g - original.g), 1e-2f);
}

TEST_F(LightMixOperatorTest, EachLightGoesThroughTheMixingSpaceAndBack) {
    // One light at a time against the two-step reference: into the mixing space, scaled there, and back.
    struct Case {
        const char16_t* light;
        Rgb color;
        f32 intensity;
    };
    // Pure primaries show a swapped row or column of the matrices. The reference clamps nothing,
    // so a negative colour component has to take part as it is: cutting the -0.5 of the last case
    // to 0 would give another result.
    const Case cases[] = {
        {u"Key", Rgb(1.f), 1.f},
        {u"Key", Rgb(1.f, 0.f, 0.f), 1.f},
        {u"Fill", Rgb(0.f, 1.f, 0.f), 3.f},
        {u"Rim", Rgb(0.f, 0.f, 1.f), 0.5f},
        {u"Rim", Rgb(0.9f, 0.35f, 0.05f), 12.f},
        {u"Fill", Rgb(0.2f, 0.4f, 0.9f), 0.01f},
        {u"Key", Rgb(-0.5f, 1.f, 2.f), 1.f},
    };
    const Stack<String> names{u"Key", u"Fill", u"Rim"};
    for (const Case& c : cases) {
        Stack<bool> on;
        for (const String& name : names) {
            // Exactly one switch is true, for Fill {false, true, false}. All three lights get the
            // same colour and intensity below, so a light chosen by the wrong index shows through
            // its pattern alone.
            on.push(name == String(c.light));
        }
        settings.setValue(LIGHTS_ON, Property(on));
        settings.setValue(LIGHT_INTENSITIES, Property(Stack<f32>{c.intensity, c.intensity, c.intensity}));
        settings.setValue(LIGHT_COLORS, Property(Stack<Rgb>{c.color, c.color, c.color}));
        const OptionalColor result = mixed();
        ASSERT_TRUE(result.has_value()) << String(c.light);
        SCOPED_TRACE(String(c.light).asUtf8() + " at " + std::to_string(c.intensity));
        // The error grows with the result, so the tolerance follows the intensity: 1.2e-4 at 12,
        // but never below 1e-5, which also holds for 0.01.
        expectNear(*result, reference({{c.light, c.color, f64(c.intensity)}}), 1e-5f * std::max(1.f, c.intensity));
    }
}

TEST_F(LightMixOperatorTest, LightsThatGiveNothingAreNeverAskedFor) {
    struct Case {
        const char16_t* what;
        Stack<bool> on;
        Stack<f32> intensities;
        Stack<Rgb> colors;
    };
    // An empty array leaves its setting at on, one or white for each light, so each case is black
    // for a single reason.
    const Case cases[] = {
        {u"all off", {false, false, false}, {}, {}},
        {u"all at intensity 0", {}, {0.f, 0.f, 0.f}, {}},
        {u"all black", {true, true, true}, {}, {Rgb(0.f), Rgb(0.f), Rgb(0.f)}},
    };
    for (const Case& c : cases) {
        settings.setValue(LIGHTS_ON, Property(c.on));
        settings.setValue(LIGHT_INTENSITIES, Property(c.intensities));
        settings.setValue(LIGHT_COLORS, Property(c.colors));
        source.colorRequests.clear();
        // 3 × 2 source pixels at zoom 1; at zoom 2 the size the image's own regions have (a partial pixel counts),
        // not a truncated 1 × 1 that the bloom layer and the alpha would no longer fit.
        for (const auto& [zoom, size] : {std::pair{1.f, Pixel(3, 2)}, {2.f, Pixel(2, 1)}}) {
            const OptionalColor black = mixed(zoom);
            ASSERT_TRUE(black.has_value()) << String(c.what);
            EXPECT_EQ(*black, ColorBitmap(size.x, size.y, Rgb(0.f, 0.f, 0.f, 0.f))) << String(c.what);
        }
        EXPECT_TRUE(source.colorRequests.empty()) << String(c.what);
    }
}

TEST_F(LightMixOperatorTest, ShortSettingsArraysLeaveTheOtherLightsOnWhiteAtOne) {
    // Entry 0 belongs to Key. Fill and Rim lie past the end of all three arrays and must neither
    // go dark nor repeat Key's values.
    settings.setValue(LIGHTS_ON, Property(Stack<bool>{true}));
    settings.setValue(LIGHT_INTENSITIES, Property(Stack<f32>{2.f}));
    settings.setValue(LIGHT_COLORS, Property(Stack<Rgb>{Rgb(1.f, 0.5f, 0.5f)}));
    expectNear(*mixed(),
               reference({{u"Key", Rgb(1.f, 0.5f, 0.5f), 2.0}, {u"Fill", Rgb(1.f), 1.0}, {u"Rim", Rgb(1.f), 1.0}}),
               1e-4f);
}

TEST_F(LightMixOperatorTest, ALightTheInputCannotDeliverSpoilsTheMix) {
    // Rim is the last light to be added, so Key and Fill are already in the sum when the request
    // fails. The operator has to give no result at all instead of a mix that lacks a light.
    source.colors.erase(u"Rim");
    EXPECT_FALSE(mixed().has_value()) << "even after two lights were accumulated";
    source.colors[u"Rim"] = ColorBitmap(2, 2);
    EXPECT_FALSE(mixed().has_value()) << "a light of another size";
}

TEST_F(LightMixOperatorTest, TheMixElementIsListedOnlyWithLightSelects) {
    Stack<ElementInfo> elements = mix.getElements();
    ASSERT_EQ(elements.size(), source.elements.size() + 1);
    EXPECT_EQ(elements.back(), ElementInfo({MIX, ElementInfo::RGB, 0x1}));
    EXPECT_EQ(ElementNames::namesOf(mix.getLightMixElements()), Stack<String>({u"Key", u"Fill", u"Rim"}));

    // The light selects are kept for as long as the stamp stays the same, so the new list needs a
    // larger stamp to be looked at.
    source.stamp = 2;
    source.elements = {{u"", ElementInfo::RGBA, LIGHT_SELECT},
                       {u"Hidden", ElementInfo::RGB, LIGHT_SELECT | ElementInfo::HIDDEN},
                       {u"Mono", ElementInfo::MONO, LIGHT_SELECT},
                       {u"Other", ElementInfo::OTHER, LIGHT_SELECT},
                       {u"Negative", -1, LIGHT_SELECT},
                       {u"Diffuse", ElementInfo::RGB, 0}};
    EXPECT_EQ(mix.getElements(), source.elements) << "the beauty, hidden and non-colour elements are no light selects";
    EXPECT_EQ(*mixed(), ColorBitmap(3, 2)) << "still answered, in black";

    source.elements.clear();
    // The stamp is still 2 here, so the list of elements itself has to be read from the input on
    // each call; only the choice of light selects may be kept.
    EXPECT_TRUE(mix.getElements().empty());
}

TEST_F(LightMixOperatorTest, TheMixElementsFlagsFollowItsDescription) {
    // Bit 0x10 of the description takes 0x80 away from the result and bit 0x20 takes away 0x100,
    // so 0x30 leaves 0x1. That is also the value without any description. The stamp does not
    // change in the loop, so the description has to be looked up anew each time.
    const std::pair<u32, u32> cases[] = {{0x0, 0x181}, {0x10, 0x101}, {0x20, 0x81}, {0x30, 0x1}};
    for (const auto& [descriptionFlags, expected] : cases) {
        info.descriptions[MIX] = RenderElementInfo(ElementTypeWrapper::elementType(2004), MIX,
                                                   Flags<RenderElementFlag>::fromBits(descriptionFlags));
        EXPECT_EQ(mix.getElements().back().flags, expected) << descriptionFlags;
    }
}

TEST_F(LightMixOperatorTest, TheLightSelectsAreDerivedAgainOnlyWhenTheStampGrows) {
    ASSERT_TRUE(mixed().has_value());
    source.elements[2].flags = 0; // "Rim" is no longer a light select, but the image has not changed
    source.colorRequests.clear();
    ASSERT_TRUE(mixed().has_value());
    // Rim is still requested although its flag is gone, which shows that the list derived at the
    // first request is in use.
    EXPECT_EQ(source.colorRequests[u"Rim"], 1);
    source.stamp = 5;
    source.colorRequests.clear();
    ASSERT_TRUE(mixed().has_value());
    EXPECT_EQ(source.colorRequests.count(u"Rim"), 0u);
    EXPECT_EQ(source.colorRequests[u"Key"], 1);
}

TEST_F(LightMixOperatorTest, ABigRegionIsMixedRowParallelToTheSameSum) {
    const i32 width = 64;
    // 257 is prime, so the rows do not divide evenly into equal blocks of several rows, and a
    // split that drops the remainder would leave rows unmixed.
    const i32 height = 257;
    for (const char16_t* name : {u"Key", u"Fill", u"Rim"}) {
        ColorBitmap bitmap(width, height);
        for (i32 i = 0; i < bitmap.pixels().size(); ++i) {
            // The three periods differ, so neighbouring rows differ too and a misplaced row shows.
            // Pixel 8 is (1, 1.5, 2); as all three lights share this bitmap, its sum is (3, 4.5,
            // 6).
            bitmap.pixels()[i] = Rgb(f32(i % 7), f32(i % 5) * 0.5f, f32(i % 3), 1.f);
        }
        source.colors[name] = bitmap;
    }
    const OptionalColor result = mix.computeColor(MIX, {0, 0, width, height}, 1.f, {});
    ASSERT_TRUE(result.has_value());
    ColorBitmap sum(width, height);
    for (i32 i = 0; i < sum.pixels().size(); ++i) {
        const Rgb& p = source.colors[u"Key"].pixels()[i];
        sum.pixels()[i] = Rgb(3.f * p.r, 3.f * p.g, 3.f * p.b);
    }
    expectNear(*result, sum, 1e-4f);
}

} // namespace
} // namespace Tulmar::Vantor::Pipeline
