#pragma once

// The registry's in-memory tree, shared by the Reg* functions and the file load and save.

#include "winapi/System.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tulmar::WinApi::Detail {

struct RegistryValue {
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

/// One key: sub-keys and values in the order they were created. Names compare case-insensitively.
struct RegistryNode {
    std::wstring name;
    std::vector<std::shared_ptr<RegistryNode>> children;
    std::vector<RegistryValue> values;

    std::shared_ptr<RegistryNode> findChild(std::wstring_view childName) const;
    /// The existing child of that name, or a new one.
    std::shared_ptr<RegistryNode> child(std::wstring_view childName);
    RegistryValue* findValue(std::wstring_view valueName);
};

inline constexpr int REGISTRY_ROOT_COUNT = 5;
using RegistryRoots = std::array<std::shared_ptr<RegistryNode>, REGISTRY_ROOT_COUNT>;

/// The five roots, by index, with their names as they appear in the saved file.
HKEY registryRootHandle(int index);
const wchar_t* registryRootName(int index);
/// Fresh roots holding only HKEY_CURRENT_USER\SOFTWARE.
RegistryRoots makeInitialRegistry();

/// The tree and the open handles, behind one lock.
struct RegistryState {
    struct OpenKey {
        std::shared_ptr<RegistryNode> node;
        REGSAM access = 0;
    };

    std::mutex mutex;
    RegistryRoots roots = makeInitialRegistry();
    std::unordered_map<ULONG_PTR, OpenKey> handles;
    ULONG_PTR nextHandle = 0x1000;
};

/// The process's registry: on first use it takes the tree this user's earlier processes left (see RegistryFile.cpp).
RegistryState& registryState();

/// Replaces `roots` by the tree kept for this user, when there is a whole one.
void loadPersistentRegistry(RegistryRoots& roots);
/// Keeps the tree for this user's later processes, written whole or not at all. The caller holds the registry lock.
void persistRegistry(const RegistryRoots& roots);

} // namespace Tulmar::WinApi::Detail
