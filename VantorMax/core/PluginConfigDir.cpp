#include "VantorMax/core/PluginConfigDir.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/MaxLogMirror.h"

#include "max.h"

#include "tulmarwx/MessageDialog.h"

#include <wx/app.h>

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
    const String text =
        u"Error in configuration file: '" + path.nativeStr() + u"'. Correct/delete it and restart 3ds MAX:\n" + detail;
    if (const SharedPtr<MaxLogger> logger = processLogger()) {
        logger->logText(LogLine{LogLineType::ERROR, text});
    } else {
        mirrorToMaxLog(text, true);
    }
    Interface* const max = GetCOREInterface();
    // No box without a window system to show it in: the log has the message.
    if (max->GetQuietMode(TRUE) || max->IsNetServer() || wxTheApp == nullptr) {
        return;
    }
    Wx::showOkDialog(max->GetMAXHWnd(), u"Vantor Error", text, ERROR_ICON);
}

} // namespace Tulmar::Vantor
