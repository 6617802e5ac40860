#include "maxsdk/Rollup.h"

#include "ControlRegistry.h"

#include "maxsdk/ParamBlockDesc.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

class Panel : public IRollupPanel {
public:
    Panel(HWND dialog, HWND rollup, const DWORD resId)
        : mDialog(dialog)
        , mRollup(rollup)
        , mResId(resId) {}
    HWND GetHWnd() override { return mDialog; }
    HWND GetRollupWindowHWND() override { return mRollup; }
    DWORD GetResID() override { return mResId; }

    MSTR title;
    bool open = true;
    DWORD flags = 0;
    int category = ROLLUP_CAT_STANDARD;

private:
    HWND mDialog;
    HWND mRollup;
    DWORD mResId;
};

struct RollupRecord {
    std::vector<std::unique_ptr<Panel>> panels;
    int layouts = 0;
};

std::map<HWND, RollupRecord>& rollups() {
    static std::map<HWND, RollupRecord> table;
    return table;
}

LRESULT CALLBACK rollupProc(HWND hwnd, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    if (message == WM_CREATE) {
        rollups()[hwnd] = RollupRecord{};
    } else if (message == WM_NCDESTROY) {
        rollups().erase(hwnd);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A window can also vanish without being destroyed (the window model's reset), hence IsWindow.
RollupRecord* recordOf(HWND hwnd) {
    const auto found = rollups().find(hwnd);
    return found != rollups().end() && IsWindow(hwnd) ? &found->second : nullptr;
}

Panel* panelAt(HWND rollup, const int index) {
    RollupRecord* record = recordOf(rollup);
    return record && index >= 0 && index < int(record->panels.size()) ? record->panels[size_t(index)].get() : nullptr;
}

bool isIntResource(const MCHAR* name) {
    return (ULONG_PTR(name) >> 16) == 0;
}

} // namespace

void MaxStandIn::Detail::registerRollupClass() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = rollupProc;
    windowClass.lpszClassName = ROLLUPWINDOWCLASS;
    RegisterClassW(&windowClass); // fails harmlessly when already registered
}

int IRollupWindow::GetNumPanels() {
    const RollupRecord* record = recordOf(GetHwnd());
    return record ? int(record->panels.size()) : 0;
}

int IRollupWindow::AppendRollup(HINSTANCE hInst, const MCHAR* dlgTemplate, DLGPROC dlgProc, const MCHAR* title,
                                const LPARAM param, const DWORD flags, const int category) {
    if (!recordOf(GetHwnd())) {
        return -1;
    }
    InitCustomControls(hInst);
    HWND dialog = CreateDialogParamW(hInst, dlgTemplate, GetHwnd(), dlgProc, param);
    // The dialog procedure may have destroyed the rollup window meanwhile.
    RollupRecord* record = recordOf(GetHwnd());
    if (!dialog || !record) {
        return -1;
    }
    auto panel =
        std::make_unique<Panel>(dialog, GetHwnd(), isIntResource(dlgTemplate) ? DWORD(ULONG_PTR(dlgTemplate)) : 0);
    panel->title = MSTR(title);
    panel->open = (flags & APPENDROLL_CLOSED) == 0;
    panel->flags = flags;
    panel->category = category;
    const auto at = std::upper_bound(record->panels.begin(), record->panels.end(), category,
                                     [](const int c, const std::unique_ptr<Panel>& p) { return c < p->category; });
    const int index = int(at - record->panels.begin());
    record->panels.insert(at, std::move(panel));
    return index;
}

void IRollupWindow::DeleteRollup(const int index, const int count) {
    RollupRecord* record = recordOf(GetHwnd());
    if (!record || index < 0 || count <= 0 || index >= int(record->panels.size())) {
        return;
    }
    const size_t end = std::min(record->panels.size(), size_t(index) + size_t(count));
    std::vector<std::unique_ptr<Panel>> removed;
    for (size_t i = size_t(index); i < end; ++i) {
        removed.push_back(std::move(record->panels[i]));
    }
    record->panels.erase(record->panels.begin() + index, record->panels.begin() + long(end));
    // Destroyed after leaving the list: the dialogs' WM_DESTROY handlers may look at the rollup.
    for (const auto& panel : removed) {
        DestroyWindow(panel->GetHWnd());
    }
}

int IRollupWindow::GetPanelIndex(HWND hWnd) {
    const RollupRecord* record = recordOf(GetHwnd());
    if (!record) {
        return -1;
    }
    for (size_t i = 0; i < record->panels.size(); ++i) {
        if (record->panels[i]->GetHWnd() == hWnd) {
            return int(i);
        }
    }
    return -1;
}

HWND IRollupWindow::GetPanelDlg(const int index) {
    Panel* panel = panelAt(GetHwnd(), index);
    return panel ? panel->GetHWnd() : nullptr;
}

IRollupPanel* IRollupWindow::GetPanel(HWND hWnd) {
    return panelAt(GetHwnd(), GetPanelIndex(hWnd));
}

void IRollupWindow::SetPanelTitle(const int index, const MCHAR* title) {
    if (Panel* panel = panelAt(GetHwnd(), index)) {
        panel->title = MSTR(title);
    }
}

MSTR IRollupWindow::GetPanelTitle(const int index) {
    Panel* panel = panelAt(GetHwnd(), index);
    return panel ? panel->title : MSTR();
}

void IRollupWindow::SetPanelOpen(const int index, const BOOL isOpen, const BOOL ignoreFlags) {
    Panel* panel = panelAt(GetHwnd(), index);
    if (!panel || (!isOpen && !ignoreFlags && (panel->flags & DONTAUTOCLOSE))) {
        return;
    }
    panel->open = isOpen != 0;
}

BOOL IRollupWindow::IsPanelOpen(const int index) {
    Panel* panel = panelAt(GetHwnd(), index);
    return panel && panel->open;
}

int IRollupWindow::GetPanelCategory(const int index) {
    Panel* panel = panelAt(GetHwnd(), index);
    return panel ? panel->category : -1;
}

void IRollupWindow::UpdateLayout() {
    if (RollupRecord* record = recordOf(GetHwnd())) {
        ++record->layouts;
    }
}

IRollupWindow* GetIRollup(HWND hwnd) {
    return recordOf(hwnd) ? new IRollupWindow(hwnd) : nullptr;
}

void ReleaseIRollup(IRollupWindow* rollup) {
    delete rollup;
}

namespace MaxStandIn {

int rollupLayoutCount(HWND rollup) {
    const RollupRecord* record = recordOf(rollup);
    return record ? record->layouts : 0;
}

IRollupWindow* commandPanelRollup() {
    static std::unique_ptr<IRollupWindow> panel;
    if (!panel || !recordOf(panel->GetHwnd())) {
        Detail::registerRollupClass();
        HWND hwnd = CreateWindowExW(0, ROLLUPWINDOWCLASS, L"Command Panel", WS_POPUP, 0, 0, 220, 800, nullptr, nullptr,
                                    nullptr, nullptr);
        panel = std::make_unique<IRollupWindow>(hwnd);
    }
    return panel.get();
}

} // namespace MaxStandIn
