/*
 * Serves a button tied to a string parameter that holds a file path: both functions read and write
 * the parameter through the block and set the button's text themselves to match.
 */
#include "VantorMaxShared/FilePathButton.h"

#include "VantorMaxShared/UiCallbackGuard.h"

#include "tulmar/io/ExternalRequests.h"
#include "tulmar/io/Files.h"
#include "tulmar/win/PopupMenu.h"
#include "tulmarwx/FileDialogs.h"

namespace Tulmar::Vantor {

void showFilePopupMenu(const FilePathButton& button, IParamBlock2* pb, const TimeValue t) {
    constexpr const char16_t* WHERE = u"Tulmar::Vantor::showFilePopupMenu";
    Stack<PopupMenuItem> items;
    // The entries capture by value, so each keeps its own copy of the FilePathButton; the block
    // and the control behind it are plain pointers and must outlive the menu.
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

Io::Path browseForFile(const FilePathButton& button, IParamBlock2* pb, const TimeValue t, const HWND parent,
                       const String& title, const Stack<Io::FileFilter>& filters, const Io::Path& defaultFolder) {
    const MCHAR* current = pb->GetStr(button.fileParam, t);
    // A null and an empty parameter string both fall back to the default folder.
    const Io::Path start = current && *current ? Io::Path(String(current)) : defaultFolder;
    const Io::Path chosen = Wx::filenameOpenDlg(parent, title, filters, start);
    if (chosen.isEmpty() || !Io::fileExists(chosen)) {
        return Io::Path();
    }
    // Kept in a local because both calls below take a pointer into this string.
    const std::wstring native = chosen.nativeStr().toWide();
    pb->SetValue(button.fileParam, t, native.c_str());
    button.button->SetText(native.c_str());
    return chosen;
}

} // namespace Tulmar::Vantor
