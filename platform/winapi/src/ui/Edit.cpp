#include "WindowTable.h"

#include <algorithm>

namespace WinApiUi {

// The edit control keeps its text as the window text; its state lives in the style bits (ES_READONLY, and
// WS_VSCROLL for the scroll bar ShowScrollBar toggles).
LRESULT CALLBACK editProc(const HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
        sendCommandToParent(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        sendCommandToParent(window, EN_KILLFOCUS);
        return 0;
    case EM_SETREADONLY: {
        const DWORD style = DWORD(GetWindowLongPtrW(window, GWL_STYLE));
        SetWindowLongPtrW(window, GWL_STYLE, wParam ? style | ES_READONLY : style & ~DWORD(ES_READONLY));
        return TRUE;
    }
    case EM_GETLINECOUNT: {
        if (!(GetWindowLongPtrW(window, GWL_STYLE) & ES_MULTILINE)) {
            return 1;
        }
        const int length = GetWindowTextLengthW(window);
        std::wstring text(size_t(length) + 1, L'\0');
        GetWindowTextW(window, text.data(), length + 1);
        return 1 + std::count(text.begin(), text.end(), L'\n');
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace WinApiUi

using namespace WinApiUi;

BOOL WinApiStandIn_typeText(const HWND edit, const LPCWSTR text) {
    if (!IsWindowEnabled(edit) || (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY)) {
        return FALSE;
    }
    SendMessageW(edit, WM_SETTEXT, 0, LPARAM(text));
    sendCommandToParent(edit, EN_CHANGE);
    return TRUE;
}
