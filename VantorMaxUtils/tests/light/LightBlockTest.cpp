// The light's parameter block: defaults, the units list, the units switch that keeps the emitted power and the
// upgrade of loaded blocks.

#include "LightFixture.h"

#include "VantorMaxUtils/Light/LightClassDesc.h"

#include "maxsdk/Persist.h"

namespace LightTest {
namespace {

using namespace Tulmar::Vantor;
using LightBlockTest = LightFixture;

TEST_F(LightBlockTest, ANewLightHasTheDefaults) {
    IParamBlock2* const b = block();
    EXPECT_EQ(block()->GetDesc()->version, LIGHT_BLOCK_VERSION);
    const struct {
        ParamID id;
        int value;
    } ints[] = {{LIGHT_ON, 1},
                {LIGHT_SHAPE, 0},
                {LIGHT_SEGMENTS, 16},
                {LIGHT_COLOR_MODE, 0},
                {LIGHT_INTENSITY_UNITS, 0},
                {LIGHT_TARGETED, 0},
                {LIGHT_IES_ON, 1},
                {LIGHT_VISIBLE_DIRECTLY, 1},
                {LIGHT_VISIBLE_REFL, 1},
                {LIGHT_VISIBLE_REFR, 1},
                {LIGHT_VISIBLE_CAUSTICS, 1},
                {LIGHT_OCCLUDE_OTHER_LIGHTS, 1},
                {LIGHT_SHADOWCATCHER_ILLUMINATOR, 0},
                {LIGHT_TWOSIDED, 0},
                {LIGHT_VIEWPORT_WIREFRAME, 0},
                {LIGHT_NONDIRECTIONAL_FAKE, 1}};
    for (const auto& c : ints) {
        EXPECT_EQ(b->GetInt(c.id, 0), c.value) << c.id;
    }
    const struct {
        ParamID id;
        float value;
    } floats[] = {{LIGHT_WIDTH, 10.f},           {LIGHT_HEIGHT, 10.f},
                  {LIGHT_INTENSITY, 50.f},       {LIGHT_BLACKBODY_TEMP, 6500.f},
                  {LIGHT_DIRECTIONALITY, 0.f},   {LIGHT_GIZMO_SIZE, 1.f},
                  {LIGHT_TARGET_DISTANCE, 100.f}};
    for (const auto& c : floats) {
        EXPECT_FLOAT_EQ(b->GetFloat(c.id, 0), c.value) << c.id;
    }
    EXPECT_EQ(b->GetColor(LIGHT_COLOR, 0), Color(1.f, 1.f, 1.f));
    EXPECT_EQ(MSTR(b->GetStr(LIGHT_IES_FILE, 0)), MSTR(L""));
}

TEST_F(LightBlockTest, TheUnitsListStoresLumenAsOneAndCandelaAsTwo) {
    const ParamDef& units = lightBlockDesc().GetParamDef(LIGHT_INTENSITY_UNITS);
    ASSERT_EQ(units.combo_items.size(), 4u);
    // In list order: "Default: W/(sr.m^2)", "Candela (cd)", "Lumen (lm)", "Lux (lx)".
    const int stored[] = {0, 2, 1, 3};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(units.combo_items[i].value, stored[i]) << i;
    }
}

TEST_F(LightBlockTest, SwitchingUnitsKeepsTheEmittedPowerOnceTheAreaIsKnown) {
    addLight(LightShape::RECTANGLE);
    block()->SetValue(LIGHT_INTENSITY_UNITS, 0, int(LightUnits::LUMEN));
    // No area yet: only the units change.
    EXPECT_FLOAT_EQ(block()->GetFloat(LIGHT_INTENSITY, 0), 50.f);
    block()->SetValue(LIGHT_INTENSITY_UNITS, 0, int(LightUnits::DEFAULT));
    EXPECT_FLOAT_EQ(block()->GetFloat(LIGHT_INTENSITY, 0), 50.f);

    EXPECT_FLOAT_EQ(light().updateArea(0, Matrix3()), 100.f);
    block()->SetValue(LIGHT_INTENSITY_UNITS, 0, int(LightUnits::LUMEN));
    const float lumen = block()->GetFloat(LIGHT_INTENSITY, 0);
    // The same radiance: 50 W/(sr.m^2) over 100 m^2 in lumen.
    EXPECT_NEAR(lumen, 50.f * 1000.f * 1000.f * 0.002145708f * 100.f, lumen * 1e-5f);
    block()->SetValue(LIGHT_INTENSITY_UNITS, 0, int(LightUnits::DEFAULT));
    EXPECT_NEAR(block()->GetFloat(LIGHT_INTENSITY, 0), 50.f, 50.f * 1e-5f);
}

/// Saves a block of `version` with "nondirectionalFake" and "targeted" on and loads it into `light`; as in a scene
/// load, the light's node is connected after the block loaded and before the post-load callbacks run.
void loadBlockOfVersion(Light& light, INode*& node, const DWORD version) {
    ParamBlockDesc2 saved(0, L"VantorLightPb", 0, nullptr, P_VERSION);
    saved.SetVersion(version);
    saved.AddParam(LIGHT_NONDIRECTIONAL_FAKE, L"nondirectionalFake", TYPE_BOOL, P_ANIMATABLE, 0).Default(1);
    saved.AddParam(LIGHT_TARGETED, L"targeted", TYPE_BOOL, P_ANIMATABLE, 0).Default(1);
    IParamBlock2* const source = CreateParameterBlock2(&saved, nullptr);
    MaxStandIn::ChunkWriter writer;
    ASSERT_EQ(source->Save(&writer), IO_OK);
    source->DeleteThis();

    MaxStandIn::ChunkReader lightChunks(std::vector<std::uint8_t>{});
    ASSERT_EQ(light.Load(&lightChunks), IO_OK);
    MaxStandIn::ChunkReader blockChunks(writer.bytes());
    ASSERT_EQ(light.GetParamBlock(0)->Load(&blockChunks), IO_OK);
    node = GetCOREInterface()->CreateObjectNode(&light);
    lightChunks.runPostLoadCallbacks();
}

TEST_F(LightBlockTest, LoadedBlocksOutsideTheCurrentVersionsLoseTheNondirectionalFake) {
    const struct {
        DWORD version;
        int nondirectional;
    } cases[] = {{1983712, 0}, {1983713, 1}, {1983813, 1}, {1983814, 0}};
    for (const auto& c : cases) {
        auto* const loaded = static_cast<Light*>(lightClassDesc().Create());
        loadBlockOfVersion(*loaded, mNode, c.version);
        mLight = loaded;
        EXPECT_EQ(block()->GetInt(LIGHT_NONDIRECTIONAL_FAKE, 0), c.nondirectional) << c.version;
        // The set handlers ran under the loading mark: the loaded "targeted" made no target node.
        EXPECT_EQ(block()->GetInt(LIGHT_TARGETED, 0), 1) << c.version;
        EXPECT_EQ(mNode->GetTarget(), nullptr) << c.version;
        EXPECT_FALSE(light().busy) << c.version;
    }
}

} // namespace
} // namespace LightTest
