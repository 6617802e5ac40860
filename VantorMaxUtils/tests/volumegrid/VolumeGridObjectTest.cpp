// The volume grid object: its block and initial mappings, the upgrade of old blocks, file lists over real OpenVDB
// files, the channel lists and the medium parameters.

#include "VantorMaxUtils/VolumeGrid/InvertHueMap.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGrid.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGridPbDesc.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxShared/scatter/HsvColor.h"

#include "AssetRecorder.h"
#include "VolumeGridFixture.h"

#include "tulmar/data/TypeDatabase.h"
#include "tulmar/data/TypeName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <typeindex>

#include <cmath>
#include <unistd.h>
#include <vector>

namespace Tulmar::Vantor {
namespace {

// Exercises the volume grid object through its parameter block, from defaults and the upgrade of
// old blocks to file lists, channel choices and the exported medium parameters. Most tests write
// small VDB files into the fixture's folder, hand them to applyFileList and read back what the
// object stored in its block or reports. The order matters: channel names, the animation range and
// validity depend on the files applied before. The first tests need no object and cover the colour
// conversion, the hue map and the type registrations that the others build on.
void expectRgb(const Rgb& got, const Rgb& expected, const char* what) {
    EXPECT_NEAR(got.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(got.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(got.b, expected.b, 1e-5f) << what;
}

Rgb rgbOf(const Color& c) {
    return Rgb(c.r, c.g, c.b);
}

TEST(HsvColor, ConvertsBothWaysWithoutPoles) {
    // Hue is in degrees, saturation and value run from 0 to 1. Hue 180 at saturation 0.5 and value
    // 1 keeps green and blue at 1 and lifts red to 1 * (1 - 0.5) = 0.5.
    expectRgb(Scatter::hsvToRgb(Rgb(60.f, 1.f, 1.f)), Rgb(1.f, 1.f, 0.f), "yellow");
    expectRgb(Scatter::hsvToRgb(Rgb(180.f, 0.5f, 1.f)), Rgb(0.5f, 1.f, 1.f), "light cyan");
    // Neighbouring floats near 1e12 lie 65536 apart, so such a hue holds no usable position on the
    // circle. The expected result is a plain white instead of NaN or a wild colour.
    expectRgb(Scatter::hsvToRgb(Rgb(1e12f, 1.f, 1.f)), Rgb(1.f, 1.f, 1.f), "a hue out of range has no fraction");
    // Black has neither hue nor saturation and white has no hue. The conversion must give 0 for
    // them where a plain formula would divide by zero.
    expectRgb(Scatter::rgbToHsv(Rgb(0.f, 0.f, 0.f)), Rgb(0.f, 0.f, 0.f), "black");
    expectRgb(Scatter::rgbToHsv(Rgb(1.f, 1.f, 1.f)), Rgb(0.f, 0.f, 1.f), "white");
    // The largest component is blue, red and green in turn, so the three ways of finding a hue are
    // each taken once.
    for (const Rgb& c : {Rgb(0.2f, 0.5f, 1.f), Rgb(1.f, 0.2f, 0.f), Rgb(0.3f, 0.9f, 0.1f)}) {
        expectRgb(Scatter::hsvToRgb(Scatter::rgbToHsv(c)), c, "round trip");
    }
}

TEST(InvertHueMap, TurnsTheHueAndKeepsAlphaAndBlack) {
    // Red has hue 0; half a turn further is 180, which is cyan. Alpha is checked on its own below
    // because expectRgb compares just the three colour components.
    const Rgb inverted = InvertHueMap::invertHue(Rgb(1.f, 0.f, 0.f, 0.3f));
    expectRgb(inverted, Rgb(0.f, 1.f, 1.f), "red");
    EXPECT_FLOAT_EQ(inverted.a, 0.3f);
    expectRgb(InvertHueMap::invertHue(Rgb(0.f, 0.f, 0.f, 1.f)), Rgb(0.f, 0.f, 0.f), "black");
    const auto map = makeShared<InvertHueMap>();
    EXPECT_FALSE(map->getClassName().isEmpty());
    EXPECT_EQ(map->getClassName(), map->className());
}

TEST(VolumeGridMediumGroups, ThePluginsRegistrationsRepeatTheCoresLayouts) {
    // Loading the plug-in adds its registrations to the core's; a different layout would stop here.
    ASSERT_NE(LoadLibraryW(std::filesystem::path(VANTOR_UTILS_LIBRARY).wstring().c_str()), nullptr);
    DataObjects::TypeDatabase& types = DataObjects::TypeDatabase::instance();
    // Registrations are held back until this call, so a layout that disagrees with one already
    // known would show up here as an exception.
    EXPECT_NO_THROW(types.runDelayedRegistrations());
    for (const std::type_index type : {std::type_index(typeid(VolumeGridMediumParams::InterpolationParams)),
                                       std::type_index(typeid(VolumeGridMediumParams::MotionBlurInterval)),
                                       std::type_index(typeid(VolumeGridMediumParamsData)),
                                       std::type_index(typeid(InvertHueMap::InvertHueMapData))}) {
        const String name = DataObjects::Detail::getTypeNameFromTypeIndex(type);
        const DataObjects::GroupTypeDefinition* const byName = types.lookupGroupDefinition(name, 1);
        EXPECT_NE(byName, nullptr) << name;
        // Looking a group up by its C++ type and by its name must end at the same definition
        // object, which rules out a second definition registered beside the first.
        EXPECT_EQ(types.lookupNativeGroupDefinition(type), byName) << name;
    }
}

class VolumeGridObjectTest : public VolumeGridTest::GridTest {
protected:
    /// Loads a block written as `version` with `fill` into the grid and runs the post-load upgrade.
    template <typename Fill> void loadOldBlock(const DWORD version, Fill fill) {
        // The descriptor stands in for the one of an older release. `fill` declares the parameters
        // that release knew, and their defaults serve as the stored values.
        ParamBlockDesc2 older(0, L"VantorVolumeGridPb", 0, nullptr, P_VERSION);
        older.SetVersion(version);
        fill(older);
        IParamBlock2* const saved = CreateParameterBlock2(&older, nullptr);
        // Writes the length into the old block in every case, so `fill` has to declare
        // VG_ANIMATION_LENGTH, even where a test has no interest in it.
        saved->SetValue(VG_ANIMATION_LENGTH, 0, 100 * GetTicksPerFrame());
        MaxStandIn::ChunkWriter writer;
        ASSERT_EQ(saved->Save(&writer), IO_OK);
        saved->DeleteThis();
        // The object loads from an empty stream of its own, and what it registers for after the
        // load is kept by this reader. The block is read from the second stream.
        MaxStandIn::ChunkReader gridChunks(std::vector<std::uint8_t>{});
        ASSERT_EQ(mGrid->Load(&gridChunks), IO_OK);
        MaxStandIn::ChunkReader blockChunks(writer.bytes());
        ASSERT_EQ(block()->Load(&blockChunks), IO_OK);
        // Has to come last: the upgrade reads the values of the block, which are there only after
        // block()->Load.
        gridChunks.runPostLoadCallbacks();
    }
};

TEST_F(VolumeGridObjectTest, BlockHoldsTheParametersByNameWithTheirDefaults) {
    struct Case {
        const char16_t* name;
        ParamID id;
        float value;
    };
    // Times are stored in ticks, so the default length depends on the frame rate. At 30 frames a
    // second a frame has 160 ticks, and 100 frames make 16000.
    const f32 tpf = f32(GetTicksPerFrame());
    const Case cases[] = {
        {u"viewportIconSize", 2, 1.f},
        {u"animationMode", 3, 0.f},
        {u"animationOffset", 4, 0.f},
        {u"animationStart", 5, 0.f},
        {u"animationLength", 6, 100 * tpf},
        {u"animationSpeedMultiplier", 7, 1.f},
        {u"animationLoadNearest", 8, 0.f},
        {u"emissionChannel", 9, 0.f},
        {u"emissionScale", 10, 1.f},
        {u"emissionTexmapOn", 13, 1.f},
        {u"scatteringChannel", 14, 0.f},
        {u"scatteringDirectionality", 15, 0.f},
        {u"scatteringTexmapOn", 18, 1.f},
        {u"scatteringSingleBounce", 19, 1.f},
        {u"absorptionChannel", 20, 0.f},
        {u"absorptionScale", 21, 1.f},
        {u"absorptionTexmapOn", 24, 1.f},
        {u"interpolation", 25, 1.f},
        {u"previewType", 26, 0.f},
        {u"previewQuality", 27, 0.25f},
        {u"flipFrame", 28, 1.f},
        {u"stepSize", 29, 1.f},
        {u"motionBlurMode", 30, 0.f},
        {u"motionBlurVelocityChannel", 31, 0.f},
        {u"motionBlurMultiplier", 32, 1.f},
        {u"emissionChannelMappingScale", 34, 1.f},
        {u"scatteringChannelMappingOn", 37, 1.f},
        {u"scatteringChannelMappingScale", 38, 1.f},
        {u"absorptionChannelMappingOn", 41, 1.f},
        {u"absorptionChannelMappingScale", 42, 1.f},
        {u"scatteringScale", 45, 1.f},
        {u"emissionCurveInterpolation", 47, 0.f},
        {u"scatteringCurveInterpolation", 49, 0.f},
        {u"absorptionCurveInterpolation", 51, 0.f},
        {u"emissionOn", 52, 1.f},
        {u"scatteringOn", 53, 0.f},
        {u"absorptionOn", 54, 1.f},
        {u"emissionMode", 55, 2.f},
        {u"temperatureScale", 56, 3600.f},
    };
    for (const Case& c : cases) {
        // Saved scenes find a parameter by its id and scripts find it by its name, so changing
        // either one breaks existing users. A new parameter needs a new id.
        EXPECT_EQ(paramIdByName(block(), c.name), c.id) << String(c.name);
        const ParamType2 type = block()->GetParameterType(c.id);
        // Float and world-unit parameters are read as floats, the rest as integers and then
        // converted, which lets one table column hold the default of switches, modes and scales
        // alike.
        const float value =
            type == TYPE_FLOAT || type == TYPE_WORLD ? block()->GetFloat(c.id) : float(block()->GetInt(c.id));
        EXPECT_FLOAT_EQ(value, c.value) << String(c.name);
    }
    const struct {
        const char16_t* name;
        ParamID id;
    } others[] = {{u"filePaths", 0},
                  {u"fileFrames", 1},
                  {u"emissionTint", 11},
                  {u"emissionTexmap", 12},
                  {u"scatteringTint", 16},
                  {u"scatteringTexmap", 17},
                  {u"absorptionTint", 22},
                  {u"absorptionTexmap", 23},
                  {u"removedParam", 33},
                  {u"emissionGradientColors", 35},
                  {u"emissionGradientPositions", 36},
                  {u"scatteringGradientColors", 39},
                  {u"scatteringGradientPositions", 40},
                  {u"absorptionGradientColors", 43},
                  {u"absorptionGradientPositions", 44},
                  {u"emissionCurvePoints", 46},
                  {u"scatteringCurvePoints", 48},
                  {u"absorptionCurvePoints", 50}};
    // These are colours, textures, tables and the retired switch. Just their names and ids are
    // compared here, as they don't fit the single number of the table above.
    for (const auto& other : others) {
        EXPECT_EQ(paramIdByName(block(), other.name), other.id) << String(other.name);
    }
    expectRgb(rgbOf(block()->GetColor(VG_ABSORPTION_TINT)), Rgb(1.f, 1.f, 1.f), "tint");
    EXPECT_EQ(block()->Count(VG_FILE_PATHS), 0);
}

TEST_F(VolumeGridObjectTest, NewObjectCarriesTheInitialMappings) {
    struct Case {
        const char* what;
        ChannelMappingParams params;
        Rgb first;
        Rgb last;
    };
    // The emission gradient runs from red to yellow; the other two start and end on the same mid
    // grey, so they are flat.
    const Case cases[] = {{"emission", EMISSION_MAPPING, Rgb(1.f, 0.f, 0.f), Rgb(1.f, 1.f, 0.f)},
                          {"scattering", SCATTERING_MAPPING, Rgb(0.5f), Rgb(0.5f)},
                          {"absorption", ABSORPTION_MAPPING, Rgb(0.5f), Rgb(0.5f)}};
    for (const Case& c : cases) {
        // The counts are asserted first because the checks below read entries 0 and 1 of both
        // tables.
        ASSERT_EQ(block()->Count(c.params.colors), 2) << c.what;
        ASSERT_EQ(block()->Count(c.params.positions), 2) << c.what;
        expectRgb(rgbOf(block()->GetColor(c.params.colors, 0, 0)), c.first, c.what);
        expectRgb(rgbOf(block()->GetColor(c.params.colors, 0, 1)), c.last, c.what);
        EXPECT_FLOAT_EQ(block()->GetFloat(c.params.positions, 0, 1), 1.f) << c.what;
        EXPECT_FLOAT_EQ(block()->GetFloat(c.params.scale), 1.f) << c.what;
    }
    // An object without files is not an error: it has nothing loaded and also no status to show.
    EXPECT_TRUE(mGrid->statusText().isEmpty());
    EXPECT_FALSE(mGrid->isLoaded());
}

TEST_F(VolumeGridObjectTest, BlockOf2018001DerivesSwitchesModeOffsetAndTint) {
    // The retired switch decides the emission mode, 1 when it was set and 0 when not. Both rounds
    // load into the same grid, so the second also shows that a load replaces the values upgraded
    // before.
    for (const bool removed : {true, false}) {
        loadOldBlock(2018001, [&](ParamBlockDesc2& older) {
            older.AddParam(VG_EMISSION_CHANNEL, L"emissionChannel", TYPE_INT, P_ANIMATABLE, 0).Default(0);
            older.AddParam(VG_SCATTERING_CHANNEL, L"scatteringChannel", TYPE_INT, P_ANIMATABLE, 0).Default(1);
            older.AddParam(VG_ABSORPTION_CHANNEL, L"absorptionChannel", TYPE_INT, P_ANIMATABLE, 0).Default(3);
            older.AddParam(VG_REMOVED_PARAM, L"removedParam", TYPE_BOOL, 0, 0).Default(removed ? 1 : 0);
            older.AddParam(VG_ANIMATION_OFFSET, L"animationOffset", TYPE_FLOAT, P_ANIMATABLE, 0).Default(2.5f);
            older.AddParam(VG_ABSORPTION_TINT, L"absorptionTint", TYPE_RGBA, P_ANIMATABLE, 0)
                .Default(Color(0.2f, 0.5f, 1.f));
            older.AddParam(VG_ANIMATION_LENGTH, L"animationLength", TYPE_TIMEVALUE, P_ANIMATABLE, 0);
        });
        // In this version channel 0 meant none and the real choices began at 1. Emission 0
        // therefore becomes channel 0 switched off, scattering 1 becomes channel 0 switched on,
        // and absorption 3 becomes channel 2 switched on.
        EXPECT_EQ(block()->GetInt(VG_EMISSION_CHANNEL), 0);
        EXPECT_EQ(block()->GetInt(VG_EMISSION_ON), 0);
        EXPECT_EQ(block()->GetInt(VG_SCATTERING_CHANNEL), 0);
        EXPECT_EQ(block()->GetInt(VG_SCATTERING_ON), 1);
        EXPECT_EQ(block()->GetInt(VG_ABSORPTION_CHANNEL), 2);
        EXPECT_EQ(block()->GetInt(VG_ABSORPTION_ON), 1);
        EXPECT_EQ(block()->GetInt(VG_EMISSION_MODE), removed ? 1 : 0);
        // The offset changes its sign in the upgrade, 2.5 to -2.5.
        EXPECT_FLOAT_EQ(block()->GetFloat(VG_ANIMATION_OFFSET), -2.5f);
        // The expected tint agrees with taking off the smallest component and then the complement:
        // (0.2, 0.5, 1) less 0.2 is (0, 0.3, 0.8), and one minus that is (1, 0.7, 0.2).
        expectRgb(rgbOf(block()->GetColor(VG_ABSORPTION_TINT)), Rgb(1.f, 0.7f, 0.2f), "2018001 tint");
    }
}

TEST_F(VolumeGridObjectTest, AbsorptionTintOfLaterVersions) {
    struct Case {
        DWORD version;
        Color stored;
        Rgb loaded;
    };
    // A 2018003 tint loses its smallest component, (0.2, 0.5, 1) giving (0, 0.3, 0.8), while a
    // 2018005 tint is kept as stored. White has three equal components and so ends as black.
    const Case cases[] = {{2018003, Color(0.2f, 0.5f, 1.f), Rgb(0.f, 0.3f, 0.8f)},
                          {2018005, Color(0.2f, 0.5f, 1.f), Rgb(0.2f, 0.5f, 1.f)},
                          {2018003, Color(1.f, 1.f, 1.f), Rgb(0.f, 0.f, 0.f)}};
    for (const Case& c : cases) {
        loadOldBlock(c.version, [&](ParamBlockDesc2& older) {
            older.AddParam(VG_ABSORPTION_TINT, L"absorptionTint", TYPE_RGBA, P_ANIMATABLE, 0).Default(c.stored);
            older.AddParam(VG_ANIMATION_LENGTH, L"animationLength", TYPE_TIMEVALUE, P_ANIMATABLE, 0);
        });
        const Rgb got = rgbOf(block()->GetColor(VG_ABSORPTION_TINT));
        // White is the delicate input, since a quotient by the spread of its components would be 0
        // / 0. Naming NaN separately tells that failure from a merely wrong colour.
        EXPECT_FALSE(std::isnan(got.r) || std::isnan(got.g) || std::isnan(got.b)) << c.version;
        expectRgb(got, c.loaded, "tint");
    }
}

TEST_F(VolumeGridObjectTest, BlockOf2018002ScalesTheStepByTheVoxelSize) {
    // The voxel is 0.5 by 0.5 by 2, so its longest edge, shortest edge and volume differ. The
    // expected step of 1 * 2 = 2 singles out the longest edge.
    const Io::Path file = vdb("coarse.vdb", {VolumeGridTest::floatGrid("density", 1.f, openvdb::Vec3d(0.5, 0.5, 2))});
    loadOldBlock(2018002, [&](ParamBlockDesc2& older) {
        older.AddParam(VG_FILE_PATHS, L"filePaths", TYPE_FILENAME_TAB, P_ANIMATABLE | P_VARIABLE_SIZE, 0);
        older.AddParam(VG_FILE_FRAMES, L"fileFrames", TYPE_INT_TAB, P_ANIMATABLE | P_VARIABLE_SIZE, 0);
        older.AddParam(VG_ANIMATION_LENGTH, L"animationLength", TYPE_TIMEVALUE, P_ANIMATABLE, 0);
    });
    // The loaded block has no files yet: write them, then run the upgrade as a load would.
    block()->SetCount(VG_FILE_PATHS, 1);
    // Both tables are sized before they are filled, and entry i of the frames belongs to entry i
    // of the paths.
    block()->SetCount(VG_FILE_FRAMES, 1);
    block()->SetValue(VG_FILE_PATHS, 0, file.genericStr().toWide().c_str(), 0);
    block()->SetValue(VG_FILE_FRAMES, 0, 0, 0);
    block()->SetValue(VG_STEP_SIZE, 0, 1.f);
    mGrid->upgradeLoadedBlock(2018002);
    ASSERT_TRUE(mGrid->isLoaded());
    EXPECT_FLOAT_EQ(block()->GetFloat(VG_STEP_SIZE), 2.f);
    // A block of version 2018005 already holds a scaled step. Running the upgrade for it must
    // leave 2 alone and not turn it into 4.
    mGrid->upgradeLoadedBlock(2018005);
    EXPECT_FLOAT_EQ(block()->GetFloat(VG_STEP_SIZE), 2.f);
}

TEST_F(VolumeGridObjectTest, SequenceSetsTheAnimationRangeAndStoresTheList) {
    for (const char* name : {"smoke_0010.vdb", "smoke_0011.vdb", "smoke_0012.vdb"}) {
        vdb(name, {VolumeGridTest::floatGrid("density")});
    }
    // Naming one file of a sequence is enough: its numbered neighbours in the folder are found
    // too, even when the named one is the last.
    mGrid->applyFileList({at("smoke_0012.vdb")}, 0);
    ASSERT_TRUE(mGrid->isLoaded());
    const TimeValue tpf = GetTicksPerFrame();
    // The range comes from the numbers in the file names: the first is 10, so the start is 10
    // frames, and 10 to 12 make a length of 3 frames. Both are stored in ticks.
    EXPECT_EQ(block()->GetInt(VG_ANIMATION_START), 10 * tpf);
    EXPECT_EQ(block()->GetInt(VG_ANIMATION_LENGTH), 3 * tpf);
    ASSERT_EQ(block()->Count(VG_FILE_PATHS), 3);
    EXPECT_EQ(block()->GetInt(VG_FILE_FRAMES, 0, 2), 12);
    EXPECT_EQ(mGrid->selectFrameFiles(11 * tpf).file1.fileName(), u"smoke_0011.vdb");
    // With a file for each frame the object changes from one frame to the next, so what is true at
    // frame 11 holds for that instant alone.
    EXPECT_EQ(mGrid->ObjectValidity(11 * tpf), Interval(11 * tpf, 11 * tpf));

    // Taking the middle file away leaves a gap in the numbers; the reload has to drop that entry
    // and keep the files on both sides of it.
    std::filesystem::remove(mFolder / "smoke_0011.vdb");
    mGrid->reloadFiles(0);
    EXPECT_EQ(mGrid->files().size(), 2);
}

TEST_F(VolumeGridObjectTest, StatusTellsMissingAndUnreadableFiles) {
    mGrid->applyFileList({at("gone.vdb")}, 0);
    EXPECT_EQ(mGrid->statusText(), u"Missing file: gone.vdb");
    EXPECT_FALSE(mGrid->isLoaded());
    // This file exists, so the message must differ from the one for a missing file.
    VolumeGridTest::writeText(mFolder / "text.vdb", "not a grid");
    mGrid->applyFileList({at("text.vdb")}, 0);
    EXPECT_EQ(mGrid->statusText(), u"Unable to load file: text.vdb");
    vdb("whole.vdb", {VolumeGridTest::floatGrid("density")});
    // Half of a real VDB file still begins like a good one. It must be reported as unreadable and
    // not be taken for a grid with less in it.
    std::filesystem::resize_file(mFolder / "whole.vdb", std::filesystem::file_size(mFolder / "whole.vdb") / 2);
    mGrid->applyFileList({at("whole.vdb")}, 0);
    EXPECT_EQ(mGrid->statusText(), u"Unable to load file: whole.vdb");
}

TEST_F(VolumeGridObjectTest, LaterFilesAddOnlyNewGridNames) {
    const Io::Path a = vdb("a.vdb", {VolumeGridTest::floatGrid("density")});
    const Io::Path b = vdb("b.vdb", {VolumeGridTest::floatGrid("density"), VolumeGridTest::floatGrid("heat")});
    // The two files hold three grids, but the name density occurs in both. It is listed once, and
    // heat follows it as the one new name.
    mGrid->applyFileList({b, a}, 0);
    ASSERT_EQ(mGrid->grids().size(), 2);
    EXPECT_EQ(mGrid->grids()[0].name, u"density");
    EXPECT_EQ(mGrid->grids()[1].name, u"heat");
}

TEST_F(VolumeGridObjectTest, FirstLoadSetsTheEmissionModeAndSwitch) {
    // The default mode is 2 already, so it is set to 0 first; otherwise the check below would pass
    // even if loading changed nothing.
    block()->SetValue(VG_EMISSION_MODE, 0, 0);
    mGrid->applyFileList(
        {vdb("fire.vdb", {VolumeGridTest::floatGrid("density"), VolumeGridTest::floatGrid("temperature")})}, 0);
    EXPECT_EQ(block()->GetInt(VG_EMISSION_MODE), 2);
    EXPECT_EQ(block()->GetInt(VG_EMISSION_ON), 1);

    // The guess belongs to the first load, so the case without a temperature grid needs a fresh
    // object. Its emission switch starts at 1 and has to end at 0.
    VolumeGrid* const other = static_cast<VolumeGrid*>(volumeGridClassDesc().Create());
    other->applyFileList({vdb("smoke.vdb", {VolumeGridTest::floatGrid("density")})}, 0);
    EXPECT_EQ(other->GetParamBlock(0)->GetInt(VG_EMISSION_ON), 0);
    // A reload changes neither.
    other->GetParamBlock(0)->SetValue(VG_EMISSION_ON, 0, 1);
    other->reloadFiles(0);
    EXPECT_EQ(other->GetParamBlock(0)->GetInt(VG_EMISSION_ON), 1);
    // The fixture's TearDown deletes mGrid alone, so this second object is deleted here.
    other->DeleteThis();
}

TEST_F(VolumeGridObjectTest, ChannelsAreGuessedListedAndKeptOverReloads) {
    mGrid->applyFileList(
        {vdb("sim.vdb", {VolumeGridTest::floatGrid("density"), VolumeGridTest::floatGrid("temperature"),
                         VolumeGridTest::vectorGrid("vel"), VolumeGridTest::intGrid("zindex")})},
        0);
    // The channel list starts with the entry for no grid and leaves the integer grid out. The
    // velocity list has no such entry, takes the integer grid and leaves the scalar float grids
    // out, so an index of one list means nothing in the other.
    EXPECT_EQ(mGrid->channelChoices(), (Stack<String>{u"constant", u"density", u"temperature", u"vel"}));
    EXPECT_EQ(mGrid->velocityChoices(), (Stack<String>{u"vel", u"zindex"}));
    EXPECT_EQ(mGrid->channelGridName(VG_ABSORPTION_CHANNEL), u"density");
    EXPECT_EQ(mGrid->channelGridName(VG_EMISSION_CHANNEL), u"temperature");
    // Scattering stays on the constant entry, for which the grid name is empty.
    EXPECT_EQ(mGrid->channelGridName(VG_SCATTERING_CHANNEL), u"");
    EXPECT_EQ(mGrid->velocityGridName(), u"vel");

    // The same file now has its grids in another order and lacks zindex. The choices must still
    // name the same grids, so a reload can't rely on the position of a grid in the file.
    vdb("sim.vdb", {VolumeGridTest::vectorGrid("vel"), VolumeGridTest::floatGrid("temperature"),
                    VolumeGridTest::floatGrid("density")});
    mGrid->reloadFiles(0);
    EXPECT_EQ(mGrid->channelGridName(VG_ABSORPTION_CHANNEL), u"density");
    EXPECT_EQ(mGrid->channelGridName(VG_EMISSION_CHANNEL), u"temperature");
    // An index below the list has to give the empty name instead of reading in front of the first
    // entry.
    block()->SetValue(VG_ABSORPTION_CHANNEL, 0, -1);
    EXPECT_EQ(mGrid->channelGridName(VG_ABSORPTION_CHANNEL), u"");
}

TEST_F(VolumeGridObjectTest, MediumParametersComplementTheAbsorption) {
    mGrid->applyFileList({vdb("sim.vdb", {VolumeGridTest::floatGrid("density")})}, 0);
    // The medium takes what is absorbed, the block holds the colour that remains. Red (1, 0, 0) is
    // therefore handed over as its complement (0, 1, 1).
    block()->SetValue(VG_ABSORPTION_TINT, 0, Color(1.f, 0.f, 0.f));
    ChannelMapping mapping;
    // Gradient stops are kept in HSV, hence the conversion here and the one back in the check. The
    // stop (1, 0.2, 0) comes out as (0, 0.8, 1), complemented like the tint.
    mapping.gradient.addStop(Scatter::rgbToHsv(Rgb(1.f, 0.2f, 0.f)), 0.f);
    mGrid->writeChannelMapping(ABSORPTION_MAPPING, mapping, 0);
    block()->SetValue(VG_ANIMATION_SPEED, 0, 2.f);
    const SharedPtr<VolumeGridMediumParams> params = mGrid->buildMediumParams(0);
    const VolumeGridMediumParamsData& data = params->data();
    const VolumeGridMediumParams::DataMapping absorption = data.get(data.attenuation);
    expectRgb(absorption.color, Rgb(0.f, 1.f, 1.f), "tint");
    ASSERT_EQ(absorption.gradient.stops().size(), 1);
    expectRgb(Scatter::hsvToRgb(absorption.gradient.stops()[0].hsv), Rgb(0.f, 0.8f, 1.f), "stop");
    EXPECT_EQ(absorption.gridName, u"density");
    EXPECT_EQ(absorption.gridPresent, 1);
    // Playing at speed 2 halves the time a file is shown: 1 / 2 = 0.5 frames.
    EXPECT_FLOAT_EQ(data.get(data.openVdbFrameLength), 0.5f);
    EXPECT_EQ(data.get(data.emission).mappingMode, 2);
}

TEST_F(VolumeGridObjectTest, ExportTakesTheFrameAtTheShutterMiddle) {
    for (const char* name : {"fog_0000.vdb", "fog_0001.vdb", "fog_0002.vdb"}) {
        vdb(name, {VolumeGridTest::floatGrid("density")});
    }
    TexmapToIMapConverter converter(TexmapToIMapConverter::Options{});
    ConversionContext context(&converter, nullptr, {}, false);
    const TimeValue tpf = GetTicksPerFrame();
    // Without data the storage is fresh.
    {
        // No file list has been applied yet, and the export must still return parameters, with a
        // frame marked as not valid.
        const SharedPtr<VolumeGridMediumParams> fresh = mGrid->exportMedium(converter, context, {}, 0, 0, 0);
        const VolumeGridMediumParams::InterpolationParams frame = fresh->data().get(fresh->data().interpolation);
        EXPECT_FALSE(frame.get(frame.isValid));
    }

    mGrid->applyFileList({at("fog_0000.vdb")}, 0);
    ASSERT_TRUE(mGrid->isLoaded());
    struct Case {
        int blurMode;
        TimeValue t;
        TimeValue s;
        TimeValue e;
        float start;
        float end;
        const char16_t* file;
    };
    // Mode 0 ignores the shutter and takes the time t for both ends, as the second row shows with
    // t at frame 2 and a shutter at 0. Modes 1 and 2 take the shutter and ignore t: from 0 to 4
    // frames the middle is 2, hence fog_0002. The interval is given in frames, not ticks.
    const Case cases[] = {{0, tpf, 0, 2 * tpf, 1.f, 1.f, u"fog_0001.vdb"},
                          {0, 2 * tpf, 0, 0, 2.f, 2.f, u"fog_0002.vdb"},
                          {1, 0, 0, 4 * tpf, 0.f, 4.f, u"fog_0002.vdb"},
                          {2, 0, tpf, tpf, 1.f, 1.f, u"fog_0001.vdb"}};
    for (const Case& c : cases) {
        block()->SetValue(VG_MOTION_BLUR_MODE, 0, c.blurMode);
        const SharedPtr<VolumeGridMediumParams> params = mGrid->exportMedium(converter, context, {}, c.t, c.s, c.e);
        const VolumeGridMediumParamsData& data = params->data();
        const VolumeGridMediumParams::MotionBlurInterval interval = data.get(data.mbInterval);
        EXPECT_FLOAT_EQ(interval.get(interval.start), c.start) << c.blurMode;
        EXPECT_FLOAT_EQ(interval.get(interval.end), c.end) << c.blurMode;
        const VolumeGridMediumParams::InterpolationParams frame = data.get(data.interpolation);
        EXPECT_TRUE(frame.get(frame.isValid));
        EXPECT_EQ(frame.get(frame.filePath1).fileName(), c.file) << c.blurMode;
        const VolumeGridMediumParams::DataMapping absorption = data.get(data.attenuation);
        // No texture is set on the absorption, so the slot holds no map and plain white.
        EXPECT_EQ(absorption.colorOrMap.map, nullptr);
        expectRgb(absorption.colorOrMap.color, Rgb(1.f, 1.f, 1.f), "white");
    }
    // The last case left the mode at 2. It is put back before the final check, that exported
    // parameters are enough to create a medium with real bounds.
    block()->SetValue(VG_MOTION_BLUR_MODE, 0, 0);
    const auto medium = mGrid->exportMedium(converter, context, {}, 0, 0, 0)->createVolumeGridMedium();
    ASSERT_TRUE(medium.hasValue());
    EXPECT_FALSE(medium.value()->bounds().isEmpty());
}

TEST_F(VolumeGridObjectTest, ValidityFollowsModeAndFileCount) {
    const TimeValue tpf = GetTicksPerFrame();
    // Without files nothing depends on time.
    EXPECT_EQ(mGrid->ObjectValidity(5), FOREVER);
    mGrid->applyFileList({vdb("single.vdb", {VolumeGridTest::floatGrid("density")})}, 0);
    struct Case {
        int mode;
        TimeValue t;
        Interval expected;
    };
    // One file over frames 0..0: length one frame.
    block()->SetValue(VG_ANIMATION_LENGTH, 0, 3 * tpf);
    // A single file looks the same at any time in modes 0 and 2. Mode 3 still has edges: three
    // frames run from 0 to (3 - 1) * tpf, so the intervals break at 0 and at 2 * tpf.
    const Case single[] = {{0, tpf, FOREVER},
                           {2, tpf, FOREVER},
                           {3, -tpf, Interval(TIME_NegInfinity, 0)},
                           {3, tpf, Interval(0, 2 * tpf)},
                           {3, 5 * tpf, Interval(2 * tpf, TIME_PosInfinity)}};
    for (const Case& c : single) {
        block()->SetValue(VG_ANIMATION_MODE, 0, c.mode);
        EXPECT_EQ(mGrid->ObjectValidity(c.t), c.expected) << c.mode << " " << c.t;
    }
    mGrid->applyFileList({vdb("two_1.vdb", {VolumeGridTest::floatGrid("density")}),
                          vdb("two_2.vdb", {VolumeGridTest::floatGrid("density")})},
                         0);
    // Two files bring the length to two frames, so the range ends at (2 - 1) * tpf. Inside it the
    // validity shrinks to the one instant, and outside it stays open towards the far end.
    const Case several[] = {{0, tpf, Interval(tpf, tpf)},
                            {2, tpf, Interval(tpf, tpf)},
                            {2, -tpf, Interval(TIME_NegInfinity, 0)},
                            {3, 9 * tpf, Interval(tpf, TIME_PosInfinity)}};
    for (const Case& c : several) {
        block()->SetValue(VG_ANIMATION_MODE, 0, c.mode);
        EXPECT_EQ(mGrid->ObjectValidity(c.t), c.expected) << c.mode << " " << c.t;
    }
}

TEST_F(VolumeGridObjectTest, CloneReappliesItsFilesAndEnumerationListsEveryFile) {
    vdb("puff_1.vdb", {VolumeGridTest::floatGrid("density")});
    mGrid->applyFileList({vdb("puff_2.vdb", {VolumeGridTest::floatGrid("density")})}, 0);
    RemapDir remap;
    // The clone must have its files loaded without a further call, and it is deleted separately
    // from the original.
    auto* const clone = static_cast<VolumeGrid*>(mGrid->Clone(remap));
    EXPECT_TRUE(clone->isLoaded());
    EXPECT_EQ(clone->files(), mGrid->files());
    clone->DeleteThis();

    AssetRecorder recorder;
    mGrid->EnumAuxFiles(recorder, 0);
    // Just puff_2 was named above, but puff_1 belongs to the same sequence, so both are listed.
    ASSERT_EQ(recorder.recorded.size(), 2u);
    AssetRecorder missing;
    mGrid->EnumAuxFiles(missing, FILE_ENUM_MISSING_ONLY);
    EXPECT_TRUE(missing.recorded.empty());

    // With accessors: the sequence as one asset named by its first file, or each file during a resolution pass.
    AssetRecorder sequence;
    mGrid->EnumAuxFiles(sequence, FILE_ENUM_ACCESSOR_INTERFACE);
    ASSERT_EQ(sequence.declared.size(), 1u);
    EXPECT_EQ(String(sequence.declared[0].GetFileName().data()), at("puff_1.vdb").genericStr());
    AssetRecorder each;
    // Written after the file list was applied and named outside the puff sequence, so it can enter
    // the block only through the re-pointing below.
    const Io::Path moved = vdb("moved.vdb", {VolumeGridTest::floatGrid("density")});
    each.retarget = MaxSDK::AssetManagement::IAssetManager::GetInstance()->GetAsset(
        MSTR(moved.genericStr().toWide().c_str()), MaxSDK::AssetManagement::kExternalLink);
    mGrid->EnumAuxFiles(each, FILE_ENUM_ACCESSOR_INTERFACE | FILE_ENUM_FILE_RESOLUTION);
    // The resolution pass handles entries one by one: the second accessor is recorded under its
    // old name puff_2, and afterwards entry 1 of the block reads moved.vdb.
    ASSERT_EQ(each.declared.size(), 2u);
    EXPECT_EQ(String(each.declared[1].GetFileName().data()), at("puff_2.vdb").genericStr());
    EXPECT_EQ(readPbString(block(), VG_FILE_PATHS, 0, 1), moved.genericStr()) << "re-pointed entry by entry";
}

TEST_F(VolumeGridObjectTest, AVelocityIndexOffTheListNamesNoGrid) {
    mGrid->applyFileList({vdb("sim.vdb", {VolumeGridTest::floatGrid("density"), VolumeGridTest::vectorGrid("vel"),
                                          VolumeGridTest::vectorGrid("wind")})},
                         0);
    ASSERT_EQ(mGrid->velocityChoices(), (Stack<String>{u"vel", u"wind"}));
    // With two velocity grids the valid indices are 0 and 1. Index 2 is the first one past the
    // end, and -1 and 7 lie further off on either side; they must give an empty name and not an
    // error.
    const struct {
        int index;
        const char16_t* name;
    } cases[] = {{0, u"vel"}, {1, u"wind"}, {-1, u""}, {2, u""}, {7, u""}};
    for (const auto& c : cases) {
        block()->SetValue(VG_MOTION_BLUR_VELOCITY_CHANNEL, 0, c.index);
        EXPECT_EQ(mGrid->velocityGridName(), String(c.name)) << c.index;
    }
}

} // namespace
} // namespace Tulmar::Vantor
