#pragma once

// The console of a program started without one. The process's own standard streams stand for the console: getting
// one is scripted and recorded, and re-opening a standard stream on "CONIN$"/"CONOUT$" (CRuntime.h) keeps it bound
// to the process's own stream and records the re-binding.

#include "winapi/Base.h"

#include <cstdio>
#include <string>
#include <vector>

#define ATTACH_PARENT_PROCESS ((DWORD)-1)

extern "C" {
/// Attaches to the console of the parent (or of the given process). FALSE with ERROR_ACCESS_DENIED when the process
/// already has a console, with ERROR_INVALID_HANDLE when the script says there is none to attach to.
BOOL AttachConsole(DWORD dwProcessId);
/// Creates a console. FALSE with ERROR_ACCESS_DENIED when the process already has one or the script refuses.
BOOL AllocConsole();
}

/// What the system answers; the defaults: the parent has a console and one could be created.
struct WinApiStandIn_ConsoleScript {
    bool parentHasConsole = true;
    bool canAllocate = true;
};
/// Sets the answers and detaches the process from its console, forgetting the recorded calls.
void WinApiStandIn_SetConsoleScript(const WinApiStandIn_ConsoleScript& script);

struct WinApiStandIn_StreamRebinding {
    FILE* stream = nullptr; ///< stdin, stdout or stderr, as passed
    std::wstring path;      ///< "CONOUT$" as written by the caller
    std::wstring mode;
};
struct WinApiStandIn_ConsoleState {
    bool hasConsole = false;
    /// "AttachConsole" or "AllocConsole", one per call, oldest first.
    std::vector<std::wstring> calls;
    std::vector<WinApiStandIn_StreamRebinding> rebindings;
};
WinApiStandIn_ConsoleState WinApiStandIn_GetConsoleState();
