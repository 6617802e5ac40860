#pragma once

#include "base/pipeline/OperatorGraph.h"

#include <wx/frame.h>

namespace Tulmar::Vantor::Wx {

/// Called on the GUI thread once the window is shown and the file load (if any) is started, before the event loop
/// runs: the program's tests drive the window from here.
using ShownHook = Function<void(wxFrame& frame, Pipeline::OperatorGraph& graph)>;

/// The editor program: starts wx, runs the editor's start-up (render core, settings store, the operator graph, the
/// window, the single command-line argument opened through the graph) and the event loop, and ends wx. 0 after the
/// window was closed, 1 when an exception escaped the window, the load or the loop, or the parser's own code for a
/// command line it answers itself.
int runEditorProgram(int argc, const char* const* argv, const ShownHook& shown = {});

} // namespace Tulmar::Vantor::Wx
