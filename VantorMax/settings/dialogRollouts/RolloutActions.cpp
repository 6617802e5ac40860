/*
 * Asks for a target file, exports the scene to it and reports the two known failures in a message
 * box. The chosen path goes into the saved UI states, from which the next call derives its
 * starting folder.
 */
#include "VantorMax/settings/dialogRollouts/RolloutActions.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/maxApi/VantorFp.h"
#include "VantorMax/maxApi/VantorMax.h"

#include "tulmarwx/FileDialogs.h"
#include "tulmarwx/MessageDialog.h"

namespace Tulmar::Vantor {

void exportSceneForStandalone(const bool run) {
    if (isRenderInProgress()) {
        return;
    }
    MaxEnvironment& environment = *MaxEnvironment::instance();
    UiStates& states = environment.getUiStates();
    const auto last = states.find(UiStateId::LAST_EXPORT_FOLDER);
    // The entry holds the last exported file; the next export starts in its folder.
    const Io::Path folder =
        last != states.end() ? Io::Path(last->second).parentDirectory() : getPluginConfigDir();
    HWND main = GetCOREInterface()->GetMAXHWnd();
    const Io::Path path =
        Wx::filenameSaveDlg(main, u"Save as", {Io::FileFilter{u"Vantor scene", {u"vdo"}}}, 0, folder / u"export");
    if (path.isEmpty()) {
        return;
    }
    // Stored before the export runs, so the folder is remembered even when the export fails.
    // `states` refers to the environment's own map, which is why the entry is set before the
    // settings file is written.
    states[UiStateId::LAST_EXPORT_FOLDER] = path.genericStr();
    environment.writeSystemSettingsFile();
    switch (vantorFpInterface().exportScene(path.nativeStr().toWide().c_str(), run)) {
    case 1:
        Wx::showOkDialog(main, u"Vantor Error", u"Error: Export path does not exist or is not writable.",
                         Wx::ICON_ERROR);
        break;
    case 2:
        Wx::showOkDialog(main, u"Vantor Error", u"Error: Vantor standalone executable not found.", Wx::ICON_ERROR);
        break;
    default:
        break;
    }
}

} // namespace Tulmar::Vantor
