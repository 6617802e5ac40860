// The frame buffer, bloom and glare, GI cache and engine rollouts: their wiring and enable rules.

#include "VantorMax/tests/setupRollouts/RolloutFixture.h"

#include "VantorMax/settings/dialogRollouts/BloomGlareRollout.h"
#include "VantorMax/settings/dialogRollouts/EngineRollouts.h"
#include "VantorMax/settings/dialogRollouts/FramebufferRollout.h"
#include "VantorMax/settings/dialogRollouts/GiCacheRollout.h"

#include "tulmar/core/DebugLogger.h"

namespace Tulmar::Vantor::SettingsTest {
namespace {

using Wx::DialogAnswer;
using Wx::DialogKind;
using Wx::DialogScript;

class SmallRolloutsTest : public RolloutFixture {};

TEST_F(SmallRolloutsTest, FrameBufferControlsWriteTheirProperties) {
    open<FramebufferRollout>();
    // Item 3 of combo 2099 is expected to store 4, so its list positions and stored values are not
    // the same numbers. The edit row takes its input from the text column and ignores the 0.
    expectWiring({
        {Kind::CHECK, 2172, 180, 0, {}},
        {Kind::EDIT, 2171, 149, 0, Property(String(u"%vantor %time")), L"%vantor %time"},
        {Kind::CHECK, 2348, 1055, 0, {}},
        {Kind::SPIN, 2101, 142, 3.5f, Property(3.5f)},
        {Kind::COMBO, 2099, 139, 3, Property(4)},
        {Kind::SPIN, 2500, 818, 12.f, Property(12.f)},
    });
}

TEST_F(SmallRolloutsTest, TheFilterWidthIsOffForNoFilterAndTheHighQualityOne) {
    open<FramebufferRollout>();
    // Types 1 to 6 must enable both 2101 and 2100; the two ends of the range, 0 and 7, must
    // disable them.
    for (const i32 type : {0, 1, 2, 3, 4, 5, 6, 7}) {
        set(139, Property(type));
        EXPECT_EQ(enabled(2101), type != 0 && type != 7) << type;
        EXPECT_EQ(enabled(2100), type != 0 && type != 7) << type;
    }
}

TEST_F(SmallRolloutsTest, BloomAndGlareControlsWriteTheirProperties) {
    open<BloomGlareRollout>();
    set(368, Property(true));
    // Spinner 2448 is given 6.f, but property 355 is expected as the integer 6, while the other
    // spinners here store floats.
    expectWiring({
        {Kind::CHECK, 2428, 368, 0, {}},
        {Kind::CHECK, 13811, 400, 0, {}},
        {Kind::SPIN, 13810, 387, 30.f, Property(30.f)},
        {Kind::SPIN, 2447, 353, 2.f, Property(2.f)},
        {Kind::SPIN, 2457, 354, 3.f, Property(3.f)},
        {Kind::SPIN, 2450, 360, 5.f, Property(5.f)},
        {Kind::SPIN, 2461, 358, 0.75f, Property(0.75f)},
        {Kind::SPIN, 2464, 359, 0.25f, Property(0.25f)},
        {Kind::SPIN, 2448, 355, 6.f, Property(6)},
        {Kind::SPIN, 2458, 356, 45.f, Property(45.f)},
        {Kind::SPIN, 2462, 357, 0.5f, Property(0.5f)},
    });
}

TEST_F(SmallRolloutsTest, BloomRulesFollowTheSwitchesAndLegacyLowersTheStreakMinimum) {
    open<BloomGlareRollout>();
    const int dependent[] = {13810, 2447, 2457, 2450, 2461, 2464, 2448, 2458, 2462};
    // Nothing has been set yet, so this part relies on property 368 being off in a fresh store.
    EXPECT_FALSE(enabled(13811)) << "off disables the legacy box too";
    for (const int control : dependent) {
        EXPECT_FALSE(enabled(control)) << control;
    }
    set(368, Property(true));
    for (const int control : dependent) {
        EXPECT_TRUE(enabled(control)) << control;
    }
    // Two is the lower limit while property 400 is off; turning 400 on below must bring it down to
    // 1 and leave the upper limit at 16.
    EXPECT_EQ(MaxStandIn::customControlState(item(2448))->low, 2.f);
    set(358, Property(0.f));
    // Only the shift spinner is checked here: 358 at zero disables 2464 although the main switch
    // is still on.
    EXPECT_FALSE(enabled(2464)) << "no colour intensity, nothing to shift";
    set(400, Property(true));
    EXPECT_FALSE(enabled(13810)) << "the legacy effect has no size";
    EXPECT_EQ(MaxStandIn::customControlState(item(2448))->low, 1.f) << "the descriptor's minimum";
    EXPECT_EQ(MaxStandIn::customControlState(item(2448))->high, 16.f);
}

TEST_F(SmallRolloutsTest, EngineRolloutsWriteTheirPropertiesWithCountsShownInThousands) {
    struct Case {
        // A plain function pointer, which the captureless lambdas below convert to. Each rollout
        // is therefore built only when its case runs, not while the table is being filled.
        std::unique_ptr<IRollout> (*make)(MaxSettings&);
        std::vector<ControlRow> rows;
    };
    // Only some counts are scaled: 50 in spinner 2146 stores 50000, whereas 60 in 2150 stores 60.
    // The cases share one store, so a property may be driven twice with different values, as 250
    // is: 50000 from the photon map rollout, then 8000 from VCM.
    const Case cases[] = {
        {[](MaxSettings& s) -> std::unique_ptr<IRollout> { return std::make_unique<PhotonMapRollout>(s); },
         {{Kind::CHECK, 2151, 251, 0, {}},
          {Kind::SPIN, 2150, 252, 60.f, Property(60)},
          {Kind::SPIN, 2146, 250, 50.f, Property(50000)},
          {Kind::SPIN, 2148, 253, 7.f, Property(7)}}},
        {[](MaxSettings& s) -> std::unique_ptr<IRollout> { return std::make_unique<PpmRollout>(s); },
         {{Kind::SPIN, 2159, 701, 20.f, Property(20000)},
          {Kind::SPIN, 2161, 700, 4.f, Property(4)},
          {Kind::SPIN, 2155, 702, 0.5f, Property(0.5f)},
          {Kind::SPIN, 2157, 703, 2.f, Property(2.f)}}},
        {[](MaxSettings& s) -> std::unique_ptr<IRollout> { return std::make_unique<VplRollout>(s); },
         {{Kind::SPIN, 2258, 752, 0.25f, Property(0.25f)},
          {Kind::SPIN, 2260, 750, 3.f, Property(3000)},
          {Kind::SPIN, 2264, 751, 20.f, Property(20)}}},
        {[](MaxSettings& s) -> std::unique_ptr<IRollout> { return std::make_unique<ProgressiveVplRollout>(s); },
         {{Kind::SPIN, 2258, 752, 0.5f, Property(0.5f)}, {Kind::SPIN, 2262, 753, 50.f, Property(50)}}},
        {[](MaxSettings& s) -> std::unique_ptr<IRollout> { return std::make_unique<VcmRollout>(s); },
         {{Kind::CHECK, 2027, 722, 0, {}},
          {Kind::SPIN, 2155, 702, 0.5f, Property(0.5f)},
          {Kind::SPIN, 2157, 703, 3.f, Property(3.f)},
          {Kind::SPIN, 2246, 250, 8.f, Property(8000)},
          {Kind::COMBO, 2244, 725, 5, Property(5)}}},
        {[](MaxSettings& s) -> std::unique_ptr<IRollout> { return std::make_unique<CausticsRollout>(s); },
         {{Kind::SPIN, 13756, 950, 2.f, Property(2000)},
          {Kind::SPIN, 13754, 948, 0.5f, Property(0.5f)},
          {Kind::SPIN, 13753, 949, 2.f, Property(2.f)},
          {Kind::SPIN, 13763, 947, 0.25f, Property(0.25f)},
          {Kind::SPIN, 13761, 946, 0.75f, Property(0.75f)},
          {Kind::SPIN, 13765, 951, 0.25f, Property(0.25f)},
          {Kind::CHECK, 13812, 954, 0, {}}}},
    };
    // Every control is enabled for its change: photon merging in VCM, the caustics solver on.
    set(725, Property(5));
    set(945, Property(true));
    // The two values above were written with no rollout open, so set() only stored them. Each
    // rollout picks them up from the store when openPanel refreshes it.
    for (const Case& c : cases) {
        // Replaces the previous case's panel, which matters because ids such as 2155 and 2258
        // occur in more than one of these rollouts.
        openPanel(c.make(store()));
        expectWiring(c.rows);
    }
}

TEST_F(SmallRolloutsTest, VcmModesEnableMisAndThePhotonControls) {
    open<VcmRollout>();
    struct Case {
        i32 mode;
        bool mis;
        bool photons;
    };
    // The two rules are independent: mode 2 has photons without MIS, mode 4 has MIS without
    // photons, and modes 3 and 5 have both. Modes 0 and 1 have neither.
    const Case cases[] = {{0, false, false}, {1, false, false}, {2, false, true},
                          {3, true, true},   {4, true, false},  {5, true, true}};
    for (const Case& c : cases) {
        set(725, Property(c.mode));
        EXPECT_EQ(enabled(2027), c.mis) << c.mode;
        // All three spinners follow one rule, so a mode that enables just some of them fails with
        // the mode and the control id in the message.
        for (const int spinner : {2155, 2157, 2246}) {
            EXPECT_EQ(enabled(spinner), c.photons) << c.mode << " " << spinner;
        }
    }
}

TEST_F(SmallRolloutsTest, CausticsControlsFollowTheSolverSwitch) {
    open<CausticsRollout>();
    // Checking off as well as on catches a control that is stuck in either state.
    for (const bool on : {false, true}) {
        set(945, Property(on));
        for (const int control : {13756, 13754, 13753, 13763, 13761, 13765, 13812}) {
            EXPECT_EQ(enabled(control), on) << control;
        }
    }
}

TEST_F(SmallRolloutsTest, CacheRolloutsWriteTheirPropertiesAndChooseTheFileByMode) {
    open<UhdCacheRollout>();
    set(314, Property(2));
    // Unlike the filter combo of the frame buffer, both combos here store the item index itself:
    // item 1 gives 1. Radio 2371 likewise has to store 1 in property 1073.
    expectWiring({
        {Kind::SPIN, 2358, 329, 5.f, Property(5)},
        {Kind::EDIT, 2362, 289, 0, Property(String(u"C:/cache/a.uhd")), L"C:/cache/a.uhd"},
        {Kind::COMBO, 2360, 314, 1, Property(1)},
        {Kind::COMBO, 2359, 1053, 1, Property(1)},
        {Kind::RADIO, 2371, 1073, 0, Property(1)},
    });
}

TEST_F(SmallRolloutsTest, TheFileControlsFollowThePrecomputationAndTheAfterRenderAction) {
    open<FourKCacheRollout>();
    struct Case {
        const char* name;
        i32 mode;
        i32 afterRender;
        bool file;
        bool afterRenderCombo;
    };
    // The file is needed unless nothing is loaded or saved, which is mode 0 with after-render 0;
    // setting after-render to 1 in the same mode enables it. The after-render combo is off only in
    // mode 1, where the cache is just loaded.
    const Case cases[] = {
        {"scratch + discard", 0, 0, false, true},
        {"scratch + save", 0, 1, true, true},
        {"load", 1, 0, true, false},
        {"load + append", 2, 0, true, true},
    };
    for (const Case& c : cases) {
        set(1053, Property(c.afterRender));
        set(314, Property(c.mode));
        // Checked only after both properties are set, because the state in between may belong to a
        // different row. The edit 2362 and the browse button 2363 must agree.
        EXPECT_EQ(enabled(2362), c.file) << c.name;
        EXPECT_EQ(enabled(2363), c.file) << c.name;
        EXPECT_EQ(enabled(2359), c.afterRenderCombo) << c.name;
    }
}

TEST_F(SmallRolloutsTest, TheCacheFileIsOpenedOnlyWhenLoadedAndStoredWithForwardSlashes) {
    struct Case {
        bool fourK;
        i32 mode;
        i32 afterRender;
        DialogKind dialog;
        const char16_t* title;
    };
    // Mode 1 with after-render 0 only reads the file, so it must already exist and the open dialog
    // is expected. The same mode with after-render 1 writes it too and gets the save dialog, as do
    // both 4K cases.
    const Case cases[] = {
        {false, 1, 0, DialogKind::OPEN_FILE, u"Select file"},
        {false, 1, 1, DialogKind::SAVE_FILE, u"Save as"},
        {true, 0, 1, DialogKind::SAVE_FILE, u"Save as"},
        {true, 2, 0, DialogKind::SAVE_FILE, u"Save as"},
    };
    for (const Case& c : cases) {
        // Forgets the dialogs of the previous case, so the count of one below covers this click
        // alone.
        DialogScript::clear();
        if (c.fourK) {
            open<FourKCacheRollout>();
        } else {
            open<UhdCacheRollout>();
        }
        // Written again for each case, since the one before left its chosen path here. The dialog
        // must start from this value.
        store().writeProperty(289, Property(String(u"/old/cache.uhd")), 0, 0);
        set(314, Property(c.mode));
        set(1053, Property(c.afterRender));
        // The answer uses backslashes and an extension outside the filter. The store must receive
        // C:/caches/shot 1.dump: separators converted, the space and the .dump extension kept.
        DialogScript::push(DialogAnswer::path(Io::Path(u"C:\\caches\\shot 1.dump")));
        ASSERT_TRUE(MaxStandIn::clickButton(item(2363)));
        const Stack<Wx::DialogRecord> shown = DialogScript::shown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].kind, c.dialog);
        EXPECT_EQ(shown[0].title, String(c.title));
        EXPECT_EQ(shown[0].initialPath, Io::Path(u"/old/cache.uhd"));
        ASSERT_EQ(shown[0].filters.size(), 1);
        // Filter name and extension depend on the kind of cache alone, not on whether the dialog
        // opens or saves.
        EXPECT_EQ(shown[0].filters[0].name, String(c.fourK ? u"Vantor 4K cache dump" : u"Vantor UHD cache dump"));
        EXPECT_EQ(shown[0].filters[0].extensions, Stack<String>{String(c.fourK ? u"4k" : u"uhd")});
        EXPECT_EQ(store().getProperty(289), Property(String(u"C:/caches/shot 1.dump")));
    }
    // Property 289 still holds the path chosen in the last case, so a cancel that cleared or
    // replaced it would show below.
    open<UhdCacheRollout>();
    set(314, Property(2));
    DialogScript::push(DialogAnswer::cancel());
    MaxStandIn::clickButton(item(2363));
    EXPECT_EQ(store().getProperty(289), Property(String(u"C:/caches/shot 1.dump")))
        << "a cancelled dialog changes nothing";
}

} // namespace
} // namespace Tulmar::Vantor::SettingsTest
