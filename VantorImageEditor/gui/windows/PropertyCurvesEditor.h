#pragma once

#include "gui/components/PassToMainThreadMixin.h"
#include "gui/windows/VieCurveEditor.h"
#include "tulmar/core/CallbackLifetime.h"
#include "tulmar/math/Pixel.h"

#include <wx/cursor.h>

class wxMouseEvent;

namespace Tulmar::Vantor {
class Settings;
}

namespace Tulmar::Vantor::Wx {

class IMainFrameContext;

/// The image editor's curves editor: the curve editor window over the four tone curves held in the settings store.
/// Edits are written to the store; changes of the curve properties from anywhere (on any thread) come back through
/// the GUI thread and redraw the curves. Closing it from its title bar only hides it; showing it again reloads the
/// curves and the histogram. The main frame forwards its image canvas's mouse to the pick hooks.
class PropertyCurvesEditor : public PassToMainThreadMixin<VieCurveEditor>, public CallbacksOwner {
public:
    PropertyCurvesEditor(IMainFrameContext& frame, Settings& settings);

    /// While shown: the curves from the settings, and the histogram for them.
    void reloadCurvesAndHistogram();
    /// While shown: the histogram again (the image changed).
    void reloadHistogram();

    /// The canvas's left button went down over `imagePixel`: with Pick on and the window shown, the current curve
    /// gets (or selects) the point at that pixel's value, and dragging starts.
    void pickFromImage(const wxMouseEvent& event, const Pixel& imagePixel);
    /// The canvas's cursor for a mouse move; while picking, a drag moves the picked point up and down.
    wxStockCursor pickCursor(const wxMouseEvent& event);
    /// The canvas's left button went up.
    void endPick();

private:
    void logTrace(const char16_t* function, i32 line) const;

    Settings& mSettings;
    /// The canvas position of the last pick or pick drag.
    wxPoint mPickAnchor;
};

} // namespace Tulmar::Vantor::Wx
