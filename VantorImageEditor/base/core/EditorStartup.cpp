/*
 * Carries one run from the raw command line to the process exit code. `runEditorMain` turns the
 * arguments into strings and hands them to `runEditor`, which brings up the core, the property
 * lists and the settings, in that order, and then stays inside the GUI callback until the window
 * closes.
 */
#include "base/core/EditorStartup.h"

#include "base/core/PropertyGroups.h"
#include "tulmar/core/CommandLine.h"
#include "vantor/core/Core.h"

namespace Tulmar::Vantor {

ImageEditorGuiContext::ImageEditorGuiContext()
    : ApplicationContext(2, Optional<i32>(1), Io::Path(u"."), {}) {}

Optional<Io::Path> fileToOpen(const Stack<String>& arguments) {
    return arguments.size() == 1 ? Optional<Io::Path>(Io::Path(arguments[0])) : Optional<Io::Path>();
}

i32 runEditor(const Stack<String>& arguments, const EditorGui& gui) {
    try {
        Core::startup(makeShared<ImageEditorGuiContext>());
        PropertyGroups::build();
        ApplicationState state;
        state.settings = makeShared<Settings>();
        // Only the window runs in this inner block, so a failure there still reaches
        // `Core::shutdown`.
        try {
            gui.showMainWindow(state, fileToOpen(arguments));
            // `state` itself outlives `Core::shutdown`, so its settings reference is dropped here
            // first.
            state.settings = SharedPtr<Settings>();
        } catch (...) {
            gui.onUnhandledException();
            Core::shutdown();
            return 1;
        }
        Core::shutdown();
        return 0;
    } catch (...) {
        TULMAR_STOP();
    }
}

i32 runEditorMain(const int argc, const char* const* argv, const EditorGui& gui) {
    try {
        return runEditor(prepareCommandLine(argc, argv), gui);
    } catch (const CommandLineParserBase::ExitApplicationException& exit) {
        return exit.exitCode();
    }
}

} // namespace Tulmar::Vantor
