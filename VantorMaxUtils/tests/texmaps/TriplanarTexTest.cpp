// The triplanar map: the triplanar map it builds, its reference-node space, old scenes and the rollout.

#include "TexmapFixture.h"

#include "VantorMaxUtils/TriplanarTex/TriplanarTex.h"

#include "tintlib/TriplanarMap.h"

#include "../mtl/MtlFixture.h"

#include <cmath>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace TriplanarTexParams;
using TexmapTest::NewMap;

// The map is a member, so it is constructed before SetUp and destroyed after TearDown. It
// therefore lives through both scene resets, while nodes are created inside the test bodies,
// between them.
class TriplanarTexTest : public testing::Test {
protected:
    void SetUp() override { MaxStandIn::resetScene(); }
    void TearDown() override { MaxStandIn::resetScene(); }

    // Builds from the current block values, so it is called again after each change. The check is
    // non-fatal because ASSERT macros cannot be used in a function that returns a value; callers
    // assert on the result before they dereference it.
    SharedPtr<TriplanarMap> build() {
        SharedPtr<TriplanarMap> map = TexmapTest::buildMap<TriplanarMap>(tex.map);
        EXPECT_TRUE(map);
        return map;
    }
    // An empty triangle mesh is enough as the object, since the tests use just the node's
    // transform.
    INode* nodeAt(Matrix3 tm) {
        INode* const node = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
        node->SetNodeTM(0, tm);
        return node;
    }

    NewMap<TriplanarTex> tex{triplanarTexClassDesc()};
};

// The offset changes sign on the way, so (10, 0, -5) arrives as (-10, 0, 5). The rotation is
// stored in radians already and passes unchanged, as does the scale of 25.
TEST_F(TriplanarTexTest, TheTransformReachesTheMapNegatedOrInRadians) {
    tex.block()->SetValue(OFFSET, 0, Point3(10.f, 0.f, -5.f));
    tex.block()->SetValue(ROTATION, 0, Point3(0.f, 0.f, float(M_PI / 2)));
    tex.block()->SetValue(SCALE, 0, 25.f);
    tex.block()->SetValue(FLIP_MAPPING_ON_BACKSIDE, 0, 1);
    const SharedPtr<TriplanarMap> map = build();
    ASSERT_TRUE(map);
    const auto& d = map->data();
    EXPECT_EQ(d.get(d.uvwOffset), Dir(-10.f, 0.f, 5.f));
    EXPECT_FLOAT_EQ(d.get(d.uvwRotation).z, float(M_PI / 2));
    EXPECT_FLOAT_EQ(d.get(d.uvwScale), 25.f);
    EXPECT_TRUE(d.get(d.flipMappingOnBackside));
}

// Covers the cases that leave the transform at its default first, then the one that sets it.
// Spaces 5 and -1 are out of range and fall back to LOCAL; 1 gives WORLD; 2 gives CUSTOM even
// without a node.
TEST_F(TriplanarTexTest, TheSpaceIsValidatedAndOnlyTheReferenceNodeSpaceSetsATransform) {
    // The rotation, the unequal scales and the translation make the transform asymmetric, so
    // swapped axes or a transposed matrix cannot pass by coincidence.
    Matrix3 tm = RotateZMatrix(0.5f);
    tm.Scale(Point3(2.f, 3.f, 4.f));
    tm.SetTrans(Point3(5.f, -6.f, 7.f));
    INode* const node = nodeAt(tm);
    struct Case {
        int space;
        INode* node;
        TriplanarMap::Space built;
        bool identity;
    };
    for (const Case c : {Case{5, node, TriplanarMap::Space::LOCAL, false}, Case{-1, node, TriplanarMap::Space::LOCAL, false},
                         Case{1, node, TriplanarMap::Space::WORLD, false},
                         Case{2, nullptr, TriplanarMap::Space::CUSTOM, true}}) {
        SCOPED_TRACE(c.space);
        tex.block()->SetValue(SPACE, 0, c.space);
        // The same map serves all rows, so a null node here also clears the one left by the row
        // before.
        tex.block()->SetValue(REFERENCE_NODE, 0, c.node);
        const SharedPtr<TriplanarMap> map = build();
        ASSERT_TRUE(map);
        EXPECT_EQ(map->data().get(map->data().space), c.built);
        // Holds for the first three rows although a node is set, so the node alone does not
        // produce a transform.
        EXPECT_EQ(map->data().get(map->data().customTransform), AffineTm());
    }

    tex.block()->SetValue(SPACE, 0, 2);
    tex.block()->SetValue(REFERENCE_NODE, 0, node);
    const SharedPtr<TriplanarMap> map = build();
    ASSERT_TRUE(map);
    // Takes the object transform, which includes object offsets and world-space modifiers, not the
    // bare node transform.
    const Matrix3 objectTm = node->GetObjTMAfterWSM(0);
    const Point3 x = objectTm.GetRow(0), y = objectTm.GetRow(1), z = objectTm.GetRow(2), p = objectTm.GetTrans();
    // Max keeps the axes and the translation in the rows of a Matrix3. The arguments put them into
    // columns instead: the first four values are the x components of the three axes and of the
    // translation.
    const AffineTm objectToWorld(x.x, y.x, z.x, p.x, x.y, y.y, z.y, p.y, x.z, y.z, z.z, p.z);
    // If the custom transform is the inverse of object-to-world, the product is the identity. That
    // tests the result without inverting anything here.
    const AffineTm product = map->data().get(map->data().customTransform) * objectToWorld;
    for (i32 r = 0; r < 3; ++r) {
        for (i32 col = 0; col < 4; ++col) {
            // Column 3 is the translation and is expected to be 0, since r stops at 2. The
            // tolerance absorbs the rounding of the inversion and the product.
            EXPECT_NEAR(product(r, col), r == col ? 1.f : 0.f, 1e-5f) << r << ", " << col;
        }
    }
}

// A scale of zero on all axes has no inverse. The result must be the whole default transform, so
// the node's translation of (1, 2, 3) must not leak into it either.
TEST_F(TriplanarTexTest, ANodeWithoutAnInverseGivesTheIdentity) {
    Matrix3 flat;
    flat.Scale(Point3(0.f, 0.f, 0.f));
    flat.SetTrans(Point3(1.f, 2.f, 3.f));
    tex.block()->SetValue(SPACE, 0, 2);
    tex.block()->SetValue(REFERENCE_NODE, 0, nodeAt(flat));
    const SharedPtr<TriplanarMap> map = build();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->data().get(map->data().customTransform), AffineTm());
}

// Just Y gets a map, and its switch is off: the map still arrives, with enabled false. X and Z
// fall back to their constant red and blue. All three are passed even though useOnlyMap0 is on by
// default.
TEST_F(TriplanarTexTest, AllThreeInputsArriveWithTheirSwitches) {
    tex.block()->SetValue(TEXMAP_Y, 0, static_cast<Texmap*>(new TexmapTest::GreyMap()));
    tex.block()->SetValue(TEXMAP_Y_ON, 0, 0);
    tex.block()->SetValue(BLEND, 0, 0.25f);
    const SharedPtr<TriplanarMap> map = build();
    ASSERT_TRUE(map);
    const auto& d = map->data();
    EXPECT_TRUE(d.get(d.useOnlyMap0));
    const StaticArray<ColorOrMap, 3> inputs = d.get(d.inputMaps);
    EXPECT_EQ(inputs[0], ColorOrMap(Rgb(1.f, 0.f, 0.f, 1.f)));
    EXPECT_TRUE(inputs[1].map);
    EXPECT_FALSE(inputs[1].enabled);
    EXPECT_EQ(inputs[2], ColorOrMap(Rgb(0.f, 0.f, 1.f, 1.f)));
    // The single blend value is spread over all four channels.
    EXPECT_EQ(d.get(d.blending).color, Rgb(0.25f, 0.25f, 0.25f, 0.25f));
    ASSERT_EQ(tex->NumSubTexmaps(), 4);
    EXPECT_EQ(std::wstring(tex->GetSubTexmapSlotName(3).data()), L"Blend");
}

// The two versions sit on either side of the boundary: 20161027 gets the legacy behaviour and
// 20161028, the block's present version, does not.
TEST_F(TriplanarTexTest, OlderScenesKeepTheirFlippedBackside) {
    struct Case {
        DWORD version;
        bool legacy;
    };
    for (const Case c : {Case{20161027, true}, Case{20161028, false}}) {
        SCOPED_TRACE(c.version);
        // Stands in for a block from an old scene and holds a single parameter. Its stored value
        // is 0, so a flip that reads as on after loading must come from the version upgrade and
        // not from the saved data.
        ParamBlockDesc2 older(0, L"VantorTriplanarPb", 0, nullptr, P_VERSION);
        older.SetVersion(c.version);
        older.AddParam(FLIP_MAPPING_ON_BACKSIDE, L"flipMappingOnBackside", TYPE_BOOL, P_ANIMATABLE, 0).Default(0);
        IParamBlock2* const saved = CreateParameterBlock2(&older, nullptr);
        MtlBase* const loaded = TexmapTest::reloadBlock(triplanarTexClassDesc(), *saved);
        // Deleted before the assertion, so that a failed load does not leave the saved block
        // behind.
        saved->DeleteThis();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetParamBlock(0)->GetInt(FLIP_MAPPING_ON_BACKSIDE) != 0, c.legacy);
        EXPECT_EQ(loaded->GetParamBlock(0)->GetInt(SHOW_FLIP_MAPPING_UI) != 0, c.legacy);
        loaded->DeleteThis();
    }
}

// Checks a new map first, then one with the three governing values changed. The block is written
// directly, so paint() is called before the controls are read again.
TEST_F(TriplanarTexTest, TheRolloutFollowsTheSwitchesAndTheSpace) {
    MtlTest::SingleRollout rollout(tex.block(), 6080);
    EXPECT_FALSE(rollout.enabled(6126));
    EXPECT_FALSE(rollout.enabled(6566));
    EXPECT_FALSE(rollout.enabled(6377));
    EXPECT_FALSE(rollout.visible(6389));
    tex.block()->SetValue(ONLY_TEXMAP_X, 0, 0);
    tex.block()->SetValue(SPACE, 0, 2);
    tex.block()->SetValue(SHOW_FLIP_MAPPING_UI, 0, 1);
    rollout.paint();
    for (const int id : {6126, 6127, 6198, 6199, 6564, 6566, 6377}) {
        EXPECT_TRUE(rollout.enabled(id)) << id;
    }
    EXPECT_TRUE(rollout.visible(6389));
    // An out-of-range space must disable the control that space 2 enabled, in line with the
    // fallback the built map uses.
    tex.block()->SetValue(SPACE, 0, 5);
    rollout.paint();
    EXPECT_FALSE(rollout.enabled(6377));
}

} // namespace
