#pragma once

// Processes. Nothing here starts a real program: every launch creates a scripted process record that tests set up
// beforehand and read afterwards. Handles of processes (and of tokens, see Security.h) live in one handle table.

#include "winapi/Base.h"

#include <string>
#include <vector>

#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_TIMEOUT 0x00000102L
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)
#define STILL_ACTIVE 259

#define SEE_MASK_DEFAULT 0x00000000
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_NOASYNC 0x00000100
#define SEE_MASK_FLAG_NO_UI 0x00000400

#define _P_WAIT 0
#define _P_NOWAIT 1
#define _P_DETACH 4

struct SHELLEXECUTEINFOW {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    union {
        HANDLE hIcon;
        HANDLE hMonitor;
    };
    HANDLE hProcess;
};
using LPSHELLEXECUTEINFOW = SHELLEXECUTEINFOW*;

extern "C" {
/// The pseudo handle of the calling process; closing it does nothing.
HANDLE GetCurrentProcess();
/// Closes a process or token handle; ERROR_INVALID_HANDLE for one that is not open.
BOOL CloseHandle(HANDLE hObject);
/// For a process handle: WAIT_OBJECT_0 once the process has ended. A process still running makes every finite wait
/// answer WAIT_TIMEOUT at once (a scripted process outlives any time-out) and an INFINITE wait block until
/// WinApiStandIn_EndProcess ends it. WAIT_FAILED with ERROR_INVALID_HANDLE for anything else.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
/// STILL_ACTIVE while the process runs, then its exit code. ERROR_INVALID_HANDLE for a handle that is no open
/// process, ERROR_ACCESS_DENIED when the script says the code cannot be read.
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
/// Records the launch and starts a scripted process. Needs cbSize = sizeof(SHELLEXECUTEINFOW) and a file (else
/// ERROR_INVALID_PARAMETER). With SEE_MASK_NOCLOSEPROCESS, hProcess receives the process handle (else it is null).
/// hInstApp becomes a value above 32 on success, 0 on failure; a failed start sets the script's error.
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* pExecInfo);
/// Starts `cmdname` with the argument vector `argv` (null-terminated; argv[0] is the program's name as the child
/// sees it). Records the launch: the arguments are kept as separate entries and never pass through a command shell.
/// _P_NOWAIT returns the process handle (close it with CloseHandle), _P_DETACH returns 0; other modes, a missing
/// program or argument vector give -1 with EINVAL, a failed start -1 with ENOENT.
intptr_t _wspawnv(int mode, const wchar_t* cmdname, const wchar_t* const* argv);
}

/// How the next launched process behaves. The defaults: it starts and has ended with exit code 0.
struct WinApiStandIn_ProcessScript {
    /// False: the launch fails (nothing starts) with `startError` as the last error, e.g. the user declined the
    /// elevation prompt.
    bool starts = true;
    DWORD startError = ERROR_CANCELLED;
    /// False: the process runs until WinApiStandIn_EndProcess.
    bool endsAtOnce = true;
    DWORD exitCode = 0;
    /// False: GetExitCodeProcess fails.
    bool exitCodeReadable = true;
};
/// Queues the script for a following launch, oldest first; launches with no script queued use the defaults.
void WinApiStandIn_QueueProcessScript(const WinApiStandIn_ProcessScript& script);

/// One recorded launch, through either function.
struct WinApiStandIn_Launch {
    std::wstring function; ///< "ShellExecuteExW" or "_wspawnv"
    std::wstring file;
    std::wstring verb;                   ///< ShellExecuteExW only
    std::wstring parameters;             ///< ShellExecuteExW only: the one parameter text
    std::wstring directory;              ///< ShellExecuteExW only
    int show = 0;                        ///< ShellExecuteExW only
    ULONG mask = 0;                      ///< ShellExecuteExW only
    HWND owner = nullptr;                ///< ShellExecuteExW only
    std::vector<std::wstring> arguments; ///< _wspawnv only: the whole argument vector
    int mode = 0;                        ///< _wspawnv only
    bool started = false;
};
/// Every launch since the last reset, oldest first.
std::vector<WinApiStandIn_Launch> WinApiStandIn_GetLaunches();
/// Ends the process of the launch with this index (also after its handle was closed) and wakes its waiters. FALSE
/// when there is no such launch, it did not start or has already ended.
BOOL WinApiStandIn_EndProcess(size_t launchIndex, DWORD exitCode);
/// Process and token handles that are open.
size_t WinApiStandIn_OpenHandleCount();
/// Forgets the queued scripts and the launch records, ends every process still running with exit code 1 (waking its
/// waiters) and closes every open process and token handle.
void WinApiStandIn_ResetProcesses();
