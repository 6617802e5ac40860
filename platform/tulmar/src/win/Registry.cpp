/*
 * Reads and writes registry values addressed by a textual path, and keeps a table of install paths
 * by year in memory. Paths go through parseKeyPath, openKey turns them into a RegistryKey that
 * closes its handle on destruction, and readValue and writeValue serve the typed getters and
 * setters. Writing opens an existing key and does not create one, so createKey has to come first
 * for a new key. The install path table does not touch the registry and has its own mutex.
 */
#include "tulmar/win/Registry.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace Tulmar::WinApi {

// Ownership moves with the handle: the source is left with null, so its destructor closes nothing.
RegistryKey::RegistryKey(RegistryKey&& other) noexcept
    : mKey(std::exchange(other.mKey, nullptr)) {}

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept {
    if (this != &other) {
        // The handle held so far would leak if it were overwritten; the check above keeps a
        // self-move from closing the key it should keep.
        close();
        mKey = std::exchange(other.mKey, nullptr);
    }
    return *this;
}

RegistryKey::~RegistryKey() {
    close();
}

void RegistryKey::close() {
    if (mKey != nullptr) {
        // mKey is nulled as the handle is passed on, so a second close, such as the destructor
        // after an explicit call, does nothing.
        RegCloseKey(std::exchange(mKey, nullptr));
    }
}

namespace {
struct RootName {
    const char16_t* name;
    HKEY key;
};

const RootName ROOTS[] = {
    {u"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},     {u"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {u"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},   {u"HKEY_USERS", HKEY_USERS},
    {u"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
};

Optional<RegistryKey> openKey(const String& keyPath, const REGSAM access) {
    const Optional<Registry::KeyPath> path = Registry::parseKeyPath(keyPath);
    if (!path) {
        return NONE;
    }
    const std::wstring subKey = path->subKey.toWide();
    HKEY key = nullptr;
    if (RegOpenKeyExW(path->root, subKey.c_str(), 0, access, &key) != ERROR_SUCCESS) {
        return NONE;
    }
    return RegistryKey(key);
}

// The value's type and bytes, read whole even when it changes between the size query and the read.
Optional<std::pair<DWORD, std::vector<BYTE>>> readValue(const String& keyPath, const String& valueName) {
    const Optional<RegistryKey> key = openKey(keyPath, KEY_READ);
    if (!key) {
        return NONE;
    }
    const std::wstring name = valueName.toWide();
    std::vector<BYTE> data;
    while (true) {
        DWORD type = REG_NONE;
        DWORD size = DWORD(data.size());
        // The first pass has an empty buffer and passes null, which asks for the size alone. For a
        // 10-byte value it succeeds with size 10 against 0 bytes held, the buffer grows to 10, and
        // the second pass reads it. If the value has grown meanwhile, ERROR_MORE_DATA brings the
        // new size and the loop goes round again.
        const LSTATUS status =
            RegQueryValueExW(key->handle(), name.c_str(), nullptr, &type, data.empty() ? nullptr : data.data(), &size);
        if (status == ERROR_SUCCESS && (size <= data.size() || size == 0)) {
            data.resize(size);
            return std::pair(type, std::move(data));
        }
        if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) {
            return NONE;
        }
        data.resize(size);
    }
}

bool writeValue(const String& keyPath, const String& valueName, const DWORD type, const void* data, const DWORD size) {
    const Optional<RegistryKey> key = openKey(keyPath, KEY_SET_VALUE);
    if (!key) {
        return false;
    }
    const std::wstring name = valueName.toWide();
    return RegSetValueExW(key->handle(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}
} // namespace

Optional<Registry::KeyPath> Registry::parseKeyPath(const String& keyPath) {
    i32 split = 0;
    // The root name ends at the first slash of either kind. "HKEY_CURRENT_USER/Software/X" splits
    // at 17 and yields the subkey "Software\X"; a root alone yields an empty subkey.
    while (split < keyPath.size() && keyPath[split] != u'/' && keyPath[split] != u'\\') {
        ++split;
    }
    const String rootName = keyPath.substring(0, split);
    for (const RootName& root : ROOTS) {
        if (rootName.equalsCi(String(root.name))) {
            const String rest = split < keyPath.size() ? keyPath.substring(split + 1) : String();
            return KeyPath{root.key, rest.replaceAll(u"/", u"\\")};
        }
    }
    return NONE;
}

Optional<String> Registry::getStringValue(const String& keyPath, const String& valueName) {
    const auto value = readValue(keyPath, valueName);
    // REG_EXPAND_SZ text is returned with its %VARIABLES% unexpanded.
    if (!value || (value->first != REG_SZ && value->first != REG_EXPAND_SZ)) {
        return NONE;
    }
    const std::vector<BYTE>& bytes = value->second;
    // Stored strings may lack a terminator or have an odd byte count. The division drops an odd
    // last byte, so 7 bytes give 3 characters, and the text is then cut at the first null, if
    // there is one.
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::copy(bytes.begin(), bytes.begin() + std::ptrdiff_t(text.size() * sizeof(wchar_t)),
              reinterpret_cast<BYTE*>(text.data()));
    const size_t terminator = text.find(L'\0');
    if (terminator != std::wstring::npos) {
        text.resize(terminator);
    }
    return String(text);
}

Optional<u32> Registry::getDwordValue(const String& keyPath, const String& valueName) {
    const auto value = readValue(keyPath, valueName);
    if (!value || value->first != REG_DWORD || value->second.size() != sizeof(u32)) {
        return NONE;
    }
    u32 number = 0;
    std::copy(value->second.begin(), value->second.end(), reinterpret_cast<BYTE*>(&number));
    return number;
}

bool Registry::keyExists(const String& keyPath) {
    return openKey(keyPath, KEY_READ).has_value();
}

Expected<RegistryKey> Registry::createKey(const String& keyPath) {
    const Optional<KeyPath> path = parseKeyPath(keyPath);
    if (!path) {
        return Unexpected(String(u"The registry key \"") + keyPath + String(u"\" does not start with a known root."));
    }
    const std::wstring subKey = path->subKey.toWide();
    HKEY key = nullptr;
    // An existing key is opened rather than reported as an error, and missing parent keys are
    // created along the way.
    const LSTATUS status = RegCreateKeyExW(path->root, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) {
        return Unexpected(String(u"Could not create the registry key \"") + keyPath + String(u"\" (error ") +
                          String::fromInt(status) + String(u")."));
    }
    return RegistryKey(key);
}

bool Registry::setValue(const String& keyPath, const String& valueName, const String& text) {
    const std::wstring wide = text.toWide();
    // The size of a registry string includes its terminator: "abc" is stored as 8 bytes.
    return writeValue(keyPath, valueName, REG_SZ, wide.c_str(), DWORD((wide.size() + 1) * sizeof(wchar_t)));
}

bool Registry::setValue(const String& keyPath, const String& valueName, const u32 value) {
    return writeValue(keyPath, valueName, REG_DWORD, &value, sizeof(value));
}

namespace {
struct InstallPaths {
    std::mutex mutex;
    std::map<i32, Io::Path> paths;
};

InstallPaths& installPaths() {
    static InstallPaths table;
    return table;
}
} // namespace

Optional<Io::Path> maxInstallPath(const i32 year) {
    InstallPaths& table = installPaths();
    std::lock_guard guard(table.mutex);
    const auto found = table.paths.find(year);
    // The path is copied out while the lock is held, as another thread may replace or erase the
    // entry right after.
    return found == table.paths.end() ? Optional<Io::Path>() : Optional<Io::Path>(found->second);
}

void setMaxInstallPath(const i32 year, const Optional<Io::Path>& path) {
    InstallPaths& table = installPaths();
    std::lock_guard guard(table.mutex);
    if (path) {
        table.paths[year] = *path;
    } else {
        table.paths.erase(year);
    }
}

} // namespace Tulmar::WinApi
