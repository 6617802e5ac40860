#pragma once

// File attributes over stat(2), with the error codes Windows gives for missing and unreadable paths, and folders.

#include "winapi/Base.h"

#include <string>
#include <vector>

#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_NORMAL 0x00000080

extern "C" {
/// FILE_ATTRIBUTE_DIRECTORY for a folder; for anything else FILE_ATTRIBUTE_READONLY when nobody may write it, else
/// FILE_ATTRIBUTE_NORMAL. Symbolic links are followed. On failure INVALID_FILE_ATTRIBUTES and the last error:
/// ERROR_FILE_NOT_FOUND (the folder exists, the entry does not), ERROR_PATH_NOT_FOUND (a folder on the way is
/// missing or is a file, or the path is empty), ERROR_BAD_NETPATH (a "\\server\share" path: there is no network
/// here), ERROR_INVALID_NAME (a name too long, or text that no file name can hold), ERROR_ACCESS_DENIED (a folder on
/// the way may not be searched), ERROR_CANT_RESOLVE_FILENAME (a loop of symbolic links), ERROR_GEN_FAILURE
/// otherwise.
DWORD GetFileAttributesW(LPCWSTR lpFileName);
/// mkdir(2). A folder made with a security descriptor (from ConvertStringSecurityDescriptorToSecurityDescriptorW)
/// gets the mode 0700, so that only its owner may enter it; without one, 0777 less the umask. Every call is recorded.
/// ERROR_ALREADY_EXISTS when the name exists, ERROR_PATH_NOT_FOUND when a folder on the way is missing or is a file,
/// ERROR_INVALID_SECURITY_DESCR for a descriptor not made here, otherwise as GetFileAttributesW.
BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
/// rmdir(2): ERROR_DIR_NOT_EMPTY for a folder that still holds entries.
BOOL RemoveDirectoryW(LPCWSTR lpPathName);
}

struct WinApiStandIn_CreatedDirectory {
    std::wstring path;
    /// The SDDL text of the descriptor given, empty without one.
    std::wstring securityDescriptor;
    bool created = false;
};
/// Every CreateDirectoryW call since the last reset, oldest first.
std::vector<WinApiStandIn_CreatedDirectory> WinApiStandIn_GetCreatedDirectories();
void WinApiStandIn_ResetCreatedDirectories();
