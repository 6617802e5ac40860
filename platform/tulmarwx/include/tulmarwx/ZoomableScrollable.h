#pragma once

#include "tulmar/core/Types.h"

class wxWindow;
class wxMouseEvent;

namespace Tulmar {

/// A view that scrolls and zooms with the mouse wheel. A wheel turn with Ctrl held zooms (direction +1 towards the
/// user's turn away from them, -1 back); any other wheel turn scrolls.
class ZoomableScrollable {
public:
    virtual ~ZoomableScrollable() = default;
    virtual void scrollByWheel(wxMouseEvent& event) = 0;
    virtual void zoomByWheel(wxMouseEvent& event, i32 direction) = 0;

protected:
    /// Sends the wheel events of `window` to the two operations. The window must not outlive this object.
    void bindScrollAndZoomEvents(wxWindow* window);
    /// The routing of one wheel event, as the bound handler does it.
    void routeWheel(wxMouseEvent& event);
};

} // namespace Tulmar
