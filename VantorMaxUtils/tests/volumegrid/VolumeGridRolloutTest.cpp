// The volume grid's rollouts on the dialog model: what the accessor triggers, the enabling rules, the channel combo
// boxes, the colour-mapping dialog, the load command and the statistics.

#include "VantorMaxUtils/VolumeGrid/VolumeGridRollouts.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGridShadingDlgProc.h"

#include "BlockRollouts.h"
#include "VolumeGridFixture.h"

#include "maxsdk/TexmapFake.h"
#include "tulmarwx/DialogScript.h"
#include "vantor/scene/FloatToColorMapping.h"
#include "vantor/scene/UiRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tulmar::Vantor {
namespace {

// Drives the volume grid's user interface from two sides and checks what comes out. Parameter
// writes go through the block to the accessor, where a spy grid counts the calls, or to open
// rollouts, whose controls are then read back. In the other direction, Win32 messages sent to a
// rollout window act as user input, and the tests look at the block, the file list or the recorded
// dialogs. The fixture opens the rollouts on the block of one grid, and most checks on controls
// first call update(). The UI recorder and the block descriptor are shared between tests, so the
// recorder is cleared in SetUp and the descriptor's counter is compared as a difference.
constexpr MapID MAIN = 0;
constexpr MapID ANIMATION = 1;
constexpr MapID SHADING = 2;
constexpr MapID RENDERING = 3;
constexpr MapID STATS = 4;

/// Counts what the accessor asks of the object instead of doing it.
class SpyGrid : public VolumeGrid {
public:
    // Uses the real class description, so the grid's parameter block reports to the real accessor
    // while the three overrides below catch the work.
    SpyGrid()
        : VolumeGrid(&volumeGridClassDesc()) {}
    void reloadFiles(TimeValue) override { ++reloads; }
    void updateFrame(TimeValue) override { ++frames; }
    void buildPreview(TimeValue) override { ++previews; }

    // Nothing resets these counters, so a test needs a new grid for each parameter it measures.
    int reloads = 0;
    int frames = 0;
    int previews = 0;
};

/// Sets the parameter to a value of its type (the first table entry of a table).
void touch(IParamBlock2* pb, const ParamID id) {
    // The declared type picks the SetValue overload, which lets one loop cover parameters of
    // different types.
    const ParamType2 type = pb->GetParameterType(id);
    if (is_tab(type)) {
        // Entry 0 has to exist before it can be written. For a table the accessor may therefore
        // see a resize as well as a write, and the expected counts hold for both together.
        pb->SetCount(id, 1);
    }
    // The table flag is stripped first, so a table of file names takes the same branch as a single
    // file name.
    switch (base_type(type)) {
    case TYPE_FLOAT:
    case TYPE_WORLD:
        pb->SetValue(id, 0, 0.5f);
        break;
    case TYPE_RGBA:
        pb->SetValue(id, 0, Color(0.5f, 0.2f, 0.1f));
        break;
    case TYPE_POINT3:
        pb->SetValue(id, 0, Point3(0.5f, 0.5f, 0.f));
        break;
    case TYPE_FILENAME:
        // The path need not exist, because the spy's reloadFiles() only counts.
        pb->SetValue(id, 0, L"/nowhere/a.vdb");
        break;
    case TYPE_TEXMAP:
        // The cast chooses the texture map overload; a bare nullptr does not say which pointer
        // type is meant.
        pb->SetValue(id, 0, static_cast<Texmap*>(nullptr));
        break;
    default:
        pb->SetValue(id, 0, 1);
        break;
    }
}

// Each row gives the exact number of calls that one write to any of its parameters may cause. The
// last row matters as much as the others: those parameters must trigger none of the four
// reactions.
TEST(VolumeGridAccessor, ReactsToEachParameterAsTheTableSays) {
    struct Case {
        Stack<ParamID> params;
        int reloads;
        int frames;
        int previews;
        int invalidations;
    };
    // Rows with equal numbers are kept apart as groups of parameters. A new parameter belongs in
    // the row whose four counts match its reaction.
    const Case cases[] = {
        {{VG_FILE_PATHS, VG_FILE_FRAMES}, 1, 0, 0, 0},
        {{VG_ANIMATION_MODE, VG_ANIMATION_OFFSET, VG_ANIMATION_START, VG_ANIMATION_LENGTH, VG_ANIMATION_SPEED,
          VG_MOTION_BLUR_MODE},
         0, 1, 0, 0},
        {{VG_EMISSION_CHANNEL, VG_SCATTERING_CHANNEL, VG_ABSORPTION_CHANNEL}, 0, 0, 1, 0},
        {{VG_MOTION_BLUR_VELOCITY_CHANNEL}, 0, 0, 0, 1},
        {{VG_SCATTERING_MAPPING_ON, VG_ABSORPTION_MAPPING_ON, VG_EMISSION_MODE}, 0, 0, 1, 0},
        {{VG_EMISSION_SCALE, VG_EMISSION_TINT, VG_SCATTERING_TINT, VG_ABSORPTION_SCALE, VG_ABSORPTION_TINT,
          VG_PREVIEW_TYPE, VG_PREVIEW_QUALITY, VG_FLIP_FRAME, VG_TEMPERATURE_SCALE, 34, 35, 36, 38, 39, 40, 42, 43, 44,
          VG_SCATTERING_SCALE, VG_EMISSION_ON, VG_SCATTERING_ON, VG_ABSORPTION_ON},
         0, 0, 1, 0},
        {{VG_ANIMATION_LOAD_NEAREST, VG_EMISSION_TEXMAP, VG_EMISSION_TEXMAP_ON, VG_SCATTERING_TEXMAP,
          VG_SCATTERING_TEXMAP_ON, VG_ABSORPTION_TEXMAP, VG_ABSORPTION_TEXMAP_ON, VG_SCATTERING_DIRECTIONALITY,
          VG_INTERPOLATION, VG_STEP_SIZE, VG_MOTION_BLUR_MULTIPLIER, VG_SCATTERING_SINGLE_BOUNCE},
         0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        for (const ParamID id : c.params) {
            auto* const grid = new SpyGrid;
            // The descriptor is shared by all grids and its counter keeps running, so only the
            // growth during touch() counts.
            const int invalidated = volumeGridBlockDesc().InvalidateUICount();
            touch(grid->GetParamBlock(0), id);
            EXPECT_EQ(grid->reloads, c.reloads) << id;
            EXPECT_EQ(grid->frames, c.frames) << id;
            EXPECT_EQ(grid->previews, c.previews) << id;
            EXPECT_EQ(volumeGridBlockDesc().InvalidateUICount() - invalidated, c.invalidations) << id;
            grid->DeleteThis();
        }
    }
    // While the grid updates itself (here: writing a mapping), the accessor stays out of it.
    auto* const grid = new SpyGrid;
    // This writes emission mapping parameters, which would rebuild the preview if set from
    // outside: VG_EMISSION_MAPPING_SCALE and its neighbours are written by the grid itself, so the
    // count must stay at 0.
    grid->writeChannelMapping(EMISSION_MAPPING, defaultChannelMapping(VG_SCATTERING_CHANNEL), 0);
    EXPECT_EQ(grid->previews, 0);
    grid->DeleteThis();
}

TEST(VolumeGridRolloutHelpers, SuggestedScaleBlackbodyColourAndScrollBar) {
    EXPECT_EQ(blackbodyPreviewColor(0.006f, 1.f), Rgb(0.f)) << "below 798 K";
    const Rgb warm = blackbodyPreviewColor(0.009f, 1.f);
    EXPECT_GT(warm.r + warm.g + warm.b, 0.f);
    // Exact equality is fair here: 0.018 halved gives the same float as 0.009, since dividing by
    // two loses no bits.
    EXPECT_EQ(blackbodyPreviewColor(0.018f, 2.f), warm) << "the value over the divisor";
    String lines;
    // The loop adds 17 terminated lines. With "last" that makes 18, which still fits; with "one
    // more" and "last" it makes 19, the first count that needs the bar.
    for (int i = 1; i < 18; ++i) {
        lines += u"line\r\n";
    }
    EXPECT_FALSE(statsNeedScrollBar(lines + u"last")) << "18 lines";
    EXPECT_TRUE(statsNeedScrollBar(lines + u"one more\r\nlast")) << "19 lines";
}

class VolumeGridRolloutTest : public VolumeGridTest::GridTest {
protected:
    // The rollouts are built on block(), so the base fixture has to be set up first. Clearing the
    // recorder before they open keeps lines from earlier tests out of the checks on the last line.
    void SetUp() override {
        GridTest::SetUp();
        UiRecorder::instance().clear();
        rollouts = std::make_unique<BlockRollouts>(block());
    }
    // Runs in the reverse order of SetUp, so the rollouts are gone before the base fixture is
    // taken down.
    void TearDown() override {
        rollouts.reset();
        GridTest::TearDown();
    }
    // Refreshes the open rollouts at time 0. The map id doubles as the index into Rollouts(), so
    // the ids must match the positions there, and the unchecked cast requires each dialog
    // procedure to derive from DlgProcBase.
    void update() {
        for (auto& [id, map] : rollouts->maps) {
            static_cast<DlgProcBase*>(block()->GetDesc()->Rollouts()[size_t(id)].dlgProc)->Update(0);
        }
    }
    // Builds the notification a control sends to its parent: the id in the low word, the code in
    // the high word and the control's window as the second parameter. SendMessageW returns after
    // the handler has run, so results can be checked on the next line.
    void command(const MapID map, const int control, const int code = BN_CLICKED) {
        SendMessageW(rollouts->window(map), WM_COMMAND, MAKEWPARAM(control, code),
                     LPARAM(rollouts->item(map, control)));
    }
    int comboCount(const MapID map, const int control) {
        return int(SendMessageW(rollouts->item(map, control), CB_GETCOUNT, 0, 0));
    }
    // The result is -1 when the box has no selection.
    int comboSelection(const MapID map, const int control) {
        return int(SendMessageW(rollouts->item(map, control), CB_GETCURSEL, 0, 0));
    }
    // The result is dereferenced unchecked, so pass only channels that have a shading group.
    VolumeGridShadingDlgProc::GroupBase& group(const ParamID channel) {
        return *volumeGridShading().groupOfChannel(channel);
    }
    // Gives null when the group has no dialog or one of another type, so callers assert on the
    // pointer before using it.
    RecordedFloatToColorMappingDialog* dialog(const ParamID channel) {
        return dynamic_cast<RecordedFloatToColorMappingDialog*>(group(channel).dialog());
    }

    // Held by pointer so that a test can close the rollouts early while the grid lives on; the
    // reset in TearDown then does nothing.
    std::unique_ptr<BlockRollouts> rollouts;
};

// The cases run in order on one grid and their settings add up. "two files", for example, still
// has the motion blur mode and preview type set by the cases before it, so moving a case can
// change what it tests.
TEST_F(VolumeGridRolloutTest, ControlsAreEnabledByDataFilesModesAndSwitches) {
    struct Expect {
        MapID map;
        int control;
        bool enabled;
    };
    struct Case {
        const char* what;
        Function<void()> setup;
        Stack<Expect> expected;
    };
    const Case cases[] = {
        {"no data",
         [] {},
         {{SHADING, VG_EMISSION_COMBO, true},
          {SHADING, VG_ABSORPTION_COMBO, true},
          {SHADING, VG_SCATTERING_COMBO, false},
          {RENDERING, VG_VELOCITY_COMBO, false},
          {RENDERING, VG_MULTIPLIER_SPIN, false},
          {RENDERING, VG_QUALITY_SPIN, false},
          {ANIMATION, VG_OFFSET_SPIN, false},
          {SHADING, 16375, true},
          {SHADING, VG_EMISSION_MAPPING_BUTTON, true},
          {SHADING, VG_SCATTERING_MAPPING_BUTTON, false},
          {SHADING, 16370, true}}},
        {"velocity based without data",
         [&] { block()->SetValue(VG_MOTION_BLUR_MODE, 0, 2); },
         {{RENDERING, VG_VELOCITY_COMBO, false}, {RENDERING, VG_MULTIPLIER_SPIN, false}}},
        {"one file",
         [&] {
             // With one file the velocity controls come on, but offset, speed and load nearest
             // stay off until the next case supplies a second file.
             mGrid->applyFileList({vdb("one.vdb", {VolumeGridTest::floatGrid("density")})}, 0);
             block()->SetValue(VG_MOTION_BLUR_MODE, 0, 2);
             block()->SetValue(VG_PREVIEW_TYPE, 0, 1);
         },
         {{ANIMATION, VG_OFFSET_SPIN, false},
          {ANIMATION, VG_SPEED_SPIN, false},
          {ANIMATION, VG_LOAD_NEAREST_CHECK, false},
          {RENDERING, VG_VELOCITY_COMBO, true},
          {RENDERING, VG_MULTIPLIER_SPIN, true},
          {RENDERING, VG_QUALITY_SPIN, true}}},
        {"two files",
         [&] {
             mGrid->applyFileList({vdb("a.vdb", {VolumeGridTest::floatGrid("density")}),
                                   vdb("b.vdb", {VolumeGridTest::floatGrid("density")})},
                                  0);
         },
         {{ANIMATION, VG_OFFSET_SPIN, true}, {ANIMATION, VG_SPEED_SPIN, true}, {ANIMATION, VG_LOAD_NEAREST_CHECK, true}}},
        {"switches off",
         [&] {
             block()->SetValue(VG_EMISSION_ON, 0, 0);
             // Scattering is on but its mapping is off, so the combo box must be enabled while the
             // mapping button beside it is not.
             block()->SetValue(VG_SCATTERING_ON, 0, 1);
             block()->SetValue(VG_SCATTERING_MAPPING_ON, 0, 0);
             block()->SetValue(VG_EMISSION_MODE, 0, 1);
         },
         {{SHADING, VG_EMISSION_COMBO, false},
          {SHADING, 16369, false},
          {SHADING, 16375, false},
          {SHADING, VG_EMISSION_MAPPING_BUTTON, false},
          {SHADING, VG_SCATTERING_COMBO, true},
          {SHADING, VG_SCATTERING_MAPPING_BUTTON, false},
          {SHADING, 16383, true}}},
        {"a map replaces the tint",
         [&] {
             block()->SetValue(VG_ABSORPTION_TEXMAP, 0, static_cast<Texmap*>(new MaxStandIn::FakeTexmap));
             block()->SetValue(VG_ABSORPTION_TEXMAP_ON, 0, 1);
         },
         {{SHADING, 16379, false}, {SHADING, 16378, true}}},
    };
    for (const Case& c : cases) {
        c.setup();
        // Refreshes the rollouts after the setup, so the states read below reflect the whole set
        // of parameters.
        update();
        for (const Expect& e : c.expected) {
            EXPECT_EQ(rollouts->enabled(e.map, e.control), e.enabled) << c.what << " " << e.control;
        }
    }
}

TEST_F(VolumeGridRolloutTest, ChannelCombosListTheGridsAndWriteTheChoice) {
    update();
    EXPECT_EQ(comboCount(SHADING, VG_EMISSION_COMBO), 1) << "\"constant\" alone";
    mGrid->applyFileList({vdb("sim.vdb", {VolumeGridTest::floatGrid("density"), VolumeGridTest::vectorGrid("vel")})},
                         0);
    update();
    // Three entries: "constant" at index 0, then the two grids of the file. The velocity box below
    // gets only one entry from the same file.
    EXPECT_EQ(comboCount(SHADING, VG_ABSORPTION_COMBO), 3);
    EXPECT_EQ(comboSelection(SHADING, VG_ABSORPTION_COMBO), 1) << "density";
    EXPECT_EQ(comboCount(RENDERING, VG_VELOCITY_COMBO), 1);
    // CB_SETCURSEL does not notify the parent, so the test sends CBN_SELCHANGE itself to stand for
    // the user's choice.
    SendMessageW(rollouts->item(SHADING, VG_ABSORPTION_COMBO), CB_SETCURSEL, 2, 0);
    command(SHADING, VG_ABSORPTION_COMBO, CBN_SELCHANGE);
    EXPECT_EQ(block()->GetInt(VG_ABSORPTION_CHANNEL), 2);
    // A value set elsewhere selects its item, clamped to the list.
    block()->SetValue(VG_ABSORPTION_CHANNEL, 0, 9);
    EXPECT_EQ(comboSelection(SHADING, VG_ABSORPTION_COMBO), 2);
    // An empty box writes -1, which reads as "constant".
    SendMessageW(rollouts->item(SHADING, VG_SCATTERING_COMBO), CB_RESETCONTENT, 0, 0);
    command(SHADING, VG_SCATTERING_COMBO, CBN_SELCHANGE);
    EXPECT_EQ(block()->GetInt(VG_SCATTERING_CHANNEL), -1);
    EXPECT_TRUE(mGrid->channelGridName(VG_SCATTERING_CHANNEL).isEmpty());
}

TEST_F(VolumeGridRolloutTest, MappingDialogOpensOnceAndClosesOnAModeChange) {
    mGrid->applyFileList({vdb("fire.vdb", {VolumeGridTest::floatGrid("temperature", 4.f)})}, 0);
    ChannelMapping mapping;
    mapping.scale = 0.3f;
    mapping.gradient.addStop(Rgb(120.f, 0.5f, 0.25f), 0.2f);
    mapping.gradient.addStop(Rgb(240.f, 1.f, 1.f), 0.9f);
    // Stored in the block before the dialog opens, so the checks below cover the way from the
    // block into the dialog.
    mGrid->writeChannelMapping(EMISSION_MAPPING, mapping, 0);
    update();
    command(SHADING, VG_EMISSION_MAPPING_BUTTON);
    RecordedFloatToColorMappingDialog* const opened = dialog(VG_EMISSION_CHANNEL);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->title(), u"Emission - Channel color mapping");
    EXPECT_NEAR(opened->mapping().scale, 0.3f, 1e-5f);
    ASSERT_EQ(opened->mapping().gradient.size(), 2);
    for (i32 i = 0; i < 2; ++i) {
        const GradientStop& stop = mapping.gradient.stops()[i];
        EXPECT_NEAR(opened->mapping().gradient[i].position, stop.position, 1e-5f);
        for (i32 lane = 0; lane < 3; ++lane) {
            // The tolerance grows with the value because hue runs in degrees: a hue of 240 may
            // differ by 0.0024, while saturation and value stay within 0.00001.
            EXPECT_NEAR(opened->mapping().gradient[i].hsv[lane], stop.hsv[lane], 1e-5f * std::max(1.f, stop.hsv[lane]));
        }
    }
    ASSERT_TRUE(opened->position().has_value());
    EXPECT_EQ(opened->position()->x, 0);
    EXPECT_TRUE(bool(opened->callbacks().previewColor)) << "blackbody mode";
    // 1 / (3600 × 4)⁴ × the radiance constant.
    EXPECT_NEAR(opened->callbacks().suggestedScale(), 1.f / (std::pow(3600.f * 4.f, 4.f) * 1.8049354e-14f), 1e-6f);

    command(SHADING, VG_EMISSION_MAPPING_BUTTON);
    EXPECT_EQ(dialog(VG_EMISSION_CHANNEL), opened) << "shown again, not opened twice";
    EXPECT_EQ(UiRecorder::instance().lines().back(), u"floatToColorMappingDialog.show");

    // An edit writes the block at once.
    FloatToColorMapping changed = opened->mapping();
    changed.scale = 2.f;
    opened->edit(changed);
    EXPECT_FLOAT_EQ(block()->GetFloat(VG_EMISSION_MAPPING_SCALE), 2.f);
    // Sets the position that the reopened dialog must take over further down.
    opened->move(Pixel{40, 50});

    block()->SetValue(VG_EMISSION_MODE, 0, 1);
    EXPECT_FALSE(opened->isOpen()) << "a mode change closes the dialog";
    command(SHADING, VG_EMISSION_MAPPING_BUTTON);
    RecordedFloatToColorMappingDialog* const reopened = dialog(VG_EMISSION_CHANNEL);
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(bool(reopened->callbacks().previewColor)) << "no blackbody colour outside blackbody mode";
    EXPECT_EQ(reopened->position()->x, 40) << "opens where it was left";
    EXPECT_NEAR(reopened->callbacks().suggestedScale(), 0.25f, 1e-6f) << "1 over the largest value 4";

    // The message goes straight to the rollout window, so it arrives whether or not the button is
    // enabled.
    command(SHADING, VG_SCATTERING_MAPPING_BUTTON);
    RecordedFloatToColorMappingDialog* const grey = dialog(VG_SCATTERING_CHANNEL);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->defaults().gradient.size(), 2);
    EXPECT_FLOAT_EQ(grey->defaults().gradient[0].hsv.b, 0.5f) << "constant mid grey";
    // Closes the rollouts while the grid still exists, so the recorded close comes from the
    // rollout going away.
    rollouts.reset();
    EXPECT_EQ(UiRecorder::instance().lines().back(), u"floatToColorMappingDialog.close") << "closed with the rollout";
}

TEST_F(VolumeGridRolloutTest, LoadCommandTakesThePickedFilesAndStatsShowTheText) {
    const Io::Path file = vdb("smoke_0001.vdb", {VolumeGridTest::floatGrid("density")});
    // Never handed to the dialog; it has to be found through its number next to the picked file.
    vdb("smoke_0002.vdb", {VolumeGridTest::floatGrid("density")});
    {
        Wx::ScopedDialogScript script;
        // The answer must be queued before the command, because the dialog opens and returns
        // inside that call.
        Wx::DialogScript::push(Wx::DialogAnswer::paths({file}));
        command(MAIN, VG_LOAD_BUTTON);
        const Stack<Wx::DialogRecord> shown = Wx::DialogScript::shown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].title, u"Select a single file to auto-load sequence OR manually select multiple files");
        ASSERT_EQ(shown[0].filters.size(), 1);
        EXPECT_EQ(shown[0].filters[0].extensions, (Stack<String>{u"vdb"}));
    }
    EXPECT_EQ(mGrid->files().size(), 2) << "the sequence of the picked file";
    update();
    wchar_t text[2048] = {};
    // A text of 2048 characters or more would be cut off here and fail the comparison.
    GetWindowTextW(rollouts->item(STATS, VG_STATS_EDIT), text, 2048);
    EXPECT_EQ(String(text), mGrid->gridStatsText());
    EXPECT_EQ(GetWindowLongW(rollouts->item(STATS, VG_STATS_EDIT), GWL_STYLE) & WS_VSCROLL, 0);

    // Reloading must look at the folder again: with the second file deleted, the list shrinks from
    // two to one.
    std::filesystem::remove(mFolder / "smoke_0002.vdb");
    command(MAIN, VG_RELOAD_BUTTON);
    EXPECT_EQ(mGrid->files().size(), 1);
}

} // namespace
} // namespace Tulmar::Vantor
