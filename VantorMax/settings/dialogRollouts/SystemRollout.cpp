/*
 * Offers one button for the system settings dialog and one for the scene export, and carries
 * accepted system settings over to the open render dialog. Control runs from showSystemSettings to
 * applySystemSettings and on to applyTelemetryChoice; the last two read their values from the
 * settings object, so the accepted values must be stored there by then. The usage-data step is the
 * only one here that may write a setting back.
 */
#include "VantorMax/settings/dialogRollouts/SystemRollout.h"

#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/settings/MaxSettings.h"
#include "VantorMax/settings/SystemSettingsDialog.h"
#include "VantorMax/settings/TabManager.h"
#include "VantorMax/settings/VantorRendParamDlg.h"
#include "VantorMax/settings/dialogRollouts/RolloutActions.h"

#include "metrics/Consent.h"
#include "tulmarwx/MessageDialog.h"

namespace Tulmar::Vantor {

namespace {

constexpr int SYSTEM_SETTINGS_BUTTON = 2465;
constexpr int EXPORT_SCENE_BUTTON = 2089;
constexpr int DEVEL_ROLLOUT = 7;

} // namespace

SystemRollout::SystemRollout(MaxSettings& settings, VantorRendParamDlg& dialog, TabManager& tabs)
    : IRollout(settings, 2383, 16, SYSTEM_TAB, u"System Settings", STICKY)
    , mDialog(dialog)
    , mTabs(tabs) {}

void SystemRollout::initParamsDlg() {
    addButton(SYSTEM_SETTINGS_BUTTON, [this](IRollout&, bool) { showSystemSettings(); }, false,
              u"Launches a system settings dialog. All options in this dialog are system-wide, that is they are not "
              u"saved into the scene, but rather used for all 3ds Max sessions on this machine.");
    // Kept for onPaintImpl, which dereferences the pointer; it is null until this line has run.
    mExportButton = &addButton(EXPORT_SCENE_BUTTON, [](IRollout&, bool) { exportSceneForStandalone(false); }, false,
              u"Exports scene data for rendering in the Vantor Standalone application.");
}

// Each paint brings the button in line with the render state. exportSceneForStandalone tests that
// state again, which covers a render started since the last paint.
void SystemRollout::onPaintImpl() {
    mExportButton->setEnabled(!isRenderInProgress());
}

void SystemRollout::showSystemSettings() {
    SystemSettingsDialog dialog(window(), settings());
    // -1: the dialog could not be made, which accepts nothing either.
    if (dialog.show() <= 0) {
        return;
    }
    applySystemSettings();
}

void SystemRollout::applySystemSettings() {
    mTabs.setRolloutShown(DEVEL_ROLLOUT, settings().getProperty(SystemSettingId::DEVEL_ENABLE).asBool());
    mTabs.updateVisibility();
    mDialog.setTooltipsEnabled(settings().getProperty(SystemSettingId::TOOLTIPS_ENABLE).asBool());
    applyTelemetryChoice();
}

// Compares the consent in force with the stored wish and does nothing when they agree. Switching
// on needs no confirmation.
void SystemRollout::applyTelemetryChoice() {
    const bool current = Telemetry::getTelemetryEnabledAndUpdateUserLocalSetting();
    const bool wanted = settings().getProperty(SystemSettingId::TELEMETRY_ENABLED).asBool();
    if (current == wanted) {
        return;
    }
    if (!wanted) {
        const Wx::MessageDialogButton keep(u"Keep Enabled");
        const Wx::MessageDialogButton disable(u"Disable Anyway");
        const i32 answer = Tulmar::Detail::showMessageDialogImpl(
            window(), u"Product usage data was disabled",
            String(u"We need to collect Product usage data in order to be able to improve Vantor Renderer based on "
                   u"real usage data. It allows us to check if some legacy/obscure features are still used before "
                   u"removing them. We also want to know how typical scenes and usage scenarios look, so we can "
                   u"optimize the product better.\n\nNote that we don't collect any data that could potentially be "
                   u"traced back to you.") +
                u"\n\n" + u"Are you sure you want to disable sending of Product usage data?",
            Wx::ICON_QUESTION, {keep, disable});
        // 0 is the position of "Keep Enabled" in the button list. The stored setting goes back to
        // true so that it agrees again with the consent, which has not been touched.
        if (answer == 0) {
            settings().setProperty(SystemSettingId::TELEMETRY_ENABLED, true);
            return;
        }
    }
    Telemetry::setTelemetryEnabled(0, wanted);
}

} // namespace Tulmar::Vantor
