/*
 * Ties one picker window to the host's callback for as long as the picker is open. Events come in
 * through hooks, and `notify` stores the new colour in its linear, packed and display forms before
 * it tells the callback. Colours sent by the host go the other way, into the same three forms and
 * then to the window, unless they arrive during a notification or merely echo the current colour.
 * The end comes either from the window, through `onClosing`, or from the host, through `Destroy`;
 * `mEnded` keeps the second from repeating the work of the first.
 */
#include "VantorMaxUtils/ColorPicker/PickerInstance.h"

#include "VantorMaxUtils/ColorPicker/PickerColors.h"

#include "tulmarwx/WindowUtils.h"

#include <wx/app.h>

namespace Tulmar::Vantor {

namespace {

/// Where the last picker window closed; new pickers without a position open there.
wxPoint& lastPickerPosition() {
    // One position shared by all pickers; until a first window has closed it leaves the placement
    // to wx.
    static wxPoint position = wxDefaultPosition;
    return position;
}

/// The message that tells the owner of an object-colour picker the accepted colour (WPARAM, a packed word).
constexpr UINT OBJECT_COLOR_ACCEPTED = 3345;

} // namespace

PickerInstance::PickerInstance(const HWND owner, const AColor& initial, const IPoint2* position,
                               HSVCallback* const callback, const String& name, const i32 flags)
    : mOwner(owner)
    , mCallback(callback)
    , mFlags(flags) {
    const wxPoint at = position != nullptr ? wxPoint(position->x, position->y) : lastPickerPosition();
    auto* const window = new Wx::ColorPicker(
        nullptr, String(), at, Rgb(0.f, 0.f, 0.f, 1.f),
        objectColor() ? Wx::ColorPicker::DialogType::OBJECT_COLOR : Wx::ColorPicker::DialogType::COLOR,
        (flags & PICKER_FLOAT_FORMAT) != 0 ? Wx::ColorPicker::ColorFormat::FLOAT : Wx::ColorPicker::ColorFormat::BYTE);
    // The window has no wx parent, so its tie to the host's window is made at the native level.
    Wx::setOwnerFromNativeHandle(Wx::getWindowNativeHandle(window), owner);
    mWindow = window;
    setTitle(name);
    const Rgb display = encodeForDisplay(initial);
    mWindow->setReferenceColor(display);
    mDisplay = display;
    mColor = initial;
    mPacked = clampedPacking(initial);
    // Comes last, so that a hook finds the window pointer and all three colour forms filled in.
    installHooks();
}

void PickerInstance::installHooks() {
    mWindow->setChangingHook([this](const Rgb& color) { notify(color, false); });
    mWindow->setAcceptHook([this](const Rgb& color) {
        if (objectColor()) {
            // The clamped packing: a colour beyond the byte range saturates instead of wrapping.
            SendMessageW(mOwner, OBJECT_COLOR_ACCEPTED, WPARAM(clampedPacking(decodeFromDisplay(color))), 0);
            // Leaves `mAccepted` false and skips OnOK: in this mode the message above is the whole
            // answer.
            return;
        }
        mCallback->OnOK();
        mAccepted = true;
    });
    mWindow->setCancelHook([this] {
        if (!objectColor()) {
            mCallback->OnCancel();
        }
    });
    mWindow->setButtonDownHook([this] {
        if (!objectColor()) {
            mCallback->ButtonDown();
        }
    });
    mWindow->setButtonUpHook([this] {
        if (!objectColor()) {
            // Repeats the last colour as a final one, so the callback already holds it when
            // ButtonUp arrives.
            notify(mDisplay, true);
            mCallback->ButtonUp(TRUE);
        }
    });
    mWindow->setClosingHook([this] { onClosing(); });
    mWindow->setAcceleratorsOffHook([] { GetCOREInterface()->DisableAccelerators(); });
    mWindow->setAcceleratorsOnHook([] { GetCOREInterface()->EnableAccelerators(); });
}

void PickerInstance::clearHooks() {
    mWindow->setChangingHook(nullptr);
    mWindow->setAcceptHook(nullptr);
    mWindow->setCancelHook(nullptr);
    mWindow->setButtonDownHook(nullptr);
    mWindow->setButtonUpHook(nullptr);
    mWindow->setClosingHook(nullptr);
    mWindow->setAcceleratorsOffHook(nullptr);
    mWindow->setAcceleratorsOnHook(nullptr);
}

void PickerInstance::onClosing() {
    const wxPoint position = mWindow->GetPosition();
    lastPickerPosition() = position;
    // Set before the callback runs: if that calls `Destroy` in answer, the call returns at once
    // instead of ending the picker twice.
    mEnded = true;
    mCallback->BeingDestroyed(IPoint2(position.x, position.y));
    // A modal instance lives on the stack and must not be deleted here.
    if (mModeless) {
        // The window calls no hook any more; the instance goes once the closing event is over.
        wxTheApp->CallAfter([this] { delete this; });
    }
}

void PickerInstance::notify(const Rgb& windowColor, const bool buttonUp) {
    // While the depth is above zero the host's colour calls do not change the picker's colour, so
    // a callback that answers with ModifyColor cannot start a loop. A counter rather than a flag
    // keeps this right when notifications nest.
    ++mNotificationDepth;
    // All three forms are updated before the callback is called, so a GetColor from inside it
    // returns the new colour.
    mColor = decodeFromDisplay(windowColor);
    mDisplay = windowColor;
    mPacked = clampedPacking(mColor);
    if (!objectColor()) {
        if ((mFlags & PICKER_FLOAT_NOTIFICATIONS) != 0) {
            mCallback->ColorChanged(AColor(mColor), buttonUp);
        } else {
            mCallback->ColorChanged(mPacked, buttonUp);
        }
    }
    --mNotificationDepth;
}

void PickerInstance::takeHostColor(const AColor& color) {
    // Packed by the host's wrapping rule, so that a word the host derives from this colour is
    // later recognised as the same: a red of 1.2 gives 306, stored as 50.
    mPacked = hostPacking(color);
    mColor = color;
    mDisplay = encodeForDisplay(color);
    mWindow->setColor(mDisplay);
}

void PickerInstance::ModifyColor(const AColor& color) {
    // The last test catches a colour that went through the host's bytes and came back. A red of
    // 0.5 is packed as 128 and returns as about 0.502; taking that over would lose the exact 0.5.
    if (notifying() || sameColor(color, mColor) || sameColor(color, hostFloat(mPacked))) {
        return;
    }
    takeHostColor(color);
}

void PickerInstance::ModifyColor(const DWORD color) {
    // Either packing counts as unchanged, because the two differ outside 0 to 1: a red of 1.2 is
    // 255 clamped but 50 by the host's rule.
    if (notifying() || color == mPacked || color == hostPacking(mColor)) {
        return;
    }
    mPacked = color;
    mColor = hostFloat(color);
    mDisplay = encodeForDisplay(packedToFloat(color));
    mWindow->setColor(mDisplay);
}

// The echo tests guard just the current colour; the reference colour and the title are set in
// every case, even during a notification.
void PickerInstance::SetNewColor(const AColor& color, const MCHAR* name) {
    if (!notifying() && !sameColor(color, mColor) && !sameColor(color, hostFloat(mPacked))) {
        takeHostColor(color);
    }
    mWindow->setReferenceColor(encodeForDisplay(color));
    setTitle(String(name != nullptr ? name : L""));
}

void PickerInstance::SetNewColor(const DWORD color, const MCHAR* name) {
    PickerInstance::SetNewColor(packedToFloat(color), name);
}

DWORD PickerInstance::GetColor() {
    // Packs the float colour afresh, since `mPacked` may hold wrapped bytes after `takeHostColor`:
    // a red of 1.2 gives 255 here, not 50.
    return clampedPacking(mColor);
}

IPoint2 PickerInstance::GetPosition() {
    const wxPoint position = mWindow->GetPosition();
    return IPoint2(position.x, position.y);
}

void PickerInstance::Destroy() {
    if (mEnded) {
        // The user closed the window already; the instance is on its way out.
        return;
    }
    mEnded = true;
    // The hooks capture `this`, and wx may delete a top-level window later than the Destroy call,
    // so they have to go before the instance does.
    clearHooks();
    // The callback is told while the window still exists, because GetPosition asks the window.
    // After `delete this` below, no member may be touched.
    mCallback->BeingDestroyed(GetPosition());
    mWindow->Destroy();
    delete this;
}

void PickerInstance::InstallNewCB(const AColor& color, HSVCallback* const callback, const MCHAR* name) {
    // Swapped before the colour is set, so a notification that this might set off reaches the new
    // callback.
    mCallback = callback;
    PickerInstance::SetNewColor(color, name);
}

void PickerInstance::InstallNewCB(const DWORD color, HSVCallback* const callback, const MCHAR* name) {
    mCallback = callback;
    PickerInstance::SetNewColor(packedToFloat(color), name);
}

void PickerInstance::RefreshUI() {
    mWindow->Refresh(true, nullptr);
}

AColor PickerInstance::GetAColor() {
    return mColor;
}

RECT PickerInstance::GetRect() {
    const wxRect rect = mWindow->GetRect();
    // Right and bottom name the last pixel inside: x 100 with width 300 gives 399.
    return RECT{rect.x, rect.y, rect.x + rect.width - 1, rect.y + rect.height - 1};
}

void PickerInstance::showModeless() {
    // Set before the window shows, since `onClosing` relies on it to free the instance.
    mModeless = true;
    mWindow->Show(true);
}

void PickerInstance::setTitle(const String& name) {
    String title = u"Vantor Color Picker";
    // A name "Diffuse" gives "Vantor Color Picker: Diffuse"; an empty one leaves the bare title.
    if (!name.isEmpty()) {
        title += u": " + name;
    }
    mWindow->SetLabel(wxString(title.toWide()));
}

} // namespace Tulmar::Vantor
