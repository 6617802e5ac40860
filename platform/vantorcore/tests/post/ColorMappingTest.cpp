/*
 * Checks how rendered colours become displayed ones, by sending single pixels through a
 * ColorMapping built from a PostProcessData. The pixel tests start from plain(), switch on the
 * step under test and compare the result with precomputed numbers. Settings enter through the
 * constructor, so a new ColorMapping is built after each change of the data. The LUT tests write
 * their tables into a folder that lives as long as one test, and read load failures from a
 * MessageLog. The last two tests cover the HSV helpers and the filling of PostProcessData from
 * numbered settings.
 */
#include "vantor/post/ColorMapping.h"
#include "vantor/props/SimpleSettings.h"
#include "vantor/render/Logger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// Keeps the messages in order of arrival, so that a test can count them and read their text; log
// lines and notifications are dropped.
class MessageLog final : public ILogger {
public:
    void logText(const LogLine&) override {}
    void logMessage(const LogMessage& message) override { messages.push(message); }
    void notify(i32) override {}

    Stack<LogMessage> messages;
};

/// Every step off: the mapping is the identity apart from the clamp.
PostProcessData plain() {
    PostProcessData data;
    data.toneMapping = false;
    data.displayGamma = 1.f;
    return data;
}

// Compares red, green and blue one by one and prints the whole colour on failure. The fourth lane
// is not compared, so a test that cares about it needs its own check.
void expectNear(const Rgb& actual, const Rgb& expected, const f32 tolerance = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << actual;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << actual;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << actual;
}

struct MappingCase {
    const char* name;
    // Applied to a fresh plain(), so a case sets just the fields it is about. A plain function
    // pointer takes lambdas without captures only.
    void (*change)(PostProcessData&);
    Rgb input;
    Rgb expected;
};

TEST(ColorMappingTest, StepsOnKnownPixels) {
    const MappingCase cases[] = {
        {"identity", [](PostProcessData&) {}, Rgb(0.2f, 0.5f, 3.f), Rgb(0.2f, 0.5f, 3.f)},
        {"exposure +1", [](PostProcessData& d) { d.exposureValue = 1.f; }, Rgb(0.25f, 0.5f, 1.f), Rgb(0.5f, 1.f, 2.f)},
        {"exposure -2", [](PostProcessData& d) { d.exposureValue = -2.f; }, Rgb(1.f), Rgb(0.25f)},
        {"ISO 200, f/4, 1/50 s",
         [](PostProcessData& d) {
             d.photographicExposure = true;
             // On its own this value would multiply by 2^5 = 32 and give 0.32; the expected 0.16
             // is 16 times the input, so it must come from the three camera values alone.
             d.exposureValue = 5.f; // not used with photographic exposure
             d.iso = 200.f;
             d.fStop = 4.f;
             d.shutterSpeed = 50.f;
         },
         Rgb(0.01f), Rgb(0.16f)},
        {"tint", [](PostProcessData& d) { d.colorTint = Rgb(0.5f, 1.f, 0.f); }, Rgb(1.f), Rgb(0.5f, 1.f, 0.f)},
        // The Reinhard curve whose white multiplier is the value that becomes white.
        {"highlight compression 2: 2 becomes white",
         [](PostProcessData& d) {
             // With white w = 2 the expected values follow x * (1 + x / w^2) / (1 + x): 1 gives
             // 1.25 / 2 = 0.625 and 2 gives 2 * 1.5 / 3 = 1.
             d.toneMapping = true;
             d.highlightCompression = 2.f;
         },
         Rgb(1.f, 2.f, 0.f), Rgb(0.625f, 1.f, 0.f)},
        {"highlight compression 1 leaves the values",
         [](PostProcessData& d) {
             d.toneMapping = true;
             // At w = 1 the numerator and denominator of the curve cancel, so even 3 passes
             // unchanged.
             d.highlightCompression = 1.f;
         },
         Rgb(0.5f, 3.f, 0.f), Rgb(0.5f, 3.f, 0.f)},
        {"highlight compression 4",
         [](PostProcessData& d) {
             d.toneMapping = true;
             // For w = 4, 0.25 gives 0.25 * (1 + 0.25 / 16) / 1.25 = 0.203125, so dark values are
             // lowered too.
             d.highlightCompression = 4.f;
         },
         Rgb(1.f, 4.f, 0.25f), Rgb(0.53125f, 1.f, 0.203125f)},
        {"compression off with tone mapping off", [](PostProcessData& d) { d.highlightCompression = 1.f; },
         Rgb(1.f, 3.f, 0.f), Rgb(1.f, 3.f, 0.f)},
        {"contrast pivots at middle grey",
         [](PostProcessData& d) {
             d.toneMapping = true;
             // Zero switches the compression off while tone mapping stays on, which isolates the
             // step under test here and in the cases below.
             d.highlightCompression = 0.f;
             // The expected values follow 0.18 * (x / 0.18)^contrast: 0.36 is twice the pivot and
             // becomes 0.18 * 4 = 0.72, 0.09 is half of it and becomes 0.18 / 4 = 0.045.
             d.contrast = 2.f;
         },
         Rgb(0.18f, 0.36f, 0.09f), Rgb(0.18f, 0.72f, 0.045f)},
        {"filmic highlights approach 1",
         [](PostProcessData& d) {
             d.toneMapping = true;
             d.highlightCompression = 0.f;
             // The expected values fit 1 - 0.25 / x for the bright inputs: 1 gives 0.75 and 1000
             // gives 0.99975. The input 0.4 lies below the bend and stays as it is.
             d.filmicHighlights = 1.f;
         },
         Rgb(0.4f, 1.f, 1000.f), Rgb(0.4f, 0.75f, 0.99975f)},
        {"filmic shadows darken below 1",
         [](PostProcessData& d) {
             d.toneMapping = true;
             d.highlightCompression = 0.f;
             // 0.5 becomes 0.5^2 = 0.25, while 1 and the value above it are left alone.
             d.filmicShadows = 1.f;
         },
         Rgb(0.5f, 1.f, 2.f), Rgb(0.25f, 1.f, 2.f)},
        // Luminance 0.2126 * 0.2 + 0.7152 * 0.8 + 0.0722 * 0.4.
        {"saturation -1 gives the grey of the pixel's luminance",
         [](PostProcessData& d) {
             d.toneMapping = true;
             d.highlightCompression = 0.f;
             d.saturation = -1.f;
         },
         Rgb(0.2f, 0.8f, 0.4f), Rgb(0.64356f)},
        {"saturation -0.5 goes half way to the grey",
         [](PostProcessData& d) {
             d.toneMapping = true;
             d.highlightCompression = 0.f;
             // Each channel moves half of its distance to the grey 0.64356: red goes from 0.2 to
             // (0.2 + 0.64356) / 2 = 0.42178.
             d.saturation = -0.5f;
         },
         Rgb(0.2f, 0.8f, 0.4f), Rgb(0.42178f, 0.72178f, 0.52178f)},
        {"saturation +1 doubles the distance from the grey, negatives clamp",
         [](PostProcessData& d) {
             d.toneMapping = true;
             d.highlightCompression = 0.f;
             // Each channel becomes 2 * x - 0.64356. Red would be 0.4 - 0.64356 = -0.24356 and is
             // clamped to 0, green becomes 1.6 - 0.64356 = 0.95644.
             d.saturation = 1.f;
         },
         Rgb(0.2f, 0.8f, 0.4f), Rgb(0.f, 0.95644f, 0.15644f)},
        {"negative and NaN clamp to 0", [](PostProcessData&) {}, Rgb(-1.f, std::numeric_limits<f32>::quiet_NaN(), 0.5f),
         Rgb(0.f, 0.f, 0.5f)},
        {"display gamma 2.2", [](PostProcessData& d) { d.displayGamma = 2.2f; }, Rgb(0.5f, 1.f, 0.f),
         Rgb(0.72974f, 1.f, 0.f)},
        {"display gamma after tone mapping",
         [](PostProcessData& d) {
             d.toneMapping = true;
             d.highlightCompression = 2.f;
             // The compression turns 1 into 0.625 first, then the gamma takes its square root,
             // 0.79057. In the opposite order 1 would stay 1 under the gamma and end at 0.625.
             d.displayGamma = 2.f;
         },
         Rgb(1.f, 2.f, 0.f), Rgb(0.79057f, 1.f, 0.f)},
        {"display gamma keeps the clamp of NaN and negatives", [](PostProcessData& d) { d.displayGamma = 2.2f; },
         Rgb(-1.f, std::numeric_limits<f32>::quiet_NaN(), 4.f), Rgb(0.f, 0.f, 1.87786f)},
        {"display gamma 0 leaves the colour linear", [](PostProcessData& d) { d.displayGamma = 0.f; },
         Rgb(0.25f, 0.5f, 2.f), Rgb(0.25f, 0.5f, 2.f)},
        {"display gamma NaN leaves the colour linear",
         [](PostProcessData& d) { d.displayGamma = std::numeric_limits<f32>::quiet_NaN(); }, Rgb(0.25f), Rgb(0.25f)},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        PostProcessData data = plain();
        c.change(data);
        const ColorMapping mapping(data);
        // The fourth lane is 0.7, neither 0 nor 1, so a step that overwrites, scales or encodes it
        // shows up in the exact comparison below.
        const Rgb mapped = mapping.map(Rgb(c.input.r, c.input.g, c.input.b, 0.7f), {});
        // The expected values are rounded to five decimals, so the default tolerance of 1e-5 would
        // be too tight.
        expectNear(mapped, c.expected, 1e-4f);
        EXPECT_EQ(mapped.a, 0.7f);
    }
}

TEST(ColorMappingTest, WhiteBalanceKeepsWhiteAtDaylightAndCompensatesWarmLight) {
    PostProcessData data = plain();
    expectNear(ColorMapping(data).getWhiteBalanceMultiplier(), Rgb(1.f));
    data.whiteBalance = 3000.f;
    // Exposure is set as well to show that it enters the overall multiplier, as 2^1, but not the
    // white balance multiplier, whose luminance must still be 1.
    data.exposureValue = 1.f;
    const ColorMapping warm(data);
    const Rgb multiplier = warm.getWhiteBalanceMultiplier();
    // Light of 3000 K is reddish, so compensating it raises blue above green and green above red.
    EXPECT_GT(multiplier.b, multiplier.g);
    EXPECT_GT(multiplier.g, multiplier.r);
    EXPECT_NEAR(0.2126f * multiplier.r + 0.7152f * multiplier.g + 0.0722f * multiplier.b, 1.f, 1e-4f);
    expectNear(warm.getOverallMultiplier(), 2.f * multiplier);
}

TEST(ColorMappingTest, TheGreenMagentaTintScalesTheWhiteBalancesGreen) {
    // Green times 1 - tint / 2 against red and blue, at unit luminance of white.
    for (const f32 tint : {-1.f, 0.5f, 1.f}) {
        PostProcessData data = plain();
        data.whiteBalance = 4000.f;
        const Rgb neutral = ColorMapping(data).getWhiteBalanceMultiplier();
        data.greenMagentaTint = tint;
        const Rgb tinted = ColorMapping(data).getWhiteBalanceMultiplier();
        // Bringing the luminance back to 1 rescales all three channels, so the tint's factor is
        // visible only in ratios. A tint of -1 raises green against red by 1.5, 0.5 lowers it to
        // 0.75 and 1 to 0.5.
        EXPECT_NEAR((tinted.g / tinted.r) / (neutral.g / neutral.r), 1.f - 0.5f * tint, 1e-4f) << tint;
        EXPECT_NEAR(tinted.b / tinted.r, neutral.b / neutral.r, 1e-4f) << tint;
        EXPECT_NEAR(0.2126f * tinted.r + 0.7152f * tinted.g + 0.0722f * tinted.b, 1.f, 1e-4f) << tint;
    }
}

TEST(ColorMappingTest, VignetteDarkensTowardsTheCorners) {
    PostProcessData data = plain();
    data.vignetteIntensity = 1.f;
    // Odd sizes put a pixel exactly in the middle: (50, 25) is the centre, (100, 25) the middle of
    // the right edge and (100, 50) the last corner.
    data.imageSize = {101, 51};
    const ColorMapping mapping(data);
    EXPECT_NEAR(mapping.map(Rgb(1.f), {50, 25}).r, 1.f, 1e-6f);
    const f32 edge = mapping.map(Rgb(1.f), {100, 25}).r;
    const f32 corner = mapping.map(Rgb(1.f), {100, 50}).r;
    EXPECT_LT(edge, 1.f);
    EXPECT_LT(corner, edge);
    EXPECT_NEAR(corner, 0.f, 0.05f);
    // Without the window's size there is no vignette.
    data.imageSize = {};
    // The same corner pixel that was almost black above must now be exactly 1, although the
    // intensity is still 1.
    EXPECT_EQ(ColorMapping(data).map(Rgb(1.f), {100, 50}).r, 1.f);
}

TEST(ColorMappingTest, CurvesRunMasterThenChannelAndCanBeSkipped) {
    PostProcessData data = plain();
    data.curvesEnabled = true;
    // The master curve halves its input and the green curve returns 1 - x. Green 0.8 therefore
    // becomes 0.4 and then 0.6; with the channel curve first it would be 0.2 and then 0.1.
    data.curves[ColorCurve::MASTER] = {{{0.f, 0.f}, {1.f, 0.5f}}, CurveInterpolation::LINEAR_SPLINES};
    data.curves[ColorCurve::GREEN] = {{{0.f, 1.f}, {1.f, 0.f}}, CurveInterpolation::LINEAR_SPLINES};
    const ColorMapping mapping(data);
    expectNear(mapping.map(Rgb(0.8f, 0.8f, 0.4f), {}), Rgb(0.4f, 0.6f, 0.2f));
    expectNear(mapping.map(Rgb(0.8f, 0.8f, 0.4f), {}, ImageOperatorsFlag::SKIP_CURVES), Rgb(0.8f, 0.8f, 0.4f));
    // The display gamma comes after the curves and is left out on its own.
    data.displayGamma = 2.f;
    const ColorMapping encoded(data);
    // The square roots of the curve results 0.4, 0.6 and 0.2. A gamma before the curves would give
    // red sqrt(0.8) / 2 = 0.447 instead of 0.632.
    expectNear(encoded.map(Rgb(0.8f, 0.8f, 0.4f), {}), Rgb(0.63246f, 0.7746f, 0.44721f));
    expectNear(encoded.map(Rgb(0.8f, 0.8f, 0.4f), {}, ImageOperatorsFlag::SKIP_DISPLAY_GAMMA), Rgb(0.4f, 0.6f, 0.2f));
    expectNear(
        encoded.map(Rgb(0.8f, 0.8f, 0.4f), {},
                    ImageOperatorsFlags(ImageOperatorsFlag::SKIP_CURVES) | ImageOperatorsFlag::SKIP_DISPLAY_GAMMA),
        Rgb(0.8f, 0.8f, 0.4f));
    // The curve points remain in the data; the switch alone decides whether the mapping has
    // curves.
    data.curvesEnabled = false;
    EXPECT_FALSE(ColorMapping(data).hasCurves());
}

class ColorMappingLutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: tests run in parallel processes.
        mFolder = std::filesystem::path(::testing::TempDir()) / "vantor-post-colormapping" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(mFolder);
    }
    // GoogleTest calls this after a failed assertion in the test body too, so no folder is left
    // for the next run.
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    String write(const char* name, const char* text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a reader gets its path.
        std::ofstream(mFolder / name) << text;
        return String::fromUtf8((mFolder / name).string());
    }

    std::filesystem::path mFolder;
};

/// Inverts every channel.
constexpr const char* INVERTING_CUBE = "LUT_3D_SIZE 2\n1 1 1\n0 1 1\n1 0 1\n0 0 1\n1 1 0\n0 1 0\n1 0 0\n0 0 0\n";

TEST_F(ColorMappingLutTest, LutIsAppliedWithItsOpacity) {
    PostProcessData data = plain();
    data.lutEnabled = true;
    data.lutPath = write("invert.cube", INVERTING_CUBE);
    const std::pair<f32, Rgb> cases[] = {
        {1.f, Rgb(0.75f, 0.5f, 0.f)}, {0.5f, Rgb(0.5f, 0.5f, 0.5f)}, {0.f, Rgb(0.25f, 0.5f, 1.f)}};
    for (const auto& [opacity, expected] : cases) {
        data.lutOpacity = opacity;
        const ColorMapping mapping(data);
        // A LUT counts as present even at opacity 0, where the result is the unchanged input. At
        // 0.5 the result is the mean of input and inverse: red (0.25 + 0.75) / 2 = 0.5.
        EXPECT_TRUE(mapping.hasLut());
        expectNear(mapping.map(Rgb(0.25f, 0.5f, 1.f), {}), expected);
    }
    // Logarithmic input: 2^-2 sits at (−2 + 10) / 16 of the table.
    data.lutOpacity = 1.f;
    // With linear input the inverting table would turn 0.25 into 0.75. The logarithmic position is
    // 8 / 16 = 0.5, and its inverse is 0.5 again.
    data.lutLogInput = true;
    expectNear(ColorMapping(data).map(Rgb(0.25f), {}), Rgb(0.5f));
    data.lutEnabled = false;
    EXPECT_FALSE(ColorMapping(data).hasLut());
}

TEST_F(ColorMappingLutTest, UnreadableLutIsReportedAndLeftOut) {
    PostProcessData data = plain();
    data.lutEnabled = true;
    // Two ways to fail: a table with one of its eight rows, and a path where no file was written.
    for (const String& path :
         {write("broken.cube", "LUT_3D_SIZE 2\n0 0 0\n"), String::fromUtf8((mFolder / "missing.cube").string())}) {
        data.lutPath = path;
        // A new log for each path, so the count below is the number of messages for this file
        // alone.
        const SharedPtr<MessageLog> log = makeShared<MessageLog>();
        const ColorMapping mapping(data, log);
        EXPECT_FALSE(mapping.hasLut());
        ASSERT_EQ(log->messages.size(), 1);
        EXPECT_TRUE(log->messages[0].text.contains(path)) << log->messages[0].text;
        // A failed load does not stop the mapping; the pixel passes as if no LUT had been asked
        // for.
        expectNear(mapping.map(Rgb(0.3f), {}), Rgb(0.3f));
    }
}

// Hue is in degrees and travels in the red lane, saturation and value in green and blue. For (0.2,
// 0.8, 0.4) the value is 0.8, the saturation 0.6 / 0.8 = 0.75 and the hue 60 * (2 + 0.2 / 0.6) =
// 140. Grey and black have no hue, and black no saturation either; both are expected as 0, not as
// the NaN of a division by zero.
TEST(ColorMappingTest, HsvConversionsRoundTrip) {
    const std::pair<Rgb, Rgb> cases[] = {
        {Rgb(1.f, 0.f, 0.f), Rgb(0.f, 1.f, 1.f)},         {Rgb(0.f, 1.f, 0.f), Rgb(120.f, 1.f, 1.f)},
        {Rgb(0.f, 0.f, 0.5f), Rgb(240.f, 1.f, 0.5f)},     {Rgb(1.f, 1.f, 0.f), Rgb(60.f, 1.f, 1.f)},
        {Rgb(0.4f, 0.4f, 0.4f), Rgb(0.f, 0.f, 0.4f)},     {Rgb(0.f), Rgb(0.f)},
        {Rgb(0.2f, 0.8f, 0.4f), Rgb(140.f, 0.75f, 0.8f)},
    };
    for (const auto& [rgb, hsv] : cases) {
        expectNear(rgbToHsv(rgb), hsv, 1e-4f);
        expectNear(hsvToRgb(hsv), rgb, 1e-5f);
    }
}

TEST(ColorMappingTest, PostProcessDataIsReadFromTheSettings) {
    SimpleSettings settings;
    const PostProcessData defaults = getPostProcessData(settings, {640, 480});
    EXPECT_TRUE(defaults.toneMapping);
    EXPECT_EQ(defaults.imageSize, Pixel(640, 480));
    EXPECT_EQ(defaults.whiteBalance, 6500.f);
    EXPECT_EQ(defaults.curves[ColorCurve::BLUE].points.size(), 2);
    EXPECT_EQ(defaults.displayGamma, 2.2f);

    // The four float properties get different values, so a field that reads another one's index
    // fails its check below.
    settings.setProperty(340, Property(1.5f));
    settings.setProperty(345, Property(true));
    settings.setProperty(364, Property(true));
    settings.setProperty(384, Property(String(u"/luts/a.cube")));
    settings.setProperty(373, Property(1));
    settings.setProperty(368, Property(true));
    settings.setProperty(355, Property(6));
    settings.setProperty(360, Property(4.f));
    settings.setProperty(330, Property(1.8f));
    settings.setProperty(891, Property(-0.5f));
    const PostProcessData data = getPostProcessData(settings);
    EXPECT_EQ(data.greenMagentaTint, -0.5f);
    // Both the exposure value and the photographic switch are passed on as stored; choosing
    // between them is left to ColorMapping.
    EXPECT_EQ(data.exposureValue, 1.5f);
    EXPECT_TRUE(data.photographicExposure);
    EXPECT_TRUE(data.lutEnabled);
    EXPECT_EQ(data.lutPath, String(u"/luts/a.cube"));
    EXPECT_EQ(data.curves[ColorCurve::RED].interpolation, CurveInterpolation::LINEAR_SPLINES);
    EXPECT_TRUE(data.bloomGlare.enabled);
    EXPECT_EQ(data.bloomGlare.streakCount, 6);
    EXPECT_EQ(data.bloomGlare.threshold, 4.f);
    EXPECT_EQ(data.displayGamma, 1.8f);
}

} // namespace
