// The scripted console: whether one can be had, and which standard streams were bound to it.

#include "ConsoleBinding.h"

#include <windows.h>

#include <mutex>

namespace {
struct Console {
    std::mutex mutex;
    WinApiStandIn_ConsoleScript script;
    WinApiStandIn_ConsoleState state;
};

Console& console() {
    static Console instance;
    return instance;
}

// Both ways of getting a console fail while the process has one, as on Windows.
BOOL getConsole(const wchar_t* call, bool WinApiStandIn_ConsoleScript::*available, const DWORD refusal) {
    Console& c = console();
    std::lock_guard guard(c.mutex);
    c.state.calls.emplace_back(call);
    if (c.state.hasConsole) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!(c.script.*available)) {
        SetLastError(refusal);
        return FALSE;
    }
    c.state.hasConsole = true;
    return TRUE;
}
} // namespace

namespace Tulmar::WinApi::Detail {

bool bindStreamToConsole(FILE* stream, const std::wstring& path, const std::wstring& mode) {
    Console& c = console();
    std::lock_guard guard(c.mutex);
    if (!c.state.hasConsole) {
        return false;
    }
    c.state.rebindings.push_back({stream, path, mode});
    return true;
}

} // namespace Tulmar::WinApi::Detail

extern "C" BOOL AttachConsole(DWORD) {
    return getConsole(L"AttachConsole", &WinApiStandIn_ConsoleScript::parentHasConsole, ERROR_INVALID_HANDLE);
}

extern "C" BOOL AllocConsole() {
    return getConsole(L"AllocConsole", &WinApiStandIn_ConsoleScript::canAllocate, ERROR_ACCESS_DENIED);
}

void WinApiStandIn_SetConsoleScript(const WinApiStandIn_ConsoleScript& script) {
    Console& c = console();
    std::lock_guard guard(c.mutex);
    c.script = script;
    c.state = {};
}

WinApiStandIn_ConsoleState WinApiStandIn_GetConsoleState() {
    Console& c = console();
    std::lock_guard guard(c.mutex);
    return c.state;
}
