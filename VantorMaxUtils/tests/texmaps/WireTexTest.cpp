// The wire map: the wireframe map it builds and the rollout's enabled controls.

#include "TexmapFixture.h"

#include "VantorMaxUtils/WireTex/WireTex.h"

#include "tintlib/WireframeMap.h"

#include "../mtl/MtlFixture.h"

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace WireTexParams;
using TexmapTest::NewMap;

// Checks the wire texmap from two sides: the parameter block values that reach the WireframeMap
// built from it, and the rollout controls enabled for a given mix of shown parts and width mode.
// Both tests make a texmap of their own through NewMap, so they share no state. The first finishes
// its block writes before it builds the map, and the second repaints the rollout after its writes
// and before it reads the controls.
TEST(WireTexTest, BlockValuesReachTheMap) {
    NewMap<WireTex> tex(wireTexClassDesc());
    IParamBlock2* const b = tex.block();
    b->SetValue(BASE_MAP, 0, static_cast<Texmap*>(new TexmapTest::GreyMap()));
    // Switching the base map off must not detach it: the built value still carries the map and is
    // merely marked as not enabled.
    b->SetValue(BASE_MAP_ON, 0, 0);
    b->SetValue(EDGE_COLOR, 0, Color(0.25f, 0.5f, 0.75f));
    // Mode 5 has to behave like mode 0: here it gives SCREEN, and in the rollout test it enables
    // the same pair of spinners, 5572 and 5574.
    b->SetValue(WIDTH_MODE, 0, 5);
    b->SetValue(VERTICES_ON, 0, 1);
    b->SetValue(EDGE_WIDTH_WORLD, 0, 2.5f);
    b->SetValue(VERTEX_WIDTH_PIXELS, 0, 1.5f);
    b->SetValue(ALL_EDGES, 0, 1);
    b->SetValue(FALLOFF, 0, 0.25f);
    const SharedPtr<WireframeMap> map = TexmapTest::buildMap<WireframeMap>(tex.map);
    ASSERT_TRUE(map);
    const auto& d = map->data();
    const ColorOrMap base = d.get(d.baseMap);
    EXPECT_TRUE(base.map);
    EXPECT_FALSE(base.enabled);
    EXPECT_EQ(base.color, Rgb(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_EQ(d.get(d.edgeMap), ColorOrMap(Rgb(0.25f, 0.5f, 0.75f, 1.f)));
    EXPECT_EQ(d.get(d.verticesMap), ColorOrMap(Rgb(1.f, 1.f, 1.f, 1.f)));
    EXPECT_EQ(d.get(d.useWorldSpace), WireframeMap::WidthSpace::SCREEN);
    EXPECT_TRUE(d.get(d.showEdges));
    EXPECT_TRUE(d.get(d.showVertices));
    EXPECT_TRUE(d.get(d.allEdges));
    EXPECT_FLOAT_EQ(d.get(d.edgeWidthWorld), 2.5f);
    // This width and the world vertex width of 1 are not written above, so they show that
    // untouched parameters arrive with their defaults.
    EXPECT_FLOAT_EQ(d.get(d.edgeWidthScreen), 0.3f);
    EXPECT_FLOAT_EQ(d.get(d.vertexWidthScreen), 1.5f);
    EXPECT_FLOAT_EQ(d.get(d.vertexWidthWorld), 1.f);
    EXPECT_FLOAT_EQ(d.get(d.falloff), 0.25f);
    ASSERT_EQ(tex->NumSubTexmaps(), 1);
    EXPECT_EQ(std::wstring(tex->GetSubTexmapSlotName(0).data()), L"Base color");
    EXPECT_EQ(tex->SubTexmapOn(0), 0);
}

TEST(WireTexTest, TheRolloutEnablesTheControlsOfTheShownPartsAndTheWidthMode) {
    struct Case {
        int widthMode;
        bool edges;
        bool vertices;
        // 5566 edge colour, 5565 all edges, 5568 vertex colour, then the spinners 5572, 5574, 5578, 5576.
        std::vector<bool> enabled;
    };
    // Mode 1 with vertices alone enables the vertex colour 5568 and spinner 5576; with edges shown
    // as well, 5566, 5565 and 5578 join them.
    const Case cases[] = {
        {1, false, true, {false, false, true, false, false, false, true}},
        {0, true, false, {true, true, false, true, false, false, false}},
        {5, true, true, {true, true, true, true, true, false, false}},
        {1, true, true, {true, true, true, false, false, true, true}},
        {0, false, false, {false, false, false, false, false, false, false}},
    };
    NewMap<WireTex> tex(wireTexClassDesc());
    MtlTest::SingleRollout rollout(tex.block(), 5608);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.widthMode << " edges " << c.edges << " vertices "
                                        << c.vertices);
        tex.block()->SetValue(WIDTH_MODE, 0, c.widthMode);
        tex.block()->SetValue(EDGES_ON, 0, c.edges ? 1 : 0);
        tex.block()->SetValue(VERTICES_ON, 0, c.vertices ? 1 : 0);
        rollout.paint();
        // The order must match the columns of `enabled`, because the two are paired by index.
        const int controls[] = {5566, 5565, 5568, 5572, 5574, 5578, 5576};
        for (size_t i = 0; i < std::size(controls); ++i) {
            EXPECT_EQ(rollout.enabled(controls[i]), c.enabled[i]) << controls[i];
        }
        // The edit items keep their state.
        EXPECT_TRUE(rollout.enabled(5571));
    }
}

} // namespace
