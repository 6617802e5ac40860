#include "Entry.h"

#include "Installation.h"
#include "ProcessRunner.h"
#include "Report.h"
#include "WideException.h"

#include <string_view>

namespace Tulmar::Vantor::Bootstrap {
namespace {
constexpr std::uint32_t tokenElevationTypeDefault = 1;

// In a console the lines of a silent run reach whoever started it; without one they go wherever the process's
// standard streams lead.
void setUpConsole(OsLayer& os) {
    if (os.attachParentConsole() || os.allocateConsole()) {
        os.reopenStandardStreams();
    }
}

// Full or limited: Windows can start the program elevated. Default: there is no elevated token to be had.
bool canElevate(OsLayer& os) {
    const OsLayer::Handle token = os.openOwnToken();
    if (token == nullptr) {
        return false;
    }
    const std::optional<std::uint32_t> type = os.tokenElevationType(token);
    os.closeHandle(token);
    return type && *type != tokenElevationTypeDefault;
}

int run(OsLayer& os, const int argc, const wchar_t* const* argv) {
    if (asksForSilentInstallation(argc, argv)) {
        silentMode = true;
    }
    if (silentMode) {
        setUpConsole(os);
        os.writeStandardOutput(L"Installing Vantor Renderer in silent mode...\n");
        if (os.isAdministrator()) {
            return runInstallation(os);
        }
        // A silent run never elevates: nobody may be there to answer the prompt.
        reportFatalError(os, L"Installation must be run from elevated (admin) console.");
        return 1;
    }
    if (os.isAdministrator()) {
        return runInstallation(os);
    }
    if (!canElevate(os)) {
        reportFatalError(os, L"Installer was unable to run as administrator. Try it manually by right-clicking and "
                             L"selecting 'Run as administrator'.");
        return 1;
    }
    // The elevated instance gets no arguments, so it runs interactively and, having the rights, installs.
    const std::wstring self = argc > 0 && argv[0] != nullptr ? argv[0] : L"";
    return int(runProcess(os, self, L"", true, std::nullopt));
}
} // namespace

bool asksForSilentInstallation(const int argc, const wchar_t* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != nullptr && std::wstring_view(argv[i]) == L"--acceptEulaAndAutoInstall") {
            return true;
        }
    }
    return false;
}

int runBootstrap(OsLayer& os, const int argc, const wchar_t* const* argv) {
    try {
        return run(os, argc, argv);
    } catch (const WideException& failure) {
        // Only the elevated re-launch raises this far.
        try {
            reportFatalError(os, failure.message);
        } catch (...) {
            reportUnexpectedFailure(os);
        }
    } catch (...) {
        reportUnexpectedFailure(os);
    }
    return 1;
}

} // namespace Tulmar::Vantor::Bootstrap
