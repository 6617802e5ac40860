/*
 * Checks that materials and maps survive being saved, loaded and cloned together with their
 * parameter blocks, generators and sub-maps. Some tests drive an object's own Save and Load
 * through a chunk writer and reader; others send a whole tree through a scene or through
 * CloneRefHierarchy. The trees are filled with values away from their defaults, so a value that
 * was lost shows up as a default. The last fixture adds a material with four blocks, and one
 * filling routine and one checking routine serve both its round trip and its clone.
 */
#include "MtlFixture.h"

#include <maxsdk/DllDir.h>
#include <maxsdk/Hold.h>
#include <maxsdk/Persist.h>
#include <maxsdk/Scene.h>
#include <maxsdk/StdMtls.h>
#include <maxsdk/UVGen.h>

using namespace MtlTest;

namespace {

class MtlPersistTest : public MtlFixture {
protected:
    /// Saves `root` as a scene and loads it back through a directory of the area's classes.
    ReferenceTarget* roundTrip(ReferenceTarget* root) {
        // The source scene is local, while the loaded one is a member: the returned root belongs
        // to a scene that has to outlive this call.
        MaxStandIn::Scene saved;
        saved.add(root);
        const MaxStandIn::SceneSaveResult result = saved.save();
        EXPECT_EQ(result.error, L"");
        // The loader creates each object from its stored class IDs, so the classes must be in the
        // directory first.
        ClassDirectory classes;
        for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
            classes.addClass(cd);
        }
        EXPECT_EQ(loaded.load(result.bytes, classes), L"");
        saved.clear();
        const std::vector<ReferenceTarget*> roots = loaded.roots();
        // The checks above do not stop the test when they fail, so callers have to expect null
        // here.
        return roots.empty() ? nullptr : roots[0];
    }

    // Holds the loaded objects for the rest of the test. As a member of the derived class it is
    // destroyed before the base fixture frees the objects it made.
    MaxStandIn::Scene loaded;
};

TEST_F(MtlPersistTest, BaseDataRoundTripsAndUnknownChunksAreSkipped) {
    Texmap* checker = map(CHECKER_CLASS_ID);
    checker->SetName(L"Tiles");
    checker->SetMtlFlag(MTL_TEX_DISPLAY_ENABLED);
    checker->SetGBufID(7);

    MaxStandIn::ChunkWriter writer;
    // An empty chunk with an ID the map does not know comes ahead of the real data, so Load has to
    // step over it before it can find the name, flag and ID.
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
    // Cutting the last three bytes makes the stream end in the middle of what Save wrote. Load has
    // to report this and not return a partly read map as a success.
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
    // Set on the map's generator, two levels below the material, so the round trip has to follow
    // references through the map and not just the material's own data.
    static_cast<StdUVGen*>(checker->GetTheUVGen())->SetUOffs(0.25f, 0);
    standard->SetSubTexmap(ID_DI, checker);
    // The amount belongs to the material's slot and not to the checker, so it tests different data
    // from the sub-map itself.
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
    // The cast checks that the generator came back with its own class before its offset is read.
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
    // The clone did not come from make, so it has to be handed to the fixture to be freed.
    keep(copy);
    EXPECT_EQ(copy->GetName(), MSTR(L"Grain"));
    EXPECT_FLOAT_EQ(copy->GetParamBlock(0)->GetFloat(StdMapParams::noise_size), 3.f);
    ASSERT_NE(copy->GetTheXYZGen(), nullptr);
    // The clone must have a generator and a block of its own. If these were shared, an edit to the
    // clone would also change the original.
    EXPECT_NE(copy->GetTheXYZGen(), noise->GetTheXYZGen());
    EXPECT_NE(copy->GetParamBlock(0), noise->GetParamBlock(0));
    // The clone's block belongs to the clone.
    EXPECT_EQ(copy->GetParamBlock(0)->GetOwner(), copy);
}

/// The other renderer's material with a value, an option, a map switch and amount and a sub-map set
/// away from their defaults in the three of its four blocks that renderers read.
class OrvoMtlTest : public MtlPersistTest {
protected:
    Mtl* filled() {
        using namespace StdMtlParams;
        Mtl* orvo = mtl(ORVO_MTL_CLASS_ID);
        // The block is fetched by ID, since a parameter ID has meaning only within its block.
        orvo->GetParamBlockByID(ORVO_VALUES)->SetValue(orvo_fresnelIor, 0, 2.5f);
        orvo->GetParamBlockByID(ORVO_OPTIONS)->SetValue(orvo_brdfType, 0, 1);
        // The switches and amounts are runs of consecutive parameter IDs, so slot 7's switch is
        // the first ID plus 7. FALSE and the 40 below differ from the defaults, which are TRUE and
        // 100.
        orvo->GetParamBlockByID(ORVO_MAPS)->SetValue(ParamID(orvo_mapOn + 7), 0, FALSE);
        orvo->GetParamBlockByID(ORVO_MAPS)->SetValue(ParamID(orvo_mapAmount + 3), 0, 40.f);
        orvo->SetSubTexmap(24, map(NOISE_CLASS_ID));
        return orvo;
    }

    static void expectFilled(Mtl* orvo) {
        using namespace StdMtlParams;
        // Takes the result of a cast directly, so null has to be caught here. A failing ASSERT
        // leaves this function only; the calling test goes on.
        ASSERT_NE(orvo, nullptr);
        IParamBlock2* values = orvo->GetParamBlockByID(ORVO_VALUES);
        IParamBlock2* options = orvo->GetParamBlockByID(ORVO_OPTIONS);
        IParamBlock2* maps = orvo->GetParamBlockByID(ORVO_MAPS);
        ASSERT_TRUE(values && options && maps);
        EXPECT_FLOAT_EQ(values->GetFloat(orvo_fresnelIor), 2.5f);
        EXPECT_EQ(options->GetInt(orvo_brdfType), 1);
        EXPECT_EQ(maps->GetInt(ParamID(orvo_mapOn + 7)), FALSE);
        // The neighbour of the changed switch must still be on, which catches values restored to
        // the wrong ID or a whole run set to FALSE.
        EXPECT_EQ(maps->GetInt(ParamID(orvo_mapOn + 6)), TRUE);
        EXPECT_FLOAT_EQ(maps->GetFloat(ParamID(orvo_mapAmount + 3)), 40.f);
        ASSERT_NE(orvo->GetSubTexmap(24), nullptr);
        EXPECT_EQ(orvo->GetSubTexmap(24)->ClassID(), NOISE_CLASS_ID);
    }
};

TEST_F(OrvoMtlTest, ItsBlocksAreFoundByIdAndByTheSameIndexWithTheParametersTheRenderersRead) {
    using namespace StdMtlParams;
    Mtl* orvo = mtl(ORVO_MTL_CLASS_ID);
    // Renderers find the map switches as the fourth block, by index 3.
    ASSERT_EQ(orvo->NumParamBlocks(), 4);
    for (const BlockID id : {BlockID(ORVO_VALUES), BlockID(ORVO_OPTIONS), BlockID(2), BlockID(ORVO_MAPS)}) {
        ASSERT_NE(orvo->GetParamBlock(int(id)), nullptr);
        // For this material a block's index equals its ID, so both ways of asking must give the
        // same block for all four values.
        EXPECT_EQ(orvo->GetParamBlock(int(id)), orvo->GetParamBlockByID(id));
        EXPECT_EQ(orvo->GetParamBlock(int(id))->GetOwner(), orvo);
    }
    // The blocks run from 0 to 3; one past the end answers null and does not fail.
    EXPECT_EQ(orvo->GetParamBlock(4), nullptr);
    EXPECT_EQ(orvo->NumSubTexmaps(), ORVO_SUBMAP_COUNT);

    IParamBlock2* values = orvo->GetParamBlockByID(ORVO_VALUES);
    const std::pair<ParamID, int> valueTypes[] = {{orvo_diffuse, TYPE_RGBA},
                                                  {orvo_reflection, TYPE_RGBA},
                                                  {orvo_refraction, TYPE_RGBA},
                                                  {orvo_fresnel, TYPE_BOOL},
                                                  {orvo_fresnelIorLock, TYPE_BOOL},
                                                  {orvo_refractionIor, TYPE_FLOAT},
                                                  {orvo_fresnelIor, TYPE_FLOAT},
                                                  {orvo_fogColor, TYPE_RGBA},
                                                  {orvo_dispersionOn, TYPE_BOOL},
                                                  {orvo_selfIllum, TYPE_RGBA},
                                                  {orvo_selfIllumMultiplier, TYPE_FLOAT}};
    // Readers pick a typed getter by parameter, so a changed type would break them even when the
    // value looks right.
    for (const auto& [id, type] : valueTypes) {
        EXPECT_EQ(values->GetParameterType(id), type) << "param " << id;
    }
    // White fog is what makes no medium.
    EXPECT_EQ(values->GetColor(orvo_fogColor), Color(1.f, 1.f, 1.f));

    IParamBlock2* options = orvo->GetParamBlockByID(ORVO_OPTIONS);
    EXPECT_EQ(options->GetParamDef(orvo_brdfType).range_low.i, 0);
    // The limits are inclusive in use: 0 to 4 allows five settings, and the 1 used by filled lies
    // within them.
    EXPECT_EQ(options->GetParamDef(orvo_brdfType).range_high.i, 4);
    EXPECT_EQ(options->GetParameterType(orvo_anisoChannel), TYPE_INT);
    EXPECT_EQ(options->GetParamDef(orvo_anisoOrientation).range_high.i, 1);

    // Switches 150 to 167 and amounts 200 to 217; 153/203 bump, 156 displacement, 157 environment.
    IParamBlock2* maps = orvo->GetParamBlockByID(ORVO_MAPS);
    // Tests both ends of the run, 150 and 167, and a few IDs between them. A run that is one short
    // or shifted by one fails at an end.
    for (const ParamID id : {ParamID(150), ParamID(153), ParamID(156), ParamID(157), ParamID(167)}) {
        EXPECT_EQ(maps->GetParameterType(id), TYPE_BOOL) << "param " << id;
        EXPECT_EQ(maps->GetInt(id), TRUE) << "param " << id;
    }
    for (const ParamID id : {ParamID(200), ParamID(203), ParamID(217)}) {
        EXPECT_EQ(maps->GetParameterType(id), TYPE_FLOAT) << "param " << id;
        // Amounts are on a scale where 100 is the default, not 1.
        EXPECT_FLOAT_EQ(maps->GetFloat(id), 100.f) << "param " << id;
    }

    // Each sub-map is a slot of its own.
    Texmap* noise = map(NOISE_CLASS_ID);
    // Slot 14 must stay empty after slot 13 is filled, and the index equal to the slot count lies
    // one past the last slot and gives null.
    orvo->SetSubTexmap(13, noise);
    EXPECT_EQ(orvo->GetSubTexmap(13), noise);
    EXPECT_EQ(orvo->GetSubTexmap(14), nullptr);
    EXPECT_EQ(orvo->GetSubTexmap(ORVO_SUBMAP_COUNT), nullptr);
}

TEST_F(OrvoMtlTest, EveryBlockSavesLoadsAndClonesWithTheMaterial) {
    Mtl* orvo = filled();
    expectFilled(dynamic_cast<Mtl*>(roundTrip(orvo)));

    // A freshly filled material is cloned, so this half does not depend on what saving did to the
    // first one.
    Mtl* original = filled();
    auto* copy = dynamic_cast<Mtl*>(CloneRefHierarchy(original));
    ASSERT_NE(copy, nullptr);
    keep(copy);
    expectFilled(copy);
    // Goes through all four blocks, including block 2, which expectFilled does not look at. Each
    // has to be a separate copy that names the clone as its owner.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(copy->GetParamBlock(i), original->GetParamBlock(i));
        EXPECT_EQ(copy->GetParamBlock(i)->GetOwner(), copy);
    }
}

} // namespace
