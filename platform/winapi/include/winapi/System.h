#pragma once

// Environment, registry, modules and resources.
//
// Text is wide (`wchar_t`, 32-bit on Linux); sizes follow the Windows contracts in characters
// or bytes of `wchar_t`. Functions named WinApiStandIn_* exist only here: they let programs and
// tests populate and persist the in-memory state that Windows would keep elsewhere.

#include "winapi/Base.h"

// ---- Registry ---------------------------------------------------------------------------------

using REGSAM = DWORD;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))
#define HKEY_CURRENT_CONFIG ((HKEY)(ULONG_PTR)((LONG)0x80000005))

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

// ---- Modules and resources --------------------------------------------------------------------

#define LOAD_LIBRARY_SEARCH_USER_DIRS 0x00000400
#define LOAD_LIBRARY_SEARCH_DEFAULT_DIRS 0x00001000
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

#define MAKEINTRESOURCEW(i) ((LPWSTR)(ULONG_PTR)(WORD)(i))
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)

extern "C" {

// Environment. Names and values are converted between wide text and the UTF-8 of the process
// environment. A value longer than 32767 characters counts as missing, as on Windows.

/// Copies the value and returns its length; when `nSize` is too small returns the size needed
/// including the terminator and leaves the buffer alone; 0 and ERROR_ENVVAR_NOT_FOUND when missing.
DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize);
/// A null value removes the variable.
BOOL SetEnvironmentVariableW(LPCWSTR lpName, LPCWSTR lpValue);
/// The per-user temporary folder with a trailing "/": $TMPDIR, else /tmp/<uid>/ (created 0700,
/// refused with ERROR_ACCESS_DENIED when it exists but is not a folder of this user). Same size
/// contract as GetEnvironmentVariableW.
DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);
/// The host name. On input *nSize is the buffer size in characters; on success it becomes the
/// length; when too small, FALSE, ERROR_BUFFER_OVERFLOW and *nSize the size needed with terminator.
BOOL GetComputerNameW(LPWSTR lpBuffer, LPDWORD nSize);

// Registry: an in-memory tree. Key and value names compare case-insensitively; "\" is the only
// separator, so "/" is an ordinary character of a name. Values are stored and returned exactly as
// written (no terminator is added). HKEY_CURRENT_USER\SOFTWARE always exists.
// As on Windows the registry outlives the process: the first registry call of a process takes the tree that this
// user's processes left in $WINAPI_STANDIN_REGISTRY, else in winapi-standin/registry of the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config); every created key and written value rewrites that file whole (a new file
// renamed over the old one). $WINAPI_STANDIN_REGISTRY set empty keeps the tree in memory only, as the tests do.

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                        const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition);
/// Sizes are in bytes. With no buffer, reports the size; with a buffer too small, ERROR_MORE_DATA
/// and the size needed.
LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData);
/// Values in the order they were first written. *lpcchValueName is in characters (with terminator
/// on input, without on output); ERROR_NO_MORE_ITEMS past the last value.
LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                      LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
/// Needs KEY_SET_VALUE access on the handle.
LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
LSTATUS RegCloseKey(HKEY hKey);

/// Back to the initial tree (the five roots and HKEY_CURRENT_USER\SOFTWARE); open handles stay
/// valid but refer to keys no longer in the tree.
void WinApiStandIn_ResetRegistry();
/// Writes the whole tree to a file (UTF-8 path): a new file is written beside it and renamed over
/// it, so the file holds the old tree or the new one, never a part. Returns an error code.
LSTATUS WinApiStandIn_SaveRegistry(const char* path);
/// Replaces the tree by the file's content. A missing or malformed file leaves the tree unchanged
/// (ERROR_FILE_NOT_FOUND or ERROR_INVALID_DATA).
LSTATUS WinApiStandIn_LoadRegistry(const char* path);

// Modules. A module handle is a token per loaded shared object (or per fake module), the same
// token however the module is reached. Names compare case-insensitively by file name.

using DLL_DIRECTORY_COOKIE = void*;

/// dlopen(RTLD_NOW | RTLD_LOCAL). A fake module registered under the name is answered first; a
/// name ending in ".dll", ".dlr", ".dlt", ".dlo", ".dlm", ".bmi" or ".gup" that cannot be opened
/// as given is tried once more with ".so" in place of that extension. ERROR_MOD_NOT_FOUND on failure.
/// "Kernel32.dll" is a fake module exporting AddDllDirectory and RemoveDllDirectory.
HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
/// With LOAD_LIBRARY_SEARCH_DEFAULT_DIRS or LOAD_LIBRARY_SEARCH_USER_DIRS, a bare file name is
/// looked for in the folders added by AddDllDirectory (in the order added) before the dynamic
/// linker's own search.
HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
/// Adds an absolute folder to the search of LoadLibraryExW; null and ERROR_INVALID_PARAMETER for a
/// relative one.
DLL_DIRECTORY_COOKIE AddDllDirectory(LPCWSTR NewDirectory);
BOOL RemoveDllDirectory(DLL_DIRECTORY_COOKIE Cookie);
BOOL FreeLibrary(HMODULE hLibModule);
/// dlsym for loaded shared objects; the symbol table for fake modules.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
/// Null: the program itself. Otherwise a module known by that name (loaded, registered or fake).
HMODULE GetModuleHandleW(LPCWSTR lpModuleName);
/// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, `lpModuleName` is an address inside the module.
BOOL GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule);
/// The module's file path; truncated (and terminated) with ERROR_INSUFFICIENT_BUFFER when too long.
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);

/// A library calls this from a static initialiser with its own name and an address inside itself
/// (the stand-in's DllMain hand-shake); it returns the library's handle and makes the name known to
/// GetModuleHandleW. With a null address it registers a fake module (for tests): LoadLibraryW finds
/// it by name and GetProcAddress answers from its symbol table.
HINSTANCE WinApiStandIn_RegisterModule(LPCWSTR name, const void* addressInModule);
/// Sets (or, with a null function, removes) an export of a fake module.
BOOL WinApiStandIn_SetProcAddress(HMODULE fakeModule, LPCSTR name, FARPROC function);
/// Forgets a fake module with its exports and resources.
BOOL WinApiStandIn_RemoveFakeModule(HMODULE fakeModule);

// Resources: per-module tables that code registers at start-up. Data is copied in; registering the
// same resource again with the same content succeeds, with other content fails (ERROR_ALREADY_EXISTS),
// so pointers handed out by LockResource stay valid.

BOOL WinApiStandIn_AddStringResource(HINSTANCE hInstance, UINT uID, LPCWSTR text);
/// `lpType` and `lpName` are strings or MAKEINTRESOURCEW ids.
BOOL WinApiStandIn_AddResource(HINSTANCE hInstance, LPCWSTR lpType, LPCWSTR lpName, const void* data, DWORD size);

/// Copies at most cchBufferMax - 1 characters and a terminator; returns the characters copied.
/// With cchBufferMax 0, stores a read-only pointer to the (unterminated) text in *lpBuffer and
/// returns its length. 0 when the string is missing (or empty).
int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);
HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);

// Text conversion. Only CP_UTF8 is known (0 and ERROR_INVALID_PARAMETER for others); invalid input becomes
// U+FFFD. A length of -1 means "up to and including the terminator". With no output buffer (size 0) the answer is
// the size needed; a buffer too small gives 0 and ERROR_INSUFFICIENT_BUFFER.
#define CP_UTF8 65001
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar);
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, char* lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar);
}
