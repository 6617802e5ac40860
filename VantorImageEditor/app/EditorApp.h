#pragma once

#include <wx/app.h>

namespace Tulmar::Vantor::Wx {

/// The editor's wx application object. The program keeps its own `main`; wx parses no command line of its own.
class EditorApp : public wxApp {
public:
    bool OnInit() override { return true; }
    /// Reports the exception that escaped the main window, the file load or the event loop on stderr.
    void OnUnhandledException() override { reportCurrentException(); }
    /// Reports the exception being handled on stderr; for a handler while wx does not run.
    static void reportCurrentException();
};

} // namespace Tulmar::Vantor::Wx
