// Known folders from a table that tests and the host fill.

#include <windows.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

// A const at namespace scope is private to its source file by default; extern makes this id
// visible to the linker.
extern "C" const KNOWNFOLDERID FOLDERID_ProgramFilesX64 = {
    0x6D809377, 0x6AF0, 0x444B, {0x89, 0x57, 0xA3, 0x77, 0x3F, 0x02, 0x20, 0x0E}};

namespace {
// The table is searched from the front, which needs only equality of ids and no order or hash.
struct KnownFolders {
    std::mutex mutex;
    std::vector<std::pair<KNOWNFOLDERID, std::wstring>> paths;

    // Call it with the mutex held, and use the iterator only while it is held, as a change to the
    // vector can invalidate it.
    std::vector<std::pair<KNOWNFOLDERID, std::wstring>>::iterator find(const KNOWNFOLDERID& folder) {
        auto entry = paths.begin();
        while (entry != paths.end() && !(entry->first == folder)) {
            ++entry;
        }
        return entry;
    }
};

KnownFolders& knownFolders() {
    static KnownFolders folders;
    return folders;
}
} // namespace

// The flags and the token are ignored. Once the output pointer has been checked, every failure
// leaves null in it.
extern "C" HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID rfid, DWORD, HANDLE, PWSTR* ppszPath) {
    if (ppszPath == nullptr) {
        return E_INVALIDARG;
    }
    *ppszPath = nullptr;
    std::wstring path;
    {
        KnownFolders& folders = knownFolders();
        std::lock_guard guard(folders.mutex);
        const auto entry = folders.find(rfid);
        if (entry == folders.paths.end()) {
            return E_FAIL;
        }
        // Copied out so that the allocation below, which takes a lock of its own, runs without
        // this one.
        path = entry->second;
    }
    // The caller frees the result with CoTaskMemFree, which ignores blocks that CoTaskMemAlloc did
    // not hand out, so plain malloc would leak here.
    auto* copy = static_cast<PWSTR>(CoTaskMemAlloc((path.size() + 1) * sizeof(wchar_t)));
    if (copy == nullptr) {
        return E_OUTOFMEMORY;
    }
    std::memcpy(copy, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    *ppszPath = copy;
    return S_OK;
}

void WinApiStandIn_SetKnownFolderPath(REFKNOWNFOLDERID folder, const LPCWSTR path) {
    KnownFolders& folders = knownFolders();
    std::lock_guard guard(folders.mutex);
    const auto entry = folders.find(folder);
    if (entry != folders.paths.end()) {
        // Removing the old entry first keeps at most one per id. With a null path nothing is added
        // back, and later lookups give E_FAIL.
        folders.paths.erase(entry);
    }
    if (path != nullptr) {
        folders.paths.emplace_back(folder, path);
    }
}
