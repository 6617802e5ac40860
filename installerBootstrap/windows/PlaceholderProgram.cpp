// Stands in for a program that the bootstrap carries when no real one is given (the installer program or the
// runtime redistributable). It appends one line to the file that VANTOR_PLACEHOLDER_LOG names: its role, its own
// path, its command line, its working folder and the names of the files beside it (sorted, joined by ","),
// separated by "|". It ends with the exit code that VANTOR_PLACEHOLDER_<ROLE>_EXIT_CODE gives, 0 without it.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {
std::wstring variable(const std::wstring& name) {
    wchar_t buffer[32768];
    const DWORD length = GetEnvironmentVariableW(name.c_str(), buffer, DWORD(std::size(buffer)));
    return length > 0 && length < std::size(buffer) ? std::wstring(buffer, length) : std::wstring();
}

std::wstring filesBeside(std::wstring self) {
    self.resize(self.find_last_of(L"\\/") + 1);
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((self + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                names.insert(found.cFileName);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    std::wstring list;
    for (const std::wstring& name : names) {
        list += (list.empty() ? L"" : L",") + name;
    }
    return list;
}
} // namespace

int wmain(int, wchar_t**) {
    const std::wstring role = VANTOR_PLACEHOLDER_ROLE;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    const std::wstring log = variable(L"VANTOR_PLACEHOLDER_LOG");
    if (!log.empty()) {
        if (FILE* file = _wfopen(log.c_str(), L"a")) {
            std::fwprintf(file, L"%ls|%ls|%ls|%ls|%ls\n", role.c_str(), self, GetCommandLineW(), folder,
                          filesBeside(self).c_str());
            std::fclose(file);
        }
    }
    const std::wstring code = variable(L"VANTOR_PLACEHOLDER_" + role + L"_EXIT_CODE");
    return code.empty() ? 0 : int(std::wcstoul(code.c_str(), nullptr, 10));
}
