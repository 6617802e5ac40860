// Loads one loader stub as 3ds Max does, calls its seven entry points and prints what they answer, one
// "<name>: <answer>" line each, then the folder of the library that answered the first class descriptor ("none"
// without one).
//   StubHost <stub file>

#include <windows.h>

#include <cstdio>
#include <string>

class ClassDesc;

namespace {
template <typename Function> Function entry(const HMODULE stub, const char* name) {
    const auto function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(stub, name)));
    if (function == nullptr) {
        std::fwprintf(stderr, L"the stub does not export %hs\n", name);
        std::exit(1);
    }
    return function;
}
} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fwprintf(stderr, L"usage: StubHost <stub file>\n");
        return 2;
    }
    const HMODULE stub = LoadLibraryW(argv[1]);
    if (stub == nullptr) {
        std::fwprintf(stderr, L"cannot load %ls (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    std::wprintf(L"description: %ls\n", entry<const wchar_t* (*)()>(stub, "LibDescription")());
    std::wprintf(L"classes: %d\n", entry<int (*)()>(stub, "LibNumberClasses")());
    ClassDesc* const descriptor = entry<ClassDesc* (*)(int)>(stub, "LibClassDesc")(0);
    std::wprintf(L"descriptor: %ls\n", descriptor != nullptr ? L"non-null" : L"null");
    std::wprintf(L"version: 0x%08lx\n", entry<ULONG (*)()>(stub, "LibVersion")());
    std::wprintf(L"initialize: %d\n", entry<int (*)()>(stub, "LibInitialize")());
    std::wprintf(L"shutdown: %d\n", entry<int (*)()>(stub, "LibShutdown")());
    std::wprintf(L"autodefer: %lu\n", entry<ULONG (*)()>(stub, "CanAutoDefer")());
    std::wstring folder = L"none";
    HMODULE library = nullptr;
    if (descriptor != nullptr &&
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(descriptor), &library)) {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(library, path, MAX_PATH);
        folder = path;
        folder.resize(folder.find_last_of(L"\\/"));
    }
    std::wprintf(L"library: %ls\n", folder.c_str());
    return 0;
}
