#include "VantorMaxShared/scatter/ControlTooltips.h"

namespace Tulmar::Scatter {

void ControlTooltips::attach(HWND dialog, HINSTANCE module) {
    mDialog = dialog;
    mModule = module;
    mEntries.clear();
    mEnabled = true;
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

    const auto found = mEntries.find(control);
    if (found != mEntries.end()) {
        SendMessageW(found->second.tooltip, TTM_UPDATETIPTEXTW, 0, LPARAM(&info));
        return;
    }
    HWND tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, mDialog, nullptr, mModule, nullptr);
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, LPARAM(&info));
    SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 300);
    mEntries.emplace(control, Entry{tooltip, std::move(lines), controlId});
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, mEnabled ? 32767 : 0);
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, mEnabled ? -1 : 32767);
}

} // namespace Tulmar::Scatter
