#include "maxsdk/DllDir.h"

#include "maxsdk/Notify.h"
#include "maxsdk/SceneText.h"

#include <exception>
#include <string>

namespace {

std::wstring fileNameOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring windowsErrorText(const DWORD code) {
    std::wstring text = L"Windows error " + std::to_wstring(code);
    switch (code) {
    case ERROR_MOD_NOT_FOUND:
        return text + L", the module could not be loaded";
    case ERROR_PROC_NOT_FOUND:
        return text + L", the procedure could not be found";
    default:
        return text;
    }
}

/// Calls a plug-in entry point. An exception from it is caught here, as it must never reach the
/// host; its description goes to `error`.
template <typename Call> bool callSafely(const wchar_t* name, std::wstring& error, Call&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        error = std::wstring(name) + L" raised an exception: " + MaxStandIn::fromUtf8(e.what());
    } catch (...) {
        error = std::wstring(name) + L" raised an exception";
    }
    return false;
}

template <typename Fn> Fn entryPoint(const HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(GetProcAddress(module, name));
}

/// Looks up an export the host cannot do without. The first one missing is named in `error`, with the
/// code GetProcAddress left for it.
template <typename Fn> Fn requiredEntryPoint(const HMODULE module, const char* name, std::wstring& error) {
    const auto function = entryPoint<Fn>(module, name);
    if (!function && error.empty()) {
        error = L"the entry point " + MaxStandIn::fromUtf8(name) + L" is missing (" + windowsErrorText(GetLastError()) +
                L")";
    }
    return function;
}

/// Detaches and unloads a module; the answer of DllMain(DETACH) is not a reason to keep it.
void release(const HMODULE module, const DllMainFn dllMain, std::vector<std::wstring>* problems) {
    std::wstring error;
    if (dllMain && !callSafely(L"DllMain", error, [&] { dllMain(module, DLL_PROCESS_DETACH, nullptr); }) && problems) {
        problems->push_back(error);
    }
    FreeLibrary(module);
}

} // namespace

ClassDesc* DllDesc::operator[](const int i) const {
    return i >= 0 && i < NumberOfClasses() ? mClasses[size_t(i)] : nullptr;
}

DllDir::~DllDir() {
    unloadAll();
}

DllDesc* DllDir::operator[](const int i) const {
    return i >= 0 && i < Count() ? mDlls[size_t(i)].get() : nullptr;
}

MaxStandIn::DllLoadResult DllDir::loadDll(const std::wstring& path) {
    MaxStandIn::DllLoadResult result;
    const int registrationsBefore = MaxStandIn::notificationRegistrationCount();
    const HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!module) {
        result.error = L"LoadLibraryExW failed (" + windowsErrorText(GetLastError()) + L")";
        return result;
    }
    // Windows attaches a module while loading it, before anyone looks at its exports.
    const auto dllMain = entryPoint<DllMainFn>(module, "DllMain");
    // A file given up after registering notifications it did not take back stays mapped, as the
    // next broadcast calls its code.
    const auto giveUp = [&](const bool detach) {
        if (MaxStandIn::notificationRegistrationCount() > registrationsBefore) {
            result.error += L"; it left notification registrations behind, so it stays loaded";
        } else if (detach) {
            release(module, dllMain, nullptr);
        } else {
            FreeLibrary(module);
        }
    };
    BOOL attached = TRUE;
    if (dllMain &&
        !callSafely(L"DllMain", result.error, [&] { attached = dllMain(module, DLL_PROCESS_ATTACH, nullptr); })) {
        giveUp(false);
        return result;
    }
    if (!attached) {
        // As on Windows, a module that refuses to attach is detached again before it is unloaded.
        result.error = L"DllMain refused to attach";
        giveUp(true);
        return result;
    }

    const auto description = requiredEntryPoint<LibDescriptionFn>(module, "LibDescription", result.error);
    const auto numberClasses = requiredEntryPoint<LibNumberClassesFn>(module, "LibNumberClasses", result.error);
    const auto classDesc = requiredEntryPoint<LibClassDescFn>(module, "LibClassDesc", result.error);
    const auto version = requiredEntryPoint<LibVersionFn>(module, "LibVersion", result.error);
    if (!result.error.empty()) {
        giveUp(true);
        return result;
    }
    const auto initialize = entryPoint<LibInitializeFn>(module, "LibInitialize");
    const auto shutdown = entryPoint<LibShutdownFn>(module, "LibShutdown");
    const auto canAutoDefer = entryPoint<CanAutoDeferFn>(module, "CanAutoDefer");

    auto dll = std::make_unique<DllDesc>();
    dll->mFullPath = path;
    dll->mFileName = fileNameOf(path);
    dll->mHandle = module;
    int initialized = TRUE;
    const bool started = callSafely(L"LibVersion", result.error, [&] { dll->mVersion = version(); }) &&
                         callSafely(L"LibDescription", result.error,
                                    [&] {
                                        const MCHAR* text = description();
                                        dll->mDescription = text ? text : L"";
                                    }) &&
                         callSafely(L"LibInitialize", result.error, [&] {
                             if (initialize) {
                                 initialized = initialize();
                             }
                         });
    if (!started || !initialized) {
        if (started) {
            result.error = L"LibInitialize failed";
        }
        giveUp(true);
        return result;
    }

    // From here on the file is initialised, so it is shut down before it goes; what it answers
    // then changes nothing.
    const auto abandon = [&] {
        std::wstring ignored;
        if (shutdown) {
            callSafely(L"LibShutdown", ignored, [&] { shutdown(); });
        }
        giveUp(true);
    };
    int count = 0;
    std::vector<ClassDesc*> classes;
    const bool listed =
        callSafely(L"LibNumberClasses", result.error, [&] { count = numberClasses(); }) &&
        callSafely(L"LibClassDesc", result.error,
                   [&] {
                       for (int i = 0; i < count; ++i) {
                           classes.push_back(classDesc(i));
                       }
                   }) &&
        callSafely(L"CanAutoDefer", result.error, [&] { dll->mCanAutoDefer = canAutoDefer && canAutoDefer() != 0; });
    if (!listed) {
        abandon();
        return result;
    }

    // Registering asks the descriptors for their identity, which is plug-in code too.
    const int dllNumber = Count();
    const bool registered = callSafely(L"A class descriptor", result.error, [&] {
        for (size_t i = 0; i < classes.size(); ++i) {
            ClassDesc* cd = classes[i];
            if (!cd) {
                result.notes.push_back(L"LibClassDesc(" + std::to_wstring(i) + L") answered no class");
            } else if (!mClasses.addClass(cd, dllNumber)) {
                const MCHAR* name = cd->ClassName();
                result.notes.push_back(std::wstring(L"the class \"") + (name ? name : L"") +
                                       L"\" has the super class and Class_ID of a class already registered");
            } else {
                dll->mClasses.push_back(cd);
            }
        }
    });
    if (!registered) {
        result.notes.clear();
        mClasses.removeClassesOf(dllNumber);
        abandon();
        return result;
    }
    mDlls.push_back(std::move(dll));
    return result;
}

std::vector<std::wstring> DllDir::unloadAll() {
    std::vector<std::wstring> problems;
    for (auto dll = mDlls.rbegin(); dll != mDlls.rend(); ++dll) {
        const auto shutdown = entryPoint<LibShutdownFn>((*dll)->mHandle, "LibShutdown");
        std::wstring error;
        int done = TRUE;
        if (shutdown && !callSafely(L"LibShutdown", error, [&] { done = shutdown(); })) {
            problems.push_back((*dll)->mFileName + L": " + error);
        } else if (!done) {
            problems.push_back((*dll)->mFileName + L": LibShutdown failed");
        }
    }
    // The descriptors live in the modules: forget them before any module goes away.
    for (int i = Count() - 1; i >= 0; --i) {
        mClasses.removeClassesOf(i);
    }
    for (auto dll = mDlls.rbegin(); dll != mDlls.rend(); ++dll) {
        std::vector<std::wstring> detachProblems;
        release((*dll)->mHandle, entryPoint<DllMainFn>((*dll)->mHandle, "DllMain"), &detachProblems);
        for (const std::wstring& problem : detachProblems) {
            problems.push_back((*dll)->mFileName + L": " + problem);
        }
    }
    mDlls.clear();
    return problems;
}
