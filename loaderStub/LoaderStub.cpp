// The plug-in file that 3ds Max finds in its plug-in folder: it loads the library built for this 3ds Max version
// on first use and forwards the seven entry points to it, with answers that keep 3ds Max working without it.

#include "LibrarySearch.h"

#include "maxsdk/Version.h"

#include <windows.h>

#include <string>

class ClassDesc;

#ifndef VANTOR_STUB_BASE_NAME
#error "VANTOR_STUB_BASE_NAME names the plug-in library the stub loads"
#endif
#ifndef VANTOR_STUB_DESCRIPTION
#error "VANTOR_STUB_DESCRIPTION is the plug-in's description"
#endif

#define VANTOR_WIDEN2(text) L##text
#define VANTOR_WIDEN(text) VANTOR_WIDEN2(text)

namespace Tulmar::Vantor::LoaderStub {
namespace {

using AddDllDirectoryFunction = DLL_DIRECTORY_COOKIE (*)(LPCWSTR);
using RemoveDllDirectoryFunction = BOOL (*)(DLL_DIRECTORY_COOKIE);

struct StubState {
    std::wstring failedDescription;
    std::wstring libraryPath;
    HMODULE library = nullptr;
};

StubState& state() {
    static StubState stub = [] {
        StubState made;
        made.failedDescription = std::wstring(VANTOR_WIDEN(VANTOR_STUB_DESCRIPTION)) + L" (failed to load)";
        try {
            made.libraryPath = findPluginLibrary(
                StubIdentity{VANTOR_WIDEN(VANTOR_STUB_BASE_NAME), std::to_wstring(VANTOR_MAX_VERSION)});
        } catch (...) {
            // Nothing may reach 3ds Max from here: without a path the stub answers as if nothing were installed.
        }
        return made;
    }();
    return stub;
}

/// An export as the function type it has; through a data pointer, since FARPROC is a function type of its own.
template <typename Function> Function exported(const HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

/// Loads the library from its own folder, so that the libraries beside it are found too. A failure leaves the
/// handle null and the next entry point tries again.
void loadLibrary(StubState& stub) {
    if (stub.library != nullptr || stub.libraryPath.empty()) {
        return;
    }
    const HMODULE kernel = LoadLibraryW(L"Kernel32.dll");
    if (kernel == nullptr) {
        return;
    }
    const auto addDirectory = exported<AddDllDirectoryFunction>(kernel, "AddDllDirectory");
    const auto removeDirectory = exported<RemoveDllDirectoryFunction>(kernel, "RemoveDllDirectory");
    if (addDirectory != nullptr && removeDirectory != nullptr) {
        const size_t split = stub.libraryPath.find_last_of(L"/\\");
        std::wstring folder = split == std::wstring::npos ? std::wstring() : stub.libraryPath.substr(0, split);
        const std::wstring file = split == std::wstring::npos ? stub.libraryPath : stub.libraryPath.substr(split + 1);
        while (folder.size() > 1 && (folder.back() == L'/' || folder.back() == L'\\')) {
            folder.pop_back();
        }
        const DLL_DIRECTORY_COOKIE cookie = addDirectory(folder.c_str());
        stub.library = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
        if (cookie != nullptr) {
            removeDirectory(cookie);
        }
    }
    FreeLibrary(kernel);
}

/// The library's export `name`, loading the library first; null when either is missing.
template <typename Function> Function forwarded(const char* name) {
    StubState& stub = state();
    loadLibrary(stub);
    return stub.library == nullptr ? nullptr : exported<Function>(stub.library, name);
}

/// Calls the library's export when there is one, else answers `missing`. An exception that the library lets out
/// answers `failed`, since 3ds Max must never see one.
template <typename Result, typename... Args>
Result forwardOr(const char* name, const Result missing, const Result failed, const Args... args) {
    try {
        if (const auto function = forwarded<Result (*)(Args...)>(name)) {
            return function(args...);
        }
    } catch (...) {
        return failed;
    }
    return missing;
}

template <typename Result, typename... Args>
Result forward(const char* name, const Result missing, const Args... args) {
    return forwardOr<Result>(name, missing, missing, args...);
}

} // namespace
} // namespace Tulmar::Vantor::LoaderStub

using namespace Tulmar::Vantor::LoaderStub;

extern "C" {

const MCHAR* LibDescription() {
    return forward<const MCHAR*>("LibDescription", state().failedDescription.c_str());
}

int LibNumberClasses() {
    return forward<int>("LibNumberClasses", 0);
}

ClassDesc* LibClassDesc(const int i) {
    return forward<ClassDesc*>("LibClassDesc", nullptr, i);
}

ULONG LibVersion() {
    return forward<ULONG>("LibVersion", ULONG(Get3DSMAXVersion()));
}

// A library that refuses to start (or fails while starting) is reported to 3ds Max as such; only a missing library
// is no failure.
int LibInitialize() {
    return forwardOr<int>("LibInitialize", TRUE, FALSE);
}

int LibShutdown() {
    forward<int>("LibShutdown", TRUE);
    return TRUE;
}

ULONG CanAutoDefer() {
    return forward<ULONG>("CanAutoDefer", 0);
}
}
