/*
 * Records what a colour picker tells its host and prepares and clears the state that each test
 * starts from. The callback turns a call into a line of text, keeps the colour itself beside it
 * and only then runs the test's reaction, so a reaction that calls back into the picker finds its
 * own call already recorded. Set-up switches gamma off, creates the picker object and empties the
 * static message list; tear-down releases the object, destroys leftover windows and restores
 * gamma.
 */
#include "PickerFixture.h"

#include "maxsdk/Gamma.h"
#include "tulmarwx/ColorPicker.h"
#include "tulmarwx/EventLoop.h"

#include <wx/toplevel.h>

#include <cstdio>

namespace ColorPickerTest {

void RecordingCallback::record(std::string event) {
    // Evaluated before BeingDestroyed raises the count, so the first destruction is not late by
    // its own doing, while a second one or another later call sets the flag for good.
    calledAfterEnd = calledAfterEnd || destroyed > 0;
    events.push_back(std::move(event));
}

void RecordingCallback::ColorChanged(const DWORD color, const BOOL buttonUp) {
    char text[32];
    std::snprintf(text, sizeof text, "changed 0x%06x %s", unsigned(color), buttonUp ? "up" : "down");
    words.push_back(color);
    record(text);
    if (onColorChanged) {
        onColorChanged();
    }
}

void RecordingCallback::ColorChanged(const AColor& color, const BOOL buttonUp) {
    floats.push_back(color);
    record(std::string("changed float ") + (buttonUp ? "up" : "down"));
    if (onColorChanged) {
        onColorChanged();
    }
}

void RecordingCallback::BeingDestroyed(const IPoint2 position) {
    record("destroyed " + std::to_string(position.x) + " " + std::to_string(position.y));
    ++destroyed;
}

void PickerFixture::SetUp() {
    gammaMgr.Enable(FALSE);
    mPicker = static_cast<::ColPick*>(colorPickerClassDesc().Create(FALSE));
    received().clear();
}

void PickerFixture::TearDown() {
    mPicker->DeleteThis();
    // openWindows returns its own vector, so Destroy may alter the top-level window list while
    // this loop runs.
    for (Wx::ColorPicker* window : openWindows()) {
        window->Destroy();
    }
    LibWx::processAllPendingEvents();
    gammaMgr.ResetDefaults();
}

std::vector<Wx::ColorPicker*> PickerFixture::openWindows() {
    LibWx::processAllPendingEvents();
    std::vector<Wx::ColorPicker*> windows;
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* picker = dynamic_cast<Wx::ColorPicker*>(window); picker && !picker->IsBeingDeleted()) {
            windows.push_back(picker);
        }
    }
    return windows;
}

std::vector<PickerFixture::Message>& PickerFixture::received() {
    static std::vector<Message> messages;
    return messages;
}

HWND PickerFixture::recordingWindow() {
    // The static initialiser runs once per process, because registering the same class name a
    // second time would fail.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            // Messages below WM_USER, such as those of window creation, take the default path and
            // are not recorded.
            if (message >= WM_USER) {
                received().push_back({message, wParam, lParam});
                return 0;
            }
            return DefWindowProcW(window, message, wParam, lParam);
        };
        windowClass.lpszClassName = L"ColorPickerTestOwner";
        return RegisterClassW(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExW(0, L"ColorPickerTestOwner", L"", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                           nullptr);
}

} // namespace ColorPickerTest
