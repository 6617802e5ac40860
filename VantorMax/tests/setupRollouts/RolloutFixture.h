#pragma once

#include "VantorMax/settings/dialogRollouts/IRollout.h"
#include "VantorMax/tests/settings/SettingsFixture.h"

#include "max.h"

#include "tulmar/win/Module.h"
#include "tulmar/win/TranslationTable.h"
#include "tulmarwx/DialogScript.h"
#include "winapi/UiStandIn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tulmar::Vantor::SettingsTest {

/// How a test drives one control of a rollout.
enum class Kind { CHECK, SPIN, COMBO, RADIO, SWATCH, EDIT };

/// One control of a rollout's table and the value a user gives it: the spinner's shown value (SPIN), the
/// combo item's index (COMBO), the swatch's grey level (SWATCH) or the edit's text (EDIT). A radio item is clicked;
/// a check box toggles, and without an expected value its property is expected toggled.
struct ControlRow {
    Kind kind;
    int control;
    i32 property;
    f32 input;
    Property expected;
    const wchar_t* text = L"";
};

/// A rollout of the render setup dialog opened over its panel from the renderer's resources, as 3ds Max makes a
/// rollup page, with its widgets made; the file and message dialogs answer from the dialog script.
class RolloutFixture : public SettingsFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    template <typename R, typename... Args> R& open(Args&&... args) {
        auto rollout = std::make_unique<R>(store(), std::forward<Args>(args)...);
        R& opened = *rollout;
        openPanel(std::move(rollout));
        return opened;
    }

    HWND panel() const { return mPanel; }
    HWND item(int control) const { return GetDlgItem(mPanel, control); }
    /// Whether the control takes input; a custom control by its own state.
    bool enabled(int control) const;
    /// Whether the control itself is shown, whatever its panel is.
    bool visible(int control) const { return (GetWindowLongW(item(control), GWL_STYLE) & WS_VISIBLE) != 0; }

    /// Drives each row's control and checks that it wrote its expected value and changed no other property of the
    /// table.
    void expectWiring(const std::vector<ControlRow>& rows);
    /// Sets `property`, then lets its control show it and the rollout apply its enable rules, as the dialog does
    /// after a change.
    void set(i32 property, const Property& value);

    IRollout* rollout() const { return mRollout.get(); }
    /// Opens `rollout` in place of the one open before.
    void openPanel(std::unique_ptr<IRollout> rollout);
    void closePanel();

private:
    void drive(const ControlRow& row);

    HINSTANCE mModule = nullptr;
    std::unique_ptr<IRollout> mRollout;
    HWND mPanel = nullptr;
    std::unique_ptr<Wx::ScopedDialogScript> mScript;
};

} // namespace Tulmar::Vantor::SettingsTest
