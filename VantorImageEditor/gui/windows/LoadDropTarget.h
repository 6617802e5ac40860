#pragma once

#include "tulmar/thread/DelayedCallback.h"

#include <wx/dnd.h>

namespace Tulmar::Vantor::Wx {

class MainFrame;

/// The canvas's drop target: one dropped file is opened by the frame 50 ms later, out of the drag-and-drop
/// handling; a second drop within that time replaces the first.
class LoadDropTarget : public wxFileDropTarget {
public:
    explicit LoadDropTarget(MainFrame& frame)
        : mFrame(frame) {}

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;

private:
    MainFrame& mFrame;
    DelayedCallback mOpen{CallbackRunMode::MAIN_THREAD};
};

} // namespace Tulmar::Vantor::Wx
