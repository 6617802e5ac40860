#pragma once

// What the colour-picker tests share: a recording HSVCallback that can call back into its picker, the registered
// picker object, and the open picker windows.

#include "VantorMaxUtils/ColorPicker/ColorPicker.h"
#include "VantorMaxUtils/ColorPicker/PickerInstance.h"

#include "tulmarwx/DialogScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ColorPickerTest {

using namespace Tulmar;
using namespace Tulmar::Vantor;

/// Records every call as text ("changed 0x0080ff up", "changed 0.5 0.25 0 1 down", "down", "up 1", "ok", "cancel",
/// "destroyed 10 20"); each call may run a reaction of the test first.
class RecordingCallback : public HSVCallback {
public:
    void ButtonDown() override { record("down"); }
    void ButtonUp(BOOL accept) override { record("up " + std::to_string(accept)); }
    void ColorChanged(DWORD color, BOOL buttonUp) override;
    void ColorChanged(const AColor& color, BOOL buttonUp) override;
    void BeingDestroyed(IPoint2 position) override;
    void OnOK() override { record("ok"); }
    void OnCancel() override { record("cancel"); }

    std::vector<std::string> events;
    std::vector<AColor> floats;
    std::vector<DWORD> words;
    int destroyed = 0;
    /// A call that came after BeingDestroyed.
    bool calledAfterEnd = false;
    std::function<void()> onColorChanged;

private:
    void record(std::string event);
};

class PickerFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The colour picker object the host makes from the registered class.
    ::ColPick& picker() { return *mPicker; }
    static PickerInstance& instanceOf(::ColorPicker* picker) { return *static_cast<PickerInstance*>(picker); }
    /// The open picker windows, after the ones being destroyed have gone.
    static std::vector<Wx::ColorPicker*> openWindows();
    /// A window procedure that keeps what it receives.
    static HWND recordingWindow();
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    static std::vector<Message>& received();

    Wx::ScopedDialogScript script;

private:
    ::ColPick* mPicker = nullptr;
};

} // namespace ColorPickerTest
