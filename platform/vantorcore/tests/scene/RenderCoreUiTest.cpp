/*
 * Drives the curve, colour mapping and aperture dialogs, the frame buffer window, its tab state
 * text and the placeholder help. Windows write lines to one shared recorder, which the fixture
 * empties before each of its tests so that whole lists can be compared. User actions are played in
 * through methods such as edit, userPicks and userCloses or, for the aperture editor's rows,
 * through wx events, and the results are read from callbacks. Tests that build an aperture dialog
 * first wait for a display and then hold a wx session while the window is in use.
 */
#include "vantor/props/SimpleSettings.h"
#include "vantor/scene/ApertureDialog.h"
#include "vantor/scene/CurveDialog.h"
#include "vantor/scene/FloatToColorMapping.h"
#include "vantor/scene/PlaceHolderHelp.h"
#include "vantor/scene/UiRecorder.h"
#include "vantor/scene/WxVfb.h"

#include "tulmar/core/Exception.h"
#include "tulmar/thread/Clock.h"
#include "tulmarwx/EventLoop.h"
#include "tulmarwx/testing/DisplayWait.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/spinctrl.h>

#include <functional>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

class RenderCoreUiTest : public ::testing::Test {
protected:
    // Without this, lines left by an earlier test would turn up in the exact comparisons.
    void SetUp() override { UiRecorder::instance().clear(); }
    static Stack<String> lines() { return UiRecorder::instance().lines(); }
};

TEST_F(RenderCoreUiTest, CurveDialogRecordsWhatItIsTold) {
    ColorCurve curve;
    curve[ColorCurve::RED].points = {Vector2(0, 0), Vector2(1, 0.5f)};
    AutoPtr<ICurveController> controller = openCurveDialog(u"Map - Curve Editor", curve, WindowHandle(), nullptr);
    // A borrowed view of the object that the controller owns; it must not be used once the
    // controller is released.
    auto* dialog = dynamic_cast<RecordedCurveDialog*>(controller.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(controller->isShown());
    EXPECT_EQ(dialog->colorCurve(), curve);
    controller->setInputAvailable(true);
    EXPECT_TRUE(dialog->inputAvailable());
    controller->refresh();
    controller->close();
    EXPECT_FALSE(controller->isShown());
    // Releasing the controller destroys the dialog and writes the final destroy line, so it has to
    // come before the comparison. Closing alone only hides the dialog and writes its own line.
    controller = nullptr;
    EXPECT_EQ(lines(), (Stack<String>{u"openCurveDialog \"Map - Curve Editor\"", u"curveDialog.setInputAvailable 1",
                                      u"curveDialog.refresh", u"curveDialog.close", u"curveDialog.destroy"}));
}

TEST_F(RenderCoreUiTest, FloatToColorMappingDialogReportsUserEditsUntilClosed) {
    // The callbacks capture these locals by reference. Being declared before the controller, they
    // are destroyed after it and stay valid for its whole life.
    Stack<f32> changedScales;
    Stack<String> accelerators;
    Optional<Pixel> reported;
    FloatToColorMappingCallbacks callbacks;
    callbacks.mappingChanged = [&](const FloatToColorMapping& mapping) { changedScales.push(mapping.scale); };
    callbacks.positionChanged = [&](const Pixel position) { reported = position; };
    callbacks.disableAccelerators = [&] { accelerators.push(u"off"); };
    callbacks.enableAccelerators = [&] { accelerators.push(u"on"); };
    FloatToColorMapping current;
    current.scale = 2.f;
    FloatToColorMapping defaults;
    defaults.scale = 1.f;

    AutoPtr<IFloatToColorMappingController> controller =
        openFloatToColorMappingDialog(WindowHandle(), u"Emission", current, defaults, callbacks, Pixel{5, 6});
    // Casting to a reference throws std::bad_cast if another type was opened, so no null check is
    // needed.
    auto& dialog = dynamic_cast<RecordedFloatToColorMappingDialog&>(*controller);
    EXPECT_EQ(dialog.mapping().scale, 2.f);
    EXPECT_EQ(dialog.position()->x, 5);
    dialog.setFocused(true);
    // The repeated focus must not switch the accelerators off a second time.
    dialog.setFocused(true);
    FloatToColorMapping edited = current;
    edited.scale = 3.f;
    dialog.edit(edited);
    // A reset reports the defaults like any other edit, which puts scale 1 after the edited 3 in
    // the list.
    dialog.resetToDefaults();
    dialog.move(Pixel{7, 8});
    controller->close();
    EXPECT_FALSE(controller->isOpen());
    // Edits after closing must go unreported; otherwise a third scale would appear below.
    dialog.edit(edited);
    EXPECT_EQ(changedScales, (Stack<f32>{3.f, 1.f}));
    EXPECT_EQ(reported->y, 8);
    // Closing gives the keyboard back to the host exactly once.
    EXPECT_EQ(accelerators, (Stack<String>{u"off", u"on"}));
}

// Chooses a value by the type that fresh settings hold for the id. Switches are on for even seeds,
// and integers run from 3 to 7 for seeds of zero or more: seed 407 gives 3 + 407 % 5 = 5. Other
// types get 0.25.
Property valueFor(const i32 id, const i32 seed) {
    const Property current = SimpleSettings().getProperty(id);
    switch (current.getType()) {
    case PropertyType::BOOL:
        return Property(seed % 2 == 0);
    case PropertyType::INT:
        return Property(i32(3 + seed % 5));
    default:
        return Property(f32(0.25f));
    }
}

TEST_F(RenderCoreUiTest, ApertureRoundTripsThroughTheSettings) {
    SimpleSettings settings;
    ApertureParams params = LensEffectsParams::loadApertureFromSettings(settings);
    EXPECT_EQ(params.get(403), Property(6));
    for (i32 id = ApertureParams::FIRST_ID; id <= ApertureParams::LAST_ID; ++id) {
        // With the id as seed, neighbouring switches or integers receive different values, so
        // settings stored under each other's ids would break the round trip.
        params.set(id, valueFor(id, id));
    }
    LensEffectsParams::saveApertureToSettings(params, settings);
    EXPECT_EQ(LensEffectsParams::loadApertureFromSettings(settings), params);
    // Ids 401 and 436 lie outside the aperture's settings, so reading and writing them both stop.
    EXPECT_THROW(params.get(401), StopException);
    EXPECT_THROW(params.set(436, Property(1)), StopException);
}

TEST_F(RenderCoreUiTest, RefusedApertureLeavesTheSettingsAsTheyWere) {
    SimpleSettings settings;
    const ApertureParams before = LensEffectsParams::loadApertureFromSettings(settings);
    ApertureParams params = before;
    // Setting 402 is a valid change and only 420 is bad. Saving must be all or nothing: had 402
    // been written before 420 was refused, the comparison at the end would fail.
    params.set(402, Property(true));
    params.set(420, Property(String(u"not a number")));
    EXPECT_THROW(LensEffectsParams::saveApertureToSettings(params, settings), Exception);
    EXPECT_EQ(LensEffectsParams::loadApertureFromSettings(settings), before);
}

// Stands in for the dialog's owner and keeps what it is handed. The reset target is empty until a
// test sets one, which plays an owner with nothing to reset to.
class SavingCallbacks final : public IApertureDialogCallbacks {
public:
    Stack<ApertureParams> saved;
    Optional<ApertureParams> resetTarget;
    i32 closed = 0;
    void saveAperture(const ApertureParams& params) override { saved.push(params); }
    Optional<ApertureParams> getResetAperture() const override { return resetTarget; }
    void onDialogClosed() override { ++closed; }
};

TEST_F(RenderCoreUiTest, ApertureDialogHandsEditsToItsCallbacks) {
    // The editor is a dialog window (never mapped here): wx runs for it.
    ASSERT_TRUE(Tulmar::LibWx::Testing::waitForDisplay()) << "no X display took a connection; run under xvfb-run";
    // Declared before the controller so that it is destroyed after it: the window needs the wx
    // session to its end.
    const LibWx::WxSession session;
    ASSERT_TRUE(session.isStarted());
    const SharedPtr<SavingCallbacks> callbacks = makeShared<SavingCallbacks>();
    ApertureParams params;
    params.set(403, Property(5));
    VfbApertureController controller(
        AutoPtr<ApertureDialog>(new ApertureDialog(nullptr, u"Aperture Editor", params, callbacks)));
    ASSERT_TRUE(controller.hasDialog());
    // The reference borrows from the controller, which owns the dialog, and is valid only while
    // the controller lives.
    ApertureDialog& dialog = *controller.dialog();
    dialog.Show();
    dialog.Raise();
    EXPECT_TRUE(dialog.isShown());
    dialog.reset(); // the callbacks offer no reset target
    EXPECT_TRUE(callbacks->saved.empty());
    ApertureParams edited = params;
    edited.set(403, Property(7));
    dialog.edit(edited);
    callbacks->resetTarget = params;
    // Now that a target exists, the reset hands it on as the second saved aperture. The earlier
    // reset saved nothing.
    dialog.reset();
    dialog.userClose();
    ASSERT_EQ(callbacks->saved.size(), 2);
    EXPECT_EQ(callbacks->saved[0].get(403), Property(7));
    EXPECT_EQ(callbacks->saved[1], params);
    EXPECT_EQ(callbacks->closed, 1);
    EXPECT_FALSE(dialog.isShown());
    // Edits, resets and the user's closing write no lines; only construction, Show and Raise do.
    EXPECT_EQ(lines(), (Stack<String>{u"ApertureDialog \"Aperture Editor\"", u"ApertureDialog.Show 1",
                                      u"ApertureDialog.Raise"}));
    EXPECT_FALSE(VfbApertureController(nullptr).hasDialog());
}

TEST_F(RenderCoreUiTest, ApertureDialogShowsARowPerSettingAndHandsOnTheChangedOne) {
    ASSERT_TRUE(Tulmar::LibWx::Testing::waitForDisplay()) << "no X display took a connection; run under xvfb-run";
    const LibWx::WxSession session;
    ASSERT_TRUE(session.isStarted());
    SimpleSettings settings;
    const SharedPtr<SavingCallbacks> callbacks = makeShared<SavingCallbacks>();
    // No controller owns this dialog, so the test has to end it itself with Destroy.
    auto* dialog = new ApertureDialog(nullptr, u"Aperture Editor",
                                      LensEffectsParams::loadApertureFromSettings(settings), callbacks);
    // The rows' controls, in the order of their settings.
    Stack<wxWindow*> controls;
    // Walks the window tree depth first, adding a matching control before going into its children.
    // It is a std::function because the lambda has to call itself by name.
    const std::function<void(wxWindow*)> collect = [&](wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren()) {
            if (dynamic_cast<wxCheckBox*>(child) || dynamic_cast<wxSpinCtrlDouble*>(child)) {
                controls.push(child);
            }
            collect(child);
        }
    };
    collect(dialog);
    // The lookup by id subtracts FIRST_ID and relies on one control per setting, so a wrong count
    // must stop the test before any indexing.
    ASSERT_EQ(controls.size(), ApertureParams::LAST_ID - ApertureParams::FIRST_ID + 1);
    const auto control = [&](const i32 id) { return controls[id - ApertureParams::FIRST_ID]; };
    auto* sides = dynamic_cast<wxSpinCtrlDouble*>(control(403));
    ASSERT_NE(sides, nullptr);
    EXPECT_EQ(sides->GetValue(), 6.0) << "the settings' aperture is shown";
    EXPECT_EQ(sides->GetMin(), 3.0) << "within the setting's range";
    EXPECT_EQ(sides->GetMax(), 64.0);

    // A user's change of one row hands on the aperture with that one setting changed.
    auto* blades = dynamic_cast<wxCheckBox*>(control(402));
    ASSERT_NE(blades, nullptr);
    blades->SetValue(true);
    // In wx, setting a check box from code sends no event, so the one that a click would cause is
    // built by hand. Its integer carries the checked state, and as a command event it can travel
    // from the control up to its parents.
    wxCommandEvent checked(wxEVT_CHECKBOX, blades->GetId());
    checked.SetEventObject(blades);
    checked.SetInt(1);
    blades->ProcessWindowEvent(checked);
    sides->SetValue(5.0);
    wxSpinDoubleEvent spun(wxEVT_SPINCTRLDOUBLE, sides->GetId(), 5.0);
    spun.SetEventObject(sides);
    sides->ProcessWindowEvent(spun);
    ASSERT_EQ(callbacks->saved.size(), 2);
    // The second save must hold both changes, 402 switched on and 403 at 5, which shows that edits
    // add up in the dialog. The spin control's 5.0 has to arrive as an integer property.
    ApertureParams expected = LensEffectsParams::loadApertureFromSettings(settings);
    expected.set(402, Property(true));
    expected.set(403, Property(5));
    EXPECT_EQ(callbacks->saved[1], expected);

    // Data from the owner shows in the rows without being handed back.
    expected.set(403, Property(9));
    dialog->setData(expected);
    EXPECT_EQ(sides->GetValue(), 9.0);
    // Still two saves: if setData reported back, an owner that answers each save with new data
    // could go round in circles.
    EXPECT_EQ(callbacks->saved.size(), 2);

    // The close box hides the dialog and tells the owner.
    dialog->Show();
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, dialog->GetId());
    // Marks the close as one that a handler may refuse. The dialog must only be hidden here, since
    // the pointer is used again below.
    close.SetCanVeto(true);
    dialog->ProcessWindowEvent(close);
    EXPECT_FALSE(dialog->isShown());
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(callbacks->closed, 1);
    // Top-level wx windows are ended with Destroy rather than delete, because events for them may
    // still be waiting.
    dialog->Destroy();
}

TEST(VfbTabStateTest, TextRoundTrips) {
    // The cases are a default state, one with several sections, and one with the largest 32-bit
    // width.
    const VfbTabState states[] = {
        {},
        {3, false, 0, {true, false, true}},
        {0, true, 2147483647, {false}},
    };
    for (const VfbTabState& state : states) {
        const Expected<VfbTabState> back = VfbTabState::deserialize(state.serialize());
        ASSERT_TRUE(back) << state.serialize() << ": " << back.error();
        EXPECT_EQ(*back, state) << state.serialize();
    }
}

TEST(VfbTabStateTest, DamagedTextIsRefused) {
    // Each text breaks the form in its own way: a field missing, added or out of order, a negative
    // tab, a panel flag other than 0 or 1, a width that is no number, an empty section, or a
    // number beyond 32 bits.
    const char16_t* damaged[] = {
        u"",
        u"tab=1;panel=1;width=3",
        u"tab=1;panel=1;width=3;sections=;extra=1",
        u"panel=1;tab=1;width=3;sections=",
        u"tab=-1;panel=1;width=3;sections=",
        u"tab=1;panel=2;width=3;sections=",
        u"tab=1;panel=1;width=x;sections=",
        u"tab=1;panel=1;width=3;sections=1,,0",
        u"tab=99999999999;panel=1;width=3;sections=",
    };
    for (const char16_t* text : damaged) {
        const Expected<VfbTabState> result = VfbTabState::deserialize(text);
        EXPECT_FALSE(result) << String(text);
    }
}

// Keeps only the closing and the last tab state, the two reports its test checks. The other
// overrides do nothing, and applyLightMix answers false.
class RecordingVfbCallbacks final : public IVfbCallbacks {
public:
    Stack<String> calls;
    Optional<VfbTabState> saved;
    void onVfbClosed() override { calls.push(u"closed"); }
    void saveTabState(const VfbTabState& state) override { saved = state; }
    void onVfbResized(i32, i32) override {}
    void onRenderButton(i32) override {}
    void onStop(bool) override {}
    void resumeFromFile(const Io::Path&) override {}
    void copyToMax(i32) override {}
    void saveImage(IFrameBuffer&, i32) override {}
    void saveAllChannels() override {}
    void saveVxr() override {}
    bool applyLightMix(i32, const Stack<Rgb>&, f32) override { return false; }
    void selectNodes(const Stack<OpaqueHandle>&, i32) override {}
};

TEST_F(RenderCoreUiTest, FrameBufferWindowKeepsStateAndReportsUserActions) {
    WxVfb vfb;
    const SharedPtr<RecordingVfbCallbacks> callbacks = makeShared<RecordingVfbCallbacks>();
    vfb.setCallbacks(callbacks);
    Stack<MouseButton> picks;
    vfb.setPickFunction([&](const PickObjectResult& result, const MouseButton button) {
        EXPECT_TRUE(result.hit);
        picks.push(button);
    });
    PickObjectResult hit;
    hit.hit = true;
    vfb.userPicks(hit, MouseButton::RIGHT);
    EXPECT_EQ(picks, Stack<MouseButton>{MouseButton::RIGHT});

    vfb.setVisibilityMode(2);
    EXPECT_THROW(vfb.setVisibilityMode(3), StopException);
    // The refused mode 3 must leave the earlier 2 in place.
    EXPECT_EQ(vfb.visibilityMode(), 2);
    vfb.setControlStates(u"EV spinner is disabled.", 0xFFFC0 & ~0x40u);
    // Clearing bit 0x40 turns 0xFFFC0 into 0xFFF80, and the window must keep the mask exactly as
    // given.
    EXPECT_EQ(vfb.controlStatesMask(), 0xFFF80u);

    const VfbTabState state{1, true, 200, {true}};
    vfb.userChangesTabs(state);
    EXPECT_EQ(callbacks->saved, state);
    vfb.userCloses();
    EXPECT_EQ(callbacks->calls, Stack<String>{u"closed"});
    // Closing by the user also drops the mode from 2 to 0, besides telling the callbacks.
    EXPECT_EQ(vfb.visibilityMode(), 0);
    // An in-memory window stands for it, so that menus can be shown over it.
    EXPECT_TRUE(vfb.getHwnd().exists());
}

TEST_F(RenderCoreUiTest, RefreshTimeComesFromTheInjectedClock) {
    // The clock is never passed to the window, so it must exist before the refreshes and remain in
    // scope during them.
    ManualClock clock;
    clock.advanceMs(1500);
    WxVfb vfb;
    EXPECT_EQ(vfb.getLastRefreshTime(), 0);
    vfb.refresh(false);
    const i64 first = vfb.getLastRefreshTime();
    clock.advanceMs(250);
    vfb.refresh(true);
    // Comparing the difference keeps the check independent of the time at which the clock starts.
    EXPECT_EQ(vfb.getLastRefreshTime() - first, 250);
    EXPECT_EQ(lines(), (Stack<String>{u"vfb.refresh 0", u"vfb.refresh 1"}));
}

TEST(PlaceHolderHelpTest, LinesUseTheGivenSeparators) {
    using Helper = String (*)(const String&, const String&, const String&);
    // The three functions share one signature, so one loop can hold them all to the same line
    // format.
    const Helper helpers[] = {getVfbTitlePlaceHolderHelp, getAutosavePlaceHolderHelp, getRenderStampPlaceHolderHelp};
    for (const Helper helper : helpers) {
        const String text = helper(u"\t", u"\t", u"\n");
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.startsWith(u"\t%"));
        EXPECT_TRUE(text.endsWith(u"\n"));
        const String other = helper(u"", u" - ", u"|");
        // Both texts must have the same number of lines whatever the separators. The last check
        // shows the parts of one line: an empty prefix, the placeholder, " - ", its explanation
        // and the closing "|".
        EXPECT_EQ(other.split(u"|").size(), text.split(u"\n").size());
        EXPECT_TRUE(other.contains(u"%frame - frame number|"));
    }
}

} // namespace
