#pragma once

// The Windows services that the bootstrap uses, and nothing else. Its logic is written against this interface once;
// Win32OsLayer is the one implementation, which calls the Windows API by name.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Tulmar::Vantor::Bootstrap {

class OsLayer {
public:
    /// A process or token handle; null is no handle.
    using Handle = void*;

    virtual ~OsLayer() = default;

    // ---- The own module's resources
    /// The bytes of a resource of the bootstrap's own module, in place in the loaded program; empty (null, 0) when
    /// the resource is missing.
    virtual std::span<const std::byte> findResource(const std::wstring& name, const std::wstring& type) = 0;

    // ---- Temporary path and environment: the contracts of GetTempPathW and GetEnvironmentVariableW
    /// The length copied (without terminator), the size needed (with it) when the buffer is too small, 0 on failure.
    virtual std::uint32_t tempPath(std::span<wchar_t> buffer) = 0;
    /// The same contract; an empty buffer asks for the size needed.
    virtual std::uint32_t environmentVariable(const std::wstring& name, std::span<wchar_t> buffer) = 0;

    // ---- Machine checks
    /// Whether the bootstrap runs as a 32-bit process on 64-bit Windows; false also when the question fails.
    virtual bool isWow64Process() = 0;
    /// Whether Windows is at least this version (each of the three fields tested "greater or equal").
    virtual bool isWindowsVersionAtLeast(std::uint32_t major, std::uint32_t minor, std::uint16_t servicePackMajor) = 0;
    /// The processor's CPUID answer: EAX, EBX, ECX, EDX.
    virtual std::array<int, 4> cpuid(int leaf, int subLeaf) = 0;
    /// Whether the library can be loaded (it is freed again at once).
    virtual bool canLoadLibrary(const std::wstring& name) = 0;

    // ---- Files and folders
    /// Creates or truncates the file and writes all the bytes with one write: false when the file cannot be created
    /// or the bytes did not all reach it.
    virtual bool writeFile(const std::wstring& path, std::span<const std::byte> bytes) = 0;
    virtual bool removeFile(const std::wstring& path) = 0;
    /// Creates a folder that only Administrators and SYSTEM may write (or enter). False when it cannot be created,
    /// also when the name exists.
    virtual bool createPrivateFolder(const std::wstring& path) = 0;
    virtual bool removeFolder(const std::wstring& path) = 0;
    /// Fills the bytes from the system's cryptographic generator; false when it fails.
    virtual bool randomBytes(std::span<std::byte> bytes) = 0;
    /// The process's working folder as a full path; none when it cannot be read.
    virtual std::optional<std::wstring> currentDirectory() = 0;

    // ---- Processes
    /// Starts the program with the verb "runas" (administrator rights) in `directory`; shown minimised without
    /// activation, or normally. The child's process handle, or null when it was not started.
    virtual Handle startElevated(const std::wstring& path, const std::wstring& parameters,
                                 const std::wstring& directory, bool minimised) = 0;
    /// Waits for the process to end, at most `timeoutMs` when given: true once it has ended, false when the time ran
    /// out or the wait failed.
    virtual bool waitForProcess(Handle process, std::optional<std::uint32_t> timeoutMs) = 0;
    /// The exit code of an ended process; none when it cannot be read.
    virtual std::optional<std::uint32_t> exitCode(Handle process) = 0;
    /// Closes a process or token handle.
    virtual void closeHandle(Handle handle) = 0;

    // ---- Message box, console and the wide standard streams
    /// A box with one OK button and no owner; returns once the user has closed it.
    virtual void showMessageBox(const std::wstring& text, const std::wstring& caption) = 0;
    virtual bool attachParentConsole() = 0;
    virtual bool allocateConsole() = 0;
    /// Re-opens standard input on the console's input, then standard output and standard error on its output.
    virtual void reopenStandardStreams() = 0;
    /// Write to the wide standard streams and flush.
    virtual void writeStandardOutput(const std::wstring& text) = 0;
    virtual void writeStandardError(const std::wstring& text) = 0;

    // ---- Rights
    /// Whether the calling thread's effective token is a member of the built-in Administrators group.
    virtual bool isAdministrator() = 0;
    /// The own process's token opened for querying, or null.
    virtual Handle openOwnToken() = 0;
    /// The token's elevation type (1 default, 2 full, 3 limited); none when it cannot be read.
    virtual std::optional<std::uint32_t> tokenElevationType(Handle token) = 0;
};

} // namespace Tulmar::Vantor::Bootstrap
