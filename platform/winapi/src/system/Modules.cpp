// Module handles over dlopen/dlsym, self-registration of libraries, and fake modules for tests.

#include "ModuleTable.h"

#include "../base/WideText.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>

using namespace Tulmar::WinApi::Detail;

namespace Tulmar::WinApi::Detail {

namespace {
// Implements the Windows module calls over the dynamic linker, with one table of records behind
// them. A handle is a number that keys a record, not an address, and a record stands for the main
// program, a shared object or a fake module with its own symbols. Loading looks for a fake by
// alias first, then tries dlopen on a list of candidates; real objects are matched by canonical
// path. The table's methods do not lock, so the exported functions hold its mutex around them, but
// release it while a library's initialisers or destructors may run.
std::string canonicalPath(const char* path) {
    char resolved[PATH_MAX];
    return ::realpath(path, resolved) != nullptr ? std::string(resolved) : std::string(path);
}

// The load base of the program itself: dladdr reports the program under the name it was started
// by, which is not a path to rely on, so the program is recognised by its base instead.
const void* mainProgramBase() {
    static const void* base = [] {
        Dl_info info{};
        // The program headers lie inside the program's own image, so dladdr on their address
        // yields the program's load base.
        const auto headers = reinterpret_cast<const void*>(::getauxval(AT_PHDR));
        return ::dladdr(headers, &info) != 0 ? info.dli_fbase : nullptr;
    }();
    return base;
}
} // namespace

std::wstring moduleAlias(const std::wstring_view moduleName) {
    // Both separators count, so "C:\Bin\Foo.dll" and "/opt/Foo.dll" give the same alias. A name
    // that ends in a separator gives an empty one.
    const size_t slash = moduleName.find_last_of(L"/\\");
    return foldCase(slash == std::wstring_view::npos ? moduleName : moduleName.substr(slash + 1));
}

bool ModuleRecord::answersTo(const std::wstring& foldedName) const {
    for (const std::wstring& alias : aliases) {
        if (alias == foldedName) {
            return true;
        }
    }
    return false;
}

void ModuleRecord::addAlias(const std::wstring_view moduleName) {
    std::wstring alias = moduleAlias(moduleName);
    if (!answersTo(alias)) {
        aliases.push_back(std::move(alias));
    }
}

ModuleRecord* ModuleTable::find(const HMODULE handle) {
    const auto found = mRecords.find(reinterpret_cast<ULONG_PTR>(handle));
    return found == mRecords.end() ? nullptr : found->second.get();
}

ModuleRecord* ModuleTable::findOrMain(const HMODULE handle) {
    if (handle != nullptr) {
        return find(handle);
    }
    for (const auto& [id, record] : mRecords) {
        if (record->isMainProgram) {
            return record.get();
        }
    }
    // The main program gets its record on first request. It is marked resident because it was not
    // loaded through LoadLibraryExW; without the mark, findByAlias would skip it and
    // GetProcAddress would have no handle to search.
    auto record = std::make_unique<ModuleRecord>();
    record->path = canonicalPath("/proc/self/exe");
    record->name = utf8ToWide(record->path);
    record->addAlias(record->name);
    record->isMainProgram = true;
    record->isResident = true;
    return add(std::move(record)).second;
}

ModuleRecord* ModuleTable::findByAlias(const std::wstring& foldedName) {
    for (const auto& [id, record] : mRecords) {
        // Records of real objects stay in the table after their last release, so a name may match
        // only while the module counts as loaded. If several match, the lowest id wins, which is
        // the one added first.
        const bool loaded = record->isFake || record->isResident || record->loadCount > 0;
        if (loaded && record->answersTo(foldedName)) {
            return record.get();
        }
    }
    return nullptr;
}

// Ignores the load count, so a library that is unloaded and loaded again gets its old record and
// the same handle value.
ModuleRecord* ModuleTable::findByPath(const std::string& path) {
    for (const auto& [id, record] : mRecords) {
        if (!record->isFake && record->path == path) {
            return record.get();
        }
    }
    return nullptr;
}

std::pair<HMODULE, ModuleRecord*> ModuleTable::add(std::unique_ptr<ModuleRecord> record) {
    const ULONG_PTR id = mNextId;
    // Ids only grow, so the handle of a removed module is not given to a later one. The first
    // handles are 0x10000 and 0x10010.
    mNextId += 0x10;
    ModuleRecord* raw = record.get();
    mRecords[id] = std::move(record);
    return {reinterpret_cast<HMODULE>(id), raw};
}

HMODULE ModuleTable::handleOf(const ModuleRecord* record) const {
    for (const auto& [id, candidate] : mRecords) {
        if (candidate.get() == record) {
            return reinterpret_cast<HMODULE>(id);
        }
    }
    return nullptr;
}

ModuleRecord* ModuleTable::forAddress(const void* address) {
    Dl_info info{};
    if (address == nullptr || ::dladdr(address, &info) == 0) {
        return nullptr;
    }
    if (info.dli_fbase == mainProgramBase()) {
        return findOrMain(nullptr);
    }
    const std::string path = canonicalPath(info.dli_fname);
    ModuleRecord* record = findByPath(path);
    if (record == nullptr) {
        auto made = std::make_unique<ModuleRecord>();
        made->path = path;
        made->name = utf8ToWide(path);
        made->addAlias(made->name);
        record = add(std::move(made)).second;
    }
    // An address inside the object shows that it is in memory even if its load count is 0.
    // FreeLibrary clears the mark once the object is gone.
    record->isResident = true;
    return record;
}

bool ModuleTable::remove(const HMODULE handle) {
    const auto found = mRecords.find(reinterpret_cast<ULONG_PTR>(handle));
    // Only fake modules can be erased. Handles to real objects keep naming the same record.
    if (found == mRecords.end() || !found->second->isFake) {
        return false;
    }
    mRecords.erase(found);
    return true;
}

ModuleTable& moduleTable() {
    static ModuleTable* const table = [] {
        auto* made = new ModuleTable();
        auto kernel32 = std::make_unique<ModuleRecord>();
        kernel32->name = L"Kernel32.dll";
        kernel32->addAlias(kernel32->name);
        // As a fake module, Kernel32 is served from its own symbols, so GetProcAddress finds these
        // two functions without dlsym. No lock is needed here, as the table is not yet visible to
        // other threads.
        kernel32->isFake = true;
        kernel32->symbols["AddDllDirectory"] = reinterpret_cast<FARPROC>(&AddDllDirectory);
        kernel32->symbols["RemoveDllDirectory"] = reinterpret_cast<FARPROC>(&RemoveDllDirectory);
        made->add(std::move(kernel32));
        return made;
    }();
    // Never destroyed: libraries may unload, and call FreeLibrary, after static destruction began.
    return *table;
}

} // namespace Tulmar::WinApi::Detail

namespace {
// Plug-in and library names written for Windows are tried as ".so" files when the name as given
// cannot be opened.
std::vector<std::string> loadCandidates(const std::string& name) {
    std::vector<std::string> candidates = {name};
    static constexpr const char* WINDOWS_EXTENSIONS[] = {".dll", ".dlr", ".dlt", ".dlo", ".dlm", ".bmi", ".gup"};
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of('/');
    // A dot before the last slash belongs to a folder: "plugins.d/tool" has no extension and is
    // tried only as given.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return candidates;
    }
    const std::wstring extension = foldCase(utf8ToWide(name.substr(dot)));
    for (const char* windowsExtension : WINDOWS_EXTENSIONS) {
        if (extension == utf8ToWide(windowsExtension)) {
            // The name as given stays first, so "plugins/tool.dll" is tried before
            // "plugins/tool.so".
            candidates.push_back(name.substr(0, dot) + ".so");
        }
    }
    return candidates;
}

// The folders to look in before the dynamic linker's search, for a bare file name.
std::vector<std::string> searchFolders(ModuleTable& table, const std::string& name, const DWORD flags) {
    // The added folders apply only when a flag asks for them and the name has no separator.
    // LoadLibraryW passes 0 and so does not use them.
    if ((flags & (LOAD_LIBRARY_SEARCH_DEFAULT_DIRS | LOAD_LIBRARY_SEARCH_USER_DIRS)) == 0 ||
        name.find_first_of("/\\") != std::string::npos) {
        return {};
    }
    // Takes the mutex itself, so the caller must not hold it. The copy lets the caller go on to
    // dlopen without the lock.
    std::lock_guard guard(table.mutex);
    std::vector<std::string> folders;
    for (const auto& [cookie, folder] : table.dllDirectories) {
        folders.push_back(folder);
    }
    return folders;
}

std::string loadedPath(void* handle) {
    link_map* map = nullptr;
    // The link map names the file the linker actually opened, so a bare name and a full path to
    // one object lead to the same record.
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) {
        return {};
    }
    return canonicalPath(map->l_name);
}
} // namespace

extern "C" HMODULE LoadLibraryExW(const LPCWSTR lpLibFileName, HANDLE, const DWORD dwFlags) {
    if (lpLibFileName == nullptr || lpLibFileName[0] == L'\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ModuleTable& table = moduleTable();
    {
        std::lock_guard guard(table.mutex);
        // A fake module takes precedence over a file. Only the file-name part is compared, so a
        // folder in the requested name does not matter.
        if (ModuleRecord* fake = table.findByAlias(moduleAlias(lpLibFileName)); fake != nullptr && fake->isFake) {
            ++fake->loadCount;
            return table.handleOf(fake);
        }
    }
    // dlopen runs the library's static initialisers, which may register the library with this
    // table, so the table is not locked while it runs.
    const std::string name = wideToUtf8(lpLibFileName);
    std::vector<std::string> attempts;
    // With "/opt/p" added, a search flag set and "tool.dll" requested, the order is
    // "/opt/p/tool.dll", "/opt/p/tool.so", "tool.dll", "tool.so".
    for (const std::string& folder : searchFolders(table, name, dwFlags)) {
        for (const std::string& candidate : loadCandidates(name)) {
            attempts.push_back(folder + "/" + candidate);
        }
    }
    for (const std::string& candidate : loadCandidates(name)) {
        attempts.push_back(candidate);
    }
    for (const std::string& attempt : attempts) {
        void* handle = ::dlopen(attempt.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            continue;
        }
        const std::string path = loadedPath(handle);
        std::lock_guard guard(table.mutex);
        // The object may have registered itself during dlopen or been loaded before. Its record is
        // then reused, so each route gives the same handle.
        ModuleRecord* record = table.findByPath(path);
        if (record == nullptr) {
            auto made = std::make_unique<ModuleRecord>();
            made->path = path;
            made->name = lpLibFileName;
            made->addAlias(utf8ToWide(path));
            record = table.add(std::move(made)).second;
        }
        // The requested name is added beside the opened file's name, so GetModuleHandleW finds
        // "tool.dll" even when "tool.so" was opened.
        record->addAlias(lpLibFileName);
        record->dlHandle = handle;
        // Each successful dlopen adds one to the count, and FreeLibrary pairs each decrement with
        // one dlclose.
        ++record->loadCount;
        return table.handleOf(record);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

extern "C" HMODULE LoadLibraryW(const LPCWSTR lpLibFileName) {
    return LoadLibraryExW(lpLibFileName, nullptr, 0);
}

extern "C" DLL_DIRECTORY_COOKIE AddDllDirectory(const LPCWSTR NewDirectory) {
    // Only absolute paths in Unix form are accepted.
    if (NewDirectory == nullptr || NewDirectory[0] != L'/') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ModuleTable& table = moduleTable();
    std::lock_guard guard(table.mutex);
    // Cookies start at 1, so a null result always means failure.
    const ULONG_PTR cookie = table.nextCookie++;
    table.dllDirectories.emplace_back(cookie, wideToUtf8(NewDirectory));
    return reinterpret_cast<DLL_DIRECTORY_COOKIE>(cookie);
}

extern "C" BOOL RemoveDllDirectory(const DLL_DIRECTORY_COOKIE Cookie) {
    ModuleTable& table = moduleTable();
    std::lock_guard guard(table.mutex);
    auto& folders = table.dllDirectories;
    const auto found = std::find_if(folders.begin(), folders.end(), [&](const auto& entry) {
        return entry.first == reinterpret_cast<ULONG_PTR>(Cookie);
    });
    if (found == folders.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    folders.erase(found);
    return TRUE;
}

extern "C" BOOL FreeLibrary(const HMODULE hLibModule) {
    ModuleTable& table = moduleTable();
    void* toClose = nullptr;
    std::string path;
    {
        std::lock_guard guard(table.mutex);
        ModuleRecord* record = table.find(hLibModule);
        // A count of 0 means that LoadLibraryExW has no outstanding load of this module, so there
        // is nothing to release. This also covers modules known only through registration or an
        // address.
        if (record == nullptr || record->loadCount == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        --record->loadCount;
        toClose = record->dlHandle;
        // The path is filled in only on the last release, and that is what makes the code below
        // check whether the object has gone.
        if (record->loadCount == 0) {
            record->dlHandle = nullptr;
            path = record->path;
        }
    }
    // Outside the lock: the library's destructors may call back into the stand-in.
    if (toClose == nullptr) {
        // A fake module has no dlHandle, so lowering its count is all there is to do.
        return TRUE;
    }
    ::dlclose(toClose);
    // Once the object is really gone, its name no longer finds it.
    if (path.empty()) {
        return TRUE;
    }
    // RTLD_NOLOAD succeeds only if the object is still in memory, for example because another
    // library needs it. The probe takes a reference of its own, which has to be closed again.
    if (void* stillLoaded = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
        ::dlclose(stillLoaded);
        return TRUE;
    }
    std::lock_guard guard(table.mutex);
    // The record is looked up afresh because the lock was released in between: another thread may
    // have loaded the library again, and then the count is no longer 0.
    if (ModuleRecord* record = table.find(hLibModule); record != nullptr && record->loadCount == 0) {
        record->isResident = false;
    }
    return TRUE;
}

extern "C" FARPROC GetProcAddress(const HMODULE hModule, const LPCSTR lpProcName) {
    // Values that fit in 16 bits are ordinals on Windows. Look-up is by name only, so they are
    // refused, and the same test catches a null name.
    if (IS_INTRESOURCE(lpProcName)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    ModuleTable& table = moduleTable();
    void* handle = nullptr;
    // Tells a handle opened by this call from the one in the record, which must stay open until
    // FreeLibrary.
    bool ownsHandle = false;
    {
        std::lock_guard guard(table.mutex);
        ModuleRecord* record = table.find(hModule);
        if (record == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        if (record->isFake) {
            const auto found = record->symbols.find(lpProcName);
            if (found == record->symbols.end()) {
                SetLastError(ERROR_PROC_NOT_FOUND);
                return nullptr;
            }
            return found->second;
        }
        handle = record->dlHandle;
        if (handle == nullptr && record->isResident) {
            // A library the dynamic linker loaded: take a reference only for the look-up.
            handle = ::dlopen(record->isMainProgram ? nullptr : record->path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
            ownsHandle = handle != nullptr;
        }
    }
    void* symbol = handle != nullptr ? ::dlsym(handle, lpProcName) : nullptr;
    if (ownsHandle) {
        ::dlclose(handle);
    }
    if (symbol == nullptr) {
        // The handle may already be closed here and is only compared with null, to tell a module
        // that could not be opened from a missing symbol.
        SetLastError(handle == nullptr ? ERROR_MOD_NOT_FOUND : ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

extern "C" HMODULE GetModuleHandleW(const LPCWSTR lpModuleName) {
    ModuleTable& table = moduleTable();
    std::lock_guard guard(table.mutex);
    // A name finds only modules that are already in the table; a library that was linked in but
    // neither registered nor looked up by address is not found. The load count does not change, so
    // the result needs no FreeLibrary.
    ModuleRecord* record =
        lpModuleName == nullptr ? table.findOrMain(nullptr) : table.findByAlias(moduleAlias(lpModuleName));
    if (record == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return table.handleOf(record);
}

extern "C" BOOL GetModuleHandleExW(const DWORD dwFlags, const LPCWSTR lpModuleName, HMODULE* phModule) {
    if (phModule == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // This branch comes before the lock because GetModuleHandleW takes the same non-recursive
    // mutex. It also sets the last error on failure.
    if ((dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) == 0) {
        *phModule = GetModuleHandleW(lpModuleName);
        return *phModule != nullptr ? TRUE : FALSE;
    }
    ModuleTable& table = moduleTable();
    std::lock_guard guard(table.mutex);
    // With the flag set, the name parameter is an address inside the module, not text. The load
    // count is left alone here too.
    ModuleRecord* record = table.forAddress(lpModuleName);
    *phModule = record != nullptr ? table.handleOf(record) : nullptr;
    if (record == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

extern "C" DWORD GetModuleFileNameW(const HMODULE hModule, const LPWSTR lpFilename, const DWORD nSize) {
    std::wstring path;
    {
        ModuleTable& table = moduleTable();
        std::lock_guard guard(table.mutex);
        const ModuleRecord* record = table.findOrMain(hModule);
        if (record == nullptr) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        path = record->isFake ? record->name : utf8ToWide(record->path);
    }
    if (lpFilename == nullptr || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A truncated result is still terminated, and returning nSize signals the cut. A path of 10
    // characters with nSize 8 yields 7 characters, the terminator at index 7 and the result 8. The
    // zero-size check above keeps nSize - 1 from wrapping.
    if (path.size() + 1 > nSize) {
        std::memcpy(lpFilename, path.data(), (nSize - 1) * sizeof(wchar_t));
        lpFilename[nSize - 1] = L'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    // Clears an older error, so a caller that checks for ERROR_INSUFFICIENT_BUFFER after the call
    // is not misled.
    SetLastError(ERROR_SUCCESS);
    return copyOrNeeded(path, lpFilename, nSize);
}

extern "C" HINSTANCE WinApiStandIn_RegisterModule(const LPCWSTR name, const void* addressInModule) {
    if (name == nullptr || name[0] == L'\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ModuleTable& table = moduleTable();
    std::lock_guard guard(table.mutex);
    // With an address, the name becomes a further alias of the real object that holds it. Without
    // one, the name stands for a fake module.
    if (addressInModule != nullptr) {
        ModuleRecord* record = table.forAddress(addressInModule);
        if (record == nullptr) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        record->addAlias(name);
        return table.handleOf(record);
    }
    // A fake found under this name is returned as it is, with its symbols kept.
    if (ModuleRecord* existing = table.findByAlias(moduleAlias(name)); existing != nullptr && existing->isFake) {
        return table.handleOf(existing);
    }
    auto record = std::make_unique<ModuleRecord>();
    record->name = name;
    record->addAlias(name);
    record->isFake = true;
    return table.add(std::move(record)).first;
}

extern "C" BOOL WinApiStandIn_SetProcAddress(const HMODULE fakeModule, const LPCSTR name, const FARPROC function) {
    ModuleTable& table = moduleTable();
    std::lock_guard guard(table.mutex);
    ModuleRecord* record = table.find(fakeModule);
    if (record == nullptr || !record->isFake || name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A null function withdraws the symbol, so GetProcAddress then fails with
    // ERROR_PROC_NOT_FOUND.
    if (function == nullptr) {
        record->symbols.erase(name);
    } else {
        record->symbols[name] = function;
    }
    return TRUE;
}

extern "C" BOOL WinApiStandIn_RemoveFakeModule(const HMODULE fakeModule) {
    ModuleTable& table = moduleTable();
    std::lock_guard guard(table.mutex);
    // The load count is not consulted: the record goes at once, and later calls with the handle
    // fail.
    if (!table.remove(fakeModule)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
