#pragma once

#include <maxsdk/CustControls.h>
#include <maxsdk/Rollup.h>

#include <winapi/UiStandIn.h>

#include <gtest/gtest.h>

#include <vector>

namespace UiTest {

// Not a loaded module, only a value: templates are registered under it and looked up with it, so
// both sides must use this same constant.
inline const HINSTANCE MODULE = HINSTANCE(UINT_PTR(0x7100));

// Control ids of the test dialog.
enum : int {
    // The ids count up from here, so PLAIN_EDIT is 1011; inserting one in the middle renumbers
    // those after it.
    FLOAT_EDIT = 1001,
    FLOAT_SPIN,
    INT_EDIT,
    INT_SPIN,
    CHECK_BOX,
    SWATCH,
    BUTTON,
    ANGLE_EDIT,
    ANGLE_SPIN,
    NAME_EDIT,
    PLAIN_EDIT,
};
enum : int { CONTROLS_DIALOG = 100, SMALL_DIALOG = 101 };

/// One message a dialog procedure received.
struct Received {
    HWND dialog;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

/// What the recording dialog procedure saw, shared by the tests of a program.
inline std::vector<Received>& received() {
    // A static local of an inline function is a single object for the whole program, so each
    // source file that includes the header sees the same log.
    static std::vector<Received> log;
    return log;
}

// Hands out copies, so the result stays as it was when further messages arrive.
inline std::vector<Received> receivedOf(const UINT message) {
    std::vector<Received> out;
    for (const Received& r : received()) {
        if (r.message == message) {
            out.push_back(r);
        }
    }
    return out;
}

inline INT_PTR CALLBACK recordingProc(HWND dialog, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    received().push_back({dialog, message, wParam, lParam});
    // TRUE for WM_INITDIALOG lets the system set the default focus; FALSE for other messages
    // leaves them to default handling.
    return message == WM_INITDIALOG;
}

/// Registers the test dialogs with the custom control classes and starts from a clean window model.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        WinApiStandIn_reset();
        // Cleared after the reset, so that messages the reset itself might cause are dropped too.
        received().clear();
        InitCustomControls(MODULE);
        const auto control = [](const int id, const wchar_t* cls, const DWORD style = 0) {
            return WinApiStandIn_DialogControl{id, cls, DWORD(WS_VISIBLE | style), L"", 0, 0, 40, 12};
        };
        WinApiStandIn_DialogTemplate controls{WS_CHILD, 0, L"", 0, 0, 200, 120, {}};
        controls.controls = {
            control(FLOAT_EDIT, CUSTEDITWINDOWCLASS),
            control(FLOAT_SPIN, SPINNERWINDOWCLASS),
            control(INT_EDIT, CUSTEDITWINDOWCLASS),
            control(INT_SPIN, SPINNERWINDOWCLASS),
            control(CHECK_BOX, WC_BUTTONW, BS_AUTOCHECKBOX),
            control(SWATCH, COLORSWATCHWINDOWCLASS),
            control(BUTTON, CUSTBUTTONWINDOWCLASS),
            control(ANGLE_EDIT, CUSTEDITWINDOWCLASS),
            control(ANGLE_SPIN, SPINNERWINDOWCLASS),
            control(NAME_EDIT, CUSTEDITWINDOWCLASS),
            control(PLAIN_EDIT, WC_EDITW),
        };
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its templates.
        ASSERT_TRUE(WinApiStandIn_AddDialogTemplate(MODULE, MAKEINTRESOURCEW(CONTROLS_DIALOG), controls));
        const WinApiStandIn_DialogTemplate small{WS_CHILD, 0, L"", 0, 0, 100, 40, {}};
        ASSERT_TRUE(WinApiStandIn_AddDialogTemplate(MODULE, MAKEINTRESOURCEW(SMALL_DIALOG), small));
        ASSERT_TRUE(WinApiStandIn_AddDialogTemplate(MODULE, L"Named", small));
    }
    void TearDown() override { WinApiStandIn_reset(); }

    /// A modeless dialog of the test controls with the recording procedure.
    static HWND openControls() {
        // The template has the WS_CHILD style, so the dialog needs a parent; the rollup window
        // serves as one.
        return CreateDialogParamW(MODULE, MAKEINTRESOURCEW(CONTROLS_DIALOG),
                                  MaxStandIn::commandPanelRollup()->GetHwnd(), recordingProc, 0);
    }
};

} // namespace UiTest
