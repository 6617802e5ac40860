#include "MtlFixture.h"

#include <maxsdk/DllDir.h>
#include <maxsdk/Hold.h>
#include <maxsdk/Persist.h>
#include <maxsdk/Scene.h>
#include <maxsdk/UVGen.h>

using namespace MtlTest;

namespace {

class MtlPersistTest : public MtlFixture {
protected:
    /// Saves `root` as a scene and loads it back through a directory of the area's classes.
    ReferenceTarget* roundTrip(ReferenceTarget* root) {
        MaxStandIn::Scene saved;
        saved.add(root);
        const MaxStandIn::SceneSaveResult result = saved.save();
        EXPECT_EQ(result.error, L"");
        ClassDirectory classes;
        for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
            classes.addClass(cd);
        }
        EXPECT_EQ(loaded.load(result.bytes, classes), L"");
        saved.clear();
        const std::vector<ReferenceTarget*> roots = loaded.roots();
        return roots.empty() ? nullptr : roots[0];
    }

    MaxStandIn::Scene loaded;
};

TEST_F(MtlPersistTest, BaseDataRoundTripsAndUnknownChunksAreSkipped) {
    Texmap* checker = map(CHECKER_CLASS_ID);
    checker->SetName(L"Tiles");
    checker->SetMtlFlag(MTL_TEX_DISPLAY_ENABLED);
    checker->SetGBufID(7);

    MaxStandIn::ChunkWriter writer;
    writer.BeginChunk(0x0042);
    writer.EndChunk();
    ASSERT_EQ(checker->Save(&writer), IO_OK);
    Texmap* copy = map(CHECKER_CLASS_ID);
    MaxStandIn::ChunkReader reader(writer.bytes());
    ASSERT_EQ(copy->Load(&reader), IO_OK);
    EXPECT_EQ(copy->GetName(), MSTR(L"Tiles"));
    EXPECT_TRUE(copy->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED));
    EXPECT_EQ(copy->GetGBufID(), 7u);
}

TEST_F(MtlPersistTest, ADamagedChunkFailsTheLoad) {
    Texmap* checker = map(CHECKER_CLASS_ID);
    checker->SetName(L"Tiles");
    MaxStandIn::ChunkWriter writer;
    ASSERT_EQ(checker->Save(&writer), IO_OK);
    std::vector<std::uint8_t> bytes = writer.bytes();
    bytes.resize(bytes.size() - 3);
    MaxStandIn::ChunkReader reader(bytes);
    EXPECT_NE(map(CHECKER_CLASS_ID)->Load(&reader), IO_OK);
}

TEST_F(MtlPersistTest, AMaterialTreeSavesAndLoadsWithItsParametersAndParts) {
    auto* standard = dynamic_cast<StdMat2*>(mtl(DMTL_CLASS_ID));
    ASSERT_NE(standard, nullptr);
    standard->SetName(L"Floor");
    standard->SetDiffuse(Color(0.1f, 0.2f, 0.3f), 0);
    standard->SetOpacity(0.75f, 0);
    Texmap* checker = map(CHECKER_CLASS_ID);
    checker->GetParamBlock(0)->SetValue(StdMapParams::checker_color1, 0, Color(1.f, 0.f, 0.f));
    static_cast<StdUVGen*>(checker->GetTheUVGen())->SetUOffs(0.25f, 0);
    standard->SetSubTexmap(ID_DI, checker);
    standard->SetTexmapAmt(ID_DI, 0.5f, 0);

    auto* back = dynamic_cast<StdMat2*>(roundTrip(standard));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), MSTR(L"Floor"));
    EXPECT_EQ(back->GetDiffuse(), Color(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(back->GetOpacity(0), 0.75f);
    EXPECT_FLOAT_EQ(back->GetTexmapAmt(ID_DI, 0), 0.5f);
    Texmap* backMap = back->GetSubTexmap(ID_DI);
    ASSERT_NE(backMap, nullptr);
    EXPECT_EQ(backMap->ClassID(), CHECKER_CLASS_ID);
    EXPECT_EQ(backMap->GetParamBlock(0)->GetColor(StdMapParams::checker_color1), Color(1.f, 0.f, 0.f));
    auto* uv = dynamic_cast<StdUVGen*>(backMap->GetTheUVGen());
    ASSERT_NE(uv, nullptr);
    EXPECT_FLOAT_EQ(uv->GetUOffs(0), 0.25f);
}

TEST_F(MtlPersistTest, CloneCopiesTheBaseDataAndEveryPart) {
    Texmap* noise = map(NOISE_CLASS_ID);
    noise->SetName(L"Grain");
    noise->GetParamBlock(0)->SetValue(StdMapParams::noise_size, 0, 3.f);
    auto* copy = dynamic_cast<Texmap*>(CloneRefHierarchy(noise));
    ASSERT_NE(copy, nullptr);
    keep(copy);
    EXPECT_EQ(copy->GetName(), MSTR(L"Grain"));
    EXPECT_FLOAT_EQ(copy->GetParamBlock(0)->GetFloat(StdMapParams::noise_size), 3.f);
    ASSERT_NE(copy->GetTheXYZGen(), nullptr);
    EXPECT_NE(copy->GetTheXYZGen(), noise->GetTheXYZGen());
    EXPECT_NE(copy->GetParamBlock(0), noise->GetParamBlock(0));
    // The clone's block belongs to the clone.
    EXPECT_EQ(copy->GetParamBlock(0)->GetOwner(), copy);
}

} // namespace
