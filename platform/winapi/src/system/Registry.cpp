// The Reg* functions over the in-memory tree.

#include "RegistryTree.h"

#include "../base/WideText.h"

#include <windows.h>

#include <cstring>

using namespace Tulmar::WinApi::Detail;

namespace Tulmar::WinApi::Detail {

namespace {
bool sameName(const std::wstring_view a, const std::wstring_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (foldCase(a[i]) != foldCase(b[i])) {
            return false;
        }
    }
    return true;
}

constexpr std::array<const wchar_t*, REGISTRY_ROOT_COUNT> ROOT_NAMES = {
    L"HKEY_CLASSES_ROOT", L"HKEY_CURRENT_USER", L"HKEY_LOCAL_MACHINE", L"HKEY_USERS", L"HKEY_CURRENT_CONFIG"};
} // namespace

std::shared_ptr<RegistryNode> RegistryNode::findChild(const std::wstring_view childName) const {
    for (const auto& node : children) {
        if (sameName(node->name, childName)) {
            return node;
        }
    }
    return nullptr;
}

std::shared_ptr<RegistryNode> RegistryNode::child(const std::wstring_view childName) {
    if (auto existing = findChild(childName)) {
        return existing;
    }
    auto node = std::make_shared<RegistryNode>();
    node->name = std::wstring(childName);
    children.push_back(node);
    return node;
}

RegistryValue* RegistryNode::findValue(const std::wstring_view valueName) {
    for (RegistryValue& value : values) {
        if (sameName(value.name, valueName)) {
            return &value;
        }
    }
    return nullptr;
}

HKEY registryRootHandle(const int index) {
    switch (index) {
    case 0:
        return HKEY_CLASSES_ROOT;
    case 1:
        return HKEY_CURRENT_USER;
    case 2:
        return HKEY_LOCAL_MACHINE;
    case 3:
        return HKEY_USERS;
    default:
        return HKEY_CURRENT_CONFIG;
    }
}

const wchar_t* registryRootName(const int index) {
    return ROOT_NAMES[size_t(index)];
}

RegistryRoots makeInitialRegistry() {
    RegistryRoots roots;
    for (int i = 0; i < REGISTRY_ROOT_COUNT; ++i) {
        roots[size_t(i)] = std::make_shared<RegistryNode>();
        roots[size_t(i)]->name = ROOT_NAMES[size_t(i)];
    }
    roots[1]->child(L"SOFTWARE");
    return roots;
}

RegistryState& registryState() {
    static RegistryState state;
    [[maybe_unused]] static const bool loaded = (loadPersistentRegistry(state.roots), true);
    return state;
}

} // namespace Tulmar::WinApi::Detail

namespace {
constexpr REGSAM ROOT_ACCESS = KEY_ALL_ACCESS;

// The key behind a handle, with the access it was opened for; null when the handle is unknown.
// Callers hold the registry lock.
const RegistryState::OpenKey* resolve(RegistryState& state, const HKEY key, RegistryState::OpenKey& rootSlot) {
    for (int i = 0; i < REGISTRY_ROOT_COUNT; ++i) {
        if (key == registryRootHandle(i)) {
            rootSlot = {state.roots[size_t(i)], ROOT_ACCESS};
            return &rootSlot;
        }
    }
    const auto found = state.handles.find(reinterpret_cast<ULONG_PTR>(key));
    return found == state.handles.end() ? nullptr : &found->second;
}

/// The open key behind `hKey` when it grants `access`; else null, with the error to answer in `error`.
const RegistryState::OpenKey* openKeyWith(RegistryState& state, const HKEY hKey, const DWORD access,
                                          RegistryState::OpenKey& rootSlot, LSTATUS& error) {
    const RegistryState::OpenKey* key = resolve(state, hKey, rootSlot);
    error = key == nullptr ? ERROR_INVALID_HANDLE : (key->access & access) == 0 ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
    return error == ERROR_SUCCESS ? key : nullptr;
}

// Splits a sub-key path at "\" ("/" is part of a name). Empty parts are skipped, but a path
// must not start with a separator.
bool splitSubKey(const LPCWSTR subKey, std::vector<std::wstring_view>& parts) {
    if (subKey == nullptr) {
        return true;
    }
    const std::wstring_view path(subKey);
    if (!path.empty() && path.front() == L'\\') {
        return false;
    }
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find(L'\\', start), path.size());
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return true;
}

HKEY addHandle(RegistryState& state, std::shared_ptr<RegistryNode> node, const REGSAM access) {
    const ULONG_PTR id = state.nextHandle;
    state.nextHandle += 4;
    state.handles[id] = {std::move(node), access};
    return reinterpret_cast<HKEY>(id);
}

// Shared by RegQueryValueExW and RegEnumValueW: the type, the size, and the bytes when they fit.
LSTATUS copyValue(const RegistryValue& value, const LPDWORD type, const LPBYTE data, const LPDWORD size) {
    if (data != nullptr && size == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    if (type != nullptr) {
        *type = value.type;
    }
    if (size == nullptr) {
        return ERROR_SUCCESS;
    }
    const DWORD needed = DWORD(value.data.size());
    if (data != nullptr) {
        if (*size < needed) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        if (needed > 0) {
            std::memcpy(data, value.data.data(), needed);
        }
    }
    *size = needed;
    return ERROR_SUCCESS;
}

LSTATUS openOrCreate(const HKEY hKey, const LPCWSTR lpSubKey, const REGSAM samDesired, const PHKEY phkResult,
                     const bool create, const LPDWORD disposition) {
    if (phkResult == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    std::vector<std::wstring_view> parts;
    if (!splitSubKey(lpSubKey, parts)) {
        return ERROR_BAD_PATHNAME;
    }
    RegistryState& state = registryState();
    std::lock_guard guard(state.mutex);
    RegistryState::OpenKey rootSlot;
    const RegistryState::OpenKey* parent = resolve(state, hKey, rootSlot);
    if (parent == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    if (create && (parent->access & KEY_CREATE_SUB_KEY) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    std::shared_ptr<RegistryNode> node = parent->node;
    bool createdAny = false;
    for (const std::wstring_view part : parts) {
        std::shared_ptr<RegistryNode> next = node->findChild(part);
        if (next == nullptr) {
            if (!create) {
                return ERROR_FILE_NOT_FOUND;
            }
            next = node->child(part);
            createdAny = true;
        }
        node = std::move(next);
    }
    if (disposition != nullptr) {
        *disposition = createdAny ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    if (createdAny) {
        persistRegistry(state.roots);
    }
    *phkResult = addHandle(state, std::move(node), samDesired);
    return ERROR_SUCCESS;
}
} // namespace

extern "C" LSTATUS RegOpenKeyExW(const HKEY hKey, const LPCWSTR lpSubKey, DWORD, const REGSAM samDesired,
                                 const PHKEY phkResult) {
    return openOrCreate(hKey, lpSubKey, samDesired, phkResult, false, nullptr);
}

extern "C" LSTATUS RegCreateKeyExW(const HKEY hKey, const LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD,
                                   const REGSAM samDesired, const LPSECURITY_ATTRIBUTES, const PHKEY phkResult,
                                   const LPDWORD lpdwDisposition) {
    return openOrCreate(hKey, lpSubKey, samDesired, phkResult, true, lpdwDisposition);
}

extern "C" LSTATUS RegQueryValueExW(const HKEY hKey, const LPCWSTR lpValueName, LPDWORD, const LPDWORD lpType,
                                    const LPBYTE lpData, const LPDWORD lpcbData) {
    RegistryState& state = registryState();
    std::lock_guard guard(state.mutex);
    RegistryState::OpenKey rootSlot;
    LSTATUS error = ERROR_SUCCESS;
    const RegistryState::OpenKey* key = openKeyWith(state, hKey, KEY_QUERY_VALUE, rootSlot, error);
    if (key == nullptr) {
        return error;
    }
    const RegistryValue* value = key->node->findValue(lpValueName == nullptr ? L"" : lpValueName);
    if (value == nullptr) {
        return ERROR_FILE_NOT_FOUND;
    }
    return copyValue(*value, lpType, lpData, lpcbData);
}

extern "C" LSTATUS RegEnumValueW(const HKEY hKey, const DWORD dwIndex, const LPWSTR lpValueName,
                                 const LPDWORD lpcchValueName, LPDWORD, const LPDWORD lpType, const LPBYTE lpData,
                                 const LPDWORD lpcbData) {
    if (lpValueName == nullptr || lpcchValueName == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    RegistryState& state = registryState();
    std::lock_guard guard(state.mutex);
    RegistryState::OpenKey rootSlot;
    LSTATUS error = ERROR_SUCCESS;
    const RegistryState::OpenKey* key = openKeyWith(state, hKey, KEY_QUERY_VALUE, rootSlot, error);
    if (key == nullptr) {
        return error;
    }
    if (dwIndex >= key->node->values.size()) {
        return ERROR_NO_MORE_ITEMS;
    }
    const RegistryValue& value = key->node->values[dwIndex];
    if (*lpcchValueName <= value.name.size()) {
        return ERROR_MORE_DATA;
    }
    std::memcpy(lpValueName, value.name.data(), value.name.size() * sizeof(wchar_t));
    lpValueName[value.name.size()] = L'\0';
    *lpcchValueName = DWORD(value.name.size());
    return copyValue(value, lpType, lpData, lpcbData);
}

extern "C" LSTATUS RegSetValueExW(const HKEY hKey, const LPCWSTR lpValueName, DWORD, const DWORD dwType,
                                  const BYTE* lpData, const DWORD cbData) {
    if (lpData == nullptr && cbData > 0) {
        return ERROR_INVALID_PARAMETER;
    }
    RegistryState& state = registryState();
    std::lock_guard guard(state.mutex);
    RegistryState::OpenKey rootSlot;
    LSTATUS error = ERROR_SUCCESS;
    const RegistryState::OpenKey* key = openKeyWith(state, hKey, KEY_SET_VALUE, rootSlot, error);
    if (key == nullptr) {
        return error;
    }
    const std::wstring_view name = lpValueName == nullptr ? L"" : lpValueName;
    RegistryValue* value = key->node->findValue(name);
    if (value == nullptr) {
        value = &key->node->values.emplace_back();
        value->name = std::wstring(name);
    }
    value->type = dwType;
    value->data.assign(lpData, lpData + cbData);
    persistRegistry(state.roots);
    return ERROR_SUCCESS;
}

extern "C" LSTATUS RegCloseKey(const HKEY hKey) {
    RegistryState& state = registryState();
    std::lock_guard guard(state.mutex);
    for (int i = 0; i < REGISTRY_ROOT_COUNT; ++i) {
        if (hKey == registryRootHandle(i)) {
            return ERROR_SUCCESS;
        }
    }
    return state.handles.erase(reinterpret_cast<ULONG_PTR>(hKey)) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

extern "C" void WinApiStandIn_ResetRegistry() {
    RegistryState& state = registryState();
    std::lock_guard guard(state.mutex);
    state.roots = makeInitialRegistry();
}
