/*
 * Models custom buttons, spinners, edits and colour swatches as plain windows, each with a state
 * record. Creating a window of a registered class adds its record and destroying it removes the
 * record, so InitCustomControls has to run before a dialog holding such controls is built. The Get
 * functions hand out small interface objects that find the record by window handle when called, so
 * two objects for one window see the same state. Changes meant for the dialog are sent to the
 * parent window as messages. The functions at the end play the user's part on enabled controls:
 * clicking, dragging, typing and picking.
 */
#include "maxsdk/CustControls.h"

#include "ControlRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <map>
#include <memory>

namespace MaxStandIn::Detail {
namespace {

// Map nodes keep their address while other windows come and go, so a pointer to a record stays
// usable until its own window is destroyed.
std::map<HWND, ControlRecord>& records() {
    static std::map<HWND, ControlRecord> table;
    return table;
}

// Tooltip of a window that has no control record, such as a standard check box in a dialog.
struct Tooltip {
    bool on = false;
    MSTR text;
};
std::map<HWND, Tooltip>& otherTooltips() {
    static std::map<HWND, Tooltip> table;
    return table;
}

// Raised by handOut and lowered by takeBack. The objects that dragSpinner and its neighbours build
// for themselves are not counted.
int& liveInterfaces() {
    static int count = 0;
    return count;
}

const wchar_t* className(const ControlKind kind) {
    switch (kind) {
    case ControlKind::Button:
        return CUSTBUTTONWINDOWCLASS;
    case ControlKind::Spinner:
        return SPINNERWINDOWCLASS;
    case ControlKind::Edit:
        return CUSTEDITWINDOWCLASS;
    case ControlKind::Swatch:
        return COLORSWATCHWINDOWCLASS;
    }
    return L"";
}

// A window procedure receives no word of which class it serves, so there is one instance per kind
// and the kind is fixed at compile time.
template <ControlKind kind> LRESULT CALLBACK controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        ControlRecord record{kind, {}};
        // A dialog template can create the window disabled, so the flag is read from the window
        // instead of assumed.
        record.state.enabled = IsWindowEnabled(hwnd) != 0;
        records()[hwnd] = record;
    } else if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message a window gets, so the record is still there while
        // WM_DESTROY is handled.
        records().erase(hwnd);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

WNDPROC procOf(const ControlKind kind) {
    switch (kind) {
    case ControlKind::Button:
        return controlProc<ControlKind::Button>;
    case ControlKind::Spinner:
        return controlProc<ControlKind::Spinner>;
    case ControlKind::Edit:
        return controlProc<ControlKind::Edit>;
    case ControlKind::Swatch:
        return controlProc<ControlKind::Swatch>;
    }
    return nullptr;
}

// Yields null when the window has no live record of this kind. Otherwise the caller owns the
// object and gives it back through the matching Release function, which keeps the count right.
template <typename T> T* handOut(HWND hwnd, const ControlKind kind) {
    if (!findControl(hwnd, kind)) {
        return nullptr;
    }
    ++liveInterfaces();
    return new T(hwnd);
}

template <typename T> void takeBack(T* control) {
    if (control) {
        --liveInterfaces();
        delete control;
    }
}

// The result is never null. It belongs to the window's record, or to one scratch state shared by
// all orphaned interfaces and reset on each lookup: a value set after the window is gone is not
// there on the next read.
CustomControlState* stateOf(ICustomControl* control) {
    ControlRecord* record = nullptr;
    const auto found = records().find(control->GetHwnd());
    if (found != records().end()) {
        record = &found->second;
    }
    // An interface outliving its window works on a scratch state, so calls stay harmless.
    static CustomControlState scratch;
    return record ? &record->state : &(scratch = CustomControlState{});
}

// Rounding comes before clamping, so an integer spinner limited to 0..10 turns 12.7 into 13 and
// then 10. std::clamp needs low <= high, which setSpinnerLimits ensures by sorting its arguments.
double limited(const CustomControlState& s, double value) {
    if (s.integer) {
        value = std::round(value);
    }
    return std::clamp(value, s.low, s.high);
}

// Does nothing for a spinner without a linked edit. An indeterminate value shows as blank, an
// integer one without decimals, others with three: 1.23456 becomes "1.235".
void showInEdit(const CustomControlState& s) {
    if (!s.edit) {
        return;
    }
    wchar_t text[64];
    if (s.indeterminate) {
        text[0] = 0;
    } else if (s.editType == EDITTYPE_INT) {
        std::swprintf(text, 64, L"%d", int(std::lround(s.value)));
    } else {
        std::swprintf(text, 64, L"%.3f", double(s.value));
    }
    SetWindowTextW(s.edit, text);
}

MSTR windowText(HWND hwnd) {
    // GetWindowTextW counts the terminator in the buffer size, hence the extra character. For
    // "abc" the buffer holds 4, 3 are copied, and the resize drops the rest.
    std::wstring text(size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
    return MSTR(text);
}

void copyText(const MSTR& text, MCHAR* out, const int maxChars) {
    if (!out || maxChars <= 0) {
        return;
    }
    // One place is kept for the terminator: "hello" with maxChars 4 becomes "hel". The result is
    // thus terminated whenever there is room for at least one character.
    const int n = std::min(text.Length(), maxChars - 1);
    std::wmemcpy(out, text.data(), size_t(n));
    out[n] = 0;
}

} // namespace

// A window can also vanish without being destroyed (the window model's reset), hence IsWindow.
ControlRecord* findControl(HWND hwnd, const ControlKind kind) {
    const auto found = records().find(hwnd);
    return found != records().end() && found->second.kind == kind && IsWindow(hwnd) ? &found->second : nullptr;
}

void registerControlClass(const ControlKind kind) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procOf(kind);
    windowClass.lpszClassName = className(kind);
    RegisterClassW(&windowClass); // fails harmlessly when already registered
}

void setTooltip(HWND hwnd, const bool on, const MCHAR* text) {
    const auto found = records().find(hwnd);
    if (found != records().end()) {
        found->second.state.tooltipOn = on;
        // Null text leaves the stored text alone, so a tooltip can be switched off and on again
        // without repeating it.
        if (text) {
            found->second.state.tooltip = MSTR(text);
        }
        return;
    }
    Tooltip& tip = otherTooltips()[hwnd];
    tip.on = on;
    if (text) {
        tip.text = MSTR(text);
    }
}

// Updates the record as well as the window, because IsEnabled and the simulated user actions read
// the record. A window without a record, such as a standard button, is still switched.
void enableControl(HWND hwnd, const bool on) {
    const auto found = records().find(hwnd);
    if (found != records().end()) {
        found->second.state.enabled = on;
    }
    EnableWindow(hwnd, on);
}

// Packs the control's ID into the low word and `high` into the high word: ID 5 with high 1 gives
// 0x10005. SendMessageW returns after the parent has handled the message, so lParam may point to
// an object the caller deletes right afterwards.
LRESULT notifyParent(HWND control, const UINT message, const WORD high, const LPARAM lParam) {
    return SendMessageW(GetParent(control), message, MAKEWPARAM(GetDlgCtrlID(control), high), lParam);
}

} // namespace MaxStandIn::Detail

using namespace MaxStandIn::Detail;

void ICustomControl::Enable(const BOOL onOff) {
    enableControl(mHwnd, onOff != 0);
}

BOOL ICustomControl::IsEnabled() {
    return stateOf(this)->enabled;
}

void ICustomControl::SetTooltip(const bool onOff, const MCHAR* text) {
    setTooltip(mHwnd, onOff, text);
}

void ICustButton::SetType(const CustButType type) {
    MaxStandIn::CustomControlState* s = stateOf(this);
    s->buttonType = type;
    // A push button holds no check, so a check left from the earlier type is dropped.
    if (type == CBT_PUSH) {
        s->checked = false;
    }
}

void ICustButton::SetCheck(const BOOL checked) {
    MaxStandIn::CustomControlState* s = stateOf(this);
    // Only a check button can become checked, so SetType(CBT_CHECK) has to come before SetCheck.
    s->checked = s->buttonType == CBT_CHECK && checked;
}

BOOL ICustButton::IsChecked() {
    return stateOf(this)->checked;
}

void ICustButton::SetText(const MCHAR* text) {
    SetWindowTextW(GetHwnd(), text ? text : L"");
}

void ICustButton::GetText(MCHAR* text, const int maxChars) {
    copyText(windowText(GetHwnd()), text, maxChars);
}

void ICustButton::GetText(MSTR& text) {
    text = windowText(GetHwnd());
}

void ICustButton::SetRightClickNotify(const BOOL on) {
    stateOf(this)->rightClickNotify = on != 0;
}

void ICustButton::SetDADMgr(DADMgr* manager) {
    stateOf(this)->dadManager = manager;
}

DADMgr* ICustButton::GetDADMgr() {
    return stateOf(this)->dadManager;
}

float ISpinnerControl::GetFVal() {
    return float(stateOf(this)->value);
}

// Rounds to nearest with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int ISpinnerControl::GetIVal() {
    return int(std::lround(stateOf(this)->value));
}

namespace {

// Limits the value, refreshes the edit and notifies last, so a parent that reads the spinner in
// its handler gets the new value. With limits 0..10, setting 15 stores 10.
void setSpinnerValue(ISpinnerControl* spinner, const double value, const int notify) {
    MaxStandIn::CustomControlState* s = stateOf(spinner);
    s->value = limited(*s, value);
    // Has to be cleared before showInEdit, which would otherwise blank the edit.
    s->indeterminate = false;
    showInEdit(*s);
    if (notify) {
        // The high word is FALSE here and TRUE in dragSpinner, which lets the parent tell a single
        // change from one within a drag.
        notifyParent(spinner->GetHwnd(), CC_SPINNER_CHANGE, FALSE, LPARAM(spinner));
    }
}

// Accepts the limits in either order: (10, 0) gives the range 0..10. With limitCurValue zero the
// present value may stay outside the range until it is next set. The parent is not notified in
// either case.
void setSpinnerLimits(ISpinnerControl* spinner, const double minValue, const double maxValue, const int limitCurValue) {
    MaxStandIn::CustomControlState* s = stateOf(spinner);
    s->low = std::min(minValue, maxValue);
    s->high = std::max(minValue, maxValue);
    if (limitCurValue) {
        s->value = limited(*s, s->value);
        showInEdit(*s);
    }
}

} // namespace

void ISpinnerControl::SetValue(const float value, const int notify) {
    setSpinnerValue(this, double(value), notify);
}

void ISpinnerControl::SetValue(const int value, const int notify) {
    setSpinnerValue(this, double(value), notify);
}

void ISpinnerControl::SetLimits(const float minValue, const float maxValue, const int limitCurValue) {
    setSpinnerLimits(this, double(minValue), double(maxValue), limitCurValue);
}

void ISpinnerControl::SetLimits(const int minValue, const int maxValue, const int limitCurValue) {
    setSpinnerLimits(this, double(minValue), double(maxValue), limitCurValue);
}

void ISpinnerControl::SetScale(const float scale) {
    MaxStandIn::CustomControlState* s = stateOf(this);
    s->scale = scale;
    // Setting an explicit scale ends automatic scaling.
    s->autoScale = false;
}

void ISpinnerControl::SetAutoScale(const BOOL on) {
    stateOf(this)->autoScale = on != 0;
}

void ISpinnerControl::SetResetValue(const float value) {
    stateOf(this)->resetValue = value;
}

void ISpinnerControl::SetResetValue(const int value) {
    stateOf(this)->resetValue = float(value);
}

// Leaves the value itself untouched, so turning the flag off shows the earlier number again.
void ISpinnerControl::SetIndeterminate(const BOOL on) {
    MaxStandIn::CustomControlState* s = stateOf(this);
    s->indeterminate = on != 0;
    showInEdit(*s);
}

void ISpinnerControl::SetKeyBrackets(const BOOL on) {
    stateOf(this)->keyBrackets = on != 0;
}

BOOL ISpinnerControl::IsIndeterminate() {
    return stateOf(this)->indeterminate;
}

void ISpinnerControl::LinkToEdit(HWND edit, const EditSpinnerType type) {
    MaxStandIn::CustomControlState* s = stateOf(this);
    s->edit = edit;
    s->editType = type;
    // Set before limited() runs, so linking as an integer rounds the present value at once: 2.6
    // becomes 3 and the edit shows "3".
    s->integer = type == EDITTYPE_INT;
    s->value = limited(*s, s->value);
    showInEdit(*s);
}

void ICustEdit::GetText(MCHAR* text, const int maxChars) {
    copyText(windowText(GetHwnd()), text, maxChars);
}

void ICustEdit::GetText(MSTR& text) {
    text = windowText(GetHwnd());
}

void ICustEdit::SetText(const MCHAR* text) {
    SetWindowTextW(GetHwnd(), text ? text : L"");
}

void ICustEdit::SetText(const int value) {
    SetText(std::to_wstring(value).c_str());
}

void ICustEdit::SetText(const float value, const int precision) {
    wchar_t text[64];
    // The cap of 20 decimals keeps the text within the buffer: the largest float has 39 integer
    // digits, so sign, point, decimals and terminator bring it to 62 characters.
    std::swprintf(text, 64, L"%.*f", std::clamp(precision, 0, 20), double(value));
    SetText(text);
}

// Parses as far as it can and reports through `valid` whether the whole text was a number. "12"
// gives 12 and true, "12abc" gives 12 and false, and an empty edit gives 0 and false. `valid` may
// be null.
int ICustEdit::GetInt(BOOL* valid) {
    const MSTR text = windowText(GetHwnd());
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.data(), &end, 10);
    if (valid) {
        *valid = text.Length() > 0 && end && *end == 0;
    }
    return int(value);
}

// Follows the same rules as GetInt: "1.5x" returns 1.5 but is reported as not valid.
float ICustEdit::GetFloat(BOOL* valid) {
    const MSTR text = windowText(GetHwnd());
    wchar_t* end = nullptr;
    const float value = std::wcstof(text.data(), &end);
    if (valid) {
        *valid = text.Length() > 0 && end && *end == 0;
    }
    return value;
}

void ICustEdit::GiveFocus() {
    SetFocus(GetHwnd());
}

BOOL ICustEdit::HasFocus() {
    return GetFocus() == GetHwnd();
}

// Clamps each channel to 0..1, scales it to a byte and puts red lowest, as COLORREF requires;
// alpha is dropped. (1, 0.5, 0) gives bytes 255, 128 and 0, that is 0x0080FF.
COLORREF IColorSwatch::GetColor() {
    const AColor c = stateOf(this)->color;
    const auto byte = [](const float v) { return COLORREF(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16);
}

AColor IColorSwatch::GetAColor() {
    return stateOf(this)->color;
}

void IColorSwatch::SetColor(const COLORREF color, const int notify) {
    SetAColor(AColor(DWORD(color)), notify);
}

void IColorSwatch::SetColor(const Color& color, const int notify) {
    // Color carries no alpha, so the swatch keeps the one it has.
    SetAColor(AColor(color, stateOf(this)->color.a), notify);
}

void IColorSwatch::SetAColor(const AColor& color, const int notify) {
    // Stored before the notification, since the parent reads the colour back from the swatch while
    // handling it.
    stateOf(this)->color = color;
    if (notify) {
        notifyParent(GetHwnd(), CC_COLOR_CHANGE, 0, LPARAM(this));
    }
}

void IColorSwatch::SetTitle(const MCHAR* title) {
    stateOf(this)->title = MSTR(title);
}

BOOL InitCustomControls(HINSTANCE) {
    for (const ControlKind kind : {ControlKind::Button, ControlKind::Spinner, ControlKind::Edit, ControlKind::Swatch}) {
        registerControlClass(kind);
    }
    registerRollupClass();
    registerCuiClasses();
    return TRUE;
}

ICustButton* GetICustButton(HWND hwnd) {
    return handOut<ICustButton>(hwnd, ControlKind::Button);
}
void ReleaseICustButton(ICustButton* control) {
    takeBack(control);
}
ISpinnerControl* GetISpinner(HWND hwnd) {
    return handOut<ISpinnerControl>(hwnd, ControlKind::Spinner);
}
void ReleaseISpinner(ISpinnerControl* control) {
    takeBack(control);
}
ICustEdit* GetICustEdit(HWND hwnd) {
    return handOut<ICustEdit>(hwnd, ControlKind::Edit);
}
void ReleaseICustEdit(ICustEdit* control) {
    takeBack(control);
}
IColorSwatch* GetIColorSwatch(HWND hwnd) {
    return handOut<IColorSwatch>(hwnd, ControlKind::Swatch);
}
IColorSwatch* GetIColorSwatch(HWND hwnd, const COLORREF color, const MCHAR* title) {
    IColorSwatch* swatch = GetIColorSwatch(hwnd);
    // The window may not be a live swatch; then nothing is set and the caller gets null.
    if (swatch) {
        swatch->SetColor(color);
        swatch->SetTitle(title);
    }
    return swatch;
}
void ReleaseIColorSwatch(IColorSwatch* control) {
    takeBack(control);
}

namespace MaxStandIn {

// Null tells the caller that the window has no record, where stateOf would fall back to scratch
// state. The pointer ends with the window.
const CustomControlState* customControlState(HWND hwnd) {
    const auto found = records().find(hwnd);
    return found != records().end() ? &found->second.state : nullptr;
}

// A control's own record takes precedence over the separate tooltip table. A tooltip that is
// switched off reads as empty although its text is still stored.
MSTR tooltipOf(HWND control) {
    if (const CustomControlState* state = customControlState(control)) {
        return state->tooltipOn ? state->tooltip : MSTR();
    }
    const auto found = otherTooltips().find(control);
    return found != otherTooltips().end() && found->second.on ? found->second.text : MSTR();
}

int liveControlInterfaces() {
    return liveInterfaces();
}

namespace {

/// The record of an enabled control of `kind`; null otherwise.
ControlRecord* usable(HWND hwnd, const ControlKind kind) {
    ControlRecord* record = findControl(hwnd, kind);
    return record && record->state.enabled ? record : nullptr;
}

} // namespace

// TRUE means that an enabled button took the click, not that the parent was told: a right click
// without rightClickNotify sends nothing and still returns TRUE.
BOOL clickButton(HWND button, const bool right) {
    ControlRecord* record = usable(button, ControlKind::Button);
    if (!record) {
        return FALSE;
    }
    if (right) {
        if (record->state.rightClickNotify) {
            notifyParent(button, WM_COMMAND, BN_RIGHTCLICK, LPARAM(button));
        }
        return TRUE;
    }
    if (record->state.buttonType == CBT_CHECK) {
        // Toggled before the notification, so the parent's BN_CLICKED handler already sees the new
        // check state.
        record->state.checked = !record->state.checked;
    }
    notifyParent(button, WM_COMMAND, BN_CLICKED, LPARAM(button));
    return TRUE;
}

// Sends button-down, one change per value and button-up; two values make four messages. `accept`
// travels in the last one, and undoing a refused drag is left to the parent, as the spinner keeps
// the last value.
BOOL dragSpinner(HWND spinner, const std::vector<float>& values, const bool accept) {
    if (!usable(spinner, ControlKind::Spinner)) {
        return FALSE;
    }
    const std::unique_ptr<ISpinnerControl> control(new ISpinnerControl(spinner));
    notifyParent(spinner, CC_SPINNER_BUTTONDOWN, 0, LPARAM(control.get()));
    for (const float value : values) {
        // Set without notification, because the change message below has to carry TRUE in its high
        // word to mark a drag.
        control->SetValue(value, FALSE);
        notifyParent(spinner, CC_SPINNER_CHANGE, TRUE, LPARAM(control.get()));
    }
    notifyParent(spinner, CC_SPINNER_BUTTONUP, accept, LPARAM(control.get()));
    return TRUE;
}

BOOL resetSpinner(HWND spinner) {
    ControlRecord* record = usable(spinner, ControlKind::Spinner);
    if (!record) {
        return FALSE;
    }
    const std::unique_ptr<ISpinnerControl> control(new ISpinnerControl(spinner));
    // Notifies like a single change outside a drag, and the reset value passes through the limits
    // like any other.
    control->SetValue(record->state.resetValue, TRUE);
    return TRUE;
}

BOOL enterEditText(HWND edit, const MCHAR* text) {
    if (!usable(edit, ControlKind::Edit)) {
        return FALSE;
    }
    const std::unique_ptr<ICustEdit> control(new ICustEdit(edit));
    control->SetText(text);
    // The interface object lives until this function returns, so the parent may use it during the
    // message but not keep it.
    notifyParent(edit, WM_CUSTEDIT_ENTER, 0, LPARAM(control.get()));
    return TRUE;
}

BOOL pickSwatchColor(HWND swatch, const AColor& color) {
    if (!usable(swatch, ControlKind::Swatch)) {
        return FALSE;
    }
    const std::unique_ptr<IColorSwatch> control(new IColorSwatch(swatch));
    control->SetAColor(color, TRUE);
    return TRUE;
}

} // namespace MaxStandIn
