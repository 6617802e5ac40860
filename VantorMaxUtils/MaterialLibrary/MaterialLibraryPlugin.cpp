/*
 * Runs the material library inside the host, from the registration of its plug-in class to the
 * browser window and its menu. Start registers the assets folder, connects the catalogue's error
 * reports and only then publishes the plug-in through running(). The first showBrowser(true) makes
 * the window, wires its drag and menu callbacks to the material actions and loads the local
 * catalogue. Stop takes the window down and withdraws the plug-in, after which queued error
 * reports are dropped.
 */
#include "VantorMaxUtils/MaterialLibrary/MaterialLibraryPlugin.h"

#include "VantorMaxUtils/Common/ThrowException.h"
#include "VantorMaxUtils/MaterialLibrary/MaterialActions.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "tulmar/thread/MainThread.h"
#include "tulmarwx/MessageDialog.h"

namespace Tulmar::Vantor::MaterialLibrary {

namespace {

// A function-local static is ready whenever it is first asked for, even during static
// initialisation.
Plugin*& runningPlugin() {
    static Plugin* plugin = nullptr;
    return plugin;
}

/// Hands a report of the UI library (from any thread) to the main thread; it is shown there over the browser
/// window, unless the plug-in has stopped by then.
void postErrorToMainThread(const WeakPtr<Plugin*>& liveness, const String& message) {
    // The plug-in is looked up inside the task and not here, because it can stop between posting
    // and running.
    executeInMainThread([liveness, message] {
        if (const SharedPtr<Plugin*> plugin = liveness.lock()) {
            showMaterialLibraryError((*plugin)->messageParent(), message);
        }
    });
}

} // namespace

RegisteredClassDesc<Plugin>& pluginClassDesc() {
    static RegisteredClassDesc<Plugin> desc(MATERIAL_LIBRARY_CLASS_ID, GUP_CLASS_ID, u"VantorMaterialLibrary",
                                            u"Vantor", {}, 0);
    return desc;
}

namespace {
// Forces the descriptor to be built when the library loads; otherwise it would wait for the first
// call.
[[maybe_unused]] RegisteredClassDesc<Plugin>& registeredPlugin = pluginClassDesc();
} // namespace

void showMaterialLibraryError(const HWND parent, const String& message) {
    // TRUE counts network-render server mode as quiet too, so no dialog can block an unattended
    // machine.
    if (GetCOREInterface()->GetQuietMode(TRUE)) {
        return;
    }
    Wx::showOkDialog(parent, u"Vantor Material Library", message, Wx::ICON_ERROR);
}

Plugin::Plugin(ClassDesc2*) {}

Plugin::~Plugin() {
    // Clears the pointer only if it is this plug-in's, so destroying one that never started leaves
    // a running one published.
    if (runningPlugin() == this) {
        runningPlugin() = nullptr;
    }
}

DWORD Plugin::Start() {
    try {
        const Io::Path assets = valueOrThrow(Paths::assetsDirectory());
        // A missing assets folder is no error: the session just gets no extra path.
        if (Io::dirExists(assets)) {
            IPathConfigMgr::GetPathConfigMgr()->AddSessionPath(assets.nativeStr().toWide().c_str(), 1, 0);
        }
        SharedPtr<Plugin*> liveness = makeShared<Plugin*>(this);
        // The callback belongs to mLibrary, which outlives Stop. A strong reference here would
        // keep the token alive past Stop and let late reports through.
        mLibrary.setOnErrorCallback([weak = WeakPtr<Plugin*>(liveness)](const String& message) {
            postErrorToMainThread(weak, message);
        });
        mLiveness = std::move(liveness);
        // Published last, so a Start that throws earlier leaves running() as it was.
        runningPlugin() = this;
        return GUPRESULT_KEEP;
    } catch (const std::exception& error) {
        showMaterialLibraryError(GetCOREInterface()->GetMAXHWnd(),
                                 u"The Material Library cannot be properly initialized. This is probably because of "
                                 u"corrupted Windows registry. Please, contact Vantor Renderer Helpdesk with the "
                                 u"following information: " +
                                     tulmarExceptionToString(error));
        return GUPRESULT_NOKEEP;
    }
}

void Plugin::Stop() {
    // The window goes first because it uses mLibrary and its callbacks hold this plug-in's
    // address.
    mBrowserFrame.reset();
    mLiveness.reset();
    if (runningPlugin() == this) {
        runningPlugin() = nullptr;
    }
}

void Plugin::DeleteThis() {
    delete this;
}

Plugin* Plugin::running() {
    return runningPlugin();
}

HWND Plugin::messageParent() {
    return mBrowserFrame ? mBrowserFrame->getNativeHandle() : GetCOREInterface()->GetMAXHWnd();
}

void Plugin::showBrowser(const bool show) {
    if (show && !mBrowserFrame) {
        mBrowserFrame.reset(new BrowserFrame(GetCOREInterface()->GetMAXHWnd(), mLibrary));
        mBrowserFrame->setOnMaterialDragStartCallback(
            [this](const i32 index, const WindowHandle window) { dragMaterialToViewport(*this, index, window); });
        // Done once, as the window is made; repeating it on later shows would add the menu entries
        // again.
        addMaterialMenuActions();
        addLocalMaterials();
    }
    // Hiding before the first show finds no window and does nothing.
    if (mBrowserFrame) {
        mBrowserFrame->show(show);
    }
}

void Plugin::addMaterialMenuActions() {
    mBrowserFrame->addMaterialMenuAction(u"Assign to selected objects",
                                         [this](const i32 index) { assignToSelectedObjects(*this, index); });
    mBrowserFrame->addMaterialMenuAction(u"Select in scene", [this](const i32 index) { selectInScene(*this, index); });
}

void Plugin::addLocalMaterials() {
    try {
        mLibrary.addLocalMaterials();
    } catch (const Exception& error) {
        // The window exists by now, so the message appears over it, and the browser still opens
        // after the failure.
        showMaterialLibraryError(messageParent(),
                                 u"Material Library has failed to load.\n" + tulmarExceptionToString(error));
    }
}

} // namespace Tulmar::Vantor::MaterialLibrary
