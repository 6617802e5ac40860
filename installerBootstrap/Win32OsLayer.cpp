#include "Win32OsLayer.h"

// <windows.h> first: the other Windows headers build on its types.
#include <windows.h>

#include <bcrypt.h>
#include <intrin.h>
#include <sddl.h>

#include <cstdio>
#include <cstdlib>

namespace Tulmar::Vantor::Bootstrap {
namespace {
// Full control for the built-in Administrators and for SYSTEM, inherited by the files inside, and nothing for
// anybody else; "P" keeps the temporary folder's own entries from being inherited.
constexpr const wchar_t* privateFolderDescriptor = L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)";

DWORD bufferSize(const std::span<wchar_t> buffer) {
    return DWORD(buffer.size());
}

void writeWide(FILE* stream, const std::wstring& text) {
    std::fputws(text.c_str(), stream);
    std::fflush(stream);
}
} // namespace

std::span<const std::byte> Win32OsLayer::findResource(const std::wstring& name, const std::wstring& type) {
    const HMODULE self = GetModuleHandleW(nullptr);
    const HRSRC resource = FindResourceW(self, name.c_str(), type.c_str());
    if (resource == nullptr) {
        return {};
    }
    const HGLOBAL loaded = LoadResource(self, resource);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        return {};
    }
    return {static_cast<const std::byte*>(bytes), SizeofResource(self, resource)};
}

std::uint32_t Win32OsLayer::tempPath(const std::span<wchar_t> buffer) {
    return GetTempPathW(bufferSize(buffer), buffer.data());
}

std::uint32_t Win32OsLayer::environmentVariable(const std::wstring& name, const std::span<wchar_t> buffer) {
    return GetEnvironmentVariableW(name.c_str(), buffer.empty() ? nullptr : buffer.data(), bufferSize(buffer));
}

bool Win32OsLayer::isWow64Process() {
    BOOL wow64 = FALSE;
    // The call's own result is not consulted: a failed question leaves the flag false, which refuses the machine.
    IsWow64Process(GetCurrentProcess(), &wow64);
    return wow64 != FALSE;
}

bool Win32OsLayer::isWindowsVersionAtLeast(const std::uint32_t major, const std::uint32_t minor,
                                           const std::uint16_t servicePackMajor) {
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    version.dwMajorVersion = major;
    version.dwMinorVersion = minor;
    version.wServicePackMajor = servicePackMajor;
    ULONGLONG conditions = 0;
    conditions = VerSetConditionMask(conditions, VER_MAJORVERSION, VER_GREATER_EQUAL);
    conditions = VerSetConditionMask(conditions, VER_MINORVERSION, VER_GREATER_EQUAL);
    conditions = VerSetConditionMask(conditions, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&version, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, conditions) !=
           FALSE;
}

std::array<int, 4> Win32OsLayer::cpuid(const int leaf, const int subLeaf) {
    std::array<int, 4> registers{};
    __cpuidex(registers.data(), leaf, subLeaf);
    return registers;
}

bool Win32OsLayer::canLoadLibrary(const std::wstring& name) {
    const HMODULE library = LoadLibraryW(name.c_str());
    if (library == nullptr) {
        return false;
    }
    FreeLibrary(library);
    return true;
}

bool Win32OsLayer::writeFile(const std::wstring& path, const std::span<const std::byte> bytes) {
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && !std::ferror(file);
    // Bytes still buffered reach the disk only on closing, which can fail too.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

bool Win32OsLayer::removeFile(const std::wstring& path) {
    return _wremove(path.c_str()) == 0;
}

bool Win32OsLayer::createPrivateFolder(const std::wstring& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(privateFolderDescriptor, SDDL_REVISION_1, &descriptor,
                                                              nullptr)) {
        return false;
    }
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof(attributes);
    attributes.lpSecurityDescriptor = descriptor;
    attributes.bInheritHandle = FALSE;
    const bool created = CreateDirectoryW(path.c_str(), &attributes) != FALSE;
    LocalFree(descriptor);
    return created;
}

bool Win32OsLayer::removeFolder(const std::wstring& path) {
    return RemoveDirectoryW(path.c_str()) != FALSE;
}

bool Win32OsLayer::randomBytes(const std::span<std::byte> bytes) {
    return BCRYPT_SUCCESS(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(bytes.data()), ULONG(bytes.size()),
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

std::optional<std::wstring> Win32OsLayer::currentDirectory() {
    wchar_t* folder = _wgetcwd(nullptr, 0);
    if (folder == nullptr) {
        return std::nullopt;
    }
    std::wstring result(folder);
    std::free(folder);
    return result;
}

OsLayer::Handle Win32OsLayer::startElevated(const std::wstring& path, const std::wstring& parameters,
                                            const std::wstring& directory, const bool minimised) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // The shell's own error dialogs stay on: they tell the user why a start failed.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = nullptr;
    info.lpVerb = L"runas";
    info.lpFile = path.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = directory.c_str();
    info.nShow = minimised ? SW_SHOWMINNOACTIVE : SW_SHOW;
    if (!ShellExecuteExW(&info)) {
        return nullptr;
    }
    return info.hProcess;
}

bool Win32OsLayer::waitForProcess(const Handle process, const std::optional<std::uint32_t> timeoutMs) {
    return WaitForSingleObject(process, timeoutMs.value_or(INFINITE)) == WAIT_OBJECT_0;
}

std::optional<std::uint32_t> Win32OsLayer::exitCode(const Handle process) {
    DWORD code = 1;
    if (!GetExitCodeProcess(process, &code)) {
        return std::nullopt;
    }
    return code;
}

void Win32OsLayer::closeHandle(const Handle handle) {
    CloseHandle(handle);
}

void Win32OsLayer::showMessageBox(const std::wstring& text, const std::wstring& caption) {
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

bool Win32OsLayer::attachParentConsole() {
    return AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
}

bool Win32OsLayer::allocateConsole() {
    return AllocConsole() != FALSE;
}

void Win32OsLayer::reopenStandardStreams() {
    _wfreopen(L"CONIN$", L"r", stdin);
    _wfreopen(L"CONOUT$", L"w", stdout);
    _wfreopen(L"CONOUT$", L"w", stderr);
}

void Win32OsLayer::writeStandardOutput(const std::wstring& text) {
    writeWide(stdout, text);
}

void Win32OsLayer::writeStandardError(const std::wstring& text) {
    writeWide(stderr, text);
}

bool Win32OsLayer::isAdministrator() {
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                  0, &administrators)) {
        return false;
    }
    BOOL member = FALSE;
    const bool checked = CheckTokenMembership(nullptr, administrators, &member) != FALSE;
    FreeSid(administrators);
    return checked && member != FALSE;
}

OsLayer::Handle Win32OsLayer::openOwnToken() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return nullptr;
    }
    return token;
}

std::optional<std::uint32_t> Win32OsLayer::tokenElevationType(const Handle token) {
    DWORD type = 0;
    DWORD length = 0;
    if (!GetTokenInformation(token, TokenElevationType, &type, sizeof(type), &length)) {
        return std::nullopt;
    }
    return type;
}

} // namespace Tulmar::Vantor::Bootstrap
