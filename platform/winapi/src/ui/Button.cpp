#include "WindowTable.h"

#include <algorithm>

namespace WinApiUi {
namespace {

struct Button : ControlData {
    int check = BST_UNCHECKED;
};

DWORD buttonType(const HWND window) {
    return DWORD(GetWindowLongPtrW(window, GWL_STYLE)) & BS_TYPEMASK;
}

bool isRadio(const DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool isCheckable(const DWORD type) {
    return isRadio(type) || type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}

void setCheck(const HWND window, Button& button, const int check) {
    if (const std::shared_ptr<Window> record = findWindow(window)) {
        touch(*record, WinApiStandIn_State::CHECK);
    }
    button.check = check;
}

/// An automatic radio button's group: its siblings from the nearest WS_GROUP control at or before it up to the next
/// WS_GROUP control, as the dialog manager counts them.
std::vector<HWND> radioGroup(const HWND button) {
    const std::vector<HWND> siblings = childrenOf(GetParent(button));
    const auto self = std::find(siblings.begin(), siblings.end(), button);
    if (self == siblings.end()) {
        return {button};
    }
    auto first = self;
    while (first != siblings.begin() && !(GetWindowLongPtrW(*first, GWL_STYLE) & WS_GROUP)) {
        --first;
    }
    auto last = self + 1;
    while (last != siblings.end() && !(GetWindowLongPtrW(*last, GWL_STYLE) & WS_GROUP)) {
        ++last;
    }
    return std::vector<HWND>(first, last);
}

/// What a click does to the state before BN_CLICKED goes to the parent: only the automatic kinds change by
/// themselves.
void click(const HWND window, Button& button) {
    switch (buttonType(window)) {
    case BS_AUTOCHECKBOX:
        setCheck(window, button, button.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        setCheck(window, button, (button.check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        for (const HWND other : radioGroup(window)) {
            if (other != window && isRadio(buttonType(other))) {
                SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
        setCheck(window, button, BST_CHECKED);
        break;
    default:
        break;
    }
}

} // namespace

LRESULT CALLBACK buttonProc(const HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    if (message == WM_CREATE) {
        attachControl(window, std::make_unique<Button>());
        return 0;
    }
    const auto button = controlData<Button>(window);
    if (!button) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case BM_GETCHECK:
        return button->check;
    case BM_SETCHECK: {
        const DWORD type = buttonType(window);
        if (!isCheckable(type)) {
            return 0;
        }
        const bool threeState = type == BS_3STATE || type == BS_AUTO3STATE;
        const int check = wParam == BST_INDETERMINATE && !threeState ? BST_CHECKED : int(wParam) % 3;
        setCheck(window, *button, check);
        return 0;
    }
    case BM_CLICK:
        // A disabled button ignores the mouse, and so the simulated click.
        if (IsWindowEnabled(window)) {
            click(window, *button);
            sendCommandToParent(window, BN_CLICKED);
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace WinApiUi
