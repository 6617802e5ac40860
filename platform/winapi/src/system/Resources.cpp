// Per-module string tables and named binary resources.

#include "ModuleTable.h"

#include "../base/WideText.h"

#include <windows.h>

#include <cstring>

using namespace Tulmar::WinApi::Detail;

namespace {
// Numeric ids and "#<id>" name the same resource, as on Windows; text names compare case-insensitively.
std::wstring resourceKey(const LPCWSTR id) {
    if (IS_INTRESOURCE(id)) {
        return L"#" + std::to_wstring(ULONG_PTR(id));
    }
    return foldCase(id);
}

bool holds(const ModuleRecord& record, const HRSRC resource) {
    for (const auto& [key, entry] : record.resources) {
        if (reinterpret_cast<HRSRC>(entry.get()) == resource) {
            return true;
        }
    }
    return false;
}
} // namespace

extern "C" BOOL WinApiStandIn_AddStringResource(const HINSTANCE hInstance, const UINT uID, const LPCWSTR text) {
    ModuleTable& table = moduleTable();
    std::lock_guard guard(table.mutex);
    ModuleRecord* record = table.findOrMain(hInstance);
    if (record == nullptr || text == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto [where, added] = record->strings.emplace(uID, text);
    if (!added && where->second != text) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WinApiStandIn_AddResource(const HINSTANCE hInstance, const LPCWSTR lpType, const LPCWSTR lpName,
                                          const void* data, const DWORD size) {
    if (lpType == nullptr || lpName == nullptr || (data == nullptr && size > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const BYTE* bytes = static_cast<const BYTE*>(data);
    ModuleTable& table = moduleTable();
    std::lock_guard guard(table.mutex);
    ModuleRecord* record = table.findOrMain(hInstance);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& slot = record->resources[{resourceKey(lpType), resourceKey(lpName)}];
    if (slot != nullptr) {
        if (slot->data.size() == size && (size == 0 || std::memcmp(slot->data.data(), bytes, size) == 0)) {
            return TRUE;
        }
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    slot = std::make_unique<ResourceEntry>();
    // Never empty storage, so that LockResource of a zero-size resource still gives a pointer.
    slot->data.reserve(size > 0 ? size : 1);
    slot->data.assign(bytes, bytes + size);
    return TRUE;
}

extern "C" int LoadStringW(const HINSTANCE hInstance, const UINT uID, const LPWSTR lpBuffer, const int cchBufferMax) {
    if (lpBuffer == nullptr || cchBufferMax < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ModuleTable& table = moduleTable();
    std::lock_guard guard(table.mutex);
    const ModuleRecord* record = table.findOrMain(hInstance);
    if (record == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    const auto found = record->strings.find(uID);
    if (found == record->strings.end()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const std::wstring& text = found->second;
    if (cchBufferMax == 0) {
        // The table never changes an entry once made, so the pointer stays valid.
        *reinterpret_cast<const wchar_t**>(lpBuffer) = text.c_str();
        return int(text.size());
    }
    const size_t count = std::min(text.size(), size_t(cchBufferMax - 1));
    std::memcpy(lpBuffer, text.data(), count * sizeof(wchar_t));
    lpBuffer[count] = L'\0';
    return int(count);
}

extern "C" HRSRC FindResourceW(const HMODULE hModule, const LPCWSTR lpName, const LPCWSTR lpType) {
    if (lpName == nullptr || lpType == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ModuleTable& table = moduleTable();
    std::lock_guard guard(table.mutex);
    const ModuleRecord* record = table.findOrMain(hModule);
    if (record == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const std::wstring type = resourceKey(lpType);
    const auto found = record->resources.find({type, resourceKey(lpName)});
    if (found == record->resources.end()) {
        const auto sameType = record->resources.lower_bound({type, std::wstring()});
        const bool typeKnown = sameType != record->resources.end() && sameType->first.first == type;
        SetLastError(typeKnown ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(found->second.get());
}

extern "C" HGLOBAL LoadResource(const HMODULE hModule, const HRSRC hResInfo) {
    ModuleTable& table = moduleTable();
    std::lock_guard guard(table.mutex);
    const ModuleRecord* record = table.findOrMain(hModule);
    if (record == nullptr || hResInfo == nullptr || !holds(*record, hResInfo)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return hResInfo;
}

extern "C" DWORD SizeofResource(const HMODULE hModule, const HRSRC hResInfo) {
    ModuleTable& table = moduleTable();
    std::lock_guard guard(table.mutex);
    const ModuleRecord* record = table.findOrMain(hModule);
    if (record == nullptr || hResInfo == nullptr || !holds(*record, hResInfo)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return DWORD(reinterpret_cast<const ResourceEntry*>(hResInfo)->data.size());
}

extern "C" LPVOID LockResource(const HGLOBAL hResData) {
    if (hResData == nullptr) {
        return nullptr;
    }
    return static_cast<ResourceEntry*>(hResData)->data.data();
}
