/*
 * Drives the first rollout of the Render Setup window through its window controls and checks which
 * of them are enabled or visible, what the list buttons say and what a click does. A test writes
 * to the store or the parameter block, calls update() and then reads a control by its dialog id. A
 * click that opens a dialog needs its answer pushed beforehand. The dialog scripts and the
 * render-in-progress flag are shared between tests, so TearDown puts them back.
 */
#include "VantorMax/tests/rollouts/RenderSetupFixture.h"

#include "tulmarwx/DialogScript.h"
#include "vantorui/LightMixSetup.h"

#include <gmock/gmock.h>

namespace Tulmar::Vantor::RenderSetupTest {
namespace {

constexpr i32 RENDER_ENGINE = 120;
constexpr i32 PASS_LIMIT = 144;
constexpr i32 VFB_TYPE = 185;
constexpr i32 ADAPTIVITY = 994;
constexpr i32 DENOISER = 996;
constexpr i32 OVERRIDE_EXCLUDE = 1011;
constexpr i32 MTL_OVERRIDE_INCLUDE_MODE = 1029;
constexpr i32 RENDER_SELECTED_MODE = 1082;
constexpr i32 RENDER_SELECTED_LIST = 1084;
constexpr i32 RENDER_SELECTED_INCLUDE_MODE = 1085;
constexpr i32 ONLY_ELEMENTS = 1090;

class GeneralSettingsRolloutTest : public RenderSetupFixture {
protected:
    void SetUp() override {
        RenderSetupFixture::SetUp();
        Wx::DialogScript::clear();
        mDialog = &openWindow();
        mRollout = mDialog->rollout(0);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with a null rollout.
        ASSERT_NE(mRollout, nullptr);
        // Widgets are made at the first paint or by refresh(). Nothing is painted here, so this
        // call has to make them.
        mRollout->refresh();
    }
    void TearDown() override {
        Wx::DialogScript::clear();
        LightMixDialogScript::reset();
        // The flag lives in a singleton. Left on, it would switch off controls in later tests.
        MaxEnvironment::instance()->setRenderInProgress(false);
        RenderSetupFixture::TearDown();
    }

    /// The enable states after the settings changed.
    void update() {
        // Tests write settings directly instead of through a control, so they call this before
        // they read a control's state.
        mRollout->requestEnabledUpdate();
        mRollout->refresh();
    }
    bool enabled(const int item) const { return IsWindowEnabled(GetDlgItem(mRollout->window(), item)) != FALSE; }
    /// The control's own visibility; the Render Setup window itself is never shown here.
    bool visible(const int item) const {
        // IsWindowVisible would answer no as long as a parent window is hidden, so the style bit
        // is read instead.
        return (GetWindowLongW(GetDlgItem(mRollout->window(), item), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    void click(const int item) const { MaxStandIn::clickButton(GetDlgItem(mRollout->window(), item)); }
    std::wstring caption(const int item) const {
        // The interface pointer has to be given back with ReleaseICustButton, so the text is
        // copied out first.
        ICustButton* const button = GetICustButton(GetDlgItem(mRollout->window(), item));
        MSTR text;
        button->GetText(text);
        ReleaseICustButton(button);
        return text.data();
    }

    // Neither pointer is owned here. Both belong to the open window and are invalid once the base
    // TearDown closes it.
    VantorRendParamDlg* mDialog = nullptr;
    IRollout* mRollout = nullptr;
};

TEST_F(GeneralSettingsRolloutTest, TheLimitsAndDenoisingApplyOnlyToShadedProgressiveRenders) {
    // The first four fields are written to the store, the last four are the enable states expected
    // of controls 2484, 2489, 2482 and 2495.
    struct Case {
        i32 engine;
        bool masksOnly;
        bool adaptivity;
        i32 denoiser;
        bool noiseLimit;
        bool denoiserCombo;
        bool radius;
        bool amount;
    };
    // The first row enables all four controls. Adaptivity off, in the second row, takes away the
    // noise limit but not the denoiser combo. Only denoiser 2 enables the radius, while the amount
    // goes with 1, 2, 4 and 5 but not with 0 or 3. The last two rows repeat the first with masks
    // only and with engine 3, and either change disables everything.
    const Case cases[] = {
        {2, false, true, 2, true, true, true, true},    {2, false, false, 1, false, true, false, true},
        {2, false, true, 0, true, true, false, false},  {2, false, true, 3, true, true, false, false},
        {2, false, true, 4, true, true, false, true},   {2, false, true, 5, true, true, false, true},
        {2, true, true, 2, false, false, false, false}, {3, false, true, 2, false, false, false, false},
    };
    for (const Case& c : cases) {
        store().setProperty(RENDER_ENGINE, c.engine);
        store().setProperty(ONLY_ELEMENTS, c.masksOnly);
        store().setProperty(ADAPTIVITY, c.adaptivity);
        store().setProperty(DENOISER, c.denoiser);
        update();
        // Names the row in a failure message, for example "2 masks 2" for the seventh.
        const std::string label = std::to_string(c.engine) + (c.masksOnly ? " masks " : " ") + std::to_string(c.denoiser);
        EXPECT_EQ(enabled(2484), c.noiseLimit) << label;
        EXPECT_EQ(enabled(2489), c.denoiserCombo) << label;
        EXPECT_EQ(enabled(2482), c.radius) << label;
        EXPECT_EQ(enabled(2495), c.amount) << label;
    }
}

TEST_F(GeneralSettingsRolloutTest, TheRenderSelectedModeShowsItsOwnControlsAndShowVfbFollowsTheFrameBufferKind) {
    for (const auto& [mode, idShown, listShown] :
         {std::tuple(0, false, false), std::tuple(2, true, false), std::tuple(3, false, true)}) {
        store().setProperty(RENDER_SELECTED_MODE, mode);
        update();
        // The two groups exclude each other: mode 0 hides both, and going from 2 to 3 has to hide
        // the first group again.
        for (const int item : {2485, 2486, 2400}) {
            EXPECT_EQ(visible(item), idShown) << mode << " " << item;
        }
        for (const int item : {2487, 2511, 2399}) {
            EXPECT_EQ(visible(item), listShown) << mode << " " << item;
        }
    }
    // The docked kind (3) is a stored value too, and disables the button.
    for (const auto& [type, on] : {std::pair(0, false), std::pair(2, true), std::pair(3, false)}) {
        store().setProperty(VFB_TYPE, type);
        update();
        EXPECT_EQ(enabled(2227), on) << type;
    }
    MaxEnvironment::instance()->setRenderInProgress(true);
    update();
    for (const int item : {2105, 2104, 2347, 2225}) {
        EXPECT_FALSE(enabled(item)) << item << " is off while a render runs";
    }
}

TEST_F(GeneralSettingsRolloutTest, TheListButtonsSummariseTheirNodeLists) {
    IParamBlock2& pb = block();
    INode* const a = GetCOREInterface()->CreateObjectNode(new StdLight(OMNI_LIGHT));
    INode* const b = GetCOREInterface()->CreateObjectNode(new StdLight(OMNI_LIGHT));
    pb.Append(ParamID(OVERRIDE_EXCLUDE), 1, &a);
    // The include mode picks the word and the list length the number: mode 0 with one node reads
    // "1 object excluded...", mode 1 with two nodes "2 objects included...".
    pb.SetValue(ParamID(MTL_OVERRIDE_INCLUDE_MODE), 0, 0);
    INode* const both[] = {a, b};
    pb.Append(ParamID(RENDER_SELECTED_LIST), 2, both);
    pb.SetValue(ParamID(RENDER_SELECTED_INCLUDE_MODE), 0, 1);
    update();
    EXPECT_EQ(caption(2141), L"1 object excluded...");
    EXPECT_EQ(caption(2487), L"2 objects included...");
    EXPECT_EQ(caption(13750), L"Preserve...");
}

TEST_F(GeneralSettingsRolloutTest, ActionsAskFirstAndDoNothingWhileARenderRuns) {
    // The value only has to differ from what a reset gives. The check after the confirmed reset
    // merely asks that 77 is gone.
    store().setProperty(PASS_LIMIT, 77);
    Wx::DialogScript::push(Wx::DialogAnswer::cancel());
    click(2224);
    EXPECT_EQ(store().getProperty(PASS_LIMIT).asInt(), 77) << "a cancelled reset changes nothing";
    Wx::DialogScript::push(Wx::DialogAnswer::buttonLabel(u"OK"));
    click(2224);
    EXPECT_NE(store().getProperty(PASS_LIMIT).asInt(), 77);

    Wx::DialogScript::push(Wx::DialogAnswer::cancel());
    click(2073);
    // A click that asked nothing would leave the cancel in the queue, and the next dialog would
    // take it.
    EXPECT_EQ(Wx::DialogScript::pendingAnswers(), 0) << "the save dialog was asked and cancelled";

    // No material library plug-in is loaded here.
    Wx::DialogScript::push(Wx::DialogAnswer::buttonLabel(u"OK"));
    click(2534);
    // The list also holds the earlier dialogs of this test, so the newest record is the last one.
    const Stack<Wx::DialogRecord> shown = Wx::DialogScript::shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[shown.size() - 1].text, String(u"Material Library is not installed."));
    EXPECT_EQ(shown[shown.size() - 1].title, String(u"Vantor Error"));

    MaxEnvironment::instance()->setRenderInProgress(true);
    // Records add up over the test, so the count before the clicks is compared with the count
    // after them.
    const i32 asked = Wx::DialogScript::shown().size();
    click(2105);
    click(2225);
    EXPECT_EQ(Wx::DialogScript::shown().size(), asked) << "no file dialog while a render runs";
    EXPECT_TRUE(LightMixDialogScript::getRecords().empty());
    MaxEnvironment::instance()->setRenderInProgress(false);
    // The same click as before now works, which shows that the running render was what held it
    // back.
    click(2225);
    EXPECT_EQ(LightMixDialogScript::getRecords().size(), 1);
}

} // namespace
} // namespace Tulmar::Vantor::RenderSetupTest
