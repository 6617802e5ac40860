#include "tulmarwx/ZoomableScrollable.h"

#include <wx/event.h>
#include <wx/window.h>

namespace Tulmar {

void ZoomableScrollable::bindScrollAndZoomEvents(wxWindow* window) {
    window->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { routeWheel(event); });
}

void ZoomableScrollable::routeWheel(wxMouseEvent& event) {
    if (event.ControlDown() && event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL) {
        if (event.GetWheelRotation() != 0) {
            zoomByWheel(event, event.GetWheelRotation() > 0 ? 1 : -1);
        }
        return;
    }
    scrollByWheel(event);
}

} // namespace Tulmar
