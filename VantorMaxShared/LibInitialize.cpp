/*
 * Loads the plug-in's texts and ties a refresh of the material editor and the command panel to the
 * table's language changes. Start-up registers the callback, and each later change runs the
 * refresh, which closes and reopens what is shown.
 */
#include "VantorMaxShared/LibInitialize.h"

#include "maxsdk/PanelState.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"
#include "tulmar/win/TranslationTable.h"

namespace Tulmar::Vantor {

void initializeSceneObjectsLibrary(HINSTANCE module) {
    TranslationTable& table = TranslationTable::getInstance();
    table.loadTable(module, u"Localization.csv");
    table.loadTable(module, u"SharedLocalization.csv");
    // Static, so that a second call loads the tables again but keeps the one registration.
    static const CallbackLifetime languageCallback = table.registerCallback([] {
        // Runs inside the table's language switch, which must not see an exception of ours.
        try {
            refreshUiAfterLanguageChange();
        } catch (const std::exception& e) {
            DebugLogger::instance().log(u"error", u"Tulmar::Vantor::refreshUiAfterLanguageChange", u"LibInitialize",
                                        __LINE__, tulmarExceptionToString(e));
        } catch (...) {
        }
    });
}

void refreshUiAfterLanguageChange() {
    Interface7* ip = GetCOREInterface7();
    if (IsMtlDlgShowing(ip)) {
        CloseMtlDlg(ip);
        OpenMtlDlg(ip);
    }
    if (GetCommandPanelState(ip) != 0) {
        // Leaving the state and returning to it makes the panel build its rollouts again.
        SetCommandPanelState(ip, 0);
        SetCommandPanelState(ip, 1);
    }
}

} // namespace Tulmar::Vantor
