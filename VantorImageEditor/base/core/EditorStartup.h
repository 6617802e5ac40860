#pragma once

#include "base/core/Settings.h"
#include "tulmar/core/Optional.h"
#include "tulmar/io/Path.h"
#include "vantor/core/ApplicationContext.h"

namespace Tulmar::Vantor {

inline const String APPLICATION_TITLE = u"Vantor Image Editor";

/// What the editor tells the render core: it shows no windows of the core's and has no accelerators to switch.
class ImageEditorGuiContext : public ApplicationContext {
public:
    ImageEditorGuiContext();
    i32 windowHook(HWND, i32) override { return 0; }
    void disableAccelerators() override {}
    void enableAccelerators() override {}
    HWND getParentWindow() const override { return nullptr; }
    i32 getGlobalSpinnerPrecision() const override { return 3; }
    Optional<f32> getGlobalSpinnerClickSpeed() const override { return {}; }
};

/// The editor's process-wide state for one run: the one shared settings store, made before anything reads it.
struct ApplicationState {
    SharedPtr<Settings> settings;
};

/// The editor's entry points into the GUI: showing the main window (and running its event loop until it closes)
/// and reporting an exception that escaped it. The GUI layer provides them.
struct EditorGui {
    Function<void(ApplicationState& state, const Optional<Io::Path>& file)> showMainWindow;
    Function<void()> onUnhandledException;
};

/// The file named on the command line: only a single argument is opened.
Optional<Io::Path> fileToOpen(const Stack<String>& arguments);

/// Starts the render core, builds the property groups and the application state, shows the main window and shuts
/// everything down in reverse order. 0 after a normal run; 1 when the window, the load or the event loop threw
/// (after `onUnhandledException`). A failure while starting up is an internal error: the stop exception.
i32 runEditor(const Stack<String>& arguments, const EditorGui& gui);

/// `main`'s body: prepares the command line (whose exit request ends the program with its code) and runs the editor.
i32 runEditorMain(int argc, const char* const* argv, const EditorGui& gui);

} // namespace Tulmar::Vantor
