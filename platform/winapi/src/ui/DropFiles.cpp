#include "WindowTable.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace WinApiUi {
namespace {

struct Drop {
    std::vector<std::wstring> files;
    POINT at{};
    bool inClient = false;
};

struct Drops {
    std::mutex lock;
    std::map<UINT_PTR, Drop> live;
    UINT_PTR nextHandle = 0x100;
};

Drops& drops() {
    static Drops instance;
    return instance;
}

} // namespace

void resetDrops() {
    Drops& d = drops();
    std::lock_guard guard(d.lock);
    d.live.clear();
}

} // namespace WinApiUi

using namespace WinApiUi;

BOOL WinApiStandIn_dropFiles(const HWND window, const std::vector<std::wstring>& files, const POINT at) {
    if (!(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) {
        return FALSE;
    }
    const SIZE size = clientSize(window);
    HDROP drop = nullptr;
    {
        Drops& d = drops();
        std::lock_guard guard(d.lock);
        drop = HDROP(d.nextHandle++);
        d.live[UINT_PTR(drop)] = Drop{files, at, at.x >= 0 && at.y >= 0 && at.x < size.cx && at.y < size.cy};
    }
    SendMessageW(window, WM_DROPFILES, WPARAM(drop), 0);
    return TRUE;
}

int WinApiStandIn_openDrops() {
    Drops& d = drops();
    std::lock_guard guard(d.lock);
    return int(d.live.size());
}

extern "C" {

UINT DragQueryFileW(const HDROP drop, const UINT index, const LPWSTR buffer, const UINT size) {
    Drops& d = drops();
    std::lock_guard guard(d.lock);
    const auto found = d.live.find(UINT_PTR(drop));
    if (found == d.live.end()) {
        return 0;
    }
    const std::vector<std::wstring>& files = found->second.files;
    if (index == 0xFFFFFFFF) {
        return UINT(files.size());
    }
    if (index >= files.size()) {
        return 0;
    }
    if (!buffer) {
        return UINT(files[index].size());
    }
    return UINT(copyText(files[index], buffer, int(std::min<UINT>(size, 0x7FFFFFFF))));
}

BOOL DragQueryPoint(const HDROP drop, POINT* point) {
    Drops& d = drops();
    std::lock_guard guard(d.lock);
    const auto found = d.live.find(UINT_PTR(drop));
    if (found == d.live.end() || !point) {
        return FALSE;
    }
    *point = found->second.at;
    return found->second.inClient ? TRUE : FALSE;
}

void DragFinish(const HDROP drop) {
    Drops& d = drops();
    std::lock_guard guard(d.lock);
    d.live.erase(UINT_PTR(drop));
}

void DragAcceptFiles(const HWND window, const BOOL accept) {
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (IsWindow(window)) {
        SetWindowLongPtrW(window, GWL_EXSTYLE, accept ? exStyle | WS_EX_ACCEPTFILES : exStyle & ~WS_EX_ACCEPTFILES);
    }
}

} // extern "C"
