#include "VantorMax/settings/dialogRollouts/RolloutActions.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/maxApi/VantorFp.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/settings/MaxSettings.h"
#include "VantorMax/settings/TabManager.h"

#include "tulmarwx/FileDialogs.h"
#include "tulmar/core/Exception.h"
#include "tulmar/io/ExternalRequests.h"
#include "tulmarwx/MessageDialog.h"
#include "vantor/props/Conf.h"
#include "vantor/props/PropertyDescriptor.h"
#include "vantor/scene/PlaceHolderHelp.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

constexpr i32 RENDER_STAMP = 149;

HWND mainWindow() {
    return GetCOREInterface()->GetMAXHWnd();
}

} // namespace

void saveSettingsAsDefaults(const MaxSettings& settings) {
    if (!Wx::showOkCancelDialog(mainWindow(), u"Confirmation",
                                u"Really save current Vantor render settings as defaults?", Wx::ICON_QUESTION)) {
        return;
    }
    try {
        Conf::save(settings, getPluginConfigDir() / Conf::getDefaultFileName(), [](const i32 id) {
            return std::find(std::begin(NOT_IN_DEFAULTS), std::end(NOT_IN_DEFAULTS), id) == std::end(NOT_IN_DEFAULTS);
        });
    } catch (const Exception& error) {
        Wx::showOkDialog(mainWindow(), u"Error", u"There was a problem: " + error.message(), Wx::ICON_ERROR);
    }
}

void showDummyMessages() {
    const SharedPtr<MaxLogger> logger = MaxEnvironment::instance()->getLogger();
    LogMessage error;
    error.text = u"Dummy error message triggered by pressing the button in the development section.";
    error.isError = 1;
    error.id = 333333;
    logger->logMessage(error);
    LogMessage warning;
    warning.text = u"Dummy warning message triggered by pressing the button in the development section.";
    warning.id = 666666;
    logger->logMessage(warning);
}

void chooseScreenshotFolder(const HWND parent, TabManager& tabs) {
    const Io::Path folder = Wx::dirSelectDlg(parent, u"Select a folder where to save screenshots", {});
    if (!folder.isEmpty()) {
        tabs.exportScreenshots(folder);
    }
}

void openPluginConfigFolder() {
    openFolderUi(getPluginConfigDir());
}

void resetRenderStamp(const HWND parent, MaxSettings& settings) {
    if (!Wx::showOkCancelDialog(parent, u"Vantor", u"Do you really want to reset render stamp?", Wx::ICON_QUESTION)) {
        return;
    }
    settings.writeProperty(RENDER_STAMP, PropertyDescriptor::get(RENDER_STAMP)->defaultValue,
                           GetCOREInterface()->GetTime(), 0);
}

void showRenderStampHelp(const HWND parent) {
    Wx::showOkDialog(parent, u"Help",
                     u"Special sequences that are replaced with statistics/info:\n\n" +
                         getRenderStampPlaceHolderHelp(u"\t", u"\t", u"\n"),
                     Wx::ICON_HELP);
}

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
    HWND main = mainWindow();
    const Io::Path path =
        Wx::filenameSaveDlg(main, u"Save as", {Io::FileFilter{u"Vantor scene", {u"vdo"}}}, 0, folder / u"export");
    if (path.isEmpty()) {
        return;
    }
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
