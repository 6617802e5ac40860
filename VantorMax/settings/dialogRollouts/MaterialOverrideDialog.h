#pragma once

#include "VantorMax/settings/dialogRollouts/IMaxDialog.h"

namespace Tulmar::Vantor {

/// The modeless dialog of the material override's preserve switches.
class MaterialOverrideDialog final : public IMaxDialog {
public:
    static constexpr i32 RESOURCE_ID = 9;

    MaterialOverrideDialog(HWND owner, MaxSettings& settings);

    /// "Preserve" followed by the preserved kinds in brackets, or by "..." when none is preserved.
    String summaryText();
    void updateControls() override;

private:
    void onClose() override;
    void createControls() override;
    void onCommand(WPARAM wparam, LPARAM lparam) override;
};

} // namespace Tulmar::Vantor
