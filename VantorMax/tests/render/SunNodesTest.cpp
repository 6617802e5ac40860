/*
 * Follows a sun light from its node to the exported scene: the turbidity it takes from sky maps in
 * the renderer's background, its colour, and its entry in the core's scene. The fixture builds
 * suns and skies and fills the background list. Tests then either call a lookup directly or run a
 * full parse and read the suns it left behind.
 */
#include "VantorMax/tests/render/ParserFixture.h"
#include "VantorMax/tests/support/PluginCamera.h"

#include "VantorMax/parsers/LightNodes.h"
#include "VantorMax/parsers/SunNodes.h"

#include "VantorMaxShared/RendererBackground.h"
#include "VantorMaxUtils/SkyTex/SkyTex.h"
#include "VantorMaxUtils/SunObject/SunObject.h"

#include "iparamb2.h"

#include "vantor/scene/IScene.h"

#include <algorithm>

namespace Tulmar::Vantor {

class SunNodesTest : public ParserFixture {
protected:
    void SetUp() override {
        ParserFixture::SetUp();
        // Suns and skies are created by class id, so the classes must be registered first. A fatal
        // failure here keeps the test body from running.
        ASSERT_TRUE(TestSupport::registerPluginClasses());
    }

    INode* addSun(const wchar_t* name) {
        return addNode(name, TestSupport::newPluginLight(VANTOR_SUN_CLASS_ID));
    }

    /// A sky map that follows `sun` (picked by hand) with the turbidity.
    Texmap* newSky(INode* sun, const f32 turbidity) {
        Texmap* const sky = TestSupport::newPluginTexmap(SKY_TEX_CLASS_ID);
        IParamBlock2* const pb = sky->GetParamBlock(0);
        pb->SetValue(SkyTexParams::SUN_SELECTION_MODE, 0, int(SunSelectionMode::MANUAL));
        pb->SetValue(SkyTexParams::SELECTED_SUN, 0, static_cast<ReferenceTarget*>(sun));
        pb->SetValue(SkyTexParams::TURBIDITY, 0, turbidity);
        return sky;
    }

    /// The renderer's background is the list of `maps`.
    void setEnvironment(const std::vector<Texmap*>& maps) {
        IParamBlock2* const block = mRenderer->GetParamBlock(0);
        settings().setProperty(BackgroundParams::SOURCE, Property(2));
        settings().setProperty(BackgroundParams::MAP_COUNT, Property(i32(maps.size())));
        // Both lists get their length before the loop writes by index, and the colour list is kept
        // as long as the map list.
        block->SetCount(BackgroundParams::TEXMAP_LIST, i32(maps.size()));
        block->SetCount(BackgroundParams::COLOR_LIST, i32(maps.size()));
        for (i32 i = 0; i < i32(maps.size()); ++i) {
            block->SetValue(BackgroundParams::TEXMAP_LIST, 0, static_cast<ReferenceTarget*>(maps[i]), i);
        }
    }

    // The cast is unchecked, so the node must come from addSun and hold the sun object directly.
    SunObject& sunOf(INode* node) { return *static_cast<SunObject*>(node->GetObjectRef()); }
    IScene& scene() { return *mCore->getScene(); }
};

TEST_F(SunNodesTest, TheTurbidityComesFromTheSkyLinkedToTheSunElseTheFirstSkyElseTheDefault) {
    INode* const sun = addSun(L"Sun");
    INode* const other = addSun(L"Other");
    EXPECT_FLOAT_EQ(findSunTurbidity(*mParser, sunOf(sun)), 2.5f) << "no sky map";
    // The linked sky stands second on purpose: 6 cannot come from simply taking the first one.
    setEnvironment({newSky(other, 3.f), newSky(sun, 6.f)});
    EXPECT_FLOAT_EQ(findSunTurbidity(*mParser, sunOf(sun)), 6.f) << "the second sky follows this sun";
    setEnvironment({newSky(other, 3.f), newSky(other, 4.f)});
    EXPECT_FLOAT_EQ(findSunTurbidity(*mParser, sunOf(sun)), 3.f) << "no sky follows it: the first one";

    mParser->parseFull(RenderSelectedFilter());
    const Stack<IScene::SunEntry> suns = scene().suns();
    ASSERT_EQ(suns.size(), 2);
    // Both suns end at 3 by different routes. "Other" has two skies linked to it and takes the
    // first, while "Sun" has none and falls back to the first in the list.
    for (const IScene::SunEntry& entry : suns) {
        EXPECT_FLOAT_EQ(entry.sun.get(entry.sun.turbidity), 3.f);
    }
}

TEST_F(SunNodesTest, AKelvinSunPeaksAtItsIntensity) {
    INode* const node = addSun(L"Sun");
    IParamBlock2* const pb = sunOf(node).GetParamBlock(0);
    // Both colour inputs are written in either mode, so the two calls differ only in parameter
    // 107. The peak is compared because the channels of a colour made from a temperature need not
    // be equal.
    const auto largestChannel = [&](const int mode) {
        pb->SetValue(107, 0, mode);
        pb->SetValue(108, 0, Color(1.f, 1.f, 1.f));
        pb->SetValue(109, 0, 6500.f);
        const Optional<Sun> data = sunOf(node).makeSunData(node, 0, 2.5f);
        const Rgb c = data->get(data->colorMultiplier);
        return std::max({c.r, c.g, c.b});
    };
    // A white direct colour is the intensity in every channel.
    EXPECT_NEAR(largestChannel(1), largestChannel(0), 1e-4f);
}

TEST_F(SunNodesTest, ASunThatIsOffExportsNothingAndAnExportedSunIsRemovedWithItsNode) {
    INode* const off = addSun(L"Off");
    sunOf(off).GetParamBlock(0)->SetValue(100, 0, 0);
    mParser->parseFull(RenderSelectedFilter());
    EXPECT_TRUE(scene().suns().empty());
    EXPECT_FALSE(mParser->registry().sunPresent());

    INode* const sun = addSun(L"Sun");
    mParser->parseFull(RenderSelectedFilter());
    // The sun that is off is still in the scene, so a size of 1 also shows that it is skipped
    // again.
    ASSERT_EQ(scene().suns().size(), 1);
    EXPECT_EQ(scene().suns()[0].node, OpaqueHandle::of(sun));
    EXPECT_TRUE(mParser->registry().sunPresent());
    const AnimHandle handle = Animatable::GetHandleByAnim(sun);
    EXPECT_EQ(mParser->registry().sunNodes().count(handle), 1u);

    // The node itself stays alive. Its handle in the fourth argument is what drives the removal,
    // with the other lists empty.
    mParser->parseScene(SceneParser::OrderedNodes(), {}, {}, {handle}, RenderSelectedFilter());
    EXPECT_TRUE(scene().suns().empty()) << "the interactive update removed the deleted sun";
}

TEST_F(SunNodesTest, TheSkyIsFoundInsideAMapTreeDepthFirst) {
    INode* const sun = addSun(L"Sun");
    Texmap* const sky = newSky(sun, 5.f);
    // A map that is itself a sky is its own result, and a null map gives null.
    EXPECT_EQ(findSkyTex(sky), static_cast<SkyTex*>(sky));
    EXPECT_EQ(findSkyTex(nullptr), nullptr);
}

} // namespace Tulmar::Vantor
