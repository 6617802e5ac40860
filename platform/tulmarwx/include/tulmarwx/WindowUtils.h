#pragma once

#include "tulmar/core/Types.h"

#include <windows.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

namespace Tulmar::Wx {

/// The handle by which code outside wx names a wx window (null for null). The handle is only a name: it is
/// resolved back by searching the live windows, so a handle of a destroyed window resolves to nothing.
HWND getWindowNativeHandle(const wxWindow* window);
/// The live wx window with this handle, or null.
wxWindow* findWindowByNativeHandle(HWND handle);

/// Records `owner` as the owner of the window `window` (both native handles); the record goes with the window.
void setOwnerFromNativeHandle(HWND window, HWND owner);
/// The owner recorded for the window; null when none was set or the window is gone.
HWND getOwnerNativeHandle(HWND window);

/// Moves the window to `position`, shifted so that the whole window stays on the display that holds most of it
/// (a window larger than the display is put at the display's top-left corner).
void smartPositionWindow(wxWindow* window, const wxPoint& position);

/// The deepest shown window under the screen point, searching the top-level windows; null when none.
wxWindow* findWindowByPosition(const wxPoint& screenPosition);

/// Freezes a window while it lives. Freezing is counted by wx, so nested freezers thaw only at the outermost end.
class ScopedWindowFreezer {
public:
    explicit ScopedWindowFreezer(wxWindow* window);
    ~ScopedWindowFreezer();
    ScopedWindowFreezer(const ScopedWindowFreezer&) = delete;
    ScopedWindowFreezer& operator=(const ScopedWindowFreezer&) = delete;

private:
    wxWindow* mWindow;
};

/// Gives a top-level window the application icon. The application ships no icon file here, so the window keeps
/// the desktop's default icon.
void setVantorIcon(wxWindow* window);

} // namespace Tulmar::Wx
