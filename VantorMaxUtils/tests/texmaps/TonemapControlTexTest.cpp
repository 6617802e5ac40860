// The tone-map control map: the render-core map it builds from its switches and input.

#include "TexmapFixture.h"

#include "VantorMaxUtils/TonemapControlTex/TonemapControlTex.h"

#include "tintlib/TonemapControlMap.h"
#include "vantor/scene/SettableShadeContext.h"

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace TonemapControlTexParams;
using TexmapTest::NewMap;

// Each row builds a fresh map and turns off at most one switch, then reads all three properties. A
// switch wired to the wrong property therefore shows up twice: once where it should act and once
// where it should not.
TEST(TonemapControlTexTest, EachSwitchChangesOnlyItsOwnProperty) {
    struct Case {
        ParamID off;
        bool exposure, lut, toneMapping;
    };
    // The first row has 0 for "no switch turned off", which makes it a check that all three
    // properties are on by default. This relies on none of the three switch ids being 0.
    const Case cases[] = {
        {0, true, true, true},
        {EXPOSURE_AFFECTED, false, true, true},
        {LUT_AFFECTED, true, false, true},
        {TONE_MAPPING_AFFECTED, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off);
        NewMap<TonemapControlTex> tex(tonemapControlTexClassDesc());
        tex.block()->SetValue(INPUT_TEXMAP, 0, static_cast<Texmap*>(new TexmapTest::GreyMap(0.5f)));
        if (c.off != 0) {
            tex.block()->SetValue(c.off, 0, 0);
        }
        const SharedPtr<TonemapControlMap> map = TexmapTest::buildMap<TonemapControlMap>(tex.map);
        ASSERT_TRUE(map);
        const auto& data = map->data();
        EXPECT_EQ(data.get(data.exposureAffected), c.exposure);
        EXPECT_EQ(data.get(data.lutAffected), c.lut);
        EXPECT_EQ(data.get(data.toneMappingAffected), c.toneMapping);
        const ColorOrMap input = data.get(data.inputMap);
        // With a map connected, the constant colour beside it is zero in all four channels, alpha
        // included.
        EXPECT_TRUE(input.usesMap());
        EXPECT_EQ(input.color, Rgb(0.f, 0.f, 0.f, 0.f));
    }
}

// Follows the empty input through to evaluation: the slot still exists and reports itself as on,
// the built map has no input map, and the evaluated colour is black with alpha 1.
TEST(TonemapControlTexTest, WithoutInputTheMapIsOpaqueBlack) {
    NewMap<TonemapControlTex> tex(tonemapControlTexClassDesc());
    ASSERT_EQ(tex->NumSubTexmaps(), 1);
    EXPECT_EQ(std::wstring(tex->GetSubTexmapSlotName(0).data()), L"Input");
    EXPECT_EQ(tex->SubTexmapOn(0), 1);
    const SharedPtr<TonemapControlMap> map = TexmapTest::buildMap<TonemapControlMap>(tex.map);
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->data().get(map->data().inputMap).map);
    // Evaluation is called directly here, without a renderer around it, so the test prepares the
    // map itself first.
    map->ensurePrepared();
    const SettableShadeContext context;
    const RgbAlpha color = map->evalColorImpl(context, nullptr);
    EXPECT_EQ(color.color.r + color.color.g + color.color.b, 0.f);
    EXPECT_FLOAT_EQ(color.alpha, 1.f);
}

} // namespace
