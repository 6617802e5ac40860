/*
 * Opens colour pickers for the host, either modal or modeless, over one shared helper for each
 * kind. A modal call keeps its PickerInstance on the stack, waits for the window to close and
 * copies an accepted colour back to the caller. A modeless call returns a heap instance that later
 * frees itself. The float and the packed overloads differ just in their flags and in the
 * conversions on the way in and out. Without a wx application the modal calls return 0 and the
 * modeless ones a null pointer.
 */
#include "VantorMaxUtils/ColorPicker/ColorPicker.h"

#include "VantorMaxUtils/ColorPicker/PickerColors.h"
#include "VantorMaxUtils/ColorPicker/PickerInstance.h"

#include "tulmar/core/Exception.h"
#include "tulmar/win/WindowDisabler.h"

#include <wx/app.h>

namespace Tulmar::Vantor {

namespace {

/// A picker is a wx window: where no wx application runs (a host without a user interface) none can open, and the
/// host is told so as for a picker that failed to open.
bool pickersCanOpen() {
    return wxTheApp != nullptr;
}

/// Runs one modal picker over the host's main window; the accepted colour, none after a cancel.
Optional<AColor> runModalPicker(const AColor& initial, IPoint2* position, HSVCallback* callback, const MCHAR* name,
                                const i32 flags) {
    if (!pickersCanOpen()) {
        return {};
    }
    const HWND mainWindow = GetCOREInterface()->GetMAXHWnd();
    // Declared before the picker and so destroyed after it: the main window is still disabled
    // while the results are read below.
    const WindowDisabler disabler(mainWindow);
    PickerInstance picker(GetCOREInterface()->GetMAXHWnd(), initial, position, callback,
                          String(name != nullptr ? name : L""), flags);
    picker.window().ShowModal();
    // Stays empty unless the accept hook has set the picker's flag, so after a cancel the callers
    // leave the host's colour untouched.
    Optional<AColor> accepted;
    if (picker.isAccepted()) {
        accepted = picker.GetAColor();
    }
    if (position != nullptr) {
        *position = picker.GetPosition();
    }
    return accepted;
}

::ColorPicker* openModeless(const HWND owner, const AColor& initial, IPoint2* position, HSVCallback* callback,
                            const MCHAR* name, const i32 flags) {
    if (!pickersCanOpen()) {
        return nullptr;
    }
    auto* const picker =
        new PickerInstance(owner, initial, position, callback, String(name != nullptr ? name : L""), flags);
    picker->showModeless();
    return picker;
}

// For example, base 5 (float notifications 1 plus float format 4) becomes 7 for an object colour.
i32 modelessFlags(const i32 base, const BOOL isObjectColor) {
    return isObjectColor ? base | PICKER_OBJECT_COLOR : base;
}

} // namespace

RegisteredClassDesc<ColorPicker>& colorPickerClassDesc() {
    // Built on the first call, so code that runs during static initialisation can ask for the
    // descriptor in whatever order the files start.
    static RegisteredClassDesc<ColorPicker> desc(COLOR_PICKER_CLASS_ID, COLPICK_CLASS_ID, u"Vantor Improved Picker",
                                                 u"Vantor", {}, 0);
    return desc;
}

namespace {
// Forces that first call while the module loads, without waiting for a user of the descriptor.
[[maybe_unused]] RegisteredClassDesc<ColorPicker>& registeredColorPicker = colorPickerClassDesc();
} // namespace

int ColorPicker::ModalColorPicker(HWND, AColor* color, IPoint2* position, HSVCallback* callback, const MCHAR* name) {
    const Optional<AColor> accepted =
        runModalPicker(*color, position, callback, name, PICKER_FLOAT_NOTIFICATIONS | PICKER_FLOAT_FORMAT);
    if (accepted) {
        *color = *accepted;
    }
    return accepted ? 1 : 0;
}

// With flags 0 the callback receives packed words and the window shows byte channels. The result
// saturates on the way back: a red of 1.2 is stored as 255.
int ColorPicker::ModalColorPicker(HWND, DWORD* color, IPoint2* position, HSVCallback* callback, const MCHAR* name) {
    const Optional<AColor> accepted = runModalPicker(packedToFloat(*color), position, callback, name, 0);
    if (accepted) {
        *color = clampedPacking(*accepted);
    }
    return accepted ? 1 : 0;
}

::ColorPicker* ColorPicker::CreateColorPicker(const HWND owner, const AColor color, IPoint2* position,
                                              HSVCallback* callback, const MCHAR* name, const BOOL isObjectColor) {
    return openModeless(owner, color, position, callback, name,
                        modelessFlags(PICKER_FLOAT_NOTIFICATIONS | PICKER_FLOAT_FORMAT, isObjectColor));
}

::ColorPicker* ColorPicker::CreateColorPicker(const HWND owner, const DWORD color, IPoint2* position,
                                              HSVCallback* callback, const MCHAR* name, const BOOL isObjectColor) {
    return openModeless(owner, packedToFloat(color), position, callback, name, modelessFlags(0, isObjectColor));
}

INT_PTR ColorPicker::Execute(int, ULONG_PTR, ULONG_PTR, ULONG_PTR) {
    Detail::throwStopException("VantorMaxUtils/ColorPicker/ColorPicker", 393);
}

} // namespace Tulmar::Vantor
