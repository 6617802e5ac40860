#include "WindowTable.h"

#include <cwctype>
#include <deque>
#include <map>
#include <mutex>

namespace WinApiUi {
namespace {

struct DialogData : ControlData {
    DLGPROC proc = nullptr;
    LONG_PTR msgResult = 0;
    LONG_PTR user = 0;
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
};

/// The templates by (module, name), and the script of user steps for modal loops.
struct Dialogs {
    std::mutex lock;
    std::map<std::pair<HINSTANCE, std::wstring>, WinApiStandIn_DialogTemplate> templates;
    std::deque<std::function<void(HWND)>> steps;
};

Dialogs& dialogs() {
    static Dialogs instance;
    return instance;
}

/// The dialog procedure of the dialog being created, for the WM_CREATE that attaches it.
thread_local DLGPROC creatingProc = nullptr;

std::wstring templateKey(const LPCWSTR name) {
    if (IS_INTRESOURCE(name)) {
        return L"#" + std::to_wstring(UINT_PTR(name));
    }
    std::wstring key(name);
    for (wchar_t& unit : key) {
        unit = wchar_t(std::towupper(wint_t(unit)));
    }
    return key;
}

constexpr LONG BASE_UNIT_X = 6;
constexpr LONG BASE_UNIT_Y = 13;

RECT toPixels(const RECT& units) {
    return RECT{MulDiv(units.left, BASE_UNIT_X, 4), MulDiv(units.top, BASE_UNIT_Y, 8),
                MulDiv(units.right, BASE_UNIT_X, 4), MulDiv(units.bottom, BASE_UNIT_Y, 8)};
}

RECT toPixels(const short x, const short y, const short cx, const short cy) {
    return toPixels(RECT{x, y, x + cx, y + cy});
}

/// Messages whose answer is the dialog procedure's return value itself rather than DWLP_MSGRESULT.
bool answersDirectly(const UINT message) {
    constexpr UINT WM_VKEYTOITEM = 0x002E;
    constexpr UINT WM_CHARTOITEM = 0x002F;
    constexpr UINT WM_QUERYDRAGICON = 0x0037;
    constexpr UINT WM_COMPAREITEM = 0x0039;
    return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
           message == WM_VKEYTOITEM || message == WM_CHARTOITEM || message == WM_QUERYDRAGICON ||
           message == WM_COMPAREITEM;
}

HWND firstTabStop(const HWND dialog) {
    for (const HWND child : childrenOf(dialog)) {
        const DWORD style = DWORD(GetWindowLongPtrW(child, GWL_STYLE));
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) {
            return child;
        }
    }
    return nullptr;
}

HWND createDialog(const HINSTANCE instance, const LPCWSTR name, const HWND parent, const DLGPROC proc,
                  const LPARAM initParam, const bool modal) {
    WinApiStandIn_DialogTemplate dialog;
    {
        Dialogs& d = dialogs();
        std::lock_guard guard(d.lock);
        const auto found = name ? d.templates.find({instance, templateKey(name)}) : d.templates.end();
        if (found == d.templates.end()) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        dialog = found->second;
    }
    RECT rect = toPixels(dialog.x, dialog.y, dialog.cx, dialog.cy);
    RECT origin{};
    if (!(dialog.style & WS_CHILD) && parent) {
        GetWindowRect(parent, &origin); // a popup is placed relative to its owner, on the screen
    }
    creatingProc = proc;
    const HWND window = CreateWindowExW(dialog.exStyle, WC_DIALOGW, dialog.caption.c_str(), dialog.style & ~WS_VISIBLE,
                                        rect.left + origin.left, rect.top + origin.top, rect.right - rect.left,
                                        rect.bottom - rect.top, parent, nullptr, instance, nullptr);
    creatingProc = nullptr;
    const auto data = controlData<DialogData>(window);
    if (!data) {
        return nullptr;
    }
    data->modal = modal;
    for (const WinApiStandIn_DialogControl& control : dialog.controls) {
        const RECT at = toPixels(control.x, control.y, control.cx, control.cy);
        if (!CreateWindowExW(0, control.className.c_str(), control.text.c_str(), control.style | WS_CHILD, at.left,
                             at.top, at.right - at.left, at.bottom - at.top, window, HMENU(UINT_PTR(control.id)),
                             instance, nullptr)) {
            const DWORD error = GetLastError();
            DestroyWindow(window);
            SetLastError(error);
            return nullptr;
        }
    }
    if (dialog.style & DS_CENTER) {
        CenterWindow(window, parent);
    }
    const HWND focus = firstTabStop(window);
    const LRESULT setFocus = SendMessageW(window, WM_INITDIALOG, WPARAM(focus), initParam);
    if (!IsWindow(window)) {
        return nullptr;
    }
    if (setFocus && focus) {
        SetFocus(focus);
    }
    if ((dialog.style & WS_VISIBLE) && !modal && !data->ended) {
        ShowWindow(window, SW_SHOW);
    }
    return window;
}

std::function<void(HWND)> nextStep() {
    Dialogs& d = dialogs();
    std::lock_guard guard(d.lock);
    if (d.steps.empty()) {
        return nullptr;
    }
    std::function<void(HWND)> step = std::move(d.steps.front());
    d.steps.pop_front();
    return step;
}

} // namespace

LRESULT CALLBACK dialogProc(const HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    if (message == WM_CREATE) {
        auto data = std::make_unique<DialogData>();
        data->proc = std::exchange(creatingProc, nullptr);
        attachControl(window, std::move(data));
        return 0;
    }
    const auto data = controlData<DialogData>(window);
    if (!data || !data->proc) {
        return DefDlgProcW(window, message, wParam, lParam);
    }
    data->msgResult = 0;
    const INT_PTR handled = data->proc(window, message, wParam, lParam);
    if (answersDirectly(message)) {
        return handled;
    }
    return handled ? data->msgResult : DefDlgProcW(window, message, wParam, lParam);
}

bool getDialogLong(const HWND window, const int index, LONG_PTR& value) {
    const auto data = controlData<DialogData>(window);
    if (!data) {
        return false;
    }
    switch (index) {
    case DWLP_MSGRESULT:
        value = data->msgResult;
        return true;
    case DWLP_DLGPROC:
        value = LONG_PTR(data->proc);
        return true;
    case DWLP_USER:
        value = data->user;
        return true;
    default:
        return false;
    }
}

bool setDialogLong(const HWND window, const int index, const LONG_PTR value) {
    const auto data = controlData<DialogData>(window);
    if (!data) {
        return false;
    }
    switch (index) {
    case DWLP_MSGRESULT:
        data->msgResult = value;
        return true;
    case DWLP_DLGPROC:
        data->proc = DLGPROC(value);
        return true;
    case DWLP_USER:
        data->user = value;
        return true;
    default:
        return false;
    }
}

void resetDialogs() {
    Dialogs& d = dialogs();
    std::lock_guard guard(d.lock);
    d.steps.clear();
}

} // namespace WinApiUi

using namespace WinApiUi;

BOOL WinApiStandIn_AddDialogTemplate(const HINSTANCE module, const LPCWSTR name,
                                     const WinApiStandIn_DialogTemplate& dialog) {
    if (!module || !name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Dialogs& d = dialogs();
    std::lock_guard guard(d.lock);
    const auto [entry, added] = d.templates.try_emplace({module, templateKey(name)}, dialog);
    if (!added && !(entry->second == dialog)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    return TRUE;
}

void WinApiStandIn_queueDialogStep(std::function<void(HWND dialog)> step) {
    Dialogs& d = dialogs();
    std::lock_guard guard(d.lock);
    d.steps.push_back(std::move(step));
}

extern "C" {

HWND CreateDialogParamW(const HINSTANCE instance, const LPCWSTR name, const HWND parent, const DLGPROC proc,
                        const LPARAM initParam) {
    return createDialog(instance, name, parent, proc, initParam, false);
}

INT_PTR DialogBoxParamW(const HINSTANCE instance, const LPCWSTR name, const HWND parent, const DLGPROC proc,
                        const LPARAM initParam) {
    const bool disabledOwner = parent && IsWindow(parent) && !EnableWindow(parent, FALSE);
    const HWND dialog = createDialog(instance, name, parent, proc, initParam, true);
    const auto data = controlData<DialogData>(dialog);
    INT_PTR result = -1;
    if (data) {
        if (!data->ended) {
            ShowWindow(dialog, SW_SHOW);
        }
        bool closeTried = false;
        while (!data->ended && IsWindow(dialog)) {
            MSG msg{};
            if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            } else if (const std::function<void(HWND)> step = nextStep()) {
                step(dialog);
            } else if (!closeTried) {
                closeTried = true;
                SendMessageW(dialog, WM_CLOSE, 0, 0);
            } else {
                break; // nobody is left to answer the dialog
            }
        }
        if (data->ended) {
            result = data->result;
        }
    }
    if (disabledOwner) {
        EnableWindow(parent, TRUE);
    }
    if (dialog && IsWindow(dialog)) {
        DestroyWindow(dialog);
    }
    return result;
}

BOOL EndDialog(const HWND dialog, const INT_PTR result) {
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const auto data = controlData<DialogData>(dialog);
    if (!data) {
        SetLastError(ERROR_WINDOW_NOT_DIALOG);
        return FALSE;
    }
    data->ended = true;
    data->result = result;
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

LRESULT DefDlgProcW(const HWND dialog, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case WM_INITDIALOG:
        return 0;
    default:
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

BOOL MapDialogRect(const HWND dialog, RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!IsWindow(dialog) || !controlData<DialogData>(dialog)) {
        SetLastError(IsWindow(dialog) ? ERROR_WINDOW_NOT_DIALOG : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = toPixels(*rect);
    return TRUE;
}

} // extern "C"
