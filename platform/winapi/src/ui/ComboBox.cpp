#include "WindowTable.h"

#include <algorithm>

namespace WinApiUi {
namespace {

struct ComboBoxItem {
    std::wstring text;
    LPARAM data = 0;
};

struct ComboBox : ControlData {
    std::vector<ComboBoxItem> items;
    int current = CB_ERR;
    DWORD style = 0;

    bool valid(const WPARAM index) const { return index < items.size(); }
    int count() const { return int(items.size()); }
};

LRESULT insertItem(ComboBox& box, const int index, const LPCWSTR text, const bool sortable) {
    ComboBoxItem item{text ? text : L"", 0};
    int at = index == -1 ? box.count() : index;
    if (sortable && (box.style & CBS_SORT)) {
        at = int(
            std::upper_bound(box.items.begin(), box.items.end(), item,
                             [](const ComboBoxItem& a, const ComboBoxItem& b) { return lessNoCase(a.text, b.text); }) -
            box.items.begin());
    }
    if (at < 0 || at > box.count()) {
        return CB_ERR;
    }
    box.items.insert(box.items.begin() + at, std::move(item));
    if (box.current != CB_ERR && box.current >= at) {
        ++box.current;
    }
    return at;
}

LRESULT handle(ComboBox& box, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    switch (message) {
    case CB_ADDSTRING:
        return insertItem(box, -1, LPCWSTR(lParam), true);
    case CB_INSERTSTRING:
        return insertItem(box, int(wParam), LPCWSTR(lParam), false);
    case CB_DELETESTRING:
        if (!box.valid(wParam)) {
            return CB_ERR;
        }
        box.items.erase(box.items.begin() + int(wParam));
        if (box.current == int(wParam)) {
            box.current = CB_ERR;
        } else if (box.current > int(wParam)) {
            --box.current;
        }
        return box.count();
    case CB_RESETCONTENT:
        box.items.clear();
        box.current = CB_ERR;
        return CB_OKAY;
    case CB_GETCOUNT:
        return box.count();
    case CB_SETCURSEL:
        // -1 (or a bad index) clears the selection and answers CB_ERR, as Windows does.
        box.current = box.valid(wParam) ? int(wParam) : CB_ERR;
        return box.current;
    case CB_GETCURSEL:
        return box.current;
    case CB_GETLBTEXT:
        if (!box.valid(wParam) || !lParam) {
            return CB_ERR;
        }
        // The caller's buffer must hold CB_GETLBTEXTLEN + 1 units, as on Windows.
        return copyText(box.items[wParam].text, reinterpret_cast<LPWSTR>(lParam),
                        int(box.items[wParam].text.size()) + 1);
    case CB_GETLBTEXTLEN:
        return box.valid(wParam) ? LRESULT(box.items[wParam].text.size()) : CB_ERR;
    case CB_GETITEMDATA:
        return box.valid(wParam) ? box.items[wParam].data : CB_ERR;
    case CB_SETITEMDATA:
        if (!box.valid(wParam)) {
            return CB_ERR;
        }
        box.items[wParam].data = lParam;
        return CB_OKAY;
    default:
        return CB_ERR;
    }
}

bool isComboMessage(const UINT message) {
    return message >= CB_ADDSTRING && message <= CB_SETITEMDATA;
}

} // namespace

LRESULT CALLBACK comboBoxProc(const HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    if (message == WM_CREATE) {
        auto box = std::make_unique<ComboBox>();
        box->style = DWORD(reinterpret_cast<const CREATESTRUCTW*>(lParam)->style);
        attachControl(window, std::move(box));
        return 0;
    }
    const auto box = controlData<ComboBox>(window);
    if (box && (message == WM_GETTEXT || message == WM_GETTEXTLENGTH) && (box->style & 3) == CBS_DROPDOWNLIST) {
        // A drop-down list shows the selected item as its text.
        const std::wstring shown = box->valid(WPARAM(box->current)) ? box->items[size_t(box->current)].text : L"";
        return message == WM_GETTEXT ? copyText(shown, LPWSTR(lParam), int(wParam)) : LRESULT(shown.size());
    }
    if (!box || !isComboMessage(message)) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return handle(*box, message, wParam, lParam);
}

} // namespace WinApiUi

using namespace WinApiUi;

BOOL WinApiStandIn_chooseComboBoxItem(const HWND comboBox, const int index) {
    const auto box = controlData<ComboBox>(comboBox);
    if (!box || !box->valid(WPARAM(index))) {
        return FALSE;
    }
    box->current = index;
    sendCommandToParent(comboBox, CBN_SELCHANGE);
    return TRUE;
}
