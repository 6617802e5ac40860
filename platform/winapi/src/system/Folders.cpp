// Folders over mkdir(2) and rmdir(2). A folder made with a security descriptor is private to its owner, the nearest
// that POSIX modes come to a DACL of administrators and the system alone.

#include "FileErrors.h"

#include "../base/WideText.h"

#include <sddl.h>
#include <windows.h>

#include <cerrno>
#include <mutex>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Tulmar::WinApi::Detail;

namespace {
// The log of CreateDirectoryW calls, failed ones included. It grows until
// WinApiStandIn_ResetCreatedDirectories clears it.
struct Records {
    std::mutex mutex;
    std::vector<WinApiStandIn_CreatedDirectory> created;
};

Records& records() {
    static Records instance;
    return instance;
}

BOOL fail(const DWORD error) {
    SetLastError(error);
    return FALSE;
}

// None for a null or empty path, or one that has no exact UTF-8 form; both callers report this as
// ERROR_PATH_NOT_FOUND.
std::optional<std::string> folderPath(const LPCWSTR path) {
    if (path == nullptr || path[0] == L'\0') {
        return std::nullopt;
    }
    return wideToUtf8Exact(path);
}
} // namespace

// Every attempt runs down to one exit, where it is recorded and its error reported. With a
// descriptor the folder gets mode 0700, otherwise 0777, and the process umask can narrow either.
extern "C" BOOL CreateDirectoryW(const LPCWSTR lpPathName, const LPSECURITY_ATTRIBUTES lpSecurityAttributes) {
    WinApiStandIn_CreatedDirectory record;
    // Filled in before any check, so that refused calls are logged with the path they were given;
    // null is logged as an empty path.
    record.path = lpPathName != nullptr ? lpPathName : L"";
    const bool hasDescriptor = lpSecurityAttributes != nullptr && lpSecurityAttributes->lpSecurityDescriptor != nullptr;
    if (hasDescriptor) {
        record.securityDescriptor = WinApiStandIn_SecurityDescriptorText(lpSecurityAttributes->lpSecurityDescriptor);
    }
    // The first failing check sets the error and skips the rest, so mkdir runs only when the path
    // and the descriptor are both usable.
    DWORD error = ERROR_SUCCESS;
    const std::optional<std::string> path = folderPath(lpPathName);
    if (!path) {
        error = ERROR_PATH_NOT_FOUND;
    } else if (hasDescriptor && record.securityDescriptor.empty()) {
        // An empty text stands for a descriptor that cannot be used. Refusing it avoids making a
        // folder whose protection differs from what was asked.
        error = ERROR_INVALID_SECURITY_DESCR;
    } else if (::mkdir(path->c_str(), hasDescriptor ? 0700 : 0777) != 0) {
        error = fileErrorFor(errno, *path);
    }
    record.created = error == ERROR_SUCCESS;
    {
        Records& all = records();
        std::lock_guard guard(all.mutex);
        // The record is moved from here, so the return below relies on the local error instead.
        all.created.push_back(std::move(record));
    }
    // The last error is set only on failure; success leaves the earlier code in place.
    return error == ERROR_SUCCESS ? TRUE : fail(error);
}

extern "C" BOOL RemoveDirectoryW(const LPCWSTR lpPathName) {
    const std::optional<std::string> path = folderPath(lpPathName);
    if (!path) {
        return fail(ERROR_PATH_NOT_FOUND);
    }
    // rmdir removes only empty folders; ENOTEMPTY reaches the caller as ERROR_DIR_NOT_EMPTY. The
    // creation log is not touched.
    if (::rmdir(path->c_str()) != 0) {
        return fail(fileErrorFor(errno, *path));
    }
    return TRUE;
}

std::vector<WinApiStandIn_CreatedDirectory> WinApiStandIn_GetCreatedDirectories() {
    Records& all = records();
    std::lock_guard guard(all.mutex);
    // The copy is made under the lock, so the caller holds a snapshot that later calls do not
    // change.
    return all.created;
}

void WinApiStandIn_ResetCreatedDirectories() {
    Records& all = records();
    std::lock_guard guard(all.mutex);
    all.created.clear();
}
