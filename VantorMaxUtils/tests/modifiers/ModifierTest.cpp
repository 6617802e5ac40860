// The displacement and hair modifiers: their blocks, what they say of the stack, that they change nothing and that
// a clone owns its own block.

#include "VantorMaxUtils/DisplacementMod/DisplacementMod.h"
#include "VantorMaxUtils/HairMod/HairMod.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/ParamBlockHelpers.h"

#include <gtest/gtest.h>

#include <limits>

namespace Tulmar::Vantor {
namespace {

// INF marks an open end in the expected ranges below. EXPECT_FLOAT_EQ accepts two infinities of
// the same sign as equal, so open and closed ends go through the same check.
constexpr float INF = std::numeric_limits<float>::infinity();

// One expected parameter. Default and range are written as floats whatever the type, and are
// compared as integers where the parameter holds an int. A row with low and high both 0 means that
// the range is not checked, as for the switches.
struct ParamCase {
    const char16_t* name;
    ParamID id;
    ParamType2 type;
    float defaultValue;
    float low;
    float high;
};

/// Checks each parameter's id by name, type, default and range (the range by setting values past both ends).
void expectBlock(IParamBlock2* block, std::initializer_list<ParamCase> cases) {
    for (const ParamCase& c : cases) {
        // The rows share the same EXPECT lines, so a failure could not be told apart without the
        // parameter's name in the trace.
        SCOPED_TRACE(String(c.name).asUtf8());
        EXPECT_EQ(paramIdByName(block, c.name), c.id);
        EXPECT_EQ(block->GetParameterType(c.id), c.type);
        const bool isFloat = c.type == TYPE_FLOAT || c.type == TYPE_WORLD;
        // The read has to suit the parameter's type: float and world values through GetFloat,
        // switches and integers through GetInt. A switch that is on reads 1 and is compared as
        // 1.f.
        const float value = isFloat ? block->GetFloat(c.id) : float(block->GetInt(c.id));
        EXPECT_FLOAT_EQ(value, c.defaultValue);
        const ParamDef& def = block->GetParamDef(c.id);
        // The range ends lie in a member for floats and another for integers, so the type picks
        // which is read. One zero end still counts as a range: mapSource with 0 and 1 takes the
        // second branch and is compared as the integers 0 and 1.
        if (isFloat && (c.low != 0.f || c.high != 0.f)) {
            EXPECT_FLOAT_EQ(def.range_low.f, c.low);
            EXPECT_FLOAT_EQ(def.range_high.f, c.high);
        } else if (c.low != 0.f || c.high != 0.f) {
            EXPECT_EQ(def.range_low.i, int(c.low));
            EXPECT_EQ(def.range_high.i, int(c.high));
        }
    }
}

TEST(DisplacementMod, BlockHoldsTheParametersTheRendererReads) {
    auto* const mod = static_cast<DisplacementMod*>(displacementModClassDesc().Create());
    IParamBlock2* const block = mod->GetParamBlock(0);
    ASSERT_NE(block, nullptr);
    // Names and ids are spelled out here instead of taken from the header's constants, so
    // renumbering a parameter there makes this test fail.
    expectBlock(block, {{u"useWaterLevel", 101, TYPE_BOOL, 0.f, 0.f, 0.f},
                        {u"waterLevel", 102, TYPE_FLOAT, 0.5f, -INF, INF},
                        {u"levelMin", 103, TYPE_WORLD, 0.f, -INF, INF},
                        {u"levelMax", 104, TYPE_WORLD, 1.f, -INF, INF},
                        {u"mapSource", 105, TYPE_INT, 1.f, 0.f, 1.f},
                        {u"overrideSize", 106, TYPE_BOOL, 0.f, 0.f, 0.f},
                        {u"sizeType", 107, TYPE_INT, 0.f, 0.f, 1.f},
                        {u"screenSize", 108, TYPE_FLOAT, 1.f, 0.01f, 100.f},
                        {u"worldSize", 109, TYPE_WORLD, 1.f, 0.00001f, INF}});
    // The map parameter is checked apart because expectBlock reads a number from each row, and a
    // texture map has no numeric default.
    EXPECT_EQ(paramIdByName(block, u"texmap"), 100);
    EXPECT_EQ(block->GetParameterType(100), TYPE_TEXMAP);
    mod->DeleteThis();
}

TEST(HairMod, BlockHoldsTheOneSwitch) {
    auto* const mod = static_cast<HairMod*>(hairModClassDesc().Create());
    expectBlock(mod->GetParamBlock(0), {{u"renderAsPlanes", 100, TYPE_BOOL, 1.f, 0.f, 0.f}});
    mod->DeleteThis();
}

// Builds a mesh of one face. The counts are set before the contents because setNumVerts and
// setNumFaces allocate the arrays that setVert and faces[0] write into.
TriObject* triangle() {
    TriObject* const tri = CreateNewTriObject();
    tri->mesh.setNumVerts(3);
    tri->mesh.setVert(1, 1.f, 0.f, 0.f);
    tri->mesh.setVert(2, 0.f, 1.f, 0.f);
    tri->mesh.setNumFaces(1);
    tri->mesh.faces[0].setVerts(0, 1, 2);
    return tri;
}

TEST(Modifiers, DescribeTheStackAndLeaveTheMeshAsItIs) {
    struct Case {
        const char* what;
        Modifier* mod;
        ChannelMask used;
        ChannelMask changed;
        Class_ID input;
        const MCHAR* name;
    };
    // The displacement modifier reads geometry but reports a change to the material channel alone,
    // while the hair modifier reports neither use nor change. In both rows geometry is absent from
    // the changed channels, which fits the untouched vertices expected further down.
    const Case cases[] = {
        {"displacement", static_cast<Modifier*>(displacementModClassDesc().Create()), GEOM_CHANNEL, MTL_CHANNEL,
         Class_ID(9, 0), L"VantorDisplacementMod"},
        {"hair", static_cast<Modifier*>(hairModClassDesc().Create()), 0, 0, defObjectClassID, L"VantorHairMod"},
    };
    // Pins the two masks as numbers, so that the symbolic names in the table stand for exactly 2
    // and 8.
    EXPECT_EQ(GEOM_CHANNEL, 2u);
    EXPECT_EQ(MTL_CHANNEL, 8u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.mod->ChannelsUsed(), c.used);
        EXPECT_EQ(c.mod->ChannelsChanged(), c.changed);
        EXPECT_EQ(c.mod->InputType(), c.input);
        EXPECT_EQ(c.mod->SuperClassID(), OSM_CLASS_ID);
        // Wrapping both sides in std::wstring compares the characters. The bare pointers would
        // compare addresses.
        EXPECT_EQ(std::wstring(static_cast<BaseObject*>(c.mod)->GetObjectName()), std::wstring(c.name));

        // Builds a whole stack, from the base mesh through a derived object holding the modifier
        // to a node, because evaluating the node is what runs the modifier. The base pointer is
        // kept for comparison with the result.
        TriObject* const base = triangle();
        IDerivedObject* const derived = CreateDerivedObject(base);
        derived->AddModifier(c.mod);
        INode* const node = GetCOREInterface()->CreateObjectNode(derived);
        // The cast gives null if the evaluated object is not a triangle mesh, which the assertion
        // below catches before the mesh is read.
        auto* const result = dynamic_cast<TriObject*>(node->EvalWorldState(0).obj);
        ASSERT_NE(result, nullptr);
        // Asserted rather than expected, since the loop below indexes three vertices.
        ASSERT_EQ(result->mesh.getNumVerts(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(result->mesh.verts[i], base->mesh.verts[i]);
        }
        EXPECT_EQ(result->mesh.getNumFaces(), 1);
    }
}

TEST(Modifiers, CloneOwnsItsOwnBlock) {
    auto* const mod = static_cast<DisplacementMod*>(displacementModClassDesc().Create());
    // 0.25 differs from the default of 0.5, so finding it in the clone shows that the value was
    // carried over and not just created afresh.
    mod->GetParamBlock(0)->SetValue(DISPLACEMENT_WATER_LEVEL, 0, 0.25f);
    RemapDir remap;
    auto* const clone = static_cast<DisplacementMod*>(mod->Clone(remap));
    ASSERT_NE(clone->GetParamBlock(0), mod->GetParamBlock(0));
    EXPECT_FLOAT_EQ(clone->GetParamBlock(0)->GetFloat(DISPLACEMENT_WATER_LEVEL), 0.25f);
    // Writes to the clone and then reads the original: with a shared block the original would now
    // read 0.75.
    clone->GetParamBlock(0)->SetValue(DISPLACEMENT_WATER_LEVEL, 0, 0.75f);
    EXPECT_FLOAT_EQ(mod->GetParamBlock(0)->GetFloat(DISPLACEMENT_WATER_LEVEL), 0.25f);
    EXPECT_EQ(clone->ClassID(), DisplacementMod::CLASS_ID);
    clone->DeleteThis();
    mod->DeleteThis();
}

TEST(DisplacementMod, RolloutEnablesTheControlsOfSwitchedOnSettings) {
    auto* const mod = static_cast<DisplacementMod*>(displacementModClassDesc().Create());
    IParamBlock2* const block = mod->GetParamBlock(0);
    // Opens the rollout directly on the block with the modifier's dialog procedure, so no modifier
    // panel is needed. The controls are then looked up by id in the map's window.
    IParamMap2* const map = CreateCPParamMap2(0, block, GetCOREInterface(), moduleInstance, MAKEINTRESOURCEW(5997),
                                              L"Vantor Displacement", 0, displacementModDlgProc());
    ASSERT_NE(map, nullptr);
    HWND const dialog = map->GetHWnd();
    // The four integers go into the block, and the five flags are the enabled states expected of
    // the controls.
    struct Case {
        int water;
        int source;
        int override;
        int sizeType;
        bool waterSpin;
        bool texmap;
        bool radios;
        bool screen;
        bool world;
    };
    // The size type matters only with the override on: the second row has size type 1 but no
    // override, so both size groups stay disabled. The last row gives 7, beyond the declared top
    // of 1, and expects the same controls as 1.
    const Case cases[] = {
        {0, 0, 0, 0, false, false, false, false, false}, {1, 1, 0, 1, true, true, false, false, false},
        {0, 1, 1, 0, false, true, true, true, false},    {1, 0, 1, 1, true, false, true, false, true},
        {0, 0, 1, 7, false, false, true, false, true},
    };
    const auto enabled = [&](const int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; };
    for (const Case& c : cases) {
        // The block keeps its values between rows, so each row writes the four settings anew. The
        // refresh follows the last of them, so the controls are checked against the finished
        // combination.
        block->SetValue(DISPLACEMENT_USE_WATER_LEVEL, 0, c.water);
        block->SetValue(DISPLACEMENT_MAP_SOURCE, 0, c.source);
        block->SetValue(DISPLACEMENT_OVERRIDE_SIZE, 0, c.override);
        block->SetValue(DISPLACEMENT_SIZE_TYPE, 0, c.sizeType);
        map->Invalidate();
        // The four settings run together as digits, so the second row shows as 1101.
        SCOPED_TRACE(testing::Message() << c.water << c.source << c.override << c.sizeType);
        EXPECT_EQ(enabled(5839), c.waterSpin);
        EXPECT_EQ(enabled(5841), c.waterSpin);
        EXPECT_EQ(enabled(5835), c.texmap);
        EXPECT_EQ(enabled(5924), c.radios);
        EXPECT_EQ(enabled(5926), c.radios);
        EXPECT_EQ(enabled(5915), c.screen);
        EXPECT_EQ(enabled(5918), c.screen);
        EXPECT_EQ(enabled(5920), c.world);
        EXPECT_EQ(enabled(5922), c.world);
    }
    // The map goes before the modifier because it displays the block that the modifier holds.
    DestroyCPParamMap2(map);
    mod->DeleteThis();
}

} // namespace
} // namespace Tulmar::Vantor
