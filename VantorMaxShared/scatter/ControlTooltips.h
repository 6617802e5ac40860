#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/String.h"

#include <windows.h>

#include <map>

namespace Tulmar::Scatter {

/// Multi-line tooltips on the plain controls of one dialog (the scatter and volume-grid rollouts),
/// one tooltip window per control. Main (UI) thread only.
class ControlTooltips : public Noncopyable {
public:
    /// Binds to the dialog and forgets earlier tooltips (their windows belong to the dialog and go
    /// with it).
    void attach(HWND dialog, HINSTANCE module);
    /// Sets the control's tooltip; line feeds start new lines. A second call for a control only
    /// replaces the text.
    void addTooltip(int controlId, const String& text);

private:
    HWND mDialog = nullptr;
    HINSTANCE mModule = nullptr;
    /// The tooltip window of each control.
    std::map<HWND, HWND> mTooltips;
};

} // namespace Tulmar::Scatter
