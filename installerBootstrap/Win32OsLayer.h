/*
 * Puts the Windows calls the bootstrap needs behind the OsLayer interface, so that code written
 * against OsLayer can run on this class or on a test double. Results come back as a bool, an
 * optional, a count or a view of bytes. A Handle from startElevated goes on to waitForProcess and
 * exitCode, one from openOwnToken goes to tokenElevationType, and closeHandle takes either.
 */
#pragma once

// The bootstrap's services from the Windows API.

#include "OsLayer.h"

namespace Tulmar::Vantor::Bootstrap {

// Declares no fields, so a Handle has to be kept and closed by the caller.
class Win32OsLayer final : public OsLayer {
public:
    std::span<const std::byte> findResource(const std::wstring& name, const std::wstring& type) override;
    std::uint32_t tempPath(std::span<wchar_t> buffer) override;
    std::uint32_t environmentVariable(const std::wstring& name, std::span<wchar_t> buffer) override;
    bool isWow64Process() override;
    bool isWindowsVersionAtLeast(std::uint32_t major, std::uint32_t minor, std::uint16_t servicePackMajor) override;
    std::array<int, 4> cpuid(int leaf, int subLeaf) override;
    bool canLoadLibrary(const std::wstring& name) override;
    bool writeFile(const std::wstring& path, std::span<const std::byte> bytes) override;
    bool removeFile(const std::wstring& path) override;
    bool createPrivateFolder(const std::wstring& path) override;
    bool removeFolder(const std::wstring& path) override;
    bool randomBytes(std::span<std::byte> bytes) override;
    std::optional<std::wstring> currentDirectory() override;
    Handle startElevated(const std::wstring& path, const std::wstring& parameters, const std::wstring& directory,
                         bool minimised) override;
    // An empty timeout is a different request from a timeout of 0, hence an optional and not a
    // plain number.
    bool waitForProcess(Handle process, std::optional<std::uint32_t> timeoutMs) override;
    std::optional<std::uint32_t> exitCode(Handle process) override;
    void closeHandle(Handle handle) override;
    void showMessageBox(const std::wstring& text, const std::wstring& caption) override;
    bool attachParentConsole() override;
    bool allocateConsole() override;
    void reopenStandardStreams() override;
    void writeStandardOutput(const std::wstring& text) override;
    void writeStandardError(const std::wstring& text) override;
    bool isAdministrator() override;
    Handle openOwnToken() override;
    std::optional<std::uint32_t> tokenElevationType(Handle token) override;
};

} // namespace Tulmar::Vantor::Bootstrap
