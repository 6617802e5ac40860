#include "LibrarySearch.h"

#include <windows.h>

#include <shlobj.h>

#include <vector>

namespace Tulmar::Vantor::LoaderStub {

namespace {

const std::wstring PRODUCT_WORD = L"Vantor";
const std::wstring PRODUCT_NAME = L"Vantor Renderer";
const std::wstring BUILD_NAME = L"Release";
const std::wstring REGISTRY_KEY = L"HKEY_LOCAL_MACHINE\\Software\\VantorRenderer";

/// Windows' largest environment value, in characters.
constexpr DWORD MAX_VARIABLE_LENGTH = 32767;
/// The registry value is a path of at most MAX_PATH characters, terminator included (520 bytes on Windows).
constexpr DWORD REGISTRY_BUFFER_CHARS = MAX_PATH;

std::wstring upperAscii(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'a' && c <= L'z') {
            c = wchar_t(c - L'a' + L'A');
        }
    }
    return text;
}

std::wstring readVariable(const std::wstring& name) {
    std::vector<wchar_t> buffer(MAX_VARIABLE_LENGTH + 1, L'\0');
    const DWORD length = GetEnvironmentVariableW(name.c_str(), buffer.data(), DWORD(buffer.size()));
    if (length == 0 || length > MAX_VARIABLE_LENGTH) {
        return {};
    }
    return std::wstring(buffer.data(), length);
}

std::wstring joinPath(const std::wstring& folder, const std::wstring& part) {
    if (folder.empty()) {
        return part;
    }
    const wchar_t last = folder.back();
    return last == L'/' || last == L'\\' ? folder + part : folder + L"/" + part;
}

enum class Presence { PRESENT, MISSING, UNREADABLE };

/// Whether a folder (or, with `wantFile`, a file that is no folder) is there. Only the four errors by which
/// Windows says that a path does not exist count as missing; any other refusal makes the path unreadable.
Presence probe(const std::wstring& path, const bool wantFile) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
        case ERROR_INVALID_NAME:
            return Presence::MISSING;
        default:
            return Presence::UNREADABLE;
        }
    }
    const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return isFolder == !wantFile ? Presence::PRESENT : Presence::MISSING;
}

HKEY rootKeyNamed(const std::wstring& name) {
    static const std::pair<const wchar_t*, HKEY> ROOTS[] = {{L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
                                                            {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                                                            {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                                                            {L"HKEY_USERS", HKEY_USERS},
                                                            {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG}};
    for (const auto& [rootName, key] : ROOTS) {
        if (name == rootName) {
            return key;
        }
    }
    return nullptr;
}

} // namespace

std::wstring loadPathVariableName(const std::wstring& version) {
    return upperAscii(PRODUCT_WORD) + L"_3DSMAX_" + version + L"_LOAD_PATH";
}

std::wstring registryValueName(const std::wstring& version) {
    return PRODUCT_WORD + L"3dsMax" + version + L"LoadPath";
}

std::wstring libraryFileName(const StubIdentity& identity) {
    return identity.baseName + L"_" + BUILD_NAME + L"-" + identity.version + L".dll";
}

std::wstring readLoadPathVariable(const std::wstring& name) {
    std::wstring value = readVariable(name);
    const size_t first = value.find_first_not_of(L' ');
    if (first == std::wstring::npos) {
        return {};
    }
    value = value.substr(first, value.find_last_not_of(L' ') - first + 1);
    if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"') {
        value = value.substr(1, value.size() - 2);
    } else if (value == L"\"") {
        value.clear();
    }
    return value;
}

std::wstring readRegistryString(const std::wstring& keyText, const std::wstring& valueName) {
    const size_t split = keyText.find_first_of(L"\\/");
    if (split == std::wstring::npos) {
        return {};
    }
    const HKEY root = rootKeyNamed(keyText.substr(0, split));
    if (root == nullptr) {
        return {};
    }
    std::wstring subKey = keyText.substr(split + 1);
    for (wchar_t& c : subKey) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return {};
    }
    wchar_t buffer[REGISTRY_BUFFER_CHARS] = {};
    DWORD type = REG_NONE;
    DWORD bytes = sizeof(buffer);
    const LSTATUS status =
        RegQueryValueExW(key, valueName.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || bytes > sizeof(buffer)) {
        return {};
    }
    // The stored value need not end in a terminator; one that fills the whole buffer without one is cut short and
    // gives no candidate.
    const std::wstring value(buffer, bytes / sizeof(wchar_t));
    const size_t terminator = value.find(L'\0');
    if (terminator == std::wstring::npos && value.size() == REGISTRY_BUFFER_CHARS) {
        return {};
    }
    return terminator == std::wstring::npos ? value : value.substr(0, terminator);
}

std::wstring programFilesCandidate(const std::wstring& version) {
    std::wstring folder;
    PWSTR known = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_ProgramFilesX64, 0, nullptr, &known) == S_OK && known != nullptr) {
        folder = std::wstring(known) + L"/";
    } else {
        folder = readVariable(L"ProgramFiles");
    }
    CoTaskMemFree(known);
    if (folder.empty()) {
        return {};
    }
    return joinPath(joinPath(joinPath(folder, PRODUCT_WORD), PRODUCT_NAME + L" for 3ds Max"), version);
}

std::wstring findPluginLibrary(const StubIdentity& identity) {
    const std::wstring candidates[] = {
        readLoadPathVariable(loadPathVariableName(identity.version)),
        readRegistryString(REGISTRY_KEY, registryValueName(identity.version)),
        programFilesCandidate(identity.version),
    };
    for (const std::wstring& folder : candidates) {
        if (folder.empty() || probe(folder, false) != Presence::PRESENT) {
            continue;
        }
        const std::wstring path = joinPath(folder, libraryFileName(identity));
        if (probe(path, true) == Presence::PRESENT) {
            return path;
        }
    }
    return {};
}

} // namespace Tulmar::Vantor::LoaderStub
