#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/String.h"

#include <windows.h>

#include <map>

namespace Tulmar::Scatter {

/// Multi-line tooltips on the plain controls of one dialog (the scatter and volume-grid rollouts, the render
/// setup rollouts), one tooltip window per control. Main (UI) thread only.
class ControlTooltips : public Noncopyable {
public:
    /// Binds to the dialog and forgets earlier tooltips (their windows belong to the dialog and go
    /// with it). The on/off state is kept.
    void attach(HWND dialog, HINSTANCE module);
    /// Sets the control's tooltip; line feeds start new lines. A second call for a control only
    /// replaces the text.
    void addTooltip(int controlId, const String& text);
    /// Silences (or restores) every tooltip at once through its delays, re-creating none; tooltips added
    /// later follow the stored state.
    void setTooltipsEnabled(bool enabled);
    bool tooltipsEnabled() const { return mEnabled; }
    /// The text shown for the control, with "\r\n" line breaks; empty when it has no tooltip.
    String textOf(int controlId) const;

private:
    struct Tooltip {
        HWND window = nullptr;
        String text;
    };

    void applyDelays(HWND tooltip) const;

    HWND mDialog = nullptr;
    HINSTANCE mModule = nullptr;
    bool mEnabled = true;
    /// The tooltip of each control.
    std::map<HWND, Tooltip> mTooltips;
};

} // namespace Tulmar::Scatter
