// The physical material's registration, its block "VantorMtlPb" and the map-slot table.

#include "MtlFixture.h"

#include "maxsdk/Persist.h"

using namespace MtlTest;

namespace {

using namespace Tulmar::Vantor::MtlParam;

// Compares the physical material's class descriptor, its block's defaults and its map-slot table
// with fixed expectations and with each other. A texmap parameter stores the index of its slot and
// the slot stores the parameter's ID, so the descriptor and the table have to be changed together.
// The last test sends a block through saved bytes into another material twice, first as an older
// version and then through the normal save, to show which values are still written.
class MtlBlockTest : public MtlFixture {};

TEST_F(MtlBlockTest, IsRegisteredAsVantorMtlUnderMaterialsVantor) {
    ClassDescBase* desc = mtlDesc();
    EXPECT_EQ(std::wstring(desc->ClassName()), L"VantorMtl");
    EXPECT_EQ(desc->SuperClassID(), MATERIAL_CLASS_ID);
    EXPECT_EQ(std::wstring(desc->Category()), L"Vantor");
    EXPECT_EQ(std::wstring(desc->GetEntryCategory()), L"Materials\\Vantor");
    EXPECT_TRUE(desc->IsPublic());
    EXPECT_EQ(mtl->ClassID(), MTL_CLASS_ID);
    // With no graph view and no parent, the traversal still has to return: an empty node with the
    // status SVT_EXISTS.
    const SvGraphNodeReference node = mtl->SvTraverseAnimGraph(nullptr, nullptr, 0, 0);
    EXPECT_EQ(node.gNode, nullptr);
    EXPECT_EQ(node.stat, SVT_EXISTS);
}

TEST_F(MtlBlockTest, ANewMaterialHasTheDefaults) {
    EXPECT_EQ(pb->GetDesc()->version, DWORD(1983724));
    EXPECT_EQ(pb->GetColor(colorDiffuse), Color(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(pb->GetFloat(levelDiffuse), 1.f);
    EXPECT_FLOAT_EQ(pb->GetFloat(levelReflect), 0.f);
    EXPECT_FLOAT_EQ(pb->GetFloat(levelRefract), 0.f);
    EXPECT_FLOAT_EQ(pb->GetFloat(levelOpacity), 1.f);
    EXPECT_EQ(pb->GetInt(bsdf), 3);
    EXPECT_EQ(pb->GetInt(pbrMode), TRUE);
    EXPECT_EQ(pb->GetInt(mediaMode), 1);
    EXPECT_EQ(pb->GetInt(gBufferOverride), -1);
    EXPECT_EQ(pb->GetInt(renderElementPropagation), 0);
    for (const MapSlotInfo& slot : mtlMapSlots()) {
        // An enable ID of 0 means that the slot has no on/off parameter, so there is nothing to
        // look up.
        if (slot.enable != 0) {
            EXPECT_EQ(pb->GetInt(slot.enable), TRUE) << slot.enable;
        }
    }
}

TEST_F(MtlBlockTest, PropagationIsTheLastParameterAndKeepsAValueBeyondItsItems) {
    ParamBlockDesc2* desc = pb->GetDesc();
    // Position and ID are different things here: the last position must map to this ID, so
    // appending a parameter behind it fails the test.
    EXPECT_EQ(desc->IndextoID(desc->Count() - 1), renderElementPropagation);
    EXPECT_EQ(desc->GetParamDef(renderElementPropagation).range_high.i, 4);
    // The value 4 is the upper end of the range and must come back unchanged.
    pb->SetValue(renderElementPropagation, 0, 4);
    EXPECT_EQ(pb->GetInt(renderElementPropagation), 4);
}

TEST_F(MtlBlockTest, EachTexmapParameterDeclaresItsMapSlotIndex) {
    const MapSlotTable slots = mtlMapSlots();
    // Fatal, because the table is indexed below by slot numbers up to 25.
    ASSERT_EQ(slots.size(), 26u);
    EXPECT_EQ(mtl->NumSubTexmaps(), 26);
    ParamBlockDesc2* desc = pb->GetDesc();
    int texmaps = 0;
    for (int i = 0; i < desc->Count(); ++i) {
        const ParamDef& def = desc->GetParamDefByIndex(i);
        // Obsolete parameters and this removed map take no slot, so they must not count towards
        // the 22.
        if (def.type != TYPE_TEXMAP || def.IsObsolete() || def.ID == removedRoundEdgesRadiusMap) {
            continue;
        }
        ++texmaps;
        // A negative number would turn into a huge index in the size_t cast, so the test has to
        // stop before the lookup.
        ASSERT_GE(def.sub_texno, 0) << def.ID;
        EXPECT_EQ(slots[size_t(def.sub_texno)].texmap, def.ID);
    }
    EXPECT_EQ(texmaps, 22);
    // The 22 texmap parameters fill slots 0 to 21. The remaining four keep the count at 26 but
    // have no parameter, so queries on them must give null, an empty name and off.
    for (int i = 22; i < 26; ++i) {
        EXPECT_EQ(slots[size_t(i)].texmap, 0);
        EXPECT_EQ(mtl->GetSubTexmap(i), nullptr);
        EXPECT_EQ(mtl->GetSubTexmapSlotName(i), MSTR());
        EXPECT_EQ(mtl->SubTexmapOn(i), 0);
    }
    EXPECT_EQ(mtl->GetSubTexmapSlotName(0), MSTR(L"Diffuse color"));
}

TEST_F(MtlBlockTest, SmallButtonsSitWhereTheTableSays) {
    const MapSlotTable slots = mtlMapSlots();
    // A button of 0 stands for a slot without a small button.
    for (const int i : {13, 18, 19}) {
        EXPECT_EQ(slots[size_t(i)].button, 0) << i;
    }
    EXPECT_EQ(slots[12].rollout, MapID(85));
    EXPECT_EQ(slots[12].button, 5506);
}

/// Saves the block as the older class did, with `version`, and loads it into a new material.
IParamBlock2* reload(IParamBlock2* source, IParamBlock2* target, const std::optional<DWORD> version) {
    MaxStandIn::ChunkWriter writer;
    // The block is written inside an outer chunk, which the reader opens and closes in the same
    // way; both sides must keep the same nesting.
    writer.BeginChunk(1);
    // Without a version the block's own Save runs, which decides for itself what to write. The
    // checks are EXPECT because googletest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_EQ(version ? MaxStandIn::saveBlockAsVersion(*source, &writer, *version) : source->Save(&writer), IO_OK);
    writer.EndChunk();
    MaxStandIn::ChunkReader reader(writer.bytes());
    EXPECT_EQ(reader.OpenChunk(), IO_OK);
    EXPECT_EQ(target->Load(&reader), IO_OK);
    reader.CloseChunk();
    return target;
}

TEST_F(MtlBlockTest, PlaceholdersLoadFromAnOldBlockAndOnlyTheSavedOneIsWrittenAgain) {
    // None of these values is zero or FALSE, which is what a parameter missing from the saved
    // bytes shows after loading.
    pb->SetValue(removedRoundEdgesRadius, 0, 0.5f);
    pb->SetValue(removedRoundEdgesSamples, 0, 8);
    pb->SetValue(removedPropagateSwitch, 0, TRUE);
    pb->SetValue(propagateNever, 0, TRUE);
    IParamBlock2* loaded = reload(pb, make()->GetParamBlock(0), 1983711);
    EXPECT_FLOAT_EQ(loaded->GetFloat(removedRoundEdgesRadius), 0.5f);
    EXPECT_EQ(loaded->GetInt(removedRoundEdgesSamples), 8);
    EXPECT_EQ(loaded->GetInt(removedPropagateSwitch), TRUE);

    // The normal save leaves out the three removed parameters although the loaded block holds
    // values for them, so a new material shows 0, 0 and FALSE.
    IParamBlock2* again = reload(loaded, make()->GetParamBlock(0), std::nullopt);
    EXPECT_FLOAT_EQ(again->GetFloat(removedRoundEdgesRadius), 0.f);
    EXPECT_EQ(again->GetInt(removedRoundEdgesSamples), 0);
    EXPECT_EQ(again->GetInt(removedPropagateSwitch), FALSE);
    EXPECT_EQ(again->GetInt(propagateNever), TRUE) << "314 is saved";
}

} // namespace
