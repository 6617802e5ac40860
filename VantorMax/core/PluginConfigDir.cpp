#include "VantorMax/core/PluginConfigDir.h"

#include "max.h"

#include "tulmarwx/MessageDialog.h"

namespace Tulmar::Vantor {

namespace {
/// The message box's error icon.
constexpr i32 ERROR_ICON = 1;
} // namespace

Io::Path getPluginConfigDir() {
    static const Io::Path folder = Io::Path(String(TheManager->GetDir(APP_PLUGCFG_DIR))) / Io::Path(u"vantor/");
    return folder;
}

void showConfigFileError(const String& detail, const Io::Path& path) {
    Interface* const max = GetCOREInterface();
    if (max->GetQuietMode(TRUE)) {
        return;
    }
    Wx::showOkDialog(max->GetMAXHWnd(), u"Vantor Error",
                     u"Error in configuration file: '" + path.nativeStr() +
                         u"'. Correct/delete it and restart 3ds MAX:\n" + detail,
                     ERROR_ICON);
}

} // namespace Tulmar::Vantor
