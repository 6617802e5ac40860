#pragma once

#include "VantorMaxShared/ClassDesc.h"

#include "tulmar/core/AutoPtr.h"
#include "tulmar/core/SharedPtr.h"
#include "vantorui/BrowserFrame.h"
#include "vantorui/MaterialLibrary.h"

#include "max.h"

namespace Tulmar::Vantor::MaterialLibrary {

inline const Class_ID MATERIAL_LIBRARY_CLASS_ID(0x552e486e, 0x23a5460a);

/// The global utility plug-in of the material library: it owns the catalogue, the browser window (made on its first
/// show and kept until Stop) and the host library into which the local material resource is loaded on first need.
class Plugin : public GUP {
public:
    explicit Plugin(ClassDesc2* desc);
    ~Plugin() override;

    /// GUPRESULT_KEEP, or GUPRESULT_NOKEEP after telling the user why the library cannot start.
    DWORD Start() override;
    void Stop() override;
    void DeleteThis() override;

    /// Opens (true) or hides (false) the browser; the window is made on the first true and reused afterwards.
    void showBrowser(bool show);

    Library& getLibrary() { return mLibrary; }
    /// Null until the browser was shown for the first time.
    BrowserFrame* getBrowserFrame() { return mBrowserFrame.get(); }
    MtlBaseLib& getLocalMaterials() { return mLocalMaterials; }
    /// The browser window when there is one, else the host's main window: the parent of the library's messages.
    HWND messageParent();

    /// The plug-in that has started and not stopped yet; null when none runs.
    static Plugin* running();

private:
    void addMaterialMenuActions();
    void addLocalMaterials();

    Library mLibrary;
    AutoPtr<BrowserFrame> mBrowserFrame;
    MtlBaseLib mLocalMaterials;
    /// Held while the plug-in runs; the tasks its error reports post hold it weakly, so a report that runs after
    /// Stop finds it gone and is dropped.
    SharedPtr<Plugin*> mLiveness;
};

/// The plug-in's class descriptor ("VantorMaterialLibrary", category "Vantor").
RegisteredClassDesc<Plugin>& pluginClassDesc();

/// Shows `message` in the material library's OK box over `parent`; nothing in quiet mode.
void showMaterialLibraryError(HWND parent, const String& message);

} // namespace Tulmar::Vantor::MaterialLibrary
