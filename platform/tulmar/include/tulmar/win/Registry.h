#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/String.h"
#include "tulmar/io/Path.h"

#include "winapi/System.h"

namespace Tulmar::WinApi {

/// An open registry key that closes itself.
class RegistryKey {
public:
    RegistryKey() = default;
    explicit RegistryKey(HKEY key)
        : mKey(key) {}
    RegistryKey(RegistryKey&& other) noexcept;
    RegistryKey& operator=(RegistryKey&& other) noexcept;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey();

    HKEY handle() const { return mKey; }
    bool isOpen() const { return mKey != nullptr; }
    void close();

private:
    HKEY mKey = nullptr;
};

/// The registry in the base library's notation: a key path is the root's name followed by the
/// sub-keys, separated by "/" or "\" ("HKEY_CURRENT_USER/SOFTWARE/Vantor"). Every "/" becomes "\"
/// before the path reaches the registry, so no key name made here holds a "/".
class Registry {
public:
    /// The root and the sub-key (with "\" separators) of a key path; none for an unknown root.
    struct KeyPath {
        HKEY root = nullptr;
        String subKey;
    };
    static Optional<KeyPath> parseKeyPath(const String& keyPath);

    /// A REG_SZ or REG_EXPAND_SZ value up to its first terminator (a value stored without one is
    /// read whole, never past its end); none when missing or of another type.
    static Optional<String> getStringValue(const String& keyPath, const String& valueName);
    static Optional<u32> getDwordValue(const String& keyPath, const String& valueName);
    static bool keyExists(const String& keyPath);
    /// Creates the key and any missing keys above it, or opens it when it exists.
    static Expected<RegistryKey> createKey(const String& keyPath);
    /// Writes a REG_SZ value (with its terminator) into an existing key.
    static bool setValue(const String& keyPath, const String& valueName, const String& text);
    static bool setValue(const String& keyPath, const String& valueName, u32 value);
};

/// The installation folder of 3ds Max `year`, from the table below; none when not installed.
Optional<Io::Path> maxInstallPath(i32 year);
/// Sets (or, with none, removes) the installation folder reported for `year`.
void setMaxInstallPath(i32 year, const Optional<Io::Path>& path);

} // namespace Tulmar::WinApi
