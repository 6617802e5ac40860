#include "VantorMax/settings/dialogRollouts/SystemRollout.h"
#include "VantorMax/tests/rollouts/RenderSetupFixture.h"
#include "VantorMax/tests/support/WxSession.h"

#include "metrics/Consent.h"
#include "tulmar/core/DebugLogger.h"
#include "tulmarwx/DialogScript.h"

#include <gmock/gmock.h>

namespace Tulmar::Vantor::RenderSetupTest {
namespace {

// The usage-data question is a message box: wx runs once for the whole program.
[[maybe_unused]] testing::Environment* const gWxSession =
    testing::AddGlobalTestEnvironment(TestSupport::newWxSessionEnvironment());

class SystemPerformanceRolloutsTest : public RenderSetupFixture {
protected:
    void TearDown() override {
        setDevelopmentEnviro(false);
        Wx::DialogScript::clear();
        Telemetry::Detail::resetTelemetryConsent();
        RenderSetupFixture::TearDown();
    }

    /// The item count of a combo box of a present rollout, after its first paint.
    static int itemsOf(VantorRendParamDlg& dialog, const int rolloutId, const int combo) {
        dialog.rollout(rolloutId)->refresh();
        return int(SendMessageW(GetDlgItem(dialog.rollout(rolloutId)->window(), combo), CB_GETCOUNT, 0, 0));
    }
};

TEST_F(SystemPerformanceRolloutsTest, TheSolverListsGrowInTheDevelopmentEnvironment) {
    for (const bool development : {false, true}) {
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
    for (const Case& c : {Case{2, 1, false, true, true}, Case{2, 0, false, true, false},
                          Case{3, 1, false, false, false}, Case{2, 1, true, false, false}}) {
        store().setProperty(120, c.engine);
        store().setProperty(102, c.primary);
        store().setProperty(1090, c.masksOnly);
        sticky.requestEnabledUpdate();
        EXPECT_EQ(IsWindowEnabled(primary) != FALSE, c.primaryOn) << c.engine << "/" << c.primary;
        EXPECT_EQ(IsWindowEnabled(secondary) != FALSE, c.secondaryOn) << c.engine << "/" << c.primary;
    }
}

TEST_F(SystemPerformanceRolloutsTest, AcceptedSystemSettingsApplyTheDevelopmentRolloutAndTheUsageDataChoice) {
    VantorRendParamDlg& dialog = openWindow();
    auto& system = static_cast<SystemRollout&>(*dialog.rollout(16));
    ASSERT_EQ(dialog.rollout(7), nullptr);
    ASSERT_TRUE(Telemetry::isTelemetryEnabled());

    // Switching usage data off, the user keeps it on: stored as on, the metrics library left alone.
    store().setProperty(SystemSettingId::DEVEL_ENABLE, true);
    store().setProperty(SystemSettingId::TELEMETRY_ENABLED, false);
    Wx::DialogScript::push(Wx::DialogAnswer::buttonLabel(u"Keep Enabled"));
    system.applySystemSettings();
    EXPECT_NE(dialog.rollout(7), nullptr) << "the development rollout follows devel.enable";
    EXPECT_TRUE(store().getProperty(SystemSettingId::TELEMETRY_ENABLED).asBool());
    EXPECT_TRUE(Telemetry::isTelemetryEnabled());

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

} // namespace
} // namespace Tulmar::Vantor::RenderSetupTest
