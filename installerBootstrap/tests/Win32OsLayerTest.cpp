// The Windows layer over the Windows API stand-in: the exact arguments of each call, and one whole run that writes
// real files into a temporary folder.

#include "Win32OsLayer.h"
#include "BootstrapTestSupport.h"
#include "EmbeddedFiles.h"
#include "Entry.h"
#include "Installation.h"
#include "ProcessRunner.h"
#include "WideException.h"

#include <windows.h>

#include <bcrypt.h>

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <sys/stat.h>

using namespace Tulmar::Vantor::Bootstrap;
using namespace Tulmar::Vantor::Bootstrap::Testing;
using testing::IsEmpty;

namespace {
namespace fs = std::filesystem;

const std::wstring privateFolderDescriptor = L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)";

std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string bytesOf(const std::span<const std::byte> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class Win32OsLayerTest : public BootstrapTest {
protected:
    Win32OsLayer os;
    fs::path temporary;
    std::string previousTmpdir;

    void SetUp() override {
        BootstrapTest::SetUp();
        temporary = fs::temp_directory_path() / ("bootstrap-test-" + std::to_string(::getpid()) + "-" +
                                                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(temporary);
        fs::create_directories(temporary);
        if (const char* value = std::getenv("TMPDIR")) {
            previousTmpdir = value;
        }
        ::setenv("TMPDIR", temporary.c_str(), 1);
        // The probe's library: present on the machine that the tests describe.
        WinApiStandIn_RegisterModule(L"api-ms-win-crt-conio-l1-1-0.dll", nullptr);
    }

    void TearDown() override {
        WinApiStandIn_ResetProcesses();
        WinApiStandIn_ResetMessageBoxes();
        WinApiStandIn_ResetCreatedDirectories();
        WinApiStandIn_SetSecurityScript({});
        WinApiStandIn_SetMachineScript({});
        WinApiStandIn_SetConsoleScript({});
        WinApiStandIn_SetRandomFails(false);
        if (previousTmpdir.empty()) {
            ::unsetenv("TMPDIR");
        } else {
            ::setenv("TMPDIR", previousTmpdir.c_str(), 1);
        }
        fs::remove_all(temporary);
        BootstrapTest::TearDown();
    }

    static WinApiStandIn_ProcessScript endsWith(const DWORD exitCode) {
        WinApiStandIn_ProcessScript script;
        script.exitCode = exitCode;
        return script;
    }
};

TEST_F(Win32OsLayerTest, AChildStartsElevatedInTheWorkingFolderWithTheShowStateOfItsMode) {
    WinApiStandIn_QueueProcessScript(endsWith(4));
    WinApiStandIn_QueueProcessScript(endsWith(0));
    EXPECT_EQ(runProcess(os, L"/x/child.exe", L"/install /quiet", true, 60000), 4u);
    EXPECT_EQ(runProcess(os, L"/x/other.exe", L"", false, std::nullopt), 0u);
    const std::vector<WinApiStandIn_Launch> launches = WinApiStandIn_GetLaunches();
    ASSERT_EQ(launches.size(), 2u);
    for (const WinApiStandIn_Launch& launch : launches) {
        EXPECT_EQ(launch.function, L"ShellExecuteExW");
        EXPECT_EQ(launch.verb, L"runas");
        EXPECT_EQ(launch.mask, ULONG(SEE_MASK_NOCLOSEPROCESS));
        EXPECT_EQ(launch.owner, nullptr);
        EXPECT_EQ(launch.directory, wide(fs::current_path().string()));
    }
    EXPECT_EQ(launches[0].file, L"/x/child.exe");
    EXPECT_EQ(launches[0].parameters, L"/install /quiet");
    EXPECT_EQ(launches[0].show, 7);
    EXPECT_EQ(launches[1].parameters, L"");
    EXPECT_EQ(launches[1].show, 5);
    EXPECT_EQ(WinApiStandIn_OpenHandleCount(), 0u);
}

TEST_F(Win32OsLayerTest, ARunnerFailureRaisesItsTextAndClosesTheHandle) {
    WinApiStandIn_ProcessScript declined;
    declined.starts = false;
    WinApiStandIn_QueueProcessScript(declined);
    try {
        runProcess(os, L"/x/declined.exe", L"", false, std::nullopt);
        ADD_FAILURE() << "no exception";
    } catch (const WideException& failure) {
        EXPECT_EQ(failure.message, L"Can't execute subprocess '/x/declined.exe'.");
    }

    WinApiStandIn_ProcessScript slow;
    slow.endsAtOnce = false;
    WinApiStandIn_QueueProcessScript(slow);
    try {
        runProcess(os, L"/x/slow.exe", L"", true, 60000);
        ADD_FAILURE() << "no exception";
    } catch (const WideException& failure) {
        EXPECT_EQ(failure.message, L"Can't run file '/x/slow.exe'.");
    }
    EXPECT_EQ(WinApiStandIn_OpenHandleCount(), 0u);
    // The child was left running: it can still be ended.
    EXPECT_TRUE(WinApiStandIn_EndProcess(1, 0));
}

TEST_F(Win32OsLayerTest, AnExitCodeThatCannotBeReadIsOne) {
    WinApiStandIn_ProcessScript unreadable = endsWith(0);
    unreadable.exitCodeReadable = false;
    WinApiStandIn_QueueProcessScript(unreadable);
    EXPECT_EQ(runProcess(os, L"/x/child.exe", L"", false, std::nullopt), 1u);
    EXPECT_EQ(WinApiStandIn_OpenHandleCount(), 0u);
}

TEST_F(Win32OsLayerTest, TheAdministratorTestAsksForTheAdministratorsGroupAndFreesIt) {
    struct Case {
        const char* name;
        WinApiStandIn_SecurityScript script;
        bool administrator;
    };
    const std::vector<Case> cases = {
        {"administrator", {}, true},
        {"user", {.isAdministrator = false}, false},
        {"the SID cannot be made", {.sidAllocationFails = true}, false},
        {"the check fails", {.membershipCheckFails = true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WinApiStandIn_SetSecurityScript(c.script);
        // Only S-1-5-32-544 can be held on the stand-in: a true answer shows that the group asked was right.
        EXPECT_EQ(os.isAdministrator(), c.administrator);
        EXPECT_EQ(WinApiStandIn_LiveSidCount(), 0u);
    }
}

TEST_F(Win32OsLayerTest, TheTokensElevationTypeIsReadForQueryingAndTheTokenClosed) {
    for (const TOKEN_ELEVATION_TYPE type :
         {TokenElevationTypeDefault, TokenElevationTypeFull, TokenElevationTypeLimited}) {
        WinApiStandIn_SetSecurityScript({.elevationType = type});
        const OsLayer::Handle token = os.openOwnToken();
        ASSERT_NE(token, nullptr);
        EXPECT_EQ(os.tokenElevationType(token), std::uint32_t(type));
        os.closeHandle(token);
    }
    WinApiStandIn_SetSecurityScript({.tokenReadFails = true});
    const OsLayer::Handle token = os.openOwnToken();
    EXPECT_EQ(os.tokenElevationType(token), std::nullopt);
    os.closeHandle(token);
    WinApiStandIn_SetSecurityScript({.tokenOpenFails = true});
    EXPECT_EQ(os.openOwnToken(), nullptr);
    EXPECT_EQ(WinApiStandIn_OpenHandleCount(), 0u);
}

TEST_F(Win32OsLayerTest, TheMachineChecksAskForSixOneServicePackZeroOrLater) {
    struct Case {
        DWORD major;
        DWORD minor;
        WORD servicePack;
        bool passes;
    };
    // Greater-or-equal on each of the three fields: a test of equality would refuse 10.0, one of "greater" 6.1.
    for (const Case& c : std::vector<Case>{
             {6, 1, 0, true}, {6, 1, 1, true}, {6, 2, 0, true}, {10, 0, 0, true}, {6, 0, 2, false}, {5, 2, 3, false}}) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + " SP" + std::to_string(c.servicePack));
        WinApiStandIn_SetMachineScript(
            {.majorVersion = c.major, .minorVersion = c.minor, .servicePackMajor = c.servicePack});
        EXPECT_EQ(os.isWindowsVersionAtLeast(6, 1, 0), c.passes);
    }
    WinApiStandIn_SetMachineScript({.isWow64 = FALSE, .hasSse41 = false});
    EXPECT_FALSE(os.isWow64Process());
    EXPECT_EQ(os.cpuid(1, 0)[2] & (1 << 19), 0);
    WinApiStandIn_SetMachineScript({.wow64QueryFails = true});
    EXPECT_FALSE(os.isWow64Process());
    WinApiStandIn_SetMachineScript({});
    EXPECT_TRUE(os.isWow64Process());
    EXPECT_NE(os.cpuid(1, 0)[2] & (1 << 19), 0);
}

TEST_F(Win32OsLayerTest, TheReportOpensAnOwnerlessOkBoxWithTheCaption) {
    reportFatalError(os, L"broken");
    const std::vector<WinApiStandIn_MessageBox> boxes = WinApiStandIn_GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].text, fatalReport(L"broken"));
    EXPECT_EQ(boxes[0].caption, L"Vantor Renderer Installer Fatal Error");
    EXPECT_EQ(boxes[0].type, UINT(MB_OK));
}

TEST_F(Win32OsLayerTest, TheSilentReportReachesTheWideStandardErrorAtOnce) {
    silentMode = true;
    testing::internal::CaptureStderr();
    reportFatalError(os, L"broken");
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, narrow(fatalReport(L"broken")) + "\n");
    EXPECT_THAT(WinApiStandIn_GetMessageBoxes(), IsEmpty());
}

TEST_F(Win32OsLayerTest, TheConsoleStreamsAreReopenedInputFirst) {
    ASSERT_TRUE(os.attachParentConsole());
    os.reopenStandardStreams();
    const WinApiStandIn_ConsoleState state = WinApiStandIn_GetConsoleState();
    ASSERT_EQ(state.rebindings.size(), 3u);
    EXPECT_EQ(state.rebindings[0].stream, stdin);
    EXPECT_EQ(state.rebindings[0].path, L"CONIN$");
    EXPECT_EQ(state.rebindings[0].mode, L"r");
    EXPECT_EQ(state.rebindings[1].stream, stdout);
    EXPECT_EQ(state.rebindings[2].stream, stderr);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(state.rebindings[i].path, L"CONOUT$");
        EXPECT_EQ(state.rebindings[i].mode, L"w");
    }
    // Once attached, a new console cannot be had.
    EXPECT_FALSE(os.allocateConsole());
}

TEST_F(Win32OsLayerTest, TheEightPairsAreFoundWithTheirNamesAndBytes) {
    const std::vector<std::wstring>& names = carriedNames();
    for (size_t i = 0; i < embeddedFiles.size(); ++i) {
        SCOPED_TRACE(narrow(names[i]));
        EXPECT_EQ(decodeUtf16Le(os.findResource(embeddedFiles[i].nameResource, nameResourceType)), names[i]);
        const std::span<const std::byte> data = os.findResource(embeddedFiles[i].dataResource, dataResourceType);
        EXPECT_EQ(bytesOf(data), readWhole(fs::path(BOOTSTRAP_PAYLOAD_DIR) / narrow(names[i])));
        // A name resource is not a data resource.
        EXPECT_TRUE(os.findResource(embeddedFiles[i].nameResource, dataResourceType).empty());
    }
    EXPECT_EQ(os.findResource(L"IDR_MISSING", dataResourceType).data(), nullptr);
}

TEST_F(Win32OsLayerTest, FilesAndFoldersAreRealAndAFailedWriteSaysSo) {
    const std::wstring folder = wide((temporary / "private").string());
    ASSERT_TRUE(os.createPrivateFolder(folder));
    EXPECT_FALSE(os.createPrivateFolder(folder));
    struct stat info {};
    ASSERT_EQ(::stat(narrow(folder).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const std::vector<WinApiStandIn_CreatedDirectory> made = WinApiStandIn_GetCreatedDirectories();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].securityDescriptor, privateFolderDescriptor);
    EXPECT_EQ(WinApiStandIn_LiveSecurityDescriptorCount(), 0u);

    const std::string text = "bytes";
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(text.data()), text.size());
    EXPECT_TRUE(os.writeFile(folder + L"/a.dll", bytes));
    EXPECT_EQ(readWhole(narrow(folder) + "/a.dll"), "bytes");
    EXPECT_FALSE(os.writeFile(folder + L"/missing/a.dll", bytes));
    EXPECT_FALSE(os.writeFile(folder + L"/", bytes));
    EXPECT_FALSE(os.removeFolder(folder));
    EXPECT_TRUE(os.removeFile(folder + L"/a.dll"));
    EXPECT_FALSE(os.removeFile(folder + L"/a.dll"));
    EXPECT_TRUE(os.removeFolder(folder));
    EXPECT_FALSE(fs::exists(narrow(folder)));
}

TEST_F(Win32OsLayerTest, TheTemporaryFolderIsTheSystemsWithItsTrailingSeparator) {
    EXPECT_EQ(getTempDirectory(os), wide(temporary.string()) + L"/");
    ::setenv("BOOTSTRAP_TEST_VALUE", "value", 1);
    EXPECT_EQ(findEnvironmentVariable(os, L"BOOTSTRAP_TEST_VALUE"), L"value");
    ::unsetenv("BOOTSTRAP_TEST_VALUE");
}

// A whole interactive run with rights: the files are written into a fresh private folder inside the temporary
// folder, the installer program is started from there while a planted one under the old fixed path is not, and its
// exit code is the result.
TEST_F(Win32OsLayerTest, ARunExtractsIntoAFreshPrivateFolderAndEndsWithTheInstallersCode) {
    std::ofstream(temporary / "SetupWizard_Release.exe") << "planted";
    WinApiStandIn_QueueProcessScript(endsWith(0)); // the redistributable
    WinApiStandIn_ProcessScript installer;
    installer.endsAtOnce = false;
    WinApiStandIn_QueueProcessScript(installer);

    int result = -1;
    const wchar_t* arguments[] = {L"SetupBootstrap.exe"};
    std::thread run([&] { result = runBootstrap(os, 1, arguments); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (WinApiStandIn_GetLaunches().size() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::vector<WinApiStandIn_Launch> launches = WinApiStandIn_GetLaunches();
    const std::vector<WinApiStandIn_CreatedDirectory> made = WinApiStandIn_GetCreatedDirectories();
    std::map<std::string, std::string> extracted;
    if (made.size() == 1) {
        for (const fs::directory_entry& entry : fs::directory_iterator(narrow(made[0].path))) {
            extracted[entry.path().filename().string()] = readWhole(entry.path());
        }
    }
    WinApiStandIn_EndProcess(1, 5);
    run.join();

    EXPECT_EQ(result, 5);
    ASSERT_EQ(made.size(), 1u);
    const std::string folder = narrow(made[0].path);
    EXPECT_EQ(fs::path(folder).parent_path(), temporary);
    EXPECT_TRUE(fs::path(folder).filename().string().starts_with("VantorSetup-")) << folder;
    EXPECT_EQ(made[0].securityDescriptor, privateFolderDescriptor);
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].file, wide(folder) + L"/VC_redist.x64.exe");
    EXPECT_EQ(launches[1].file, wide(folder) + L"/SetupWizard_Release.exe");
    EXPECT_EQ(launches[1].parameters, L"");
    ASSERT_EQ(extracted.size(), 8u);
    for (const auto& [name, bytes] : extracted) {
        EXPECT_EQ(bytes, readWhole(fs::path(BOOTSTRAP_PAYLOAD_DIR) / name)) << name;
    }
    // Removed with its files; the planted file is left alone.
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(readWhole(temporary / "SetupWizard_Release.exe"), "planted");
    EXPECT_THAT(WinApiStandIn_GetMessageBoxes(), IsEmpty());
}

TEST_F(Win32OsLayerTest, TwoRunsExtractIntoDifferentFolders) {
    EXPECT_EQ(runInstallation(os), 0);
    EXPECT_EQ(runInstallation(os), 0);
    const std::vector<WinApiStandIn_CreatedDirectory> made = WinApiStandIn_GetCreatedDirectories();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NE(made[0].path, made[1].path);
    EXPECT_TRUE(fs::is_empty(temporary));
}

TEST_F(Win32OsLayerTest, WithoutRandomNumbersNoFolderIsMade) {
    WinApiStandIn_SetRandomFails(true);
    EXPECT_EQ(runInstallation(os), 1);
    EXPECT_THAT(WinApiStandIn_GetCreatedDirectories(), IsEmpty());
    EXPECT_THAT(WinApiStandIn_GetLaunches(), IsEmpty());
    ASSERT_EQ(WinApiStandIn_GetMessageBoxes().size(), 1u);
    EXPECT_NE(WinApiStandIn_GetMessageBoxes()[0].text.find(L"Cannot unpack installer files"), std::wstring::npos);
}

} // namespace
