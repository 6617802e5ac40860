#pragma once

#include "tulmar/core/String.h"
#include "tulmar/math/Rgb.h"
#include "tulmarwx/ColorPicker.h"

#include "max.h"

#include <atomic>

namespace Tulmar::Vantor {

/// How a picker instance talks to the host.
enum PickerFlags : i32 {
    /// Notifications carry float colours rather than packed words.
    PICKER_FLOAT_NOTIFICATIONS = 1,
    /// The colour of a scene object: accepting it sends the owner window one message and nothing else reaches the
    /// callback but the end of the picker.
    PICKER_OBJECT_COLOR = 2,
    /// The window shows floating-point channels that may exceed 1.
    PICKER_FLOAT_FORMAT = 4,
};

/// One open colour picker: the host's ColorPicker over one picker window. It keeps the colour in the host's forms
/// beside the window's display form and turns the window's events into calls of the host's HSVCallback.
///
/// A modal picker lives on the stack of the modal call, which reads it after the window's modal loop; the window
/// releases itself. A modeless picker lives on the host heap: `Destroy`, or the user closing its window, ends it
/// and frees it.
class PickerInstance : public ::ColorPicker {
public:
    /// `position` may be null: the window then opens where the last picker window closed.
    PickerInstance(HWND owner, const AColor& initial, const IPoint2* position, HSVCallback* callback, const String& name,
                   i32 flags);
    PickerInstance(const PickerInstance&) = delete;
    PickerInstance& operator=(const PickerInstance&) = delete;
    /// Leaves the window alone: it releases itself.
    ~PickerInstance() override = default;

    using ::ColorPicker::InstallNewCB;
    using ::ColorPicker::SetNewColor;

    void ModifyColor(const AColor& color) override;
    void ModifyColor(DWORD color) override;
    void SetNewColor(const AColor& color, const MCHAR* name) override;
    void SetNewColor(DWORD color, const MCHAR* name) override;
    DWORD GetColor() override;
    IPoint2 GetPosition() override;
    /// Tells the callback that the picker ends, destroys the window and frees this heap instance.
    void Destroy() override;
    void InstallNewCB(const AColor& color, HSVCallback* callback, const MCHAR* name) override;
    void InstallNewCB(DWORD color, HSVCallback* callback, const MCHAR* name) override;
    void RefreshUI() override;
    AColor GetAColor() override;
    RECT GetRect() override;

    /// Shows the window modeless; from then on the instance frees itself when the picker ends.
    void showModeless();
    Wx::ColorPicker& window() { return *mWindow; }
    /// The user accepted the colour (outside object-colour mode).
    bool isAccepted() const { return mAccepted; }

private:
    void installHooks();
    void clearHooks();
    void notify(const Rgb& windowColor, bool buttonUp);
    /// The host's colour becomes the picker's, shown in the window.
    void takeHostColor(const AColor& color);
    void setTitle(const String& name);
    bool notifying() const { return mNotificationDepth.load() > 0; }
    bool objectColor() const { return (mFlags & PICKER_OBJECT_COLOR) != 0; }
    void onClosing();

    HWND mOwner;
    Wx::ColorPicker* mWindow = nullptr;
    HSVCallback* mCallback;
    i32 mFlags;
    bool mAccepted = false;
    bool mModeless = false;
    bool mEnded = false;
    AColor mColor;
    DWORD mPacked = 0;
    Rgb mDisplay;
    std::atomic<i32> mNotificationDepth{0};
};

} // namespace Tulmar::Vantor
