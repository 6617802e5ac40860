/*
 * Asks the running 3ds Max for its quiet mode before each message, so unattended work is not held
 * up by a dialog.
 */
#include "VantorMaxUtils/Proxy/ProxyMessages.h"

#include "tulmarwx/MessageDialog.h"

#include "max.h"

namespace Tulmar::Vantor {

void showProxyMessage(const String& title, const String& text, const i32 icon) {
    Interface* const ip = GetCOREInterface();
    if (!ip->GetQuietMode()) {
        Wx::showOkDialog(ip->GetMAXHWnd(), title, text, icon);
    }
}

} // namespace Tulmar::Vantor
