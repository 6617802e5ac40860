// Scripted processes: launches are recorded and never start a real program.

#include "KernelObjects.h"

#include <windows.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>

using namespace Tulmar::WinApi::Detail;

namespace {
// Plays out process launches from queued scripts and keeps a record of each one. ShellExecuteExW
// and _wspawnv check their arguments, fill in a record and pass it to launch, which takes the next
// script and makes a ScriptedProcess if the script lets it start. Callers may get a handle to that
// object, and exit-code queries lead back to it. WinApiStandIn_EndProcess ends a process by its
// launch index and wakes its waiters. One mutex guards the launch lists, and each process guards
// its own state with another.
class ScriptedProcess : public KernelObject {
public:
    explicit ScriptedProcess(const WinApiStandIn_ProcessScript& script)
        : mEnded(script.endsAtOnce)
        , mExitCode(script.exitCode)
        , mExitCodeReadable(script.exitCodeReadable) {}

    DWORD wait(const DWORD milliseconds) override {
        std::unique_lock lock(mMutex);
        // A finite wait does not sleep: for a running process, 5000 ms gives WAIT_TIMEOUT at once.
        // Only INFINITE blocks, until another thread calls end.
        if (!mEnded && milliseconds != INFINITE) {
            return WAIT_TIMEOUT;
        }
        mEndedChanged.wait(lock, [this] { return mEnded; });
        return WAIT_OBJECT_0;
    }

    bool end(const DWORD exitCode) {
        {
            std::lock_guard guard(mMutex);
            // The first end wins; a later call returns false and leaves the exit code as it was. A
            // process scripted to end at once has already ended when it is made.
            if (mEnded) {
                return false;
            }
            mEnded = true;
            mExitCode = exitCode;
        }
        // Notifies after the mutex is released, so a woken waiter can take it straight away.
        mEndedChanged.notify_all();
        return true;
    }

    BOOL exitCode(const LPDWORD code) {
        std::lock_guard guard(mMutex);
        // Checked before the running state, so an unreadable process does not report STILL_ACTIVE
        // either.
        if (!mExitCodeReadable) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        *code = mEnded ? mExitCode : DWORD(STILL_ACTIVE);
        return TRUE;
    }

private:
    std::mutex mMutex;
    std::condition_variable mEndedChanged;
    bool mEnded;
    DWORD mExitCode;
    bool mExitCodeReadable;
};

struct Launches {
    std::mutex mutex;
    std::deque<WinApiStandIn_ProcessScript> scripts;
    std::vector<WinApiStandIn_Launch> records;
    // Parallel to `records`; null for a launch that did not start.
    std::vector<std::shared_ptr<ScriptedProcess>> processes;
};

Launches& launches() {
    static Launches instance;
    return instance;
}

std::wstring textOf(const LPCWSTR text) {
    return text != nullptr ? std::wstring(text) : std::wstring();
}

// Records the launch and, when its script lets it start, makes its process.
std::shared_ptr<ScriptedProcess> launch(WinApiStandIn_Launch record, DWORD& startError) {
    Launches& all = launches();
    std::lock_guard guard(all.mutex);
    // With no script queued, the launch follows a default-constructed one.
    WinApiStandIn_ProcessScript script;
    if (!all.scripts.empty()) {
        script = all.scripts.front();
        all.scripts.pop_front();
    }
    record.started = script.starts;
    all.records.push_back(std::move(record));
    std::shared_ptr<ScriptedProcess> process;
    if (script.starts) {
        process = std::make_shared<ScriptedProcess>(script);
    }
    startError = script.startError;
    // Pushed even when null, so that indexes match those of the records: if launch 0 fails and
    // launch 1 starts, index 1 still names the second. This reference also keeps the process alive
    // when no handle to it is open.
    all.processes.push_back(process);
    return process;
}
} // namespace

extern "C" BOOL ShellExecuteExW(SHELLEXECUTEINFOW* pExecInfo) {
    if (pExecInfo == nullptr || pExecInfo->cbSize != sizeof(SHELLEXECUTEINFOW) || pExecInfo->lpFile == nullptr ||
        pExecInfo->lpFile[0] == L'\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WinApiStandIn_Launch record;
    record.function = L"ShellExecuteExW";
    record.file = pExecInfo->lpFile;
    record.verb = textOf(pExecInfo->lpVerb);
    record.parameters = textOf(pExecInfo->lpParameters);
    record.directory = textOf(pExecInfo->lpDirectory);
    record.show = pExecInfo->nShow;
    record.mask = pExecInfo->fMask;
    record.owner = pExecInfo->hwnd;
    DWORD startError = ERROR_SUCCESS;
    const std::shared_ptr<ScriptedProcess> process = launch(std::move(record), startError);
    // Cleared first, so the field stays null when the launch fails or no handle was asked for.
    pExecInfo->hProcess = nullptr;
    if (process == nullptr) {
        pExecInfo->hInstApp = nullptr;
        SetLastError(startError);
        return FALSE;
    }
    // A value above 32 in this field means success.
    pExecInfo->hInstApp = reinterpret_cast<HINSTANCE>(ULONG_PTR(42));
    if ((pExecInfo->fMask & SEE_MASK_NOCLOSEPROCESS) != 0) {
        pExecInfo->hProcess = openHandle(process);
    }
    return TRUE;
}

extern "C" intptr_t _wspawnv(const int mode, const wchar_t* cmdname, const wchar_t* const* argv) {
    // Only the modes that return without waiting for the process are accepted.
    if ((mode != _P_NOWAIT && mode != _P_DETACH) || cmdname == nullptr || cmdname[0] == L'\0' || argv == nullptr) {
        errno = EINVAL;
        return -1;
    }
    WinApiStandIn_Launch record;
    record.function = L"_wspawnv";
    record.file = cmdname;
    record.mode = mode;
    for (const wchar_t* const* argument = argv; *argument != nullptr; ++argument) {
        record.arguments.emplace_back(*argument);
    }
    DWORD startError = ERROR_SUCCESS;
    const std::shared_ptr<ScriptedProcess> process = launch(std::move(record), startError);
    if (process == nullptr) {
        // Failures are reported through errno, as for other C runtime functions, so the script's
        // startError is not used here.
        errno = ENOENT;
        return -1;
    }
    // _P_DETACH returns 0 and opens no handle, so there is nothing for the caller to close.
    return mode == _P_NOWAIT ? reinterpret_cast<intptr_t>(openHandle(process)) : 0;
}

extern "C" BOOL GetExitCodeProcess(const HANDLE hProcess, const LPDWORD lpExitCode) {
    const std::shared_ptr<ScriptedProcess> process = findObject<ScriptedProcess>(hProcess);
    if (process == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (lpExitCode == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return process->exitCode(lpExitCode);
}

void WinApiStandIn_QueueProcessScript(const WinApiStandIn_ProcessScript& script) {
    Launches& all = launches();
    std::lock_guard guard(all.mutex);
    all.scripts.push_back(script);
}

std::vector<WinApiStandIn_Launch> WinApiStandIn_GetLaunches() {
    Launches& all = launches();
    std::lock_guard guard(all.mutex);
    return all.records;
}

BOOL WinApiStandIn_EndProcess(const size_t launchIndex, const DWORD exitCode) {
    std::shared_ptr<ScriptedProcess> process;
    {
        Launches& all = launches();
        std::lock_guard guard(all.mutex);
        if (launchIndex < all.processes.size()) {
            process = all.processes[launchIndex];
        }
    }
    // An index past the end and a launch that did not start both leave the pointer null and give
    // FALSE, as does a process that has already ended.
    return process != nullptr && process->end(exitCode) ? TRUE : FALSE;
}

void WinApiStandIn_ResetProcesses() {
    std::vector<std::shared_ptr<ScriptedProcess>> processes;
    {
        Launches& all = launches();
        std::lock_guard guard(all.mutex);
        all.scripts.clear();
        all.records.clear();
        // Moves the processes out under the lock, so they can be ended without holding it.
        processes.swap(all.processes);
    }
    for (const std::shared_ptr<ScriptedProcess>& process : processes) {
        if (process != nullptr) {
            // Ending each process releases threads still blocked in an infinite wait. Processes
            // that have already ended keep their own exit code.
            process->end(1);
        }
    }
    closeAllHandles();
}
