/*
 * Answers the TTM_ messages of a tooltip control from records held in memory; nothing is drawn and
 * no timer runs here. tooltipProc attaches a Tooltip on WM_CREATE, then passes tooltip messages to
 * handle and everything else to DefWindowProcW. A message carrying a tool record must pass
 * validRecord before the record is read; messages about an existing tool then look it up by owner
 * and id.
 */
#include "WindowTable.h"

#include <cstddef>

namespace WinApiUi {
namespace {

constexpr int DEFAULT_INITIAL = 500;
constexpr int DEFAULT_AUTOPOP = 5000;
constexpr int DEFAULT_RESHOW = 100;

struct Tool {
    UINT flags = 0;
    HWND owner = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE instance = nullptr;
    std::wstring text;
    bool callbackText = false;
    LPARAM lParam = 0;
};

struct Tooltip : ControlData {
    std::vector<Tool> tools;
    int initial = DEFAULT_INITIAL;
    int autopop = DEFAULT_AUTOPOP;
    int reshow = DEFAULT_RESHOW;
    int maxTipWidth = -1;

    // The pointer leads into the vector, so adding or erasing a tool invalidates it. TTM_ADDTOOLW
    // appends without searching, and with two equal pairs of owner and id the earlier one is
    // found.
    Tool* find(const TOOLINFOW* info) {
        if (!info) {
            return nullptr;
        }
        for (Tool& tool : tools) {
            if (tool.owner == info->hwnd && tool.id == info->uId) {
                return &tool;
            }
        }
        return nullptr;
    }
};

/// The fields up to lpszText are what the oldest tool record held; a record shorter than that is refused.
bool validRecord(const TOOLINFOW* info) {
    return info && info->cbSize >= offsetof(TOOLINFOW, lParam);
}

/// The text a record names: copied, loaded from the string resource, or supplied later through a callback
/// (which never comes here).
void takeText(Tool& tool, const TOOLINFOW& info) {
    // The callback marker is a special pointer value and must be recognised before anything reads
    // through lpszText. Null is tested next because IS_INTRESOURCE would also accept it.
    tool.callbackText = info.lpszText == LPSTR_TEXTCALLBACKW;
    if (tool.callbackText || !info.lpszText) {
        tool.text.clear();
    } else if (IS_INTRESOURCE(info.lpszText)) {
        const wchar_t* resource = nullptr;
        // With a buffer size of 0, LoadStringW stores a pointer to the resource itself instead of
        // copying. That text need not end in a null, so the returned length has to bound the copy.
        const int length = LoadStringW(info.hinst, UINT(UINT_PTR(info.lpszText)), LPWSTR(&resource), 0);
        tool.text = resource ? std::wstring(resource, size_t(length)) : std::wstring();
    } else {
        tool.text = info.lpszText;
    }
}

void setDelay(Tooltip& tip, const WPARAM which, const LPARAM value) {
    // Only the low word counts, read as signed: an lParam of -1 gives 0xFFFF, hence -1, and
    // restores the default.
    const int delay = short(LOWORD(value));
    const bool reset = delay < 0;
    switch (which) {
    case TTDT_AUTOMATIC:
        // One value sets all three delays: 200 gives initial 200, autopop 2000 and reshow 40. The
        // defaults keep the same proportions, 500, 5000 and 100.
        tip.initial = reset ? DEFAULT_INITIAL : delay;
        tip.autopop = reset ? DEFAULT_AUTOPOP : delay * 10;
        tip.reshow = reset ? DEFAULT_RESHOW : delay / 5;
        break;
    case TTDT_RESHOW:
        tip.reshow = reset ? DEFAULT_RESHOW : delay;
        break;
    case TTDT_AUTOPOP:
        tip.autopop = reset ? DEFAULT_AUTOPOP : delay;
        break;
    case TTDT_INITIAL:
        tip.initial = reset ? DEFAULT_INITIAL : delay;
        break;
    default:
        break;
    }
}

LRESULT handle(Tooltip& tip, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    // For messages that carry a number in lParam this pointer is meaningless; it may be read only
    // in the cases that check it with validRecord.
    TOOLINFOW* info = reinterpret_cast<TOOLINFOW*>(lParam);
    switch (message) {
    case TTM_ADDTOOLW: {
        if (!validRecord(info)) {
            return FALSE;
        }
        Tool tool{info->uFlags, info->hwnd, info->uId, info->rect, info->hinst, {}, false, 0};
        // A record that ends before lParam is still accepted, so the field is read only when
        // cbSize covers it; otherwise the tool keeps 0.
        if (info->cbSize >= offsetof(TOOLINFOW, lpReserved)) {
            tool.lParam = info->lParam;
        }
        takeText(tool, *info);
        tip.tools.push_back(std::move(tool));
        return TRUE;
    }
    case TTM_UPDATETIPTEXTW:
        // Only the text and the instance it was loaded from change; flags, rectangle and lParam
        // stay as they were added.
        if (Tool* tool = validRecord(info) ? tip.find(info) : nullptr) {
            tool->instance = info->hinst;
            takeText(*tool, *info);
        }
        return 0;
    case TTM_DELTOOLW:
        if (Tool* tool = validRecord(info) ? tip.find(info) : nullptr) {
            // The pointer's distance from the start of the storage turns it into the iterator that
            // erase needs.
            tip.tools.erase(tip.tools.begin() + (tool - tip.tools.data()));
        }
        return 0;
    case TTM_GETTOOLCOUNT:
        return LRESULT(tip.tools.size());
    case TTM_GETTOOLINFOW: {
        const Tool* tool = validRecord(info) ? tip.find(info) : nullptr;
        if (!tool) {
            return FALSE;
        }
        info->uFlags = tool->flags;
        info->rect = tool->rect;
        info->hinst = tool->instance;
        if (info->cbSize >= offsetof(TOOLINFOW, lpReserved)) {
            info->lParam = tool->lParam;
        }
        return TRUE;
    }
    // wParam is the buffer size in characters, terminator included. A tool with callback text has
    // an empty stored text, so the caller gets an empty string.
    case TTM_GETTEXTW: {
        const Tool* tool = validRecord(info) ? tip.find(info) : nullptr;
        if (!tool || !info->lpszText) {
            return 0;
        }
        return copyText(tool->text, info->lpszText, int(wParam));
    }
    case TTM_SETDELAYTIME:
        setDelay(tip, wParam, lParam);
        return 0;
    case TTM_GETDELAYTIME:
        switch (wParam) {
        case TTDT_RESHOW:
            return tip.reshow;
        case TTDT_AUTOPOP:
            return tip.autopop;
        case TTDT_INITIAL:
        case TTDT_AUTOMATIC:
            return tip.initial;
        default:
            return 0;
        }
    case TTM_SETMAXTIPWIDTH:
        // The caller receives the previous width, which is -1 until one has been set.
        return std::exchange(tip.maxTipWidth, int(lParam));
    case TTM_GETMAXTIPWIDTH:
        return tip.maxTipWidth;
    default:
        return 0;
    }
}

} // namespace

LRESULT CALLBACK tooltipProc(const HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    if (message == WM_CREATE) {
        attachControl(window, std::make_unique<Tooltip>());
        return 0;
    }
    const auto tip = controlData<Tooltip>(window);
    // The last test accepts the whole range from TTM_ADDTOOLW to TTM_UPDATETIPTEXTW; a message in
    // it without a case in handle returns 0 and does not reach DefWindowProcW.
    const bool own = message == TTM_SETDELAYTIME || message == TTM_GETTOOLCOUNT || message == TTM_GETDELAYTIME ||
                     message == TTM_SETMAXTIPWIDTH || message == TTM_GETMAXTIPWIDTH ||
                     (message >= TTM_ADDTOOLW && message <= TTM_UPDATETIPTEXTW);
    if (!tip || !own) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return handle(*tip, message, wParam, lParam);
}

} // namespace WinApiUi
