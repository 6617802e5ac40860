// The viewport preview that the colour-correction, mix, tone-map control and normal maps share: their own colour
// evaluation over one unit square.

#include "TexmapFixture.h"

#include "VantorMaxShared/UvwContext.h"
#include "VantorMaxUtils/ColorCorrectTex/ColorCorrectTex.h"
#include "VantorMaxUtils/MixTex/MixTex.h"
#include "VantorMaxUtils/NormalTex/NormalTex.h"
#include "VantorMaxUtils/TonemapControlTex/TonemapControlTex.h"

#include <algorithm>
#include <functional>

namespace {

using namespace Tulmar::Vantor;
using TexmapTest::NewMap;
using TexmapTest::RecordingMaker;

/// Colour (u, v, 0.25) at the point's first map channel.
class UvMap : public Texmap {
public:
    Class_ID ClassID() override { return Class_ID(0x7e570006, 1); }
    // The colour varies along both axes, so a preview that is flipped, transposed or shifted gives
    // different pixels, which a constant colour would hide.
    AColor EvalColor(ShadeContext& sc) override {
        const Point3 uvw = sc.UVW(1);
        return AColor(uvw.x, uvw.y, 0.25f, 1.f);
    }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.f, 0.f, 0.f); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    RefTargetHandle Clone(RemapDir&) override { return new UvMap; }
};

// Clamps first, because converting a float outside the range of WORD is undefined. The conversion
// then cuts off the fraction: 0.25 gives 16383.75 and so 16383. The comparisons below are exact,
// so the preview has to round the same way.
WORD toWord(const float c) {
    return WORD(std::clamp(c, 0.f, 1.f) * 65535.f);
}

// Takes the expected pixels from each map's own EvalColor, so the test needs no knowledge of what
// the individual maps do to a colour.
TEST(ViewportPreviewTest, EachMapShowsItsOwnColourOverOneUnitSquare) {
    struct Case {
        const char* name;
        ClassDesc2& desc;
        // The colour correction input is set through its parameter block, while the other three
        // maps take theirs through sub-map slot 0.
        std::function<void(Texmap&, Texmap*)> setInput;
    };
    const auto slotZero = [](Texmap& map, Texmap* input) { map.SetSubTexmap(0, input); };
    const Case cases[] = {
        {"colour correction", colorCorrectTexClassDesc(),
         [](Texmap& map, Texmap* input) {
             map.GetParamBlock(0)->SetValue(ColorCorrectTexParams::INPUT_TEXMAP, 0, input);
         }},
        {"mix", mixTexClassDesc(), slotZero},
        {"tone-map control", tonemapControlTexClassDesc(), slotZero},
        {"normal", normalTexClassDesc(), slotZero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewMap<Texmap> tex(c.desc);
        auto* const input = new UvMap;
        c.setInput(*tex.map, input);
        EXPECT_TRUE(tex->SupportTexDisplay());

        // The maker prefers 256, which is below the minimum side, so the preview is expected at
        // 1024 instead.
        RecordingMaker maker(256);
        // Starts from an empty interval, so the preview has to set it; merely intersecting with it
        // would leave it empty.
        Interval valid = NEVER;
        BITMAPINFO* const dib = tex->GetVPDisplayDIB(0, maker, valid);
        ASSERT_NE(dib, nullptr);
        // The caller frees the bitmap. It goes back through a BYTE pointer with delete[], which
        // must match the way it was allocated. The pixels checked below are the maker's own.
        delete[] reinterpret_cast<BYTE*>(dib);
        // At least 1024 a side, tiled, and valid at the time asked for, whatever the interval held before.
        const int n = 1024;
        // Fatal, because the pixel index below is computed from this size.
        ASSERT_EQ(maker.width, n);
        ASSERT_EQ(maker.height, n);
        EXPECT_EQ(maker.symflags, 3);
        EXPECT_TRUE(valid.InInterval(0));

        // Rows run downwards from v = 1; every row of every task is written.
        UvwContext point(0);
        for (const auto& [i, j] : {std::pair{0, 0}, std::pair{9, 1000}, std::pair{10, 3}, std::pair{n / 2, n / 3},
                                   std::pair{n - 1, n - 1}}) {
            SCOPED_TRACE(testing::Message() << "pixel " << i << ", " << j);
            // Samples the centre of the pixel. Row 0, column 0 lies at u = 0.5/1024 and v = 1 -
            // 0.5/1024, so i runs down in v and j runs along u.
            point.setUvw(Point3((float(j) + 0.5f) / float(n), 1.f - (float(i) + 0.5f) / float(n), 0.f));
            const AColor expected = tex->EvalColor(point);
            // Rows are stored one after the other from the top, so i selects the row and j the
            // column.
            const BMM_Color_64& pixel = maker.pixels[size_t(i) * size_t(n) + size_t(j)];
            EXPECT_EQ(pixel.r, toWord(expected.r));
            EXPECT_EQ(pixel.g, toWord(expected.g));
            EXPECT_EQ(pixel.b, toWord(expected.b));
            EXPECT_EQ(pixel.a, toWord(expected.a));
        }
    }
}

// A preferred size above the minimum is kept as it is. The map passes its input through, so the
// corner pixels can be computed by hand from UvMap's colour without calling EvalColor.
TEST(ViewportPreviewTest, ThePassThroughMapShowsItsInputAndALargerPreferredSizeHolds) {
    NewMap<TonemapControlTex> tex(tonemapControlTexClassDesc());
    tex->SetSubTexmap(0, new UvMap);
    RecordingMaker maker(2048);
    Interval valid;
    delete[] reinterpret_cast<BYTE*>(tex->GetVPDisplayDIB(0, maker, valid));
    ASSERT_EQ(maker.width, 2048);
    const BMM_Color_64& topLeft = maker.pixels[0];
    // Half a pixel is 0.5/2048, which scales to about 15.9998 and is cut to 15. Sampling at the
    // pixel's edge would give 0 instead.
    EXPECT_EQ(topLeft.r, toWord(0.5f / 2048.f));
    EXPECT_EQ(topLeft.g, toWord(1.f - 0.5f / 2048.f));
    EXPECT_EQ(topLeft.b, toWord(0.25f));
    // The opposite corner swaps the two values: u is near 1 and v near 0, which confirms the
    // direction of both axes at full size.
    const BMM_Color_64& bottomRight = maker.pixels.back();
    EXPECT_EQ(bottomRight.r, toWord(1.f - 0.5f / 2048.f));
    EXPECT_EQ(bottomRight.g, toWord(0.5f / 2048.f));
}

} // namespace
