#include "VantorMaxShared/scatter/ControlTooltips.h"

#include <string>

namespace Tulmar::Scatter {

void ControlTooltips::attach(HWND dialog, HINSTANCE module) {
    mDialog = dialog;
    mModule = module;
    mTooltips.clear();
}

void ControlTooltips::addTooltip(const int controlId, const String& text) {
    HWND control = GetDlgItem(mDialog, controlId);
    if (!control) {
        return;
    }
    std::wstring lines = text.replaceAll(u"\n", u"\r\n").toWide();
    TOOLINFOW info{};
    info.cbSize = sizeof(TOOLINFOW);
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS | TTF_TRANSPARENT;
    info.hwnd = mDialog;
    info.uId = UINT_PTR(control);
    info.hinst = mModule;
    info.lpszText = lines.data();

    const auto found = mTooltips.find(control);
    if (found != mTooltips.end()) {
        SendMessageW(found->second, TTM_UPDATETIPTEXTW, 0, LPARAM(&info));
        return;
    }
    HWND tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, mDialog, nullptr, mModule, nullptr);
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, LPARAM(&info));
    SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 300);
    mTooltips.emplace(control, tooltip);
    // Shown for as long as the system allows, after the default delay.
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 32767);
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, -1);
}

} // namespace Tulmar::Scatter
