#pragma once

#include "VantorMax/settings/dialogRollouts/IMaxDialog.h"

namespace Tulmar::Vantor {

/// The modal dialog of the renderer's machine-wide options (dialog resource 2397, "Vantor System Settings"). It
/// shows the stored values when it opens and stores them only on OK, after which the system settings file is
/// written; the language it previews is undone by Cancel.
class SystemSettingsDialog final : public IMaxDialog {
public:
    static constexpr i32 RESOURCE_ID = 2397;

    SystemSettingsDialog(HWND parent, MaxSettings& settings);

private:
    void onClose() override;
    void createControls() override;
    void onCommand(WPARAM wparam, LPARAM lparam) override;
    void updateControls() override;

    void onOk();
    /// The translation table back to the stored language.
    void syncLanguage();
    void chooseAutosaveFile();
    void saveMessagePreview();
    void showAbout();

    CheckBox* mAutosave = nullptr;
    CheckBox* mTooltips = nullptr;
    ComboBox* mLanguage = nullptr;
    Textedit* mAutosaveFile = nullptr;
    ComboBox* mVfbType = nullptr;
    Textedit* mVfbTitle = nullptr;
    CheckBox* mCustomPreviews = nullptr;
    Spinner* mPreviewQuality = nullptr;
};

} // namespace Tulmar::Vantor
