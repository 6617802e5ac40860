/*
 * Forwards Interface methods for dialogs, logging, progress, filters and the command panel rollup
 * to free functions. The state behind them is therefore shared by all Interface objects. Material
 * browsing is the exception: its answer is a callback stored here, which picks the material in
 * place of a dialog.
 */
#include "maxsdk/Actions.h"
#include "maxsdk/ExclList.h"
#include "maxsdk/Filters.h"
#include "maxsdk/HostUi.h"
#include "maxsdk/Interface.h"
#include "maxsdk/Rollup.h"

BOOL Interface::DoExclusionListDialog(ExclList* list, const BOOL doShadows) {
    return MaxStandIn::doExclusionListDialog(list, doShadows);
}

namespace {

std::function<MtlBase*(DWORD)>& materialBrowserAnswer() {
    static std::function<MtlBase*(DWORD)> answer;
    return answer;
}

} // namespace

// The callback receives the flags, and its result decides the outcome. A null result, or no
// callback at all, sets cancel to TRUE; a material sets it to FALSE. Both reference arguments are
// written on each call, so callers need not initialise them.
MtlBase* Interface::DoMaterialBrowseDlg(HWND, const DWORD flags, BOOL& newMat, BOOL& cancel) {
    MtlBase* const chosen = materialBrowserAnswer() ? materialBrowserAnswer()(flags) : nullptr;
    newMat = FALSE;
    cancel = chosen == nullptr ? TRUE : FALSE;
    return chosen;
}

// The answer stays in force for later calls until it is replaced. An empty function makes browsing
// report a cancel again.
void MaxStandIn::scriptMaterialBrowser(std::function<MtlBase*(DWORD flags)> answer) {
    materialBrowserAnswer() = std::move(answer);
}

IActionManager* Interface::GetActionManager() {
    return ::GetActionManager();
}

LogSys* Interface::Log() {
    return GetLogSys();
}

BOOL Interface::ProgressStart(const MCHAR* title, const BOOL dispBar, DWORD (*fn)(void*), void* arg) {
    return BOOL(MaxStandIn::progressStart(title, dispBar, fn, arg));
}

void Interface::ProgressUpdate(const int percent, const BOOL showPercent, const MCHAR* title) {
    MaxStandIn::progressUpdate(percent, showPercent, title);
}

void Interface::ProgressEnd() {
    MaxStandIn::progressEnd();
}

BOOL Interface::GetCancel() {
    return MaxStandIn::getCancel();
}

void Interface::SetCancel(const BOOL cancel) {
    MaxStandIn::setCancel(cancel);
}

BOOL Interface::RegisterSelectFilterCallback(SelectFilterCallback* filter) {
    return MaxStandIn::registerSelectFilterCallback(filter);
}

void Interface::UnRegisterSelectFilterCallback(SelectFilterCallback* filter) {
    MaxStandIn::unregisterSelectFilterCallback(filter);
}

BOOL Interface::RegisterDisplayFilterCallback(DisplayFilterCallback* filter) {
    return MaxStandIn::registerDisplayFilterCallback(filter);
}

void Interface::UnRegisterDisplayFilterCallback(DisplayFilterCallback* filter) {
    MaxStandIn::unregisterDisplayFilterCallback(filter);
}

IRollupWindow* Interface::GetCommandPanelRollup() {
    return MaxStandIn::commandPanelRollup();
}
