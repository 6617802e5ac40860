#include "Installation.h"

#include "BootstrapSettings.h"
#include "EmbeddedFiles.h"
#include "ProcessRunner.h"
#include "Report.h"
#include "WideException.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Tulmar::Vantor::Bootstrap {
namespace {
constexpr std::uint32_t redistributableTimeoutMs = 60000;
constexpr std::uint32_t longestEnvironmentValue = 32767;
constexpr size_t tempPathCapacity = 261;
constexpr int sse41Bit = 1 << 19;

std::wstring textUpToNul(const std::span<const wchar_t> buffer) {
    return std::wstring(buffer.begin(), std::find(buffer.begin(), buffer.end(), L'\0'));
}

std::wstring unpackMessage(const std::wstring& path) {
    return L"Cannot unpack installer files into the temporary directory '" + path +
           L"'.\nThis might be caused by not enough disk space, or another Vantor Renderer installer running - check "
           L"if HDD is full, and if there are no other installers running in the background.";
}

void checkMachine(OsLayer& os) {
    if (!os.isWow64Process()) {
        throw WideException{L"Attempting to install Vantor Renderer on 32-bit operating system. Only 64-bit systems "
                            L"are supported."};
    }
    if (!os.isWindowsVersionAtLeast(6, 1, 0)) {
        throw WideException{L"Attempting to install Vantor Renderer on unsupported Windows version. Only Windows 7 "
                            L"and newer are supported."};
    }
    if ((os.cpuid(1, 0)[2] & sse41Bit) == 0) {
        throw WideException{L"Attempting to install Vantor Renderer on unsupported CPU. CPU supporting at least "
                            L"SSE4.1 is required."};
    }
}

// The folder of one run and the files written into it, removed again when the run ends. The folder has a name
// nobody can guess and lets only administrators write, so that no unelevated process can plant a library beside the
// installer program or swap a file before it starts, and two bootstraps at once do not meet.
class Extraction {
public:
    explicit Extraction(OsLayer& os)
        : os(os) {}
    Extraction(const Extraction&) = delete;
    Extraction& operator=(const Extraction&) = delete;

    // A file that cannot be removed (a child may still hold it open) stays, and so does its folder.
    ~Extraction() {
        try {
            for (const std::wstring& path : files) {
                os.removeFile(path);
            }
            if (folder) {
                os.removeFolder(*folder);
            }
        } catch (...) {
            // Clean-up is best effort: what stays is left in the temporary folder.
        }
    }

    void createFolder(const std::wstring& temporary) {
        static constexpr wchar_t hexDigits[] = L"0123456789abcdef";
        std::array<std::byte, 16> random{};
        const bool drawn = os.randomBytes(random);
        std::wstring name = L"VantorSetup-";
        for (const std::byte b : random) {
            name += hexDigits[std::to_integer<unsigned>(b) >> 4];
            name += hexDigits[std::to_integer<unsigned>(b) & 15];
        }
        const std::wstring path = joinPath(temporary, name);
        if (!drawn || !os.createPrivateFolder(path)) {
            throw WideException{unpackMessage(path)};
        }
        folder = path;
    }

    // The file is listed before it is written, so that a file whose writing failed is removed too.
    void extract(const EmbeddedFile& file) {
        const std::wstring path = pathOf(file);
        const std::span<const std::byte> bytes = os.findResource(file.dataResource, dataResourceType);
        files.push_back(path);
        if (!os.writeFile(path, bytes)) {
            throw WideException{unpackMessage(path)};
        }
    }

    std::wstring pathOf(const EmbeddedFile& file) const {
        return joinPath(folder.value_or(std::wstring()),
                        decodeUtf16Le(os.findResource(file.nameResource, nameResourceType)));
    }

private:
    OsLayer& os;
    std::optional<std::wstring> folder;
    std::vector<std::wstring> files;
};

// The redistributable's own exit code is not read: whether the runtime is usable is the probe's question.
void installRedistributable(OsLayer& os, const Extraction& extraction) {
    try {
        runProcess(os, extraction.pathOf(redistributable), L"/install /quiet /norestart", true,
                   redistributableTimeoutMs);
    } catch (const WideException&) {
        os.writeStandardOutput(L"Visual Studio Redistributable installation failed. This probably just means it is "
                               L"already installed.\n");
    }
}

void probeUniversalRuntime(OsLayer& os) {
    if (!os.canLoadLibrary(L"api-ms-win-crt-conio-l1-1-0.dll")) {
        throw WideException{std::wstring(L"Installation of Microsoft Visual C++ redistributables failed, and the "
                                         L"Vantor Renderer installer cannot start.\n\nIf this problem persists, "
                                         L"visit ") +
                            VANTOR_INSTALLER_WEB_SITE + L"/link/msvc-redist" +
                            L" for instructions how to install them manually."};
    }
}
} // namespace

int runInstallation(OsLayer& os) {
    Extraction extraction(os);
    try {
        const std::wstring temporary = getTempDirectory(os);
        checkMachine(os);
        extraction.createFolder(temporary);
        for (const EmbeddedFile& file : embeddedFiles) {
            extraction.extract(file);
        }
        installRedistributable(os, extraction);
        probeUniversalRuntime(os);
        const std::wstring parameters = silentMode ? L"--acceptEulaAndAutoInstall" : L"";
        return int(runProcess(os, extraction.pathOf(installerProgram), parameters, false, std::nullopt));
    } catch (const WideException& failure) {
        reportFatalError(os, failure.message);
    } catch (...) {
        reportUnexpectedFailure(os);
    }
    return 1;
}

std::wstring getTempDirectory(OsLayer& os) {
    std::array<wchar_t, tempPathCapacity> buffer{};
    // A path longer than the buffer counts as a failure: the size needed comes back instead of the path.
    const std::uint32_t length = os.tempPath(buffer);
    if (length != 0 && length < buffer.size()) {
        return textUpToNul(buffer);
    }
    if (std::optional<std::wstring> temp = findEnvironmentVariable(os, L"TEMP")) {
        return *temp;
    }
    return findEnvironmentVariable(os, L"TMP").value_or(std::wstring());
}

std::optional<std::wstring> findEnvironmentVariable(OsLayer& os, const std::wstring& name) {
    const std::uint32_t needed = os.environmentVariable(name, {});
    if (needed == 0 || needed > longestEnvironmentValue) {
        return std::nullopt;
    }
    std::vector<wchar_t> buffer(needed, L'\0');
    if (os.environmentVariable(name, buffer) == 0) {
        return std::nullopt;
    }
    return textUpToNul(buffer);
}

std::wstring joinPath(const std::wstring& folder, const std::wstring& name) {
    const bool endsInSeparator = !folder.empty() && (folder.back() == L'\\' || folder.back() == L'/');
    return endsInSeparator ? folder + name : folder + L"/" + name;
}

} // namespace Tulmar::Vantor::Bootstrap
