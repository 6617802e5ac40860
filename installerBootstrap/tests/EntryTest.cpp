/*
 * Runs the bootstrap's entry point against a scripted machine and checks which way each start
 * goes: on to the installation, to a refusal, or to a second, elevated start of the same program.
 * Each row of the main table arranges a FakeOsLayer, run() calls the entry with the row's
 * arguments, and the fake's record of calls, starts and texts is compared with the row. The option
 * scan is tested separately, without a fake. silentMode is shared by the whole process, so the
 * main table clears it before each row.
 */
#include "Entry.h"
#include "BootstrapTestSupport.h"
#include "FakeOsLayer.h"

#include <gmock/gmock.h>

using namespace Tulmar::Vantor::Bootstrap;
using namespace Tulmar::Vantor::Bootstrap::Testing;
using testing::IsEmpty;

namespace {

// The vector has no null pointer after its last element, so the entry has to go by the count.
// Element 0 is the program's own path, which the re-launch rows expect to see started again.
int run(FakeOsLayer& os, std::vector<const wchar_t*> arguments) {
    return runBootstrap(os, int(arguments.size()), arguments.data());
}

// Keeps the order of the calls and drops the rest, so a row can state the exact console sequence,
// including that a step was not tried.
std::vector<std::wstring> consoleCalls(const FakeOsLayer& os) {
    std::vector<std::wstring> result;
    for (const std::wstring& call : os.calls) {
        if (call == L"attachParentConsole" || call == L"allocateConsole" || call == L"reopenStandardStreams") {
            result.push_back(call);
        }
    }
    return result;
}

// The option must match a whole argument exactly, case included, at index 1 or later. The row with
// no arguments passes a count of 0, where data() may be null, so the count must be tested before
// any element is read.
TEST(ArgumentScanTest, OnlyTheWholeOptionAfterArgumentZeroAsksForSilence) {
    struct Case {
        std::vector<const wchar_t*> arguments;
        bool silent;
    };
    const std::vector<Case> cases = {
        {{L"SetupBootstrap.exe"}, false},
        {{}, false},
        {{L"SetupBootstrap.exe", L"--acceptEulaAndAutoInstall"}, true},
        {{L"SetupBootstrap.exe", L"/x", L"--acceptEulaAndAutoInstall", L"more"}, true},
        {{L"SetupBootstrap.exe", L"--accepteulaandautoinstall"}, false},
        {{L"SetupBootstrap.exe", L"--ACCEPTEULAANDAUTOINSTALL"}, false},
        {{L"SetupBootstrap.exe", L"x--acceptEulaAndAutoInstall"}, false},
        {{L"SetupBootstrap.exe", L"--acceptEulaAndAutoInstall "}, false},
        {{L"SetupBootstrap.exe", L"--acceptEulaAndAutoInstall=1"}, false},
        {{L"--acceptEulaAndAutoInstall"}, false},
        {{L"--acceptEulaAndAutoInstall", L"other"}, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(asksForSilentInstallation(int(cases[i].arguments.size()), cases[i].arguments.data()),
                  cases[i].silent);
    }
}

class EntryTest : public BootstrapTest {
protected:
    FakeOsLayer os;
};

// The console rows show a chain: a new console is allocated when attaching to the parent's fails,
// and the streams are reopened when either succeeded. With neither, the installation still runs.
TEST_F(EntryTest, EachPathOfTheEntryEndsAsTheRulesSay) {
    const std::vector<const wchar_t*> silent = {L"C:\\Setup\\SetupBootstrap.exe", L"--acceptEulaAndAutoInstall"};
    const std::vector<const wchar_t*> interactive = {L"C:\\Setup\\SetupBootstrap.exe"};
    const std::wstring unableToElevate = L"Installer was unable to run as administrator. Try it manually by "
                                         L"right-clicking and selecting 'Run as administrator'.";
    const std::wstring starting = L"Installing Vantor Renderer in silent mode...\n";
    enum class Ends { Installs, Refuses, Relaunches };
    struct Case {
        const char* name;
        std::vector<const wchar_t*> arguments;
        std::function<void(FakeOsLayer&)> arrange;
        std::vector<std::wstring> console;
        std::wstring output;
        // Holds the bare problem text; fatalReport wraps it before the comparison. Empty means
        // that nothing may be reported.
        std::wstring problem; ///< reported on standard error in silent mode, in a box otherwise
        Ends ends;
        int result;
    };
    // Spells out values the fake already has by default, so that these rows do not depend on the
    // defaults.
    const auto admin = [](FakeOsLayer& os) {
        os.administrator = true;
        os.programs[L"SetupWizard_Release.exe"].exitCode = 0;
    };
    // Returns an arrangement for a user without rights. The type is captured by copy because the
    // inner lambda outlives this call. Exit code 3 differs from the 1 of a refusal, so a result of
    // 3 proves that the re-launched program's own code was passed on.
    const auto limited = [](const std::optional<std::uint32_t> type) {
        return [type](FakeOsLayer& os) {
            os.administrator = false;
            os.elevationType = type;
            os.programs[L"SetupBootstrap.exe"].exitCode = 3;
        };
    };
    // Windows numbers the elevation types 1 for default, 2 for full and 3 for limited. Types 2 and
    // 3 lead to a re-launch; type 1 or no answer leads to the message. The silent row uses type 3
    // on purpose: the same token would be re-launched in interactive mode.
    const std::vector<Case> cases = {
        {"silent, parent console",
         silent,
         admin,
         {L"attachParentConsole", L"reopenStandardStreams"},
         starting,
         L"",
         Ends::Installs,
         0},
        {"silent, a new console",
         silent,
         [&](FakeOsLayer& os) { admin(os), os.parentConsole = false; },
         {L"attachParentConsole", L"allocateConsole", L"reopenStandardStreams"},
         starting,
         L"",
         Ends::Installs,
         0},
        {"silent, no console at all",
         silent,
         [&](FakeOsLayer& os) { admin(os), os.parentConsole = false, os.canAllocateConsole = false; },
         {L"attachParentConsole", L"allocateConsole"},
         starting,
         L"",
         Ends::Installs,
         0},
        {"silent without rights",
         silent,
         limited(3),
         {L"attachParentConsole", L"reopenStandardStreams"},
         starting,
         L"Installation must be run from elevated (admin) console.",
         Ends::Refuses,
         1},
        {"interactive with rights", interactive, admin, {}, L"", L"", Ends::Installs, 0},
        {"interactive, default elevation type", interactive, limited(1), {}, L"", unableToElevate, Ends::Refuses, 1},
        {"interactive, token not read", interactive, limited(std::nullopt), {}, L"", unableToElevate, Ends::Refuses, 1},
        {"interactive, token not opened",
         interactive,
         [&](FakeOsLayer& os) { limited(3)(os), os.tokenOpens = false; },
         {},
         L"",
         unableToElevate,
         Ends::Refuses,
         1},
        {"interactive, limited type", interactive, limited(3), {}, L"", L"", Ends::Relaunches, 3},
        {"interactive, full type", interactive, limited(2), {}, L"", L"", Ends::Relaunches, 3},
        {"interactive, the re-launch is declined",
         interactive,
         [&](FakeOsLayer& os) { limited(2)(os), os.programs[L"SetupBootstrap.exe"].starts = false; },
         {},
         L"",
         L"Can't execute subprocess 'C:\\Setup\\SetupBootstrap.exe'.",
         Ends::Relaunches,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fake drops the calls, starts and texts of the row before, which would otherwise
        // be counted again.
        os = FakeOsLayer();
        silentMode = false;
        c.arrange(os);
        EXPECT_EQ(run(os, c.arguments), c.result);
        // The silent rows have two arguments and the interactive rows one, so the size tells the
        // expected mode.
        EXPECT_EQ(silentMode, c.arguments.size() > 1);
        EXPECT_EQ(consoleCalls(os), c.console);
        EXPECT_EQ(os.standardOutput, c.output);
        const std::wstring report = c.problem.empty() ? L"" : fatalReport(c.problem);
        if (silentMode) {
            // Standard error gets a closing line break that a message box does not.
            EXPECT_EQ(os.standardError, report.empty() ? L"" : report + L"\n");
            EXPECT_THAT(os.messageBoxes, IsEmpty());
        } else {
            EXPECT_EQ(os.standardError, L"");
            EXPECT_EQ(os.messageBoxes.empty() ? L"" : os.messageBoxes.front().first, report);
        }
        switch (c.ends) {
        case Ends::Installs:
            // Already elevated: the token's elevation type is never asked.
            EXPECT_EQ(os.callCount(L"openOwnToken"), 0u);
            // The first start is the redistributable, the second the installer program. The
            // assertion stops the test before starts[1] could be read out of range.
            ASSERT_EQ(os.starts.size(), 2u);
            EXPECT_EQ(os.starts[1].parameters, silentMode ? L"--acceptEulaAndAutoInstall" : L"");
            break;
        case Ends::Refuses:
            EXPECT_THAT(os.starts, IsEmpty());
            EXPECT_THAT(os.createdFolders, IsEmpty());
            break;
        case Ends::Relaunches:
            // The fake records a start before it decides whether to decline it, so the declined
            // row also has one entry here.
            ASSERT_EQ(os.starts.size(), 1u);
            EXPECT_EQ(os.starts[0].path, L"C:\\Setup\\SetupBootstrap.exe");
            EXPECT_EQ(os.starts[0].parameters, L"");
            EXPECT_TRUE(os.starts[0].minimised);
            // Empty both after a wait without limit and when no wait took place, as in the
            // declined row.
            EXPECT_EQ(os.starts[0].timeoutMs, std::nullopt);
            break;
        }
        // Silent mode never asks for the token: it never elevates.
        if (silentMode) {
            EXPECT_EQ(os.callCount(L"openOwnToken"), 0u);
        }
        // Covers the token and the process handles on every path, failures included.
        EXPECT_THAT(os.openHandles, IsEmpty());
    }
}

// find returns end() for a call that was not made. The two order checks together with asked
// differing from end() therefore also prove that all three calls happened.
TEST_F(EntryTest, TheStartingLineComesBeforeTheAdministratorTest) {
    os.administrator = false;
    run(os, {L"SetupBootstrap.exe", L"--acceptEulaAndAutoInstall"});
    const auto reopened = std::find(os.calls.begin(), os.calls.end(), L"reopenStandardStreams");
    const auto written = std::find(os.calls.begin(), os.calls.end(), L"writeStandardOutput");
    const auto asked = std::find(os.calls.begin(), os.calls.end(), L"isAdministrator");
    EXPECT_LT(reopened, written);
    EXPECT_LT(written, asked);
    EXPECT_NE(asked, os.calls.end());
    EXPECT_EQ(os.standardOutput, L"Installing Vantor Renderer in silent mode...\n");
}

} // namespace
