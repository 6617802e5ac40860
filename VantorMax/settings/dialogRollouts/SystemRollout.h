#pragma once

#include "VantorMax/settings/dialogRollouts/IRollout.h"

namespace Tulmar::Vantor {

class TabManager;
class VantorRendParamDlg;

/// "System Settings": the machine-wide settings dialog, whose accepted changes it applies to the dialog (the
/// development rollout, tooltips, usage data), and the scene export for the standalone renderer.
class SystemRollout final : public IRollout {
public:
    SystemRollout(MaxSettings& settings, VantorRendParamDlg& dialog, TabManager& tabs);

    /// After the machine-wide settings were accepted: the development rollout, the tooltips and the usage-data
    /// consent follow the stored values; switching usage data off is confirmed first.
    void applySystemSettings();

private:
    void initParamsDlg() override;
    void onPaintImpl() override;
    void showSystemSettings();
    void applyTelemetryChoice();

    VantorRendParamDlg& mDialog;
    TabManager& mTabs;
    Button* mExportButton = nullptr;
};

} // namespace Tulmar::Vantor
