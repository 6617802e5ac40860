/*
 * Stands in for Windows in the tests: the public fields in the first group say how the machine
 * answers, those in the second collect what the bootstrap did. A new object describes a machine on
 * which an installation succeeds, so a test changes just the field it is about. Files and folders
 * live in containers that writeFile, createPrivateFolder and the remove methods keep consistent,
 * which lets a test read off what was left behind. Started programs and the token get handles from
 * one counter, and openHandles shows those not yet closed. Not every request goes into calls; some
 * show up in a container or text of their own.
 */
#pragma once

// A test double of the bootstrap's Windows services: a machine described by the test, files and folders in memory,
// and a record of every request. Each child program answers from a script keyed by its file name.

#include "BootstrapTestSupport.h"
#include "EmbeddedFiles.h"
#include "OsLayer.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace Tulmar::Vantor::Bootstrap::Testing {

/// The UTF-16LE bytes of a name, as a name resource holds them.
inline std::vector<std::byte> utf16le(const std::wstring& text) {
    // The low byte goes first and no terminator is added: the letter A becomes 0x41, 0x00.
    std::vector<std::byte> bytes;
    for (const wchar_t c : text) {
        bytes.push_back(std::byte(c & 0xFF));
        bytes.push_back(std::byte((c >> 8) & 0xFF));
    }
    return bytes;
}

inline std::vector<std::byte> bytesOf(const std::string& text) {
    std::vector<std::byte> bytes;
    for (const char c : text) {
        bytes.push_back(std::byte(c));
    }
    return bytes;
}

class FakeOsLayer final : public OsLayer {
public:
    // How a started program behaves. starts false makes startElevated return null, ends false
    // makes the wait fail, and an empty exitCode means the code cannot be read.
    struct Program {
        bool starts = true;
        bool ends = true;
        std::optional<std::uint32_t> exitCode = 0;
    };
    // One request to startElevated. The timeout is filled in later by waitForProcess and stays
    // empty if there is no wait.
    struct Start {
        std::wstring path;
        std::wstring parameters;
        std::wstring directory;
        bool minimised = false;
        std::optional<std::uint32_t> timeoutMs;
    };

    // ---- The machine, as the test describes it
    std::map<std::pair<std::wstring, std::wstring>, std::vector<std::byte>> resources;
    // A value other than 0 is returned as it stands and the buffer is left untouched, which
    // imitates a path too long for it.
    std::uint32_t tempPathAnswer = 0; ///< 0: the length of tempPathValue (or 0 without one)
    std::optional<std::wstring> tempPathValue = L"C:\\Temp\\";
    std::map<std::wstring, std::wstring> environment;
    bool wow64 = true;
    bool windows7OrLater = true;
    bool sse41 = true;
    bool runtimePresent = true;
    int failingWrite = -1;              ///< the index of the writeFile call that fails
    std::set<std::wstring> unremovable; ///< file names that cannot be removed
    bool folderCreationFails = false;
    bool randomFails = false;
    std::optional<std::wstring> workingFolder = L"C:\\Work";
    std::map<std::wstring, Program> programs; ///< by file name; others start and end with 0
    bool parentConsole = true;
    bool canAllocateConsole = true;
    bool administrator = true;
    bool tokenOpens = true;
    std::optional<std::uint32_t> elevationType = 3;

    // ---- What happened
    std::vector<std::wstring> calls;
    std::map<std::wstring, std::vector<std::byte>> files;
    // The addresses passed to writeFile, one for each attempt, failed ones included. Its size also
    // serves as the index of the next write.
    std::vector<const std::byte*> writtenData;
    std::set<std::wstring> folders;
    // Attempts in order, also those that failed; folders holds the ones that exist now.
    std::vector<std::wstring> createdFolders;
    std::vector<Start> starts;
    std::set<Handle> openHandles;
    std::wstring standardOutput;
    std::wstring standardError;
    std::vector<std::pair<std::wstring, std::wstring>> messageBoxes; ///< text and caption

    // Pairs embeddedFiles[i] with carriedNames()[i], so both must keep the same order and the name
    // list must be at least as long. The content includes the file's name, which makes each file's
    // bytes different. Copying the wide characters to char one by one is enough because the names
    // are plain ASCII.
    FakeOsLayer() {
        const auto& names = carriedNames();
        for (size_t i = 0; i < embeddedFiles.size(); ++i) {
            resources[{embeddedFiles[i].nameResource, nameResourceType}] = utf16le(names[i]);
            resources[{embeddedFiles[i].dataResource, dataResourceType}] =
                bytesOf("bytes of " + std::string(names[i].begin(), names[i].end()));
        }
    }

    // The first folder asked for, even if its creation failed; empty when none was asked for.
    std::wstring extractionFolder() const { return createdFolders.empty() ? std::wstring() : createdFolders.front(); }
    std::wstring extractedPath(const std::wstring& name) const { return extractionFolder() + L"/" + name; }
    // Compares whole entries, so a removal has to be given with its path, as in "removeFile "
    // followed by the path.
    size_t callCount(const std::wstring& call) const { return size_t(std::count(calls.begin(), calls.end(), call)); }

    // Returns a view into the resources map, not a copy. It stays valid until that entry is
    // changed or erased. A missing resource gives an empty view.
    std::span<const std::byte> findResource(const std::wstring& name, const std::wstring& type) override {
        const auto found = resources.find({name, type});
        if (found == resources.end()) {
            return {};
        }
        return found->second;
    }

    std::uint32_t tempPath(const std::span<wchar_t> buffer) override {
        calls.emplace_back(L"tempPath");
        // Tested before tempPathAnswer, so a missing value gives 0 whatever the answer is set to.
        if (!tempPathValue) {
            return 0;
        }
        if (tempPathAnswer != 0) {
            return tempPathAnswer;
        }
        return copyOrNeeded(*tempPathValue, buffer);
    }

    // An absent variable and an empty one both give 0, as the length of an empty value is 0 too.
    std::uint32_t environmentVariable(const std::wstring& name, const std::span<wchar_t> buffer) override {
        const auto found = environment.find(name);
        if (found == environment.end()) {
            return 0;
        }
        return copyOrNeeded(found->second, buffer);
    }

    bool isWow64Process() override { return record(L"isWow64Process", wow64); }
    bool isWindowsVersionAtLeast(const std::uint32_t major, const std::uint32_t minor,
                                 const std::uint16_t servicePackMajor) override {
        // Says yes to the exact question 6.1 without a service pack and no to others, so asking
        // for a different minimum version makes the tests fail.
        return record(L"isWindowsVersionAtLeast", major == 6 && minor == 1 && servicePackMajor == 0 && windows7OrLater);
    }
    std::array<int, 4> cpuid(const int leaf, const int subLeaf) override {
        calls.emplace_back(L"cpuid");
        // Element 2 is the ECX register; bit 19 of it at leaf 1 reports SSE4.1.
        return {0, 0, leaf == 1 && subLeaf == 0 && sse41 ? 1 << 19 : 0, 0};
    }
    bool canLoadLibrary(const std::wstring& name) override {
        return record(L"canLoadLibrary", name == L"api-ms-win-crt-conio-l1-1-0.dll" && runtimePresent);
    }

    // Refuses a path that ends in a slash, which means an empty file name, and a path in a folder
    // that does not exist.
    bool writeFile(const std::wstring& path, const std::span<const std::byte> bytes) override {
        const int index = int(writtenData.size());
        writtenData.push_back(bytes.data());
        const size_t separator = path.find_last_of(L"/\\");
        const std::wstring folder = separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
        if (path.ends_with(L'/') || !folders.contains(folder)) {
            return false;
        }
        // Stored before the scripted failure is reported, so a failed write leaves a file behind
        // and the caller has to remove it.
        files[path].assign(bytes.begin(), bytes.end());
        return index != failingWrite;
    }
    bool removeFile(const std::wstring& path) override {
        calls.push_back(L"removeFile " + path);
        const size_t separator = path.find_last_of(L"/\\");
        // An unremovable file fails the first test, so erase is not reached and the file stays.
        // Removing a file that does not exist fails as well.
        return !unremovable.contains(path.substr(separator + 1)) && files.erase(path) == 1;
    }
    bool createPrivateFolder(const std::wstring& path) override {
        createdFolders.push_back(path);
        // insert reports false for a folder that already exists, so creation succeeds only for a
        // new one.
        return !folderCreationFails && folders.insert(path).second;
    }
    bool removeFolder(const std::wstring& path) override {
        calls.push_back(L"removeFolder " + path);
        // A folder that still holds a file is not removed, as on Windows. The added slash keeps a
        // folder whose name merely begins the same from matching.
        const bool empty = std::none_of(files.begin(), files.end(),
                                        [&](const auto& file) { return file.first.starts_with(path + L"/"); });
        return empty && folders.erase(path) == 1;
    }
    bool randomBytes(const std::span<std::byte> bytes) override {
        if (randomFails) {
            return false;
        }
        // Every draw differs from the ones before, also across doubles.
        static unsigned counter = 0;
        // The bytes run 37, 74, 111 and so on; the seventh is 259 % 256 = 3. As 37 is odd, 256
        // bytes in a row are all different before the sequence repeats.
        for (std::byte& b : bytes) {
            b = std::byte(++counter * 37 % 256);
        }
        return true;
    }
    std::optional<std::wstring> currentDirectory() override { return workingFolder; }

    // The start is recorded before the script is asked, so a test also sees a start that was
    // declined.
    Handle startElevated(const std::wstring& path, const std::wstring& parameters, const std::wstring& directory,
                         const bool minimised) override {
        starts.push_back({path, parameters, directory, minimised, std::nullopt});
        if (!programFor(path).starts) {
            return nullptr;
        }
        return open(path);
    }
    bool waitForProcess(const Handle process, const std::optional<std::uint32_t> timeoutMs) override {
        // Written to the latest start, so a program must be waited for before the next one is
        // started.
        starts.back().timeoutMs = timeoutMs;
        return programFor(processes.at(process)).ends;
    }
    std::optional<std::uint32_t> exitCode(const Handle process) override {
        return programFor(processes.at(process)).exitCode;
    }
    // The handle leaves openHandles but keeps its entry in processes.
    void closeHandle(const Handle handle) override {
        calls.emplace_back(L"closeHandle");
        openHandles.erase(handle);
    }

    void showMessageBox(const std::wstring& text, const std::wstring& caption) override {
        messageBoxes.emplace_back(text, caption);
    }
    bool attachParentConsole() override { return record(L"attachParentConsole", parentConsole); }
    bool allocateConsole() override { return record(L"allocateConsole", canAllocateConsole); }
    void reopenStandardStreams() override { calls.emplace_back(L"reopenStandardStreams"); }
    void writeStandardOutput(const std::wstring& text) override {
        calls.emplace_back(L"writeStandardOutput");
        standardOutput += text;
    }
    void writeStandardError(const std::wstring& text) override { standardError += text; }

    bool isAdministrator() override { return record(L"isAdministrator", administrator); }
    Handle openOwnToken() override {
        calls.emplace_back(L"openOwnToken");
        return tokenOpens ? open(L"token") : nullptr;
    }
    std::optional<std::uint32_t> tokenElevationType(Handle) override { return elevationType; }

private:
    std::map<Handle, std::wstring> processes;
    std::uintptr_t nextHandle = 0x100;

    bool record(const wchar_t* call, const bool answer) {
        calls.emplace_back(call);
        return answer;
    }
    Handle open(const std::wstring& what) {
        // The first handle is 0x104 and each later one is 4 higher, so none is null and none is
        // used twice within a fake.
        const auto handle = reinterpret_cast<Handle>(nextHandle += 4);
        processes[handle] = what;
        openHandles.insert(handle);
        return handle;
    }
    // Matches on the end of the path, since the folder is random and unknown when the script is
    // written. A program without a script starts, ends and returns 0.
    Program programFor(const std::wstring& path) const {
        for (const auto& [name, program] : programs) {
            if (path.ends_with(name)) {
                return program;
            }
        }
        return {};
    }
    static std::uint32_t copyOrNeeded(const std::wstring& value, const std::span<wchar_t> buffer) {
        if (value.size() + 1 > buffer.size()) {
            return std::uint32_t(value.size() + 1);
        }
        std::copy(value.begin(), value.end(), buffer.begin());
        buffer[value.size()] = L'\0';
        return std::uint32_t(value.size());
    }
};

} // namespace Tulmar::Vantor::Bootstrap::Testing
