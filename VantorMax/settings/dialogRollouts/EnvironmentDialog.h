#pragma once

#include "VantorMax/settings/dialogRollouts/IMaxDialog.h"

#include "tulmar/core/SharedPtr.h"

namespace Tulmar::Vantor {

/// The modeless dialog of the scene's environment maps: the map count, then per map a map button and a colour.
/// One per settings object, shared by its holders (the Environment rollout, the LightSelect element's dialog).
class EnvironmentDialog final : public IMaxDialog {
public:
    static constexpr i32 RESOURCE_ID = 2513;
    static constexpr int ROWS = 10;

    EnvironmentDialog(HWND owner, MaxSettings& settings);

    /// The living dialog of `settings`, or a new one.
    static SharedPtr<EnvironmentDialog> getShared(HWND owner, MaxSettings& settings);
    /// "1 map", "3 maps", ...
    String summaryText();
    /// Shows the stored values and as many rows as there are maps; nothing before the window is made.
    void updateControls() override;

private:
    void onClose() override;
    void createControls() override;
    void onCommand(WPARAM wparam, LPARAM lparam) override;
};

} // namespace Tulmar::Vantor
