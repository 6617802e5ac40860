#pragma once

// The host's custom controls: buttons, spinners, edits and colour swatches. Each is a window of its
// own class (placed in a dialog template by class name); its state lives with the window, and the
// Get*/Release* functions hand out interfaces onto it. An interface does not own the control: it is
// released with Release* and the state stays until the window is destroyed.

#include "maxsdk/Point.h"
#include "maxsdk/Strings.h"

#include <vector>

class DADMgr;

// Window classes of the custom controls (registered by InitCustomControls).
#define CUSTBUTTONWINDOWCLASS L"CustButton"
#define SPINNERWINDOWCLASS L"SpinnerControl"
#define CUSTEDITWINDOWCLASS L"CustEdit"
#define COLORSWATCHWINDOWCLASS L"ColorSwatch"
#define ROLLUPWINDOWCLASS L"RollupWindow"

// Messages a control sends to its parent. Spinners: wParam low word the control id, high word TRUE
// while the user drags (for BUTTONUP: TRUE when the drag is accepted); lParam the ISpinnerControl*,
// valid during the message only. Swatches and edits: wParam the control id, lParam the control.
inline constexpr UINT CC_SPINNER_CHANGE = WM_USER + 600;
inline constexpr UINT CC_SPINNER_BUTTONDOWN = WM_USER + 601;
inline constexpr UINT CC_SPINNER_BUTTONUP = WM_USER + 602;
inline constexpr UINT CC_COLOR_CHANGE = WM_USER + 603;
inline constexpr UINT WM_CUSTEDIT_ENTER = WM_USER + 685;
/// WM_COMMAND notification code of a right click on a button with right-click notification.
inline constexpr WORD BN_RIGHTCLICK = 8183;

enum CustButType { CBT_PUSH = 0, CBT_CHECK = 1 };
enum EditSpinnerType { EDITTYPE_INT = 0, EDITTYPE_FLOAT = 1, EDITTYPE_UNIVERSE = 2 };

/// What every custom control can do.
class ICustomControl {
public:
    explicit ICustomControl(HWND hwnd)
        : mHwnd(hwnd) {}
    ICustomControl(const ICustomControl&) = delete;
    ICustomControl& operator=(const ICustomControl&) = delete;
    virtual ~ICustomControl() = default;

    virtual HWND GetHwnd() { return mHwnd; }
    /// Enables the control (and its window).
    virtual void Enable(BOOL onOff = TRUE);
    virtual void Disable() { Enable(FALSE); }
    virtual BOOL IsEnabled();
    /// The tooltip shown over the control; off hides it but keeps the text.
    virtual void SetTooltip(bool onOff, const MCHAR* text);

private:
    HWND mHwnd;
};

class ICustButton : public ICustomControl {
public:
    using ICustomControl::ICustomControl;
    virtual void SetType(CustButType type);
    /// Only check buttons keep the state.
    virtual void SetCheck(BOOL checked);
    virtual BOOL IsChecked();
    virtual void SetText(const MCHAR* text);
    virtual void GetText(MCHAR* text, int maxChars);
    virtual void GetText(MSTR& text);
    /// With it on, a right click sends WM_COMMAND with BN_RIGHTCLICK to the parent.
    virtual void SetRightClickNotify(BOOL on);
    /// The drag-and-drop manager the button drags from and drops on (not owned).
    virtual void SetDADMgr(DADMgr* manager);
    virtual DADMgr* GetDADMgr();
};

class ISpinnerControl : public ICustomControl {
public:
    using ICustomControl::ICustomControl;
    virtual float GetFVal();
    /// Rounded to the nearest integer.
    virtual int GetIVal();
    /// Limited to the range when the spinner clamps; with `notify` the parent gets CC_SPINNER_CHANGE.
    virtual void SetValue(float value, int notify);
    virtual void SetValue(int value, int notify);
    /// With `limitCurValue` the current value is clamped to the new range at once.
    virtual void SetLimits(float minValue, float maxValue, int limitCurValue = TRUE);
    virtual void SetLimits(int minValue, int maxValue, int limitCurValue = TRUE);
    virtual void SetScale(float scale);
    virtual void SetAutoScale(BOOL on = TRUE);
    /// The value a right click on the spinner restores.
    virtual void SetResetValue(float value);
    virtual void SetResetValue(int value);
    /// Shown without a value until the next SetValue.
    virtual void SetIndeterminate(BOOL on = TRUE);
    /// The red brackets that show a key of the animated value at the current time.
    virtual void SetKeyBrackets(BOOL on);
    virtual BOOL IsIndeterminate();
    /// The edit control that shows the value as text of `type`; the spinner keeps it up to date.
    virtual void LinkToEdit(HWND edit, EditSpinnerType type);
};

class ICustEdit : public ICustomControl {
public:
    using ICustomControl::ICustomControl;
    virtual void GetText(MCHAR* text, int maxChars);
    virtual void GetText(MSTR& text);
    virtual void SetText(const MCHAR* text);
    virtual void SetText(int value);
    virtual void SetText(float value, int precision = 3);
    /// The text as a number; `valid` is FALSE when it is none.
    virtual int GetInt(BOOL* valid = nullptr);
    virtual float GetFloat(BOOL* valid = nullptr);
    virtual void GiveFocus();
    virtual BOOL HasFocus();
};

class IColorSwatch : public ICustomControl {
public:
    using ICustomControl::ICustomControl;
    /// The colour as a packed word (red in the lowest byte).
    virtual COLORREF GetColor();
    virtual AColor GetAColor();
    /// With `notify` the parent gets CC_COLOR_CHANGE.
    virtual void SetColor(COLORREF color, int notify = FALSE);
    virtual void SetColor(const Color& color, int notify = FALSE);
    virtual void SetAColor(const AColor& color, int notify = FALSE);
    /// The caption of the colour picker the swatch opens.
    virtual void SetTitle(const MCHAR* title);
};

/// Registers the custom control window classes; done again harmlessly. The functions that make
/// dialogs with custom controls (parameter maps, rollups) call it themselves.
BOOL InitCustomControls(HINSTANCE instance);

// Interfaces onto a control window; null when `hwnd` is no window of that control's class.
ICustButton* GetICustButton(HWND hwnd);
void ReleaseICustButton(ICustButton* control);
ISpinnerControl* GetISpinner(HWND hwnd);
void ReleaseISpinner(ISpinnerControl* control);
ICustEdit* GetICustEdit(HWND hwnd);
void ReleaseICustEdit(ICustEdit* control);
IColorSwatch* GetIColorSwatch(HWND hwnd);
/// Also sets the colour and the picker's caption.
IColorSwatch* GetIColorSwatch(HWND hwnd, COLORREF color, const MCHAR* title);
void ReleaseIColorSwatch(IColorSwatch* control);

namespace MaxStandIn {

/// What a control window holds, for tests and the host.
struct CustomControlState {
    bool enabled = true;
    bool tooltipOn = false;
    MSTR tooltip;
    // Buttons.
    CustButType buttonType = CBT_PUSH;
    bool checked = false;
    bool rightClickNotify = false;
    DADMgr* dadManager = nullptr;
    // Spinners.
    bool integer = false;
    // Double, so that an integer spinner keeps every int exactly, as the host's does.
    double value = 0.0;
    double low = -1e30;
    double high = 1e30;
    float scale = 0.1f;
    bool autoScale = false;
    float resetValue = 0.f;
    bool indeterminate = false;
    bool keyBrackets = false;
    HWND edit = nullptr;
    EditSpinnerType editType = EDITTYPE_FLOAT;
    // Swatches.
    AColor color;
    MSTR title;
};

/// Null when `hwnd` is no custom control.
const CustomControlState* customControlState(HWND hwnd);
/// The tooltip set on a control window (through a custom control or a parameter map); empty when
/// none is set or it is switched off.
MSTR tooltipOf(HWND control);
/// Interfaces handed out and not yet released.
int liveControlInterfaces();

// What a user does with the controls. Each answers FALSE, doing nothing, for a disabled control or
// a window that is no control of that class.
/// A click: a check button toggles, then the parent gets WM_COMMAND (id, BN_CLICKED). A right click
/// notifies (BN_RIGHTCLICK) only when the button asked for it.
BOOL clickButton(HWND button, bool right = false);
/// A drag through `values`: CC_SPINNER_BUTTONDOWN, one CC_SPINNER_CHANGE per value (limited to the
/// range), then CC_SPINNER_BUTTONUP accepting or cancelling the drag.
BOOL dragSpinner(HWND spinner, const std::vector<float>& values, bool accept = true);
/// A right click: the reset value, notified as a change outside a drag.
BOOL resetSpinner(HWND spinner);
/// Typing `text` and pressing Enter: the parent gets WM_CUSTEDIT_ENTER.
BOOL enterEditText(HWND edit, const MCHAR* text);
/// Choosing a colour in the swatch's picker: the parent gets CC_COLOR_CHANGE.
BOOL pickSwatchColor(HWND swatch, const AColor& color);

} // namespace MaxStandIn
