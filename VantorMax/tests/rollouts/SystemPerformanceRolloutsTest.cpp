/*
 * Opens the render setup window and checks its solver, system and about rollouts: list lengths,
 * which controls are enabled, what accepting or cancelling the system settings applies, and how
 * often the about page paints. Rollouts are fetched from the window by number, refreshed, and then
 * driven through window messages to their controls. Message box answers and steps for modal
 * dialogs are queued before the action that opens them. The development flag, the queued answers
 * and the usage-data consent are shared by the whole program, so the fixture resets them after
 * each test.
 */
#include "VantorMax/settings/dialogRollouts/AboutRollout.h"
#include "VantorMax/settings/dialogRollouts/SystemRollout.h"
#include "VantorMax/tests/rollouts/RenderSetupFixture.h"
#include "VantorMax/tests/support/WxSession.h"

#include "metrics/Consent.h"
#include "tulmar/core/DebugLogger.h"
#include "tulmar/io/ExternalRequests.h"
#include "tulmar/thread/Clock.h"
#include "tulmarwx/DialogScript.h"
#include "winapi/UiStandIn.h"

#include <gmock/gmock.h>

namespace Tulmar::Vantor::RenderSetupTest {
namespace {

// The usage-data question is a message box: wx runs once for the whole program.
[[maybe_unused]] testing::Environment* const gWxSession =
    testing::AddGlobalTestEnvironment(TestSupport::newWxSessionEnvironment());

class SystemPerformanceRolloutsTest : public RenderSetupFixture {
protected:
    // One test expects usage data to be on at its start, so a choice made by an earlier test must
    // not carry over. The same goes for answers left in the queue and for the development flag,
    // which changes the list lengths.
    void TearDown() override {
        setDevelopmentEnviro(false);
        Wx::DialogScript::clear();
        Telemetry::Detail::resetTelemetryConsent();
        RenderSetupFixture::TearDown();
    }

    /// The item count of a combo box of a present rollout, after its first paint.
    static int itemsOf(VantorRendParamDlg& dialog, const int rolloutId, const int combo) {
        // The rollout must be present: rollout() returns null for one that is not, as number 7
        // shows below.
        dialog.rollout(rolloutId)->refresh();
        return int(SendMessageW(GetDlgItem(dialog.rollout(rolloutId)->window(), combo), CB_GETCOUNT, 0, 0));
    }
};

TEST_F(SystemPerformanceRolloutsTest, TheSolverListsGrowInTheDevelopmentEnvironment) {
    for (const bool development : {false, true}) {
        // Set before the window opens, and the window is closed at the end of each round, so the
        // second round builds its lists anew under the changed flag.
        setDevelopmentEnviro(development);
        VantorRendParamDlg& dialog = openWindow();
        EXPECT_EQ(itemsOf(dialog, 5, 2162), development ? 6 : 2);
        EXPECT_EQ(itemsOf(dialog, 5, 2226), development ? 6 : 4);
        closeWindow();
    }
}

TEST_F(SystemPerformanceRolloutsTest, TheSecondarySolverAppliesOnlyAfterPathTracingOrVplsWithTheProgressiveEngine) {
    VantorRendParamDlg& dialog = openWindow();
    IRollout& sticky = *dialog.rollout(5);
    sticky.refresh();
    const HWND secondary = GetDlgItem(sticky.window(), 2226);
    const HWND primary = GetDlgItem(sticky.window(), 2162);
    struct Case {
        i32 engine;
        i32 primary;
        bool masksOnly;
        bool primaryOn;
        bool secondaryOn;
    };
    // The first case turns both lists on, and each later one changes a single value of it: primary
    // solver 0 turns off the secondary list only, while engine 3 or masks only turns off both.
    for (const Case& c : {Case{2, 1, false, true, true}, Case{2, 0, false, true, false},
                          Case{3, 1, false, false, false}, Case{2, 1, true, false, false}}) {
        store().setProperty(120, c.engine);
        store().setProperty(102, c.primary);
        store().setProperty(1090, c.masksOnly);
        // The store is written directly here, so the rollout is asked to work out the enabled
        // states again before they are read.
        sticky.requestEnabledUpdate();
        EXPECT_EQ(IsWindowEnabled(primary) != FALSE, c.primaryOn) << c.engine << "/" << c.primary;
        EXPECT_EQ(IsWindowEnabled(secondary) != FALSE, c.secondaryOn) << c.engine << "/" << c.primary;
    }
}

TEST_F(SystemPerformanceRolloutsTest, AcceptedSystemSettingsApplyTheDevelopmentRolloutAndTheUsageDataChoice) {
    VantorRendParamDlg& dialog = openWindow();
    // The cast is unchecked and relies on number 16 being the system rollout; it is needed to call
    // applySystemSettings() without going through the dialog.
    auto& system = static_cast<SystemRollout&>(*dialog.rollout(16));
    // Starting conditions: without them the later checks could pass though nothing was applied.
    ASSERT_EQ(dialog.rollout(7), nullptr);
    ASSERT_TRUE(Telemetry::isTelemetryEnabled());

    // Switching usage data off, the user keeps it on: stored as on, the metrics library left alone.
    store().setProperty(SystemSettingId::DEVEL_ENABLE, true);
    store().setProperty(SystemSettingId::TELEMETRY_ENABLED, false);
    // The answer has to be queued first, because the question is asked and answered inside
    // applySystemSettings().
    Wx::DialogScript::push(Wx::DialogAnswer::buttonLabel(u"Keep Enabled"));
    system.applySystemSettings();
    EXPECT_NE(dialog.rollout(7), nullptr) << "the development rollout follows devel.enable";
    EXPECT_TRUE(store().getProperty(SystemSettingId::TELEMETRY_ENABLED).asBool());
    EXPECT_TRUE(Telemetry::isTelemetryEnabled());

    // The refused switch left the stored value on, so it has to be turned off again for the
    // question to come back.
    store().setProperty(SystemSettingId::TELEMETRY_ENABLED, false);
    Wx::DialogScript::push(Wx::DialogAnswer::buttonLabel(u"Disable Anyway"));
    system.applySystemSettings();
    EXPECT_FALSE(Telemetry::isTelemetryEnabled());

    // Switching it on asks nothing.
    store().setProperty(SystemSettingId::TELEMETRY_ENABLED, true);
    system.applySystemSettings();
    EXPECT_TRUE(Telemetry::isTelemetryEnabled());
    EXPECT_EQ(Wx::DialogScript::pendingAnswers(), 0);
    EXPECT_EQ(Wx::DialogScript::shown().size(), 2) << "only the two switches off asked";
}

TEST_F(SystemPerformanceRolloutsTest, ACancelledSystemSettingsDialogAppliesNothing) {
    VantorRendParamDlg& dialog = openWindow();
    IRollout& system = *dialog.rollout(16);
    system.refresh();
    // Values that an accepted dialog would apply.
    store().setProperty(SystemSettingId::DEVEL_ENABLE, true);
    store().setProperty(SystemSettingId::TELEMETRY_ENABLED, false);
    bool shown = false;
    // Queued before the click because the dialog is modal: the click returns only once this step
    // has pressed Cancel. The flag proves that the dialog did open, as the checks after it would
    // also hold if it had not.
    WinApiStandIn_queueDialogStep([&shown](HWND window) {
        shown = true;
        SendMessageW(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
    });
    ASSERT_TRUE(MaxStandIn::clickButton(GetDlgItem(system.window(), 2465)));
    EXPECT_TRUE(shown) << "the dialog opens from the renderer's resources";
    EXPECT_EQ(dialog.rollout(7), nullptr) << "the development rollout stays as it was";
    EXPECT_TRUE(Telemetry::isTelemetryEnabled());
    EXPECT_TRUE(Wx::DialogScript::shown().empty()) << "nothing asked";
}

TEST_F(SystemPerformanceRolloutsTest, ExportSceneIsOffWhileARenderRuns) {
    VantorRendParamDlg& dialog = openWindow();
    IRollout& system = *dialog.rollout(16);
    system.refresh();
    const HWND button = GetDlgItem(system.window(), 2089);
    // On, off and on again, so the button is seen to change in both directions. The paint message
    // sent in each round is what brings its state up to date.
    for (const bool rendering : {true, false, true}) {
        MaxEnvironment::instance()->setRenderInProgress(rendering);
        SendMessageW(system.window(), WM_PAINT, 0, 0);
        EXPECT_EQ(MaxStandIn::customControlState(button)->enabled, !rendering) << rendering;
    }
    MaxEnvironment::instance()->setRenderInProgress(false);
}

TEST_F(SystemPerformanceRolloutsTest, TheAboutLinkOpensTheMakersPageInTheBrowser) {
    VantorRendParamDlg& dialog = openWindow();
    IRollout& about = *dialog.rollout(19);
    about.refresh();
    // Drops requests recorded earlier, so the single one counted below is the click's.
    clearRecordedExternalRequests();
    SendMessageW(GetDlgItem(about.window(), 2056), BM_CLICK, 0, 0);
    const Stack<ExternalRequest> requests = getRecordedExternalRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, ExternalRequest::Kind::OPEN_IN_BROWSER);
    EXPECT_TRUE(requests[0].target.startsWith(u"https://")) << requests[0].target.asUtf8();
    clearRecordedExternalRequests();
}

TEST_F(SystemPerformanceRolloutsTest, TheAboutRolloutPaintsAtMostOnceIn501Milliseconds) {
    // Has to exist before the window is opened, since the first interval counts from the making of
    // the rollout.
    ManualClock clock;
    setDevelopmentEnviro(true);
    VantorRendParamDlg& dialog = openWindow();
    IRollout& about = *dialog.rollout(19);
    about.refresh();
    // Removes what opening and refreshing logged, so the count starts from zero.
    DebugLogger::instance().clear();
    // Sends one paint message and returns the running total of paints that passed, read from the
    // log entries of the paint method. The log is not cleared between steps.
    const auto paintsPassed = [&about] {
        SendMessageW(about.window(), WM_PAINT, 0, 0);
        int count = 0;
        for (const DebugLogEntry& entry : DebugLogger::instance().entries()) {
            count += entry.function == u"Tulmar::Vantor::AboutRollout::onPaintImpl" ? 1 : 0;
        }
        return count;
    };
    // Steps from the rollout's making, then from each paint that passed.
    struct Step {
        i64 advanceMs;
        int passed;
    };
    // At 500 ms nothing passes and at 501 the first paint does. Another 0 and 500 ms add none, and
    // 1 more makes 501 since that paint, so the total is 2. A wait of 2000 ms adds a single paint:
    // missed intervals are not made up for.
    for (const Step step : {Step{500, 0}, Step{1, 1}, Step{0, 1}, Step{500, 1}, Step{1, 2}, Step{2000, 3}}) {
        clock.advanceMs(step.advanceMs);
        EXPECT_EQ(paintsPassed(), step.passed) << "after " << step.advanceMs << " ms";
    }
}

} // namespace
} // namespace Tulmar::Vantor::RenderSetupTest
