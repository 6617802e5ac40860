#pragma once

// Known folders. None is known until a test or the host sets it, so by default every query fails.

#include "winapi/Base.h"

using REFKNOWNFOLDERID = const KNOWNFOLDERID&;

#define KF_FLAG_DEFAULT 0x00000000

extern "C" {
extern const KNOWNFOLDERID FOLDERID_ProgramFilesX64;

/// S_OK and the folder (without a trailing separator) in a CoTaskMemAlloc'd string; E_FAIL for a folder that is not
/// set, E_INVALIDARG without `ppszPath`. On failure *ppszPath is null. Either way the caller passes *ppszPath to
/// CoTaskMemFree.
HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID rfid, DWORD dwFlags, HANDLE hToken, PWSTR* ppszPath);
}

/// Sets the folder that SHGetKnownFolderPath answers for `folder`; a null path makes the query fail again.
void WinApiStandIn_SetKnownFolderPath(REFKNOWNFOLDERID folder, LPCWSTR path);
