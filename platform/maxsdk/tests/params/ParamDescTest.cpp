/*
 * Checks what a block descriptor answers and how closely blocks follow it. Lookups go by id, index
 * and name; definitions are handed out by reference, so a change made through a block shows in the
 * descriptor too. Further tests convert stored values to shown ones and read back the rollout,
 * control and tag data given to a descriptor that no block uses.
 */
#include "ParamFixture.h"

#include <numbers>

using namespace ParamTest;

namespace {

class ParamDescTest : public ParamFixture {};

TEST_F(ParamDescTest, ParametersAreFoundByIdIndexAndName) {
    EXPECT_EQ(desc->IDtoIndex(pFloat), 0);
    EXPECT_EQ(desc->IndextoID(1), pInt);
    EXPECT_EQ(desc->IDtoIndex(ParamID(999)), -1);
    // Valid indices run from 0 to Count() - 1, so Count() itself is the first one that must be
    // refused.
    EXPECT_EQ(desc->IndextoID(desc->Count()), -1);
    EXPECT_EQ(desc->NameToIndex(L"TEXMAPtab"), desc->IDtoIndex(pTexmapTab)) << "names compare without case";
    EXPECT_EQ(desc->NameToIndex(L"texmapTa"), -1);
    EXPECT_EQ(desc->NameToIndex(nullptr), -1);
    EXPECT_EQ(pb->IDtoIndex(pNode), desc->IDtoIndex(pNode));
    EXPECT_EQ(pb->GetParameterType(pNodeTab), TYPE_INODE_TAB);
    EXPECT_EQ(pb->GetParameterType(ParamID(999)), ParamType2(-1));
    EXPECT_THROW(desc->GetParamDef(ParamID(999)), MaxSDK::Util::OutOfRangeException);
    // An id can be defined once; a second definition throws even with another name and type.
    EXPECT_THROW(desc->AddParam(pFloat, L"again", TYPE_INT, 0, 0), MaxSDK::Util::OutOfRangeException);
}

TEST_F(ParamDescTest, DefinitionsAreSharedAndWritable) {
    ParamDef& def = pb->GetParamDef(pFloat);
    EXPECT_EQ(&def, &desc->GetParamDef(pFloat));
    EXPECT_TRUE(def.flags & P_HAS_DEFAULT);
    EXPECT_TRUE(def.flags & P_HAS_RANGE);
    EXPECT_FALSE(pb->GetParamDef(pMtl).flags & P_HAS_RANGE);
    // This writes to the definition itself, not to a copy. The change ends with the test, because
    // SetUp builds a new descriptor each time.
    def.range_high.f = 10.f;
    EXPECT_FLOAT_EQ(desc->GetParamDef(pFloat).range_high.f, 10.f);
    EXPECT_FLOAT_EQ(desc->GetParamDef(pAngle).range_low.f, -180.f) << "angle ranges stay in degrees";
}

TEST_F(ParamDescTest, ParametersAddedLaterAppearInExistingBlocks) {
    // The block was created in SetUp, before this parameter existed, so it has to pick up the new
    // entry and its default of 11 by itself.
    desc->AddParam(428, L"late", TYPE_INT, 0, 0).Default(11);
    EXPECT_EQ(pb->NumParams(), desc->Count());
    EXPECT_EQ(pb->GetInt(428), 11);
    EXPECT_TRUE(pb->SetValue(428, 0, 12));
}

TEST_F(ParamDescTest, DimensionsConvertStoredValuesToShownOnes) {
    struct Case {
        ParamID id;
        float stored;
        float shown;
    };
    // Angles are stored in radians and shown in degrees, fractions are shown as percentages, and
    // times go from ticks to frames: 320 ticks at 160 a frame are 2 frames.
    const Case cases[] = {
        {pAngle, std::numbers::pi_v<float>, 180.f},
        {pPercent, 0.5f, 50.f},
        {pWorld, 3.f, 3.f},
        {pTime, 320.f, 2.f},
        {pFloat, 0.3f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ParamDimension* dim = desc->GetParamDef(c.id).dim;
        ASSERT_NE(dim, nullptr);
        EXPECT_FLOAT_EQ(dim->Convert(c.stored), c.shown);
        EXPECT_FLOAT_EQ(dim->UnConvert(c.shown), c.stored);
    }
    ParamDef& def = desc->GetParamDef(pFloat).Dimension(stdPercentDim);
    EXPECT_EQ(def.dim, stdPercentDim);
}

TEST_F(ParamDescTest, UserInterfaceDetailsAreKept) {
    ParamBlockDesc2 ui(1, L"UiPb", 7, nullptr, P_AUTO_CONSTRUCT | P_AUTO_UI | P_MULTIMAP | P_VERSION);
    EXPECT_EQ(ui.flags, 0x226);
    ui.AddRollout(ParamBlockRollout{0, 5603, 10, 0, 0, nullptr});
    ui.AddRollout(ParamBlockRollout{1, 5993, 11, 0, APPENDROLL_CLOSED, nullptr});
    // There is no dialog procedure at this address. The pointer is only stored and compared here
    // and must not be called or dereferenced.
    auto* proc = reinterpret_cast<ParamMap2UserDlgProc*>(0x10);
    ui.SetUserDlgProc(1, proc);
    EXPECT_EQ(ui.GetUserDlgProc(1), proc);
    EXPECT_EQ(ui.GetUserDlgProc(0), nullptr);
    // No rollout 5 was added, so the lookup gives null just as it does for rollout 0, which has no
    // procedure.
    EXPECT_EQ(ui.GetUserDlgProc(5), nullptr);
    EXPECT_EQ(ui.GetRollout(1)->rollupFlags, APPENDROLL_CLOSED);

    ParamDef& def = ui.AddParam(107, L"skyModel", TYPE_INT, P_ANIMATABLE, 20)
                        .Default(3)
                        .Range(0, 3)
                        .BindControl(TYPE_INT_COMBOBOX, {5409}, 0)
                        .ComboItems({{30, 0}, {31, 1}, {32, 2}, {33, 3}})
                        .Tag(0xC0000017, 7);
    EXPECT_EQ(def.ctrl_type, TYPE_INT_COMBOBOX);
    EXPECT_EQ(def.ctrl_IDs, std::vector<int>{5409});
    EXPECT_EQ(def.combo_items.size(), 4u);
    EXPECT_TRUE(def.HasTag(0xC0000017));
    EXPECT_EQ(def.TagValue(0xC0000017), 7);
    // The second argument is what comes back for a tag that the parameter lacks.
    EXPECT_EQ(def.TagValue(0xC0000018, -1), -1);

    ui.InvalidateUI();
    ui.InvalidateUI(107);
    // The call for the whole block and the call for one parameter each add one to the count.
    EXPECT_EQ(ui.InvalidateUICount(), 2);
}

} // namespace
