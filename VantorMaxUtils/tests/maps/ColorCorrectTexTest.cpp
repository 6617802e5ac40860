// The colour-correction map's builder: every parameter reaches the render-core map through its clamps, the copied
// map's settings, and the tone-map control wrap of a map outside the frame buffer's colour mapping.

#include "VantorMaxUtils/ColorCorrectTex/ColorCorrectTex.h"
#include "VantorMaxUtils/ColorCorrectTex/ColorCorrectCurveEditor.h"
#include "VantorMaxUtils/ColorTex/ColorTex.h"
#include "VantorMaxUtils/DataTex/DataTex.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "tintlib/ColorCorrectMap.h"
#include "tintlib/TonemapControlMap.h"
#include "tulmar/thread/MainThread.h"
#include "tulmarwx/DialogScript.h"
#include "vantor/scene/UiRecorder.h"
#include "winapi/UiStandIn.h"

#include "AssetRecorder.h"
#include "OlderBlockLoad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace ColorCorrectTexParams;
namespace fs = std::filesystem;

class ColorCorrectTexTest : public testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        mMap = static_cast<ColorCorrectTex*>(colorCorrectTexClassDesc().Create());
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Tests within one process share the name, so TearDown removes the folder to keep
        // one test's files from being found by the next.
        mFolder = fs::temp_directory_path() / ("colorCorrect-" + std::to_string(getpid()));
        fs::create_directories(mFolder);
    }
    void TearDown() override {
        mMap->DeleteThis();
        fs::remove_all(mFolder);
        MaxStandIn::resetScene();
    }
    IParamBlock2& block() { return *mMap->GetParamBlock(0); }
    // Runs one conversion with default options and returns the outermost map it built. Callers
    // cast the result to ColorCorrectMap or TonemapControlMap, and that cast is how they learn
    // whether the correction was wrapped. Without an argument it converts mMap.
    SharedPtr<IMap> convert(ColorCorrectTex* map = nullptr) {
        TexmapToIMapConverter converter(TexmapToIMapConverter::Options{});
        ConversionContext context(&converter, nullptr, {}, false);
        return static_cast<IMapHolder*>(map ? map : mMap)->getMap(0, context);
    }

    ColorCorrectTex* mMap = nullptr;
    fs::path mFolder;
};

// AFFECTED_BY_COLOR_MAPPING stays at its default of 1, so the result is the ColorCorrectMap itself
// and the cast below succeeds. Almost all values differ from the block's defaults, so a parameter
// that is not passed on shows up as its default.
TEST_F(ColorCorrectTexTest, EveryParameterReachesTheColorCorrectMapThroughItsClamps) {
    const fs::path lut = mFolder / "look.cube";
    // The temporary stream is closed at the end of the statement, so the two-entry LUT is complete
    // on disk before the builder looks for the file.
    std::ofstream(lut) << "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n";
    IParamBlock2& pb = block();
    pb.SetValue(BRIGHTNESS, 0, 0.25f);
    pb.SetValue(CONTRAST, 0, 2.f);
    pb.SetValue(SATURATION, 0, -0.5f);
    pb.SetValue(HUE, 0, 30.f);
    pb.SetValue(INVERT, 0, 1);
    pb.SetValue(GAMMA, 0, 2.f);
    pb.SetValue(TEMPERATURE, 0, 5000.f);
    pb.SetValue(GREEN_MAGENTA_TINT, 0, 0.5f);
    pb.SetValue(EXPOSURE, 0, 1.5f);
    pb.SetValue(TINT, 0, Color(1.f, 0.5f, 0.25f));
    pb.SetValue(LUT_ENABLE, 0, 1);
    pb.SetValue(LUT_FILE, 0, lut.wstring().c_str());
    pb.SetValue(LUT_LOG, 0, 1);
    pb.SetValue(LUT_OPACITY, 0, 0.5f);
    pb.SetValue(CURVE_ENABLED, 0, 1);
    pb.SetValue(CURVE_RED_INTERPOL, 0, 1);
    const SharedPtr<IMap> result = convert();
    auto* const map = dynamic_cast<ColorCorrectMap*>(result.get());
    ASSERT_NE(map, nullptr);
    const ColorCorrectMap::ColorCorrectMapData& data = map->data();
    EXPECT_EQ(data.get(data.settingsSource), ColorCorrectMap::SettingsSource::OWN);
    EXPECT_FLOAT_EQ(data.get(data.brightness), 0.25f);
    EXPECT_FLOAT_EQ(data.get(data.contrast), 2.f);
    EXPECT_FLOAT_EQ(data.get(data.saturation), -0.5f);
    EXPECT_FLOAT_EQ(data.get(data.hueShift), 30.f);
    EXPECT_TRUE(data.get(data.invertColors));
    EXPECT_FLOAT_EQ(data.get(data.gamma), 2.f);
    EXPECT_FLOAT_EQ(data.get(data.temperature), 5000.f);
    EXPECT_FLOAT_EQ(data.get(data.greenMagentaTint), 0.5f);
    EXPECT_FLOAT_EQ(data.get(data.exposure), 1.5f);
    // The block's colour has three components; the fourth component of the render-core colour
    // comes out as 1.
    EXPECT_EQ(data.get(data.tint).color, Rgb(1.f, 0.5f, 0.25f, 1.f));
    EXPECT_FALSE(data.get(data.tint).usesMap());
    EXPECT_TRUE(data.get(data.lutEnable));
    EXPECT_EQ(data.get(data.lutFileName), Io::Path(String(lut.wstring().c_str())));
    EXPECT_TRUE(data.get(data.lutConvertToLog));
    EXPECT_FLOAT_EQ(data.get(data.lutOpacity), 0.5f);
    EXPECT_TRUE(data.get(data.curvesEnable));
    // The expected curve comes from readColorCurve, which the editor tests compare against as
    // well, so builder and editor must agree on the block. The next check pins one value
    // independently of that reader: 1 in the block means LINEAR_SPLINES.
    EXPECT_EQ(data.get(data.curvesColorCurve), readColorCurve(pb, 0));
    EXPECT_EQ(data.get(data.curvesColorCurve)[ColorCurve::RED].interpolation, CurveInterpolation::LINEAR_SPLINES);
    EXPECT_FALSE(data.get(data.inputMap).usesMap()) << "no input map";

    // A missing LUT file gives an empty path.
    pb.SetValue(LUT_FILE, 0, (mFolder / "missing.cube").wstring().c_str());
    const SharedPtr<IMap> missing = convert();
    auto* const withoutLut = dynamic_cast<ColorCorrectMap*>(missing.get());
    ASSERT_NE(withoutLut, nullptr);
    // LUT_ENABLE is still 1 here, so it is the absence of the file alone that empties the path;
    // the rest of the map is built as before.
    EXPECT_TRUE(withoutLut->data().get(withoutLut->data().lutFileName).isEmpty());
}

// With the flag at 0 the result is a TonemapControlMap whose tone mapping and exposure flags are
// off in all three cases. Its LUT flag needs both conditions: an existing file with the LUT off
// gives false, the LUT on with a missing file gives false, and only the LUT on with an existing
// file gives true.
TEST_F(ColorCorrectTexTest, OutsideTheColorMappingTheMapIsWrappedWithTheLutFlagFollowingTheFile) {
    const fs::path lut = mFolder / "look.cube";
    std::ofstream(lut) << "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n";
    block().SetValue(AFFECTED_BY_COLOR_MAPPING, 0, 0);
    const struct {
        const char* name;
        bool lutOn;
        fs::path file;
        bool lutAffected;
    } cases[] = {
        {"LUT off", false, lut, false},
        {"missing file", true, mFolder / "missing.cube", false},
        {"existing file", true, lut, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        block().SetValue(LUT_ENABLE, 0, c.lutOn ? 1 : 0);
        block().SetValue(LUT_FILE, 0, c.file.wstring().c_str());
        const SharedPtr<IMap> result = convert();
        auto* const control = dynamic_cast<TonemapControlMap*>(result.get());
        ASSERT_NE(control, nullptr);
        const TonemapControlMap::TonemapControlMapData& data = control->data();
        EXPECT_FALSE(data.get(data.toneMappingAffected));
        EXPECT_FALSE(data.get(data.exposureAffected));
        EXPECT_EQ(data.get(data.lutAffected), c.lutAffected);
        // The correction must not be lost in the wrapping: it becomes the wrapper's input, one
        // level further in than in the test above.
        EXPECT_NE(dynamic_cast<ColorCorrectMap*>(data.get(data.inputMap).map.get()), nullptr);
    }
}

// Converted alone, the source would come out as a TonemapControlMap because its own flag is 0. The
// settings slot takes a ColorCorrectMap, so the builder has to reach past the wrapper. The outer
// map keeps its flag at 1 and is therefore not wrapped itself.
TEST_F(ColorCorrectTexTest, TheCopiedMapLendsItsColorCorrectMapEvenWhenItIsWrapped) {
    auto* const source = static_cast<ColorCorrectTex*>(colorCorrectTexClassDesc().Create());
    source->GetParamBlock(0)->SetValue(AFFECTED_BY_COLOR_MAPPING, 0, 0);
    source->GetParamBlock(0)->SetValue(BRIGHTNESS, 0, 0.75f);
    block().SetValue(CONTROLS_SOURCE, 0, 1);
    block().SetValue(COPIED_MAP, 0, static_cast<Texmap*>(source));
    const SharedPtr<IMap> result = convert();
    auto* const map = dynamic_cast<ColorCorrectMap*>(result.get());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->data().get(map->data().settingsSource), ColorCorrectMap::SettingsSource::SETTINGS_MAP);
    ColorCorrectMap* const settings = map->data().get(map->data().settingsMap).get();
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->data().get(settings->data().brightness), 0.75f);
    // Clearing the slot drops the block's reference to the source, which is why no DeleteThis call
    // follows for it.
    block().SetValue(COPIED_MAP, 0, static_cast<Texmap*>(nullptr));
}

// Slot 0 is the input and is there in both states. Slot 1, the settings map, exists while
// CONTROLS_SOURCE is 1, so code that walks the sub-maps must ask for the count again after the
// source changes.
TEST_F(ColorCorrectTexTest, TheSettingsSlotFollowsTheSourceAndTakesOnlyColorCorrectionMaps) {
    EXPECT_EQ(mMap->NumSubTexmaps(), 1);
    block().SetValue(CONTROLS_SOURCE, 0, 1);
    EXPECT_EQ(mMap->NumSubTexmaps(), 2);
    EXPECT_EQ(String(mMap->GetSubTexmapSlotName(1).data()), u"Settings");

    auto* const other = static_cast<Texmap*>(dataTexClassDesc().Create());
    // A data map in the settings slot is refused silently and the slot stays empty. The refused
    // map is still valid afterwards, as the same object then goes into slot 0.
    mMap->SetSubTexmap(1, other);
    EXPECT_EQ(mMap->GetSubTexmap(1), nullptr);
    mMap->SetSubTexmap(0, other);
    EXPECT_EQ(mMap->GetSubTexmap(0), other) << "any map is an input";

    auto* const source = static_cast<ColorCorrectTex*>(colorCorrectTexClassDesc().Create());
    mMap->SetSubTexmap(1, source);
    EXPECT_EQ(mMap->GetSubTexmap(1), source);
    mMap->SetSubTexmap(1, nullptr);
    EXPECT_EQ(mMap->GetSubTexmap(1), nullptr);
}

// Loading upgrades two things, depending on the saved version. At 1983712 and 1983815 a positive
// saturation is scaled, 0.5 becoming 0.15, while -0.5 stays as it is. At 1983712, 1983713 and
// 1983815 the checkbox is shown if the map was saved unaffected by colour mapping. Versions
// 1983714 and 1983814 load unchanged, so the rule is not a plain "older than" comparison.
TEST_F(ColorCorrectTexTest, OldScenesLoadWithTheirSaturationAndLegacyCheckboxUpgraded) {
    const struct {
        DWORD version;
        float saturation;
        bool affected;
        float loadedSaturation;
        bool shown;
    } cases[] = {
        {1983712, 0.5f, true, 0.15f, false}, {1983712, -0.5f, true, -0.5f, false}, {1983712, 0.5f, false, 0.15f, true},
        {1983713, 0.5f, false, 0.5f, true},  {1983713, 0.5f, true, 0.5f, false},   {1983714, 0.5f, false, 0.5f, false},
        {1983814, 0.5f, false, 0.5f, false}, {1983815, 0.5f, false, 0.15f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " saturation " << c.saturation << " affected " << c.affected);
        // This descriptor plays the block of an older scene. It has just the two parameters the
        // upgrade depends on, and the values of the case are given as their defaults. The ids must
        // match the current ones, or the values would not find their parameters on loading.
        ParamBlockDesc2 older(0, L"ColorCorrectTex", 0, nullptr, P_VERSION);
        older.SetVersion(c.version);
        older.AddParam(SATURATION, L"saturation", TYPE_FLOAT, P_ANIMATABLE, 0).Default(c.saturation);
        older.AddParam(AFFECTED_BY_COLOR_MAPPING, L"affectedByColorMapping", TYPE_BOOL, P_ANIMATABLE, 0)
            .Default(c.affected ? 1 : 0);
        MtlBase* const loaded = MapTest::loadWithOlderBlock(colorCorrectTexClassDesc(), older);
        ASSERT_NE(loaded, nullptr);
        IParamBlock2& pb = *loaded->GetParamBlock(0);
        EXPECT_FLOAT_EQ(pb.GetFloat(SATURATION, 0), c.loadedSaturation);
        EXPECT_EQ(pb.GetInt(SHOW_AFFECTED_BY_COLOR_MAPPING, 0) != 0, c.shown);
        loaded->DeleteThis();
    }

    // A map whose block was not loaded from the scene has nothing to upgrade.
    block().SetValue(SATURATION, 0, 0.5f);
    block().SetValue(AFFECTED_BY_COLOR_MAPPING, 0, 0);
    // The stream holds no chunks, so the map's Load runs although its block does not come from a
    // scene. The values set by hand must survive: the saturation stays 0.5 and does not turn into
    // 0.15, and the checkbox stays hidden.
    MaxStandIn::ChunkReader chunks(std::vector<std::uint8_t>{});
    ASSERT_EQ(mMap->Load(&chunks), IO_OK);
    // Work that loading puts off until after the load gets its turn here; checking earlier could
    // miss an upgrade that runs late.
    chunks.runPostLoadCallbacks();
    EXPECT_FLOAT_EQ(block().GetFloat(SATURATION, 0), 0.5f);
    EXPECT_EQ(block().GetInt(SHOW_AFFECTED_BY_COLOR_MAPPING, 0), 0);
}

// The input map has a LUT file of its own, so the counts show whether the walk went on into the
// sub-maps. Render files gives 2, one for each map. With no file on the outer map, accessors gives
// 1, which is the input's. With missing-only and a lost outer file the result is 1, as the input's
// file exists.
TEST_F(ColorCorrectTexTest, TheLutFileIsARenderAssetAndTheSubMapsAreAlwaysEnumerated) {
    const fs::path lut = mFolder / "look.cube";
    std::ofstream(lut) << "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n";
    auto* const input = static_cast<ColorCorrectTex*>(colorCorrectTexClassDesc().Create());
    const fs::path inputLut = mFolder / "input.cube";
    std::ofstream(inputLut) << "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n";
    input->GetParamBlock(0)->SetValue(LUT_FILE, 0, inputLut.wstring().c_str());
    block().SetValue(INPUT_TEXMAP, 0, static_cast<Texmap*>(input));
    const AssetEnumCase cases[] = {
        {"render files", lut, FILE_ENUM_RENDER, false, 2, 0},
        {"missing only, present", lut, FILE_ENUM_RENDER | FILE_ENUM_MISSING_ONLY, false, 0, 0},
        {"missing only, missing", mFolder / "gone.cube", FILE_ENUM_RENDER | FILE_ENUM_MISSING_ONLY, false, 1, 0},
        {"accessors", lut, FILE_ENUM_RENDER | FILE_ENUM_ACCESSOR_INTERFACE, false, 0, 2},
        {"no file, accessors", {}, FILE_ENUM_RENDER | FILE_ENUM_ACCESSOR_INTERFACE, false, 0, 1},
        {"viewport files", lut, FILE_ENUM_VP, false, 0, 0},
        {"already enumerated", lut, FILE_ENUM_RENDER | FILE_ENUM_CHECK_AWORK1, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        block().SetValue(LUT_FILE, 0, c.file.wstring().c_str());
        // Both marks are set afresh for each case, so that a mark left by an earlier enumeration
        // cannot decide the result of a later one.
        c.visited ? mMap->SetAFlag(A_WORK1) : mMap->ClearAFlag(A_WORK1);
        input->ClearAFlag(A_WORK1);
        expectEnumeratedAssets(*mMap, c.flags, c.recorded, c.declared, MaxSDK::AssetManagement::kPhotometricAsset);
    }
    // The last case marks the map, and the mark is taken off again before teardown.
    mMap->ClearAFlag(A_WORK1);
}

// Enumerating with the accessor flag lets the receiver write a new asset back into the block.
// Neither old.cube nor new.cube is created on disk, so changing the path must not depend on the
// file being there.
TEST_F(ColorCorrectTexTest, TheAccessorRepointsTheLutFile) {
    block().SetValue(LUT_FILE, 0, (mFolder / "old.cube").wstring().c_str());
    AssetRecorder recorder;
    recorder.retarget = MaxSDK::AssetManagement::IAssetManager::GetInstance()->GetAsset(
        MSTR((mFolder / "new.cube").wstring().c_str()), MaxSDK::AssetManagement::kPhotometricAsset);
    mMap->EnumAuxFiles(recorder, FILE_ENUM_RENDER | FILE_ENUM_ACCESSOR_INTERFACE);
    ASSERT_EQ(recorder.declared.size(), 1u);
    EXPECT_EQ(String(block().GetStr(LUT_FILE, 0)), String((mFolder / "new.cube").wstring().c_str()));
}

// CONTROLS_SOURCE is set before cloning because it shows in the clone's behaviour: the clone has
// two sub-map slots, so its copied block drives it and not just the stored numbers.
TEST_F(ColorCorrectTexTest, AClonedMapIsAColorCorrectionMapWithItsOwnCopyOfTheBlock) {
    block().SetValue(BRIGHTNESS, 0, 0.5f);
    block().SetValue(CONTROLS_SOURCE, 0, 1);
    RemapDir remap;
    auto* const clone = dynamic_cast<ColorCorrectTex*>(mMap->Clone(remap));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetParamBlock(0), &block());
    EXPECT_FLOAT_EQ(clone->GetParamBlock(0)->GetFloat(BRIGHTNESS, 0), 0.5f);
    EXPECT_EQ(clone->NumSubTexmaps(), 2);
    // Changing the original after the clone was made proves that the values are separate. The
    // clone must still read 0.5 while the original holds -0.5.
    block().SetValue(BRIGHTNESS, 0, -0.5f);
    EXPECT_FLOAT_EQ(clone->GetParamBlock(0)->GetFloat(BRIGHTNESS, 0), 0.5f);
    clone->DeleteThis();
}

/// The map with the curve editor open over it, and the recorder of what the editor was told.
class ColorCorrectCurveEditorTest : public ColorCorrectTexTest {
protected:
    // The base creates mMap, so it has to run first. The name set here becomes the start of the
    // editor's title, and the recorder is cleared last so that each test counts from zero.
    void SetUp() override {
        ColorCorrectTexTest::SetUp();
        mMap->SetName(L"Look");
        UiRecorder::instance().clear();
    }
    void TearDown() override {
        // The editor refers to mMap, so it is closed before the base deletes the map. close() must
        // accept that no editor is open, since several tests have closed theirs by then.
        ColorCorrectCurveEditor::close();
        ColorCorrectTexTest::TearDown();
    }
    // Gives null when no editor is open. A later open() may put another dialog in its place, so
    // tests ask again after each open instead of keeping the pointer.
    RecordedCurveDialog* dialog() const {
        return dynamic_cast<RecordedCurveDialog*>(ColorCorrectCurveEditor::editor());
    }
    // Matches by the start of the line. "curveDialog." therefore counts everything done to an
    // editor, while "openCurveDialog" counts the openings separately and does not fall under the
    // first.
    i32 recorded(const String& line) const {
        i32 count = 0;
        for (const String& l : UiRecorder::instance().lines()) {
            count += l.startsWith(line) ? 1 : 0;
        }
        return count;
    }
    /// A solid input of exactly `color`.
    Texmap* solidInput(const Point3& color) {
        auto* const solid = static_cast<Texmap*>(colorTexClassDesc().Create());
        solid->GetParamBlock(0)->SetValue(ColorTexParams::METHOD, 0, 1);
        solid->GetParamBlock(0)->SetValue(ColorTexParams::COLOR_HDR, 0, color);
        // The block's reference keeps the solid map alive. Callers do not delete it, and replacing
        // or clearing the input lets it go.
        block().SetValue(INPUT_TEXMAP, 0, solid);
        return solid;
    }

    // Makes the test's thread the main thread for as long as the fixture lives, including SetUp
    // and TearDown. The worker test needs this to tell a build on another thread from one that may
    // touch the editor directly.
    MainThreadBinding mMainThread;
};

TEST_F(ColorCorrectCurveEditorTest, OneEditorIsOpenAtATimeAndANewOneReplacesAClosedOne) {
    block().SetValue(CURVE_RED_INTERPOL, 0, 1);
    ColorCorrectCurveEditor::open(*mMap, 0, nullptr);
    RecordedCurveDialog* const first = dialog();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title(), u"Look - Curve Editor");
    EXPECT_EQ(first->colorCurve(), readColorCurve(block(), 0));
    EXPECT_FALSE(first->inputAvailable()) << "no input map";
    EXPECT_EQ(ColorCorrectCurveEditor::editedMap(), mMap);

    ColorCorrectCurveEditor::open(*mMap, 0, nullptr);
    EXPECT_EQ(dialog(), first) << "a second editor while one is shown does nothing";
    EXPECT_EQ(recorded(u"openCurveDialog"), 1);

    // This is the dialog's own close, not ColorCorrectCurveEditor::close(). Once the next open()
    // has returned, the old dialog is destroyed, so `first` must not be used from there on.
    first->close();
    solidInput(Point3(0.5f, 0.5f, 0.5f));
    ColorCorrectCurveEditor::open(*mMap, 0, nullptr);
    EXPECT_EQ(recorded(u"curveDialog.destroy"), 1) << "the closed editor is replaced";
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->isShown());
    EXPECT_TRUE(dialog()->inputAvailable());

    ColorCorrectCurveEditor::close();
    EXPECT_EQ(ColorCorrectCurveEditor::editor(), nullptr);
    EXPECT_EQ(ColorCorrectCurveEditor::editedMap(), nullptr);
}

// The callbacks are called directly, in place of the panel. The first argument names the channel
// to write. The curve passed along holds all the channels, yet only the named one may reach the
// block.
TEST_F(ColorCorrectCurveEditorTest, AnEditedCurveIsWrittenBackAsPointsAndMode) {
    ColorCorrectCurveEditor::open(*mMap, 0, nullptr);
    ASSERT_NE(dialog(), nullptr);
    ColorCurve edited;
    edited[ColorCurve::GREEN].points = {Vector2(0.f, 0.1f), Vector2(0.5f, 0.7f), Vector2(1.f, 0.9f)};
    edited[ColorCurve::GREEN].interpolation = CurveInterpolation::LINEAR_SPLINES;
    dialog()->callbacks()->curveChanged(ColorCurve::GREEN, edited);
    ASSERT_EQ(block().Count(CURVE_GREEN_NODES), 3);
    // A curve point's x and y go into the first two components and z is 0. The last argument is
    // the index in the table, so index 1 is the middle point, (0.5, 0.7).
    EXPECT_EQ(block().GetPoint3(CURVE_GREEN_NODES, 0, 1), Point3(0.5f, 0.7f, 0.f));
    EXPECT_EQ(block().GetInt(CURVE_GREEN_INTERPOL, 0), 1);
    EXPECT_EQ(block().Count(CURVE_RED_NODES), 0) << "other channels stay";

    edited[ColorCurve::GREEN].points = {Vector2(0.f, 0.f)};
    dialog()->callbacks()->curveChanged(ColorCurve::GREEN, edited);
    EXPECT_EQ(block().Count(CURVE_GREEN_NODES), 1) << "the table shrinks to the curve";
    EXPECT_EQ(dialog()->callbacks()->getRefreshInterval(), 100);
    // Picking is answered with an empty optional, so a caller must be ready to get no colour.
    EXPECT_FALSE(dialog()->callbacks()->pickColor(Pixel{1, 1}).has_value());
}

// A solid input puts all its samples into a single bin, so each expected histogram is either one
// bin of 16 or empty. Channel 0 is the mean of the three components and channels 1 to 3 are red,
// green and blue.
TEST_F(ColorCorrectCurveEditorTest, TheHistogramCountsEachChannelOfTheInputInItsBin) {
    ColorCorrectCurveEditor::open(*mMap, 0, nullptr);
    ASSERT_NE(dialog(), nullptr);
    // This reference belongs to the first dialog and is used just before it is closed. The cases
    // below take the callbacks from the dialog that is opened afterwards.
    Wx::ICurvePanelCallbacks& callbacks = *dialog()->callbacks();
    EXPECT_TRUE(callbacks.getHistogram(Vector2(0.f, 1.f), 0, 4).isEmpty()) << "no input";

    ColorCorrectCurveEditor::close();
    solidInput(Point3(0.1f, 0.3f, 1.f));
    ColorCorrectCurveEditor::open(*mMap, 0, nullptr);
    ASSERT_NE(dialog(), nullptr);
    // The bin is (value - start) / width * 4 with the fraction cut off. The mean gives 0.4667 * 4
    // = 1.87, so bin 1. For red from 0.15, (0.1 - 0.15) * 4 = -0.2 is cut to bin 0. From 0.5 it is
    // -1.6, cut to -1 and dropped. Blue gives 4, one past the last bin, and is dropped too.
    const struct {
        i32 channel;
        Vector2 range;
        Stack<u64> counts;
    } cases[] = {
        {0, Vector2(0.f, 1.f), {0, 16, 0, 0}},     // mean 0.4667
        {1, Vector2(0.f, 1.f), {16, 0, 0, 0}},     // 0.1
        {2, Vector2(0.f, 1.f), {0, 16, 0, 0}},     // 0.3
        {3, Vector2(0.f, 1.f), {0, 0, 0, 0}},      // 1 is the top of the range: outside
        {1, Vector2(0.15f, 1.15f), {16, 0, 0, 0}}, // a little below the range: still bin 0
        {1, Vector2(0.5f, 1.5f), {0, 0, 0, 0}},    // more than one bin below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " from " << c.range.x);
        const Histogram histogram = dialog()->callbacks()->getHistogram(c.range, c.channel, 4);
        EXPECT_EQ(histogram, Histogram(c.counts, c.range.x, c.range.y))
            << histogram.count(0) << " " << histogram.count(1) << " " << histogram.count(2) << " "
            << histogram.count(3);
    }
}

// The editor learns of changes to the block through the build. The curve and the input are changed
// behind its back first, so a refresh has something to show.
TEST_F(ColorCorrectCurveEditorTest, BuildingTheEditedMapRefreshesTheEditorOrClosesItForCopiedSettings) {
    ColorCorrectCurveEditor::open(*mMap, 0, nullptr);
    ASSERT_NE(dialog(), nullptr);
    block().SetCount(CURVE_MASTER_NODES, 2);
    block().SetValue(CURVE_MASTER_NODES, 0, Point3(0.f, 0.2f, 0.f), 0);
    block().SetValue(CURVE_MASTER_NODES, 0, Point3(1.f, 0.8f, 0.f), 1);
    solidInput(Point3(0.5f, 0.5f, 0.5f));
    // The recorder is cleared after the setup steps, so the counts below come from the builds
    // alone.
    UiRecorder::instance().clear();

    // Another map's build leaves the editor alone.
    auto* const other = static_cast<ColorCorrectTex*>(colorCorrectTexClassDesc().Create());
    convert(other);
    EXPECT_EQ(recorded(u"curveDialog."), 0);
    other->DeleteThis();

    convert();
    EXPECT_EQ(dialog()->colorCurve(), readColorCurve(block(), 0));
    EXPECT_TRUE(dialog()->inputAvailable());
    EXPECT_EQ(recorded(u"curveDialog.refresh"), 1);

    // No map is put into the copied slot. The source setting alone is enough to close the editor,
    // because the curve it shows is then no longer the one in use.
    block().SetValue(CONTROLS_SOURCE, 0, 1);
    convert();
    EXPECT_EQ(ColorCorrectCurveEditor::editor(), nullptr) << "settings from another map close the editor";
    EXPECT_EQ(recorded(u"curveDialog.close"), 1);
}

TEST_F(ColorCorrectCurveEditorTest, AWorkerBuildQueuesTheEditorRefreshForTheMainThread) {
    ColorCorrectCurveEditor::open(*mMap, 0, nullptr);
    ASSERT_NE(dialog(), nullptr);
    block().SetValue(CURVE_BLUE_INTERPOL, 0, 1);
    UiRecorder::instance().clear();
    // The join makes sure the build has ended before the count. A zero then means that the refresh
    // was held back, not that the thread had yet to reach it.
    std::thread([&] { convert(); }).join();
    EXPECT_EQ(recorded(u"curveDialog."), 0) << "nothing touched off the main thread";
    // The queue is emptied on this thread, and the refresh reads the block now, so the editor gets
    // the curve as it stands at this moment.
    pumpMainThread();
    EXPECT_EQ(recorded(u"curveDialog.refresh"), 1);
    EXPECT_EQ(dialog()->colorCurve(), readColorCurve(block(), 0));

    // A map deleted before the queue ran is not reached.
    auto* const gone = static_cast<ColorCorrectTex*>(colorCorrectTexClassDesc().Create());
    std::thread([&] { convert(gone); }).join();
    // Whatever this build put in the queue is still waiting when the map goes. The queued work
    // must find out that the map no longer exists before it uses it.
    gone->DeleteThis();
    UiRecorder::instance().clear();
    pumpMainThread();
    EXPECT_EQ(recorded(u"curveDialog."), 0);
}

TEST_F(ColorCorrectCurveEditorTest, TheCallbacksOutliveTheInputAndTheBlockTheyWereGiven) {
    solidInput(Point3(0.1f, 0.3f, 1.f));
    ColorCorrectCurveEditor::open(*mMap, 0, nullptr);
    ASSERT_NE(dialog(), nullptr);
    // Holding a shared pointer keeps the callbacks alive independently of the dialog, as a panel
    // would. They must look up the input and the block at each call and not rely on what was there
    // when the editor opened.
    const SharedPtr<Wx::ICurvePanelCallbacks> callbacks = dialog()->callbacks();
    EXPECT_FALSE(callbacks->getHistogram(Vector2(0.f, 1.f), 1, 4).isEmpty());
    // The input goes with its last reference, before any build tells the editor.
    block().SetValue(INPUT_TEXMAP, 0, static_cast<Texmap*>(nullptr));
    EXPECT_TRUE(callbacks->getHistogram(Vector2(0.f, 1.f), 1, 4).isEmpty()) << "no input any more";

    // The panel may still hold the callbacks when the map (and its block) is gone.
    ColorCorrectCurveEditor::close();
    auto* const edited = static_cast<ColorCorrectTex*>(colorCorrectTexClassDesc().Create());
    ColorCorrectCurveEditor::open(*edited, 0, nullptr);
    ASSERT_NE(dialog(), nullptr);
    const SharedPtr<Wx::ICurvePanelCallbacks> kept = dialog()->callbacks();
    edited->DeleteThis();
    ColorCurve curve;
    curve[ColorCurve::RED].points = {Vector2(0.f, 0.5f)};
    // There is no block left to write to, so the edit has to be dropped quietly. The histogram
    // request after it gets an empty answer for the same reason.
    kept->curveChanged(ColorCurve::RED, curve);
    EXPECT_TRUE(kept->getHistogram(Vector2(0.f, 1.f), 0, 4).isEmpty());
}

// No close() is called between opening and deleting, so the map itself has to end the editor. Both
// the editor and the edited map must read null, or the next open() would find a map that no longer
// exists.
TEST_F(ColorCorrectCurveEditorTest, DeletingTheEditedMapClosesTheEditor) {
    auto* const edited = static_cast<ColorCorrectTex*>(colorCorrectTexClassDesc().Create());
    ColorCorrectCurveEditor::open(*edited, 0, nullptr);
    ASSERT_NE(dialog(), nullptr);
    edited->DeleteThis();
    EXPECT_EQ(ColorCorrectCurveEditor::editor(), nullptr);
    EXPECT_EQ(ColorCorrectCurveEditor::editedMap(), nullptr);
}

/// The map's rollout open over its block.
class ColorCorrectRolloutTest : public ColorCorrectCurveEditorTest {
protected:
    void SetUp() override {
        ColorCorrectCurveEditorTest::SetUp();
        // The rollout works on mMap's block through the map's dialog procedure, so mMap must exist
        // before it and must outlive it.
        mRollout = CreateCPParamMap2(&block(), GetCOREInterface(), moduleInstance, MAKEINTRESOURCEW(5593),
                                     L"Vantor Color Correct Texmap", 0, &colorCorrectTexDlgProc());
        ASSERT_NE(mRollout, nullptr);
        mHwnd = mRollout->GetHWnd();
    }
    void TearDown() override {
        // The rollout goes first because it uses the block; the editor and the map follow in the
        // base.
        closeRollout();
        ColorCorrectCurveEditorTest::TearDown();
    }
    // A test may close the rollout itself. The pointer is set to null so that the second call,
    // from TearDown, does nothing.
    void closeRollout() {
        if (mRollout != nullptr) {
            DestroyCPParamMap2(mRollout);
            mRollout = nullptr;
        }
    }
    // Tests change the block directly and then send a paint message, which makes the dialog
    // procedure bring the controls up to date before they are read.
    void paint() const { SendMessageW(mHwnd, WM_PAINT, 0, 0); }
    // Sends the message a control would send to its parent, with the id and the notification code
    // packed together. BN_RIGHTCLICK in place of the default reaches the LUT button's menu.
    void click(const int id, const WORD code = BN_CLICKED) const {
        SendMessageW(mHwnd, WM_COMMAND, MAKEWPARAM(id, code), LPARAM(GetDlgItem(mHwnd, id)));
    }
    bool enabled(const int id) const { return IsWindowEnabled(GetDlgItem(mHwnd, id)) != 0; }
    // The swatch interface has to be released after use, so the colour is read into a local first.
    COLORREF swatch(const int id) const {
        IColorSwatch* const control = GetIColorSwatch(GetDlgItem(mHwnd, id));
        const COLORREF color = control->GetColor();
        ReleaseIColorSwatch(control);
        return color;
    }
    String lutCaption() const {
        ICustButton* const button = GetICustButton(GetDlgItem(mHwnd, 6373));
        wchar_t text[512] = {};
        button->GetText(text, 512);
        ReleaseICustButton(button);
        return String(text);
    }

    IParamMap2* mRollout = nullptr;
    HWND mHwnd = nullptr;
};

TEST_F(ColorCorrectRolloutTest, OnlyTheSettingsInUseAreEditable) {
    // These controls depend on the source alone. The LUT controls and the editor button need their
    // own switch in addition and are checked separately below.
    const int ownSettings[] = {5008, 5010, 6115, 6903, 5012, 5074, 5078, 6079, 5014, 6390, 5020, 5166};
    for (const int source : {0, 1}) {
        for (const int lut : {0, 1}) {
            for (const int curves : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "source " << source << " LUT " << lut << " curves " << curves);
                block().SetValue(CONTROLS_SOURCE, 0, source);
                block().SetValue(LUT_ENABLE, 0, lut);
                block().SetValue(CURVE_ENABLED, 0, curves);
                paint();
                const bool own = source == 0;
                // This control is the reverse of the others: it is usable just when the settings
                // come from another map.
                EXPECT_EQ(enabled(16591), !own);
                for (const int id : ownSettings) {
                    EXPECT_EQ(enabled(id), own) << id;
                }
                // Source 0 with the LUT on and curves off enables these three and leaves 5425
                // disabled. With source 1 they are all disabled, whatever the two switches say.
                for (const int id : {6373, 5022, 5017}) {
                    EXPECT_EQ(enabled(id), own && lut == 1) << id;
                }
                EXPECT_EQ(enabled(5425), own && curves == 1);
            }
        }
    }
    EXPECT_FALSE(enabled(16588)) << "the swatches only show";
    EXPECT_FALSE(enabled(5424));

    for (const int shown : {0, 1}) {
        block().SetValue(SHOW_AFFECTED_BY_COLOR_MAPPING, 0, shown);
        paint();
        // The style bit is read because IsWindowVisible also depends on the parent windows being
        // visible.
        EXPECT_EQ((GetWindowLongW(GetDlgItem(mHwnd, 5336), GWL_STYLE) & WS_VISIBLE) != 0, shown == 1);
    }
}

TEST_F(ColorCorrectRolloutTest, TheSwatchesShowTheTemperatureAndTheGreenMagentaTint) {
    paint();
    const COLORREF white = swatch(16588);
    EXPECT_EQ(std::max({GetRValue(white), GetGValue(white), GetBValue(white)}), 255) << "normalised";
    EXPECT_GT(std::min({GetRValue(white), GetGValue(white), GetBValue(white)}), 200) << "6500 K is near white";
    block().SetValue(TEMPERATURE, 0, 3000.f);
    paint();
    EXPECT_GT(GetRValue(swatch(16588)), GetBValue(swatch(16588))) << "warm";

    // A positive tint raises green and lowers red and blue together, and the opposite sign swaps
    // the two values: 0.5 gives 59 and 182, -0.5 gives 182 and 59. A tint as small as 0.00005
    // shows the same grey as 0. Red and green may be off by one for rounding, but blue must equal
    // red exactly.
    const struct {
        float tint;
        int red, green;
    } cases[] = {{0.f, 128, 128}, {0.00005f, 128, 128}, {0.5f, 59, 182}, {-0.5f, 182, 59}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tint);
        block().SetValue(GREEN_MAGENTA_TINT, 0, c.tint);
        paint();
        const COLORREF color = swatch(5424);
        EXPECT_NEAR(GetRValue(color), c.red, 1);
        EXPECT_NEAR(GetGValue(color), c.green, 1);
        EXPECT_EQ(GetBValue(color), GetRValue(color));
    }
}

TEST_F(ColorCorrectRolloutTest, TheLutButtonShowsPicksAndClearsTheFile) {
    // File dialogs are answered from this script while it is in scope. Each answer has to be
    // pushed before the click that opens the dialog.
    Wx::ScopedDialogScript script;
    block().SetValue(LUT_ENABLE, 0, 1);
    paint();
    EXPECT_EQ(lutCaption(), u"None");

    // Menus are counted from this point, as the list may already hold some from earlier tests.
    const size_t menusBefore = WinApiStandIn_shownMenus().size();
    click(6373, BN_RIGHTCLICK);
    EXPECT_EQ(WinApiStandIn_shownMenus().size(), menusBefore) << "no menu without a file";

    Wx::DialogScript::push(Wx::DialogAnswer::path(Io::Path(String((mFolder / "missing.cube").wstring().c_str()))));
    click(6373);
    EXPECT_EQ(String(block().GetStr(LUT_FILE, 0)), u"") << "a file that is not there changes nothing";
    ASSERT_EQ(Wx::DialogScript::shown().size(), 1);
    EXPECT_EQ(Wx::DialogScript::shown()[0].title, u"Select a LUT file");

    const fs::path lut = mFolder / "look.cube";
    std::ofstream(lut) << "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n";
    // The block stores the path in its native form, so the expected text goes through the same
    // conversion and is not compared with the raw string.
    const String lutPath = Io::Path(String(lut.wstring().c_str())).nativeStr();
    Wx::DialogScript::push(Wx::DialogAnswer::path(Io::Path(lutPath)));
    click(6373);
    EXPECT_EQ(String(block().GetStr(LUT_FILE, 0)), lutPath);
    paint();
    EXPECT_EQ(lutCaption(), lutPath);

    // The choice is queued before the click because the menu is shown and answered while the click
    // is being handled.
    WinApiStandIn_queuePopupMenuChoice(L"Clear");
    click(6373, BN_RIGHTCLICK);
    ASSERT_EQ(WinApiStandIn_shownMenus().size(), menusBefore + 1);
    EXPECT_EQ(WinApiStandIn_shownMenus().back().items, (std::vector<std::wstring>{L"Open in folder...", L"Clear"}));
    EXPECT_EQ(String(block().GetStr(LUT_FILE, 0)), u"");
    // There is no paint() before this check, so clearing the file must update the caption by
    // itself.
    EXPECT_EQ(lutCaption(), u"None");
}

TEST_F(ColorCorrectRolloutTest, TheEditorButtonOpensTheEditorOverTheRolloutAndClosingTheRolloutClosesIt) {
    block().SetValue(CURVE_ENABLED, 0, 1);
    paint();
    click(5425);
    ASSERT_NE(dialog(), nullptr);
    // The recorded line ends in "parent", which shows that the button passed a window for the
    // editor to open over; the tests that call open() themselves pass null.
    EXPECT_EQ(recorded(u"openCurveDialog \"Look - Curve Editor\" parent"), 1);
    EXPECT_EQ(ColorCorrectCurveEditor::editedMap(), mMap);
    click(5425);
    EXPECT_EQ(recorded(u"openCurveDialog"), 1) << "shown already";

    // The curve editor was opened from this rollout, so it must not stay behind when the rollout
    // goes, even though the map it edits still exists.
    closeRollout();
    EXPECT_EQ(ColorCorrectCurveEditor::editor(), nullptr);
    EXPECT_EQ(recorded(u"curveDialog.close"), 1);
}

} // namespace
