// File attributes over stat(2), with errno translated to the codes Windows gives for the same situations.

#include "FileErrors.h"

#include "../base/WideText.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include <sys/stat.h>

using namespace Tulmar::WinApi::Detail;

namespace {
// stat follows symbolic links, so a link to a folder counts as a folder.
bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Windows tells a missing entry in an existing folder (2) from a missing folder on the way (3).
DWORD missingEntryError(const std::string& path) {
    // Trailing slashes are skipped to find the parent: "/a/b/" gives "/a". For "/x" the slash is
    // at 0, and the minimum length of 1 keeps the root "/". A bare "x" is looked up in ".".
    const size_t end = path.find_last_not_of('/');
    const size_t slash = end == std::string::npos ? std::string::npos : path.find_last_of('/', end);
    const std::string folder =
        slash == std::string::npos ? std::string(".") : path.substr(0, std::max<size_t>(slash, 1));
    return isFolder(folder) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// Sets the error and yields the failure value, so that a caller can do both in one return.
DWORD fail(const DWORD error) {
    SetLastError(error);
    return INVALID_FILE_ATTRIBUTES;
}
} // namespace

// The errno arrives as a value because the ENOENT case calls stat again, which may overwrite it.
// The path matters for that case alone.
DWORD Tulmar::WinApi::Detail::fileErrorFor(const int error, const std::string& path) {
    switch (error) {
    case ENOENT:
        return missingEntryError(path);
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG:
        return ERROR_INVALID_NAME;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    default:
        return ERROR_GEN_FAILURE;
    }
}

extern "C" DWORD GetFileAttributesW(const LPCWSTR lpFileName) {
    if (lpFileName == nullptr || lpFileName[0] == L'\0') {
        return fail(ERROR_PATH_NOT_FOUND);
    }
    const std::wstring_view name(lpFileName);
    // A name that starts with two backslashes is a network path and is refused without asking the
    // file system.
    if (name.starts_with(L"\\\\")) {
        return fail(ERROR_BAD_NETPATH);
    }
    const std::optional<std::string> path = wideToUtf8Exact(name);
    if (!path) {
        return fail(ERROR_INVALID_NAME);
    }
    struct stat info {};
    // stat describes the target of a symbolic link, so a link whose target is gone reads as
    // missing.
    if (::stat(path->c_str(), &info) != 0) {
        return fail(fileErrorFor(errno, *path));
    }
    // Folders are answered before the write bits are looked at, so a folder is never reported as
    // read-only.
    if (S_ISDIR(info.st_mode)) {
        return FILE_ATTRIBUTE_DIRECTORY;
    }
    // Read-only means that nobody has a write bit: mode 0444 is read-only, 0464 is normal. It does
    // not tell whether the calling user may write.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}
