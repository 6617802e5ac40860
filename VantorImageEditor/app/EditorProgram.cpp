#include "app/EditorProgram.h"

#include "app/EditorApp.h"
#include "base/core/EditorStartup.h"
#include "gui/windows/MainFrame.h"
#include "tulmar/core/Exception.h"
#include "tulmarwx/EventLoop.h"

#include <wx/weakref.h>

#include <cstdlib>

namespace Tulmar::Vantor::Wx {

namespace {

/// wx, from the first window until the program ends; it reads none of the program's arguments.
class WxRun : public Noncopyable {
public:
    explicit WxRun(const char* programName)
        : mArgv{const_cast<char*>(programName), nullptr} {
        // Overlay scroll bars hide the image's edges and behave differently under test displays.
        setenv("GTK_OVERLAY_SCROLLING", "0", 1);
        wxApp::SetInstance(new EditorApp());
        if (!wxEntryStart(mArgc, mArgv)) {
            // wxEntryStart has undone what it began.
            throw Exception(u"The window system could not be started.");
        }
        if (!wxTheApp->CallOnInit()) {
            // A constructor that throws runs no destructor: what wxEntryStart began is undone here.
            wxEntryCleanup();
            throw Exception(u"The window system could not be started.");
        }
    }
    ~WxRun() {
        wxTheApp->OnExit();
        wxEntryCleanup();
    }

private:
    int mArgc = 1;
    char* mArgv[2];
};

/// The main frame is bound to the graph, so it goes before the graph, however the window's time ends: closed by
/// the user (wx deletes it later, from its queue) or left by an exception.
class FrameBeforeGraph : public Noncopyable {
public:
    explicit FrameBeforeGraph(wxFrame* frame)
        : mFrame(frame) {}
    ~FrameBeforeGraph() {
        if (mFrame) {
            mFrame->Destroy();
        }
        LibWx::processAllPendingEvents();
    }

private:
    wxWeakRef<wxFrame> mFrame;
};

void showMainWindow(ApplicationState& state, const Optional<Io::Path>& file, const ShownHook& shown) {
    Pipeline::OperatorGraph graph(*state.settings);
    wxFrame* frame = createMainFrame(*state.settings, graph);
    const FrameBeforeGraph frameGoesFirst(frame);
    if (file) {
        graph.load.load({}, {*file});
    }
    if (shown) {
        shown(*frame, graph);
    }
    LibWx::runEventLoop();
}

} // namespace

int runEditorProgram(const int argc, const char* const* argv, const ShownHook& shown) {
    // Started with the window, after the command line and the render core; ended once the editor has shut down.
    Optional<WxRun> wx;
    const char* programName = argc > 0 ? argv[0] : "VantorImageEditor";
    EditorGui gui;
    gui.showMainWindow = [&](ApplicationState& state, const Optional<Io::Path>& file) {
        wx.emplace(programName);
        showMainWindow(state, file, shown);
    };
    gui.onUnhandledException = [] {
        if (wxTheApp) {
            wxTheApp->OnUnhandledException();
        } else {
            EditorApp::reportCurrentException();
        }
    };
    const int code = runEditorMain(argc, argv, gui);
    wx.reset();
    return code;
}

} // namespace Tulmar::Vantor::Wx
