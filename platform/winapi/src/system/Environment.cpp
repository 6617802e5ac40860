// Environment variables, the temporary folder and the computer name over POSIX.

#include "../base/WideText.h"

#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace Tulmar::WinApi::Detail;

namespace {
// Windows refuses values longer than this; a longer value reads as missing.
constexpr size_t MAX_VALUE_LENGTH = 32767;

// getenv and setenv are not safe against each other; every access made through the stand-in
// takes this lock.
std::mutex& environmentLock() {
    static std::mutex lock;
    return lock;
}

bool isValidName(const LPCWSTR name) {
    return name != nullptr && name[0] != L'\0' && std::wstring_view(name).find(L'=') == std::wstring_view::npos;
}

// The per-user folder, created on first use. An existing entry is used only when it is a real
// folder of this user that nobody else can write, so that fixed file names in it cannot be planted.
bool ensurePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return false;
    }
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
} // namespace

extern "C" DWORD GetEnvironmentVariableW(const LPCWSTR lpName, const LPWSTR lpBuffer, const DWORD nSize) {
    if (!isValidName(lpName)) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    std::wstring value;
    {
        std::lock_guard guard(environmentLock());
        const char* raw = std::getenv(wideToUtf8(lpName).c_str());
        if (raw == nullptr) {
            SetLastError(ERROR_ENVVAR_NOT_FOUND);
            return 0;
        }
        value = utf8ToWide(raw);
    }
    if (value.size() > MAX_VALUE_LENGTH) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    SetLastError(ERROR_SUCCESS);
    return copyOrNeeded(value, lpBuffer, nSize);
}

extern "C" BOOL SetEnvironmentVariableW(const LPCWSTR lpName, const LPCWSTR lpValue) {
    if (!isValidName(lpName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string name = wideToUtf8(lpName);
    std::lock_guard guard(environmentLock());
    const int result =
        lpValue == nullptr ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), wideToUtf8(lpValue).c_str(), 1);
    if (result != 0) {
        SetLastError(errno == ENOMEM ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

extern "C" DWORD GetTempPathW(const DWORD nBufferLength, const LPWSTR lpBuffer) {
    std::string folder;
    {
        std::lock_guard guard(environmentLock());
        const char* tmpdir = std::getenv("TMPDIR");
        if (tmpdir != nullptr && tmpdir[0] != '\0') {
            folder = tmpdir;
        }
    }
    if (folder.empty()) {
        folder = "/tmp/" + std::to_string(::getuid());
        if (!ensurePrivateFolder(folder)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    if (folder.back() != '/') {
        folder += '/';
    }
    return copyOrNeeded(utf8ToWide(folder), lpBuffer, nBufferLength);
}

extern "C" BOOL GetComputerNameW(const LPWSTR lpBuffer, const LPDWORD nSize) {
    if (nSize == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    char host[256] = {};
    if (::gethostname(host, sizeof(host) - 1) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::wstring name = utf8ToWide(host);
    const DWORD result = copyOrNeeded(name, lpBuffer, *nSize);
    *nSize = result;
    if (result > name.size()) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    return TRUE;
}
