// The solid-colour and data maps: the colour each way of giving it evaluates to, the render-core maps their blocks
// convert to, and the renumbering of an old data map's mode.

#include "VantorMaxUtils/ColorTex/ColorTex.h"
#include "VantorMaxUtils/DataTex/DataTex.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "maxsdk/TexDisplay.h"

#include "tintlib/ConstantColorMap.h"
#include "tintlib/DebugMap.h"

#include "OlderBlockLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace ColorTexParams;

// Takes the holder interface, so the colour and the data map can share it. The converter and
// context end with the call, while the returned pointer keeps the converted map alive.
SharedPtr<IMap> convert(IMapHolder& holder, const TimeValue t = 0) {
    TexmapToIMapConverter converter(TexmapToIMapConverter::Options{});
    ConversionContext context(&converter, nullptr, {}, false);
    return holder.getMap(t, context);
}

// Creates the map in the constructor and deletes it in the destructor, so each test starts from
// the block's defaults. Tests read the colour either directly with colorTexColor or, through
// converted(), as the renderer's map receives it.
struct ColorTexTest : testing::Test {
    ColorTexTest()
        : map(static_cast<ColorTex*>(colorTexClassDesc().Create())) {}
    ~ColorTexTest() override { map->DeleteThis(); }
    IParamBlock2& block() const { return *map->GetParamBlock(0); }
    ConstantColorMap::ConstantColorMapData converted() const {
        const SharedPtr<IMap> result = convert(*map);
        auto* const constant = dynamic_cast<ConstantColorMap*>(result.get());
        // Records the failure and falls through to default data, as a fatal assertion isn't
        // possible in a function returning a value.
        EXPECT_NE(constant, nullptr);
        return constant ? constant->data() : ConstantColorMap::ConstantColorMapData();
    }
    ColorTex* map;
};

// The expected numbers are written to four decimals, so the comparison allows 1e-4. Alpha is not
// compared.
void expectColor(const AColor& actual, const float r, const float g, const float b) {
    EXPECT_NEAR(actual.r, r, 1e-4f);
    EXPECT_NEAR(actual.g, g, 1e-4f);
    EXPECT_NEAR(actual.b, b, 1e-4f);
}

// A valid text always loses gamma: 0x80 is 128/255 = 0.502, and 0.502 to the power 2.2 is 0.2195.
// Three-digit and empty texts give pure red, which the green channel tells apart from ff8000.
TEST_F(ColorTexTest, HexTextsIgnorePoundSpacesTabsAndCaseAndElseGiveRed) {
    struct Case {
        const MCHAR* text;
        float r, g, b;
    };
    const Case cases[] = {
        {L"#ff8000", 1.f, 0.2195f, 0.f},
        {L"ff8000", 1.f, 0.2195f, 0.f},
        {L"FF 80 00", 1.f, 0.2195f, 0.f},
        {L"#ff\t8000", 1.f, 0.2195f, 0.f},
        {L" #FF8000 ", 1.f, 0.2195f, 0.f},
        {L"#fff", 1.f, 0.f, 0.f},
        {L"", 1.f, 0.f, 0.f},
    };
    block().SetValue(METHOD, 0, 3);
    // Both settings share one table of expected colours, because the linear flag must have no
    // effect on hex input.
    for (const bool linear : {true, false}) {
        block().SetValue(INPUT_IS_LINEAR, 0, linear);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << std::wstring(c.text).size() << " characters, linear " << linear);
            block().SetValue(HEX_COLOR, 0, c.text);
            expectColor(colorTexColor(block(), 0), c.r, c.g, c.b);
        }
    }
}

// Without the linear flag 0.5 becomes 0.5^2.2 = 0.2176 and 2 becomes 4.5948, so values above one
// aren't clamped. A negative base has no real power of 2.2, so the magnitude is converted and the
// sign put back: -0.5 gives -0.2176. The unknown method 7 is treated as the solid colour.
TEST_F(ColorTexTest, SolidAndHdrColoursLoseGammaOnlyWhenNotLinearKeepingTheSign) {
    block().SetValue(COLOR, 0, Color(0.5f, 0.5f, 0.5f));
    block().SetValue(COLOR_HDR, 0, Point3(-0.5f, 2.f, 0.5f));
    struct Case {
        int method;
        bool linear;
        float r, g, b;
    };
    for (const Case c :
         {Case{0, true, 0.5f, 0.5f, 0.5f}, Case{0, false, 0.2176f, 0.2176f, 0.2176f}, Case{1, true, -0.5f, 2.f, 0.5f},
          Case{1, false, -0.2176f, 4.5948f, 0.2176f}, Case{7, false, 0.2176f, 0.2176f, 0.2176f}}) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << ", linear " << c.linear);
        block().SetValue(METHOD, 0, c.method);
        block().SetValue(INPUT_IS_LINEAR, 0, c.linear);
        expectColor(colorTexColor(block(), 0), c.r, c.g, c.b);
    }
}

TEST_F(ColorTexTest, KelvinIsNormalisedToItsBrightestChannelAndTheMultiplierScalesTheRenderedColourOnly) {
    block().SetValue(METHOD, 0, 2);
    block().SetValue(INPUT_IS_LINEAR, 0, false);
    const AColor color = colorTexColor(block(), 0);
    // The comparison is exact on purpose: the brightest channel is the one the others are scaled
    // by, so it must be 1 with no rounding left over.
    EXPECT_EQ(std::max({color.r, color.g, color.b}), 1.f);
    EXPECT_GT(std::min({color.r, color.g, color.b}), 0.5f) << "6500 K is near white";

    // Set after the colour was read, so that reading serves as the unmultiplied reference. Alpha
    // would come out as 0.5 if the multiplier reached it.
    block().SetValue(MULTIPLIER, 0, 2.f);
    block().SetValue(ALPHA, 0, 0.25f);
    const auto data = converted();
    const Rgb rendered = data.get(data.color);
    EXPECT_FLOAT_EQ(rendered.r, 2.f * color.r);
    EXPECT_FLOAT_EQ(rendered.g, 2.f * color.g);
    EXPECT_FLOAT_EQ(rendered.b, 2.f * color.b);
    EXPECT_FLOAT_EQ(data.get(data.alpha), 0.25f) << "alpha is not scaled";
}

TEST_F(ColorTexTest, TheViewportShowsOnePixelOfTheRenderedColour) {
    block().SetValue(ColorTexParams::COLOR, 0, Color(0.2f, 0.4f, 0.6f));
    block().SetValue(ColorTexParams::MULTIPLIER, 0, 2.f);
    block().SetValue(ColorTexParams::ALPHA, 0, 0.5f);
    EXPECT_TRUE(map->SupportTexDisplay());
    MaxStandIn::RecordingTexHandleMaker maker;
    // Starts as the empty interval, so FOREVER below can only have come from the call.
    Interval valid = NEVER;
    BITMAPINFO* const dib = map->GetVPDisplayDIB(0, maker, valid, FALSE, TRUE, TRUE);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->bmiHeader.biWidth, 1);
    EXPECT_EQ(dib->bmiHeader.biHeight, 1);
    EXPECT_EQ(valid, FOREVER);
    // Blue, green, red, alpha: the multiplied colour (0.4, 0.8, 1.2) clamped, with the map's alpha.
    const BYTE* const pixel = reinterpret_cast<const BYTE*>(dib) + sizeof(BITMAPINFOHEADER);
    // The pixel follows the header directly, with no colour table between them. In numbers, 0.4
    // gives 102, 0.8 gives 204, 1.2 is cut to 255, and alpha 0.5 gives 127.5, rounded up to 128.
    EXPECT_EQ(std::vector<BYTE>(pixel, pixel + 4), (std::vector<BYTE>{255, 204, 102, 128}));
    // The caller owns the bitmap and has to free it as the byte array it was allocated as, not as
    // a BITMAPINFO.
    delete[] reinterpret_cast<BYTE*>(dib);
    EXPECT_NE(map->GetActiveTexHandle(0, maker), DWORD_PTR(0)) << "the viewport's texture";
}

// Modes 3 and 17 pass through, while 25 and -1 both end as 17, so a stored value outside the known
// modes falls back instead of stopping the conversion.
TEST(DataTexTest, ConvertsToADebugMapOfTheModeOnTheFirstUvwChannel) {
    auto* const map = static_cast<DataTex*>(dataTexClassDesc().Create());
    for (const auto& [stored, converted] : {std::pair{17, 17}, std::pair{3, 3}, std::pair{25, 17}, std::pair{-1, 17}}) {
        SCOPED_TRACE(stored);
        map->GetParamBlock(0)->SetValue(DATA_TEX_MODE, 0, stored);
        const SharedPtr<IMap> result = convert(*map);
        auto* const debug = dynamic_cast<DebugMap*>(result.get());
        ASSERT_NE(debug, nullptr);
        EXPECT_EQ(debug->data().get(debug->data().mode), DebugMap::Mode(converted));
        EXPECT_EQ(debug->data().get(debug->data().uvwChannel), 1);
    }
    map->DeleteThis();
}

// At version 1983000 mode 12 loads as 10, 11 as 9 and 5 as 4, while 2 and 9 stay. The shift grows
// with the number, and two saved modes can load as the same one. Versions 1983713 and 1983813 keep
// their numbers, but 1983814 is renumbered, so the version test is not a plain upper limit.
TEST(DataTexTest, ScenesFromBeforeTheCurrentBlockRenumberTheMode) {
    struct Case {
        DWORD version;
        int saved;
        int loaded;
    };
    const Case cases[] = {
        {1983000, 12, 10}, {1983000, 2, 2},   {1983000, 5, 4}, {1983000, 9, 9},
        {1983000, 11, 9},  {1983713, 12, 12}, {1983813, 5, 5}, {1983814, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " mode " << c.saved);
        ParamBlockDesc2 older(0, L"VantorDataTexCd", 0, nullptr, P_VERSION);
        older.SetVersion(c.version);
        // The default stands for the value saved in the scene, which the upgrade then finds in the
        // loaded block.
        older.AddParam(DATA_TEX_MODE, L"mode", TYPE_INT, P_ANIMATABLE, 0).Default(c.saved);
        MtlBase* const loaded = MapTest::loadWithOlderBlock(dataTexClassDesc(), older);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetParamBlock(0)->GetInt(DATA_TEX_MODE), c.loaded);
        loaded->DeleteThis();
    }
}

} // namespace

namespace {

TEST_F(ColorTexTest, TheRolloutEnablesTheChosenInputAndPreviewsTheColourWithoutTheMultiplier) {
    IParamMap2* const rollout = CreateCPParamMap2(&block(), GetCOREInterface(), moduleInstance, MAKEINTRESOURCEW(5604),
                                                  L"Vantor Solid Color Texmap", 0, &colorTexDlgProc());
    ASSERT_NE(rollout, nullptr);
    const HWND hwnd = rollout->GetHWnd();
    const auto enabled = [hwnd](const int id) { return IsWindowEnabled(GetDlgItem(hwnd, id)) != 0; };
    const struct {
        int method;
        bool swatch, hdr, temperature, hex, linear;
    } cases[] = {
        {0, true, false, false, false, true},
        {1, false, true, false, false, true},
        {2, false, false, true, false, false},
        {3, false, false, false, true, false},
    };
    // Each method enables its own input and disables the rest. The linear switch is available for
    // methods 0 and 1 only, in keeping with hex colours ignoring it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        block().SetValue(METHOD, 0, c.method);
        // The controls are updated while the paint is handled, so the message must be processed
        // before their state is read.
        SendMessageW(hwnd, WM_PAINT, 0, 0);
        EXPECT_EQ(enabled(5468), c.swatch);
        // These six controls belong to the HDR input and have to change state together.
        for (const int id : {5477, 5478, 5470, 5472, 5464, 5466}) {
            EXPECT_EQ(enabled(id), c.hdr) << id;
        }
        EXPECT_EQ(enabled(5479), c.temperature);
        EXPECT_EQ(enabled(5073), c.hex);
        EXPECT_EQ(enabled(5071), c.linear);
    }
    EXPECT_FALSE(enabled(5792)) << "the preview only displays";

    block().SetValue(METHOD, 0, 1);
    block().SetValue(COLOR_HDR, 0, Point3(2.f, 0.5f, -1.f));
    block().SetValue(MULTIPLIER, 0, 3.f);
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    IColorSwatch* const preview = GetIColorSwatch(GetDlgItem(hwnd, 5792));
    ASSERT_NE(preview, nullptr);
    // Red 2 is cut to 255, blue -1 to 0, and green 0.5 gives 128. With the multiplier of 3
    // applied, green would be 1.5 and show as 255.
    EXPECT_EQ(preview->GetColor(), RGB(255, 128, 0));
    ReleaseIColorSwatch(preview);
    wchar_t text[128] = {};
    GetWindowTextW(GetDlgItem(hwnd, 45000), text, 128);
    // The text shows gamma-encoded values: 0.5^(1/2.2) is 0.7297, and times 255 that is 186,
    // against 128 in the swatch.
    EXPECT_EQ(std::wstring(text), L"sRGB 8bit values:\nR: 255, G: 186, B: 0");
    // Closed while the map still exists, since the rollout works on the block that the fixture's
    // destructor deletes with it.
    DestroyCPParamMap2(rollout);
}

} // namespace
