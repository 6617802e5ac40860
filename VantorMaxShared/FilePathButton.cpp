#include "VantorMaxShared/FilePathButton.h"

#include "VantorMaxShared/UiCallbackGuard.h"

#include "tulmar/io/ExternalRequests.h"
#include "tulmar/win/PopupMenu.h"

namespace Tulmar::Vantor {

void showFilePopupMenu(const FilePathButton& button, IParamBlock2* pb, const TimeValue t) {
    constexpr const char16_t* WHERE = u"Tulmar::Vantor::showFilePopupMenu";
    Stack<PopupMenuItem> items;
    items.push({String(u"Open in folder..."), [=] {
                    runGuarded(WHERE, [=] {
                        const MCHAR* file = pb->GetStr(button.fileParam, t);
                        openFileInFolder(Io::Path(String(file ? file : L"")));
                    });
                }});
    items.push({String(u"Clear"), [=] {
                    runGuarded(WHERE, [=] {
                        pb->SetValue(button.fileParam, 0, L"");
                        button.button->SetText(L"None");
                    });
                }});
    doPopupMenu(items, button.button->GetHwnd());
}

} // namespace Tulmar::Vantor
