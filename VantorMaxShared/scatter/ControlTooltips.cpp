/*
 * Gives dialog controls native tooltip windows, found again by the control's window handle. Ids
 * are resolved against the dialog that attach stores, so attach has to come before addTooltip and
 * textOf. The on/off state lives here and reaches each window as delay times, both on creation and
 * on every switch.
 */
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
    const String shown = text.replaceAll(u"\n", u"\r\n");
    // Owns the buffer that lpszText points into, so it has to outlive the SendMessageW calls
    // below.
    std::wstring lines = shown.toWide();
    TOOLINFOW info{};
    info.cbSize = sizeof(TOOLINFOW);
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS | TTF_TRANSPARENT;
    info.hwnd = mDialog;
    info.uId = UINT_PTR(control);
    info.hinst = mModule;
    info.lpszText = lines.data();

    // A control that already has a window only gets new text, so it never ends up with two
    // tooltips.
    const auto found = mTooltips.find(control);
    if (found != mTooltips.end()) {
        SendMessageW(found->second.window, TTM_UPDATETIPTEXTW, 0, LPARAM(&info));
        found->second.text = shown;
        return;
    }
    HWND tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, mDialog, nullptr, mModule, nullptr);
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, LPARAM(&info));
    // Setting a maximum width makes the tooltip multi-line; without it the line breaks would not
    // show.
    SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 300);
    mTooltips.emplace(control, Tooltip{tooltip, shown});
    applyDelays(tooltip);
}

void ControlTooltips::setTooltipsEnabled(const bool enabled) {
    mEnabled = enabled;
    for (const auto& [control, tooltip] : mTooltips) {
        applyDelays(tooltip.window);
    }
}

String ControlTooltips::textOf(const int controlId) const {
    const auto found = mTooltips.find(GetDlgItem(mDialog, controlId));
    return found != mTooltips.end() ? found->second.text : String();
}

void ControlTooltips::applyDelays(HWND tooltip) const {
    // On: shown for as long as the system allows, after the default delay. Off: never shown before it would pop.
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, mEnabled ? 32767 : 0);
    // -1 restores the system's default initial delay.
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, mEnabled ? -1 : 32767);
}

} // namespace Tulmar::Scatter
