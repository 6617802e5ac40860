/*
 * Keeps the window classes and window records in one table set and implements creation,
 * destruction, message sending, text, styles, geometry and focus on it. CreateWindowExW copies the
 * class's procedure into a new record, publishes it and sends WM_CREATE; SendMessageW looks the
 * record up and calls that procedure, and DefWindowProcW supplies the default behaviour.
 * Destruction runs through destroyTree, which sends the closing messages and removes the record
 * last. One recursive lock guards the tables and is released before a window procedure runs, since
 * procedures call back into these functions.
 */
#include "WindowTable.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <mutex>

namespace WinApiUi {
namespace {

// The name keeps the spelling used at registration, while the table key is its folded form.
// Classes marked system can be neither unregistered nor removed by a reset.
struct WindowClass {
    std::wstring name;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    ATOM atom = 0;
    bool system = false;
    void* background = nullptr;
    HCURSOR cursor = nullptr;
};

// Folds one wchar_t at a time with towlower, so the result follows the current C locale.
std::wstring foldCase(std::wstring_view text) {
    std::wstring folded(text);
    for (wchar_t& unit : folded) {
        unit = wchar_t(std::towlower(wint_t(unit)));
    }
    return folded;
}

/// The process-wide tables. Records are shared pointers so that a window destroyed while one of its own messages
/// is being handled stays readable until that handler returns.
struct Tables {
    // Recursive because functions that hold it call findQuietly, which locks again.
    std::recursive_mutex lock;
    std::map<std::wstring, WindowClass> classes; // by folded name
    // Handles only grow, so walking this map visits windows in order of creation.
    std::map<UINT_PTR, std::shared_ptr<Window>> windows;
    // A reset does not rewind the counter, so a handle left over from before it cannot match a
    // newer window.
    UINT_PTR nextHandle = 0x10;
    ATOM nextAtom = 0xC000;
    HWND focus = nullptr;

    Tables() {
        const std::pair<const wchar_t*, WNDPROC> standard[] = {
            {WC_LISTBOXW, listBoxProc},      {WC_COMBOBOXW, comboBoxProc}, {WC_LISTVIEWW, listViewProc},
            {TRACKBAR_CLASSW, trackbarProc}, {WC_EDITW, editProc},         {WC_BUTTONW, buttonProc},
            {WC_STATICW, DefWindowProcW},    {WC_DIALOGW, dialogProc},     {TOOLTIPS_CLASSW, tooltipProc},
        };
        for (const auto& [name, proc] : standard) {
            // The omitted last fields leave the built-in classes without a background brush or
            // cursor.
            classes[foldCase(name)] = WindowClass{name, proc, nullptr, nextAtom++, true};
        }
    }
};

Tables& tables() {
    static Tables instance;
    return instance;
}

// Leaves the last error alone, for internal lookups where a missing window is an ordinary outcome.
// The returned pointer keeps the record alive after the lock is gone.
std::shared_ptr<Window> findQuietly(const HWND handle) {
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    const auto found = t.windows.find(UINT_PTR(handle));
    return found == t.windows.end() ? nullptr : found->second;
}

// The caller must hold its own shared pointer, because erasing the table entry may drop the last
// other reference while the record is still being read.
void removeRecord(const Window& window) {
    {
        Tables& t = tables();
        std::lock_guard guard(t.lock);
        if (const std::shared_ptr<Window> parent = findQuietly(window.parent)) {
            // An owned top-level window is not in its owner's child list, so nothing is erased for
            // it.
            std::erase(parent->children, window.handle);
        }
        if (t.focus == window.handle) {
            t.focus = nullptr;
        }
        t.windows.erase(UINT_PTR(window.handle));
    }
    // The surface and the outside state are released after the table lock is dropped, so their own
    // locks are not taken inside it.
    releaseSurface(window.handle);
    forgetWindowState(window.handle);
}

// Owners keep no list of what they own, so every record is scanned. Handles are returned instead
// of records because destroying one window can take others of the list with it.
std::vector<HWND> ownedWindows(const HWND owner) {
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    std::vector<HWND> owned;
    for (const auto& [id, window] : t.windows) {
        if (window->parent == owner && !(window->style & WS_CHILD)) {
            owned.push_back(window->handle);
        }
    }
    return owned;
}

// Owned windows go first, then this window gets WM_DESTROY while its children still exist, then
// the children go, and WM_NCDESTROY comes last. The record stays findable throughout, so each
// message reaches its procedure.
void destroyTree(const std::shared_ptr<Window>& window) {
    // Set before any message, so a handler that calls DestroyWindow on this window again does not
    // start a second pass.
    window->destroying = true;
    for (const HWND owned : ownedWindows(window->handle)) {
        if (const std::shared_ptr<Window> record = findQuietly(owned); record && !record->destroying) {
            destroyTree(record);
        }
    }
    SendMessageW(window->handle, WM_DESTROY, 0, 0);
    // A copy is walked because each destroyed child removes itself from the original list. It is
    // taken after WM_DESTROY, so children that handler destroyed are already absent.
    const std::vector<HWND> children = window->children;
    for (const HWND child : children) {
        if (const std::shared_ptr<Window> record = findQuietly(child); record && !record->destroying) {
            destroyTree(record);
        }
    }
    SendMessageW(window->handle, WM_NCDESTROY, 0, 0);
    // Runs after the last message, so anything the handlers posted to the window is dropped as
    // well.
    dropQueuedMessages(window->handle);
    removeRecord(*window);
}

// Visits each child before that child's own children: for A with child A1 and a sibling B the
// order is A, A1, B. One false from the callback ends the whole walk.
bool enumDescendants(const Window& parent, const WNDENUMPROC callback, const LPARAM lParam) {
    // The callback may destroy windows, so a copy of the list is walked and each handle is looked
    // up again.
    const std::vector<HWND> children = parent.children;
    for (const HWND child : children) {
        const std::shared_ptr<Window> record = findQuietly(child);
        if (!record) {
            continue;
        }
        if (!callback(child, lParam) || !enumDescendants(*record, callback, lParam)) {
            return false;
        }
    }
    return true;
}

std::wstring textOf(const LPCWSTR text) {
    return text ? std::wstring(text) : std::wstring();
}

} // namespace

std::shared_ptr<Window> findWindow(const HWND handle) {
    std::shared_ptr<Window> window = findQuietly(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return window;
}

void touch(Window& window, const WinApiStandIn_State state) {
    ++window.touches[int(state)];
}

void attachControl(const HWND handle, std::unique_ptr<ControlData> data) {
    if (const std::shared_ptr<Window> window = findWindow(handle)) {
        window->control = std::move(data);
    }
}

void sendCommandToParent(const HWND control, const WORD code) {
    // For a window without WS_CHILD the parent field holds its owner, which then receives the
    // command.
    if (const std::shared_ptr<Window> window = findWindow(control); window && window->parent) {
        SendMessageW(window->parent, WM_COMMAND, MAKEWPARAM(window->id, code), LPARAM(control));
    }
}

// The header is usually the first member of a larger record. The parent gets the address of the
// caller's own record, so what it writes there is visible to the caller afterwards.
LRESULT sendNotifyToParent(const HWND control, NMHDR& header) {
    const std::shared_ptr<Window> window = findWindow(control);
    if (!window || !window->parent) {
        return 0;
    }
    header.hwndFrom = control;
    header.idFrom = UINT_PTR(window->id);
    return SendMessageW(window->parent, WM_NOTIFY, WPARAM(window->id), LPARAM(&header));
}

void sendScrollToParent(const HWND control, const UINT message, const WPARAM wParam) {
    if (const std::shared_ptr<Window> window = findWindow(control); window && window->parent) {
        SendMessageW(window->parent, message, wParam, LPARAM(control));
    }
}

std::vector<HWND> childrenOf(const HWND parent) {
    const std::shared_ptr<Window> window = findQuietly(parent);
    return window ? window->children : std::vector<HWND>();
}

HWND windowToPaint(const HWND filter) {
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    for (const auto& [id, window] : t.windows) {
        if (window->paintPending && (!filter || window->handle == filter)) {
            return window->handle;
        }
    }
    return nullptr;
}

SIZE clientSize(const HWND handle) {
    const std::shared_ptr<Window> window = findQuietly(handle);
    // Windows have no frame here, so the client area is as large as the window rectangle.
    return window ? SIZE{window->rect.right - window->rect.left, window->rect.bottom - window->rect.top} : SIZE{0, 0};
}

int copyText(const std::wstring_view text, const LPWSTR buffer, const int size) {
    if (!buffer || size <= 0) {
        return 0;
    }
    // One unit is reserved for the terminator: "abcdef" with a size of 4 becomes "abc" and returns
    // 3.
    const int count = int(std::min(text.size(), size_t(size - 1)));
    std::copy_n(text.data(), count, buffer);
    buffer[count] = L'\0';
    return count;
}

bool lessNoCase(const std::wstring_view a, const std::wstring_view b) {
    return foldCase(a) < foldCase(b);
}

} // namespace WinApiUi

using namespace WinApiUi;

int WinApiStandIn_touchCount(const HWND window, const WinApiStandIn_State state) {
    const std::shared_ptr<Window> record = findQuietly(window);
    return record ? record->touches[int(state)] : 0;
}

// Windows vanish without WM_DESTROY or WM_NCDESTROY, and only the built-in classes survive. The
// other modules are reset after the table lock is released.
void WinApiStandIn_reset() {
    Tables& t = tables();
    {
        std::lock_guard guard(t.lock);
        t.windows.clear();
        t.focus = nullptr;
        std::erase_if(t.classes, [](const auto& entry) { return !entry.second.system; });
    }
    resetMessages();
    resetMenus();
    resetDialogs();
    resetDrops();
    resetGdi();
    resetWindowState();
}

extern "C" {

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    // The class name is read as a string, so it must be a real pointer and not an atom.
    if (!windowClass || !windowClass->lpszClassName || !*windowClass->lpszClassName || !windowClass->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    const std::wstring key = foldCase(windowClass->lpszClassName);
    // Names are compared folded, so "Panel" and "PANEL" collide, and a built-in class cannot be
    // replaced.
    if (t.classes.contains(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    const ATOM atom = t.nextAtom++;
    t.classes[key] =
        WindowClass{windowClass->lpszClassName, windowClass->lpfnWndProc, windowClass->hInstance, atom, false,
                    windowClass->hbrBackground, windowClass->hCursor};
    return atom;
}

BOOL UnregisterClassW(const LPCWSTR className, HINSTANCE) {
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    const auto found = className ? t.classes.find(foldCase(className)) : t.classes.end();
    // A built-in class is reported as not existing, just like an unknown name. The instance
    // argument plays no part.
    if (found == t.classes.end() || found->second.system) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Records store the registered spelling, so it has to be folded before it can be compared with
    // the key.
    const bool inUse = std::any_of(t.windows.begin(), t.windows.end(), [&](const auto& entry) {
        return foldCase(entry.second->className) == found->first;
    });
    if (inUse) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    t.classes.erase(found);
    return TRUE;
}

HWND CreateWindowExW(const DWORD exStyle, const LPCWSTR className, const LPCWSTR windowName, const DWORD style,
                     const int x, const int y, const int width, const int height, const HWND parent, const HMENU menu,
                     const HINSTANCE instance, const LPVOID param) {
    Tables& t = tables();
    auto window = std::make_shared<Window>();
    {
        // The lock covers the checks and the insertion but ends before WM_CREATE, whose handler
        // may create children of its own.
        std::lock_guard guard(t.lock);
        const auto found = className ? t.classes.find(foldCase(className)) : t.classes.end();
        if (found == t.classes.end()) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        const std::shared_ptr<Window> parentRecord = parent ? findQuietly(parent) : nullptr;
        if (parent && !parentRecord) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if ((style & WS_CHILD) && !parentRecord) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        window->handle = HWND(t.nextHandle++);
        window->className = found->second.name;
        // The procedure is copied per window, so replacing it later through SetWindowLongPtrW
        // affects this window alone.
        window->proc = found->second.proc;
        window->parent = parent;
        window->text = textOf(windowName);
        window->style = style;
        window->exStyle = exStyle;
        // For a child window the menu argument carries the control id; other windows get id 0.
        window->id = (style & WS_CHILD) ? int(UINT_PTR(menu)) : 0;
        window->instance = instance;
        window->background = found->second.background;
        window->cursor = found->second.cursor;
        // CW_USEDEFAULT places a window at the origin with a size of 800 x 600.
        const bool defaultPlace = x == CW_USEDEFAULT;
        const bool defaultSize = width == CW_USEDEFAULT;
        // Only x and width are tested for CW_USEDEFAULT: a default x also discards y, and a
        // default width also discards height. A default x with a size of 300 x 200 gives
        // {0,0,300,200}.
        window->rect.left = defaultPlace ? 0 : x;
        window->rect.top = defaultPlace ? 0 : y;
        window->rect.right = window->rect.left + (defaultSize ? 800 : std::max(width, 0));
        window->rect.bottom = window->rect.top + (defaultSize ? 600 : std::max(height, 0));
        // The record must be in the table before WM_CREATE, because SendMessageW and attachControl
        // find it by handle.
        t.windows[UINT_PTR(window->handle)] = window;
        if ((style & WS_CHILD) && parentRecord) {
            parentRecord->children.push_back(window->handle);
        }
    }
    // The structure lists height before width and y before x. The values come from the finished
    // rectangle, so the handler sees 800 and 600 instead of CW_USEDEFAULT.
    CREATESTRUCTW create{param,
                         instance,
                         menu,
                         parent,
                         int(window->rect.bottom - window->rect.top),
                         int(window->rect.right - window->rect.left),
                         int(window->rect.top),
                         int(window->rect.left),
                         LONG(style),
                         windowName,
                         className,
                         exStyle};
    // A handler refuses creation by returning -1. It may already have destroyed the window itself,
    // hence the check. The error is set after the destruction, whose messages could otherwise
    // overwrite it.
    if (SendMessageW(window->handle, WM_CREATE, 0, LPARAM(&create)) == -1) {
        if (!window->destroying) {
            destroyTree(window);
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return window->handle;
}

BOOL DestroyWindow(const HWND handle) {
    const std::shared_ptr<Window> window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    // Destroying a window whose destruction is under way succeeds without doing anything.
    if (!window->destroying) {
        destroyTree(window);
    }
    return TRUE;
}

LRESULT DefWindowProcW(const HWND handle, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    const std::shared_ptr<Window> window = findWindow(handle);
    if (!window) {
        return 0;
    }
    switch (message) {
    case WM_SETTEXT:
        window->text = textOf(LPCWSTR(lParam));
        return TRUE;
    case WM_GETTEXT:
        return copyText(window->text, LPWSTR(lParam), int(wParam));
    case WM_GETTEXTLENGTH:
        return LRESULT(window->text.size());
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    // The forwarding repeats at each level, so for a nested child the outermost parent answers
    // first and the first TRUE ends the search.
    case WM_SETCURSOR:
        // A child's parent decides first; over the client area the class cursor is shown, when the class has one.
        if ((window->style & WS_CHILD) && window->parent && SendMessageW(window->parent, WM_SETCURSOR, wParam, lParam)) {
            return TRUE;
        }
        if (LOWORD(DWORD_PTR(lParam)) == HTCLIENT && window->cursor) {
            SetCursor(window->cursor);
            return TRUE;
        }
        return FALSE;
    // BeginPaint is what ends the pending paint; without it a window whose procedure ignores
    // WM_PAINT would stay marked for painting.
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        BeginPaint(handle, &paint);
        EndPaint(handle, &paint);
        return 0;
    }
    default:
        return 0;
    }
}

BOOL IsWindow(const HWND handle) {
    return findQuietly(handle) ? TRUE : FALSE;
}

HWND GetParent(const HWND handle) {
    const std::shared_ptr<Window> window = findWindow(handle);
    // An owner is returned only for WS_POPUP windows; an overlapped window yields null even when
    // it has one.
    if (!window || !(window->style & (WS_CHILD | WS_POPUP))) {
        return nullptr;
    }
    return window->parent;
}

HWND GetDlgItem(const HWND dialog, const int id) {
    const std::shared_ptr<Window> window = findWindow(dialog);
    if (!window) {
        return nullptr;
    }
    // Searches direct children only, in creation order, so the earliest wins when ids repeat.
    for (const HWND child : window->children) {
        const std::shared_ptr<Window> record = findQuietly(child);
        if (record && record->id == id) {
            return child;
        }
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int GetDlgCtrlID(const HWND handle) {
    const std::shared_ptr<Window> window = findWindow(handle);
    return window ? window->id : 0;
}

BOOL EnumChildWindows(const HWND parent, const WNDENUMPROC callback, const LPARAM lParam) {
    const std::shared_ptr<Window> window = findWindow(parent);
    if (!window || !callback) {
        return FALSE;
    }
    // A callback that stops the walk early does not turn the result into FALSE.
    enumDescendants(*window, callback, lParam);
    return TRUE;
}

LRESULT SendMessageW(const HWND handle, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    // The shared pointer keeps the record readable if the procedure destroys its own window. An
    // unknown handle yields 0, which a caller cannot tell from a procedure's own 0.
    const std::shared_ptr<Window> window = findWindow(handle);
    return window && window->proc ? window->proc(handle, message, wParam, lParam) : 0;
}

// Lets a replacement procedure pass messages on to the one SetWindowLongPtrW returned, without
// going through the record's current procedure.
LRESULT CallWindowProcW(const WNDPROC proc, const HWND handle, const UINT message, const WPARAM wParam,
                        const LPARAM lParam) {
    return proc ? proc(handle, message, wParam, lParam) : 0;
}

LRESULT SendDlgItemMessageW(const HWND dialog, const int id, const UINT message, const WPARAM wParam,
                            const LPARAM lParam) {
    const HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageW(item, message, wParam, lParam) : 0;
}

// The result tells whether the window was disabled before, not whether the call succeeded.
BOOL EnableWindow(const HWND handle, const BOOL enable) {
    const std::shared_ptr<Window> window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    touch(*window, WinApiStandIn_State::ENABLED);
    const bool wasDisabled = window->style & WS_DISABLED;
    // Both sides say "disabled", so equality means no change: enabling an enabled window compares
    // false with false and sends no WM_ENABLE.
    if (wasDisabled == !enable) {
        return wasDisabled;
    }
    window->style = enable ? window->style & ~DWORD(WS_DISABLED) : window->style | DWORD(WS_DISABLED);
    SendMessageW(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(const HWND handle) {
    const std::shared_ptr<Window> window = findWindow(handle);
    return window && !(window->style & WS_DISABLED);
}

BOOL ShowWindow(const HWND handle, const int command) {
    const std::shared_ptr<Window> window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    touch(*window, WinApiStandIn_State::VISIBLE);
    const bool wasVisible = window->style & WS_VISIBLE;
    // Every command but SW_HIDE counts as showing. The result is the earlier visibility, and
    // WM_SHOWWINDOW goes out only when it changes.
    const bool show = command != SW_HIDE;
    if (wasVisible != show) {
        window->style = show ? window->style | DWORD(WS_VISIBLE) : window->style & ~DWORD(WS_VISIBLE);
        SendMessageW(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    }
    return wasVisible;
}

BOOL IsWindowVisible(const HWND handle) {
    // A child is visible only if all its ancestors are. The climb stops at the first window
    // without WS_CHILD, so a hidden owner does not matter, and a missing parent gives FALSE.
    for (std::shared_ptr<Window> window = findQuietly(handle); window; window = findQuietly(window->parent)) {
        if (!(window->style & WS_VISIBLE)) {
            return FALSE;
        }
        if (!(window->style & WS_CHILD)) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL SetWindowTextW(const HWND handle, const LPCWSTR text) {
    const std::shared_ptr<Window> window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    touch(*window, WinApiStandIn_State::TEXT);
    // The text travels as a message so that a window's own procedure can handle or refuse it.
    return SendMessageW(handle, WM_SETTEXT, 0, LPARAM(text)) ? TRUE : FALSE;
}

int GetWindowTextW(const HWND handle, const LPWSTR buffer, const int size) {
    if (buffer && size > 0) {
        // Terminated up front, so the buffer holds an empty string even if the handle is bad or
        // the procedure writes nothing.
        buffer[0] = L'\0';
    }
    // A negative size converted to WPARAM would become a huge one, so it is raised to 0 first.
    return findWindow(handle) ? int(SendMessageW(handle, WM_GETTEXT, WPARAM(std::max(size, 0)), LPARAM(buffer))) : 0;
}

int GetWindowTextLengthW(const HWND handle) {
    return findWindow(handle) ? int(SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

BOOL SetDlgItemTextW(const HWND dialog, const int id, const LPCWSTR text) {
    const HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(const HWND dialog, const int id, const LPWSTR buffer, const int size) {
    if (buffer && size > 0) {
        // Done here too, because GetWindowTextW is not reached when the item does not exist.
        buffer[0] = L'\0';
    }
    const HWND item = GetDlgItem(dialog, id);
    return item ? UINT(GetWindowTextW(item, buffer, size)) : 0;
}

LONG_PTR GetWindowLongPtrW(const HWND handle, const int index) {
    const std::shared_ptr<Window> window = findWindow(handle);
    if (!window) {
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC:
        return LONG_PTR(window->proc);
    case GWLP_HINSTANCE:
        return LONG_PTR(window->instance);
    case GWLP_ID:
        return window->id;
    case GWL_STYLE:
        // Going through LONG extends the sign: a style of 0x80000000 comes back as a negative
        // number in a 64-bit result.
        return LONG_PTR(LONG(window->style));
    case GWL_EXSTYLE:
        return LONG_PTR(LONG(window->exStyle));
    case GWLP_USERDATA:
        return window->userData;
    default:
        // The window's own indexes are negative, so an index of 0 or more can only mean a dialog
        // field.
        if (LONG_PTR value = 0; index >= 0 && getDialogLong(handle, index, value)) {
            return value;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG_PTR SetWindowLongPtrW(const HWND handle, const int index, const LONG_PTR value) {
    const std::shared_ptr<Window> window = findWindow(handle);
    if (!window) {
        return 0;
    }
    // Read before the change to provide the result. For an unknown index this call also leaves the
    // error that the default branch relies on.
    const LONG_PTR previous = GetWindowLongPtrW(handle, index);
    switch (index) {
    case GWLP_WNDPROC:
        // A null procedure is refused because SendMessageW would then silently drop every message
        // to the window.
        if (!value) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        window->proc = WNDPROC(value);
        break;
    case GWLP_HINSTANCE:
        window->instance = HINSTANCE(value);
        break;
    case GWLP_ID:
        touch(*window, WinApiStandIn_State::ID);
        window->id = int(value);
        break;
    case GWL_STYLE:
        touch(*window, WinApiStandIn_State::STYLE);
        window->style = DWORD(value);
        break;
    case GWL_EXSTYLE:
        touch(*window, WinApiStandIn_State::EXSTYLE);
        window->exStyle = DWORD(value);
        break;
    case GWLP_USERDATA:
        touch(*window, WinApiStandIn_State::USERDATA);
        window->userData = value;
        break;
    default:
        if (index >= 0 && setDialogLong(handle, index, value)) {
            break;
        }
        return 0; // GetWindowLongPtrW set ERROR_INVALID_INDEX
    }
    return previous;
}

LONG GetWindowLongW(const HWND handle, const int index) {
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE) {
        SetLastError(ERROR_INVALID_INDEX); // pointers do not fit into 32 bits
        return 0;
    }
    // The value is cut to 32 bits, so user data that holds a pointer needs GetWindowLongPtrW.
    return LONG(GetWindowLongPtrW(handle, index));
}

LONG SetWindowLongW(const HWND handle, const int index, const LONG value) {
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return LONG(SetWindowLongPtrW(handle, index, value));
}

BOOL GetWindowRect(const HWND handle, RECT* rect) {
    std::shared_ptr<Window> window = findWindow(handle);
    if (!window || !rect) {
        return FALSE;
    }
    *rect = window->rect;
    // Rectangles are relative to the parent, so the parents' corners are added up to the first
    // top-level window. A child at {10,20,60,40} in a parent at (100, 50) gives {110,70,160,90}.
    while (window->style & WS_CHILD) {
        window = findQuietly(window->parent);
        if (!window) {
            break;
        }
        rect->left += window->rect.left;
        rect->right += window->rect.left;
        rect->top += window->rect.top;
        rect->bottom += window->rect.top;
    }
    return TRUE;
}

BOOL ScreenToClient(const HWND handle, POINT* point) {
    RECT rect{};
    if (!point || !GetWindowRect(handle, &rect)) {
        return FALSE;
    }
    // With no frame, the client origin is the window's top left corner on the screen.
    point->x -= rect.left;
    point->y -= rect.top;
    return TRUE;
}

BOOL ClientToScreen(const HWND handle, POINT* point) {
    RECT rect{};
    if (!point || !GetWindowRect(handle, &rect)) {
        return FALSE;
    }
    point->x += rect.left;
    point->y += rect.top;
    return TRUE;
}

BOOL GetClientRect(const HWND handle, RECT* rect) {
    const std::shared_ptr<Window> window = findWindow(handle);
    if (!window || !rect) {
        return FALSE;
    }
    *rect = RECT{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
    return TRUE;
}

HWND SetFocus(const HWND handle) {
    // A null handle is valid and takes the focus away from every window; only a non-null unknown
    // handle fails.
    const std::shared_ptr<Window> window = handle ? findWindow(handle) : nullptr;
    if (handle && !window) {
        return nullptr;
    }
    HWND previous = nullptr;
    {
        Tables& t = tables();
        std::lock_guard guard(t.lock);
        previous = t.focus;
        // Stored before the messages go out, so GetFocus inside either handler already returns the
        // new window. The lock is released first because those handlers may move the focus again.
        t.focus = handle;
    }
    if (window) {
        touch(*window, WinApiStandIn_State::FOCUS);
    }
    // Focusing the window that already has the focus is still counted but sends nothing. Otherwise
    // the old window hears of the loss before the new one hears of the gain.
    if (previous != handle) {
        if (previous) {
            SendMessageW(previous, WM_KILLFOCUS, WPARAM(handle), 0);
        }
        if (handle) {
            SendMessageW(handle, WM_SETFOCUS, WPARAM(previous), 0);
        }
    }
    return previous;
}

HWND GetFocus() {
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    return t.focus;
}

} // extern "C"
