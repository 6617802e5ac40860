#pragma once

#include "maxsdk/CustControls.h"

namespace MaxStandIn::Detail {

enum class ControlKind { Button, Spinner, Edit, Swatch };

/// The state of a control window; made when the window is created, dropped when it is destroyed.
struct ControlRecord {
    ControlKind kind;
    CustomControlState state;
};

/// Null when `hwnd` is no control of `kind`.
ControlRecord* findControl(HWND hwnd, ControlKind kind);
/// Registers the window class of `kind` unless it is registered.
void registerControlClass(ControlKind kind);
/// Sets the tooltip of any window: a custom control keeps it in its state, others in a side table.
void setTooltip(HWND hwnd, bool on, const MCHAR* text);
/// Enables any window, keeping a custom control's state in step.
void enableControl(HWND hwnd, bool on);
void registerRollupClass();
void registerCuiClasses();
/// Sends `message` to the control's parent with the control id in the low word of wParam.
LRESULT notifyParent(HWND control, UINT message, WORD high, LPARAM lParam);

} // namespace MaxStandIn::Detail
