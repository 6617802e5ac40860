/*
 * Runs the whole installation against a FakeOsLayer and checks the messages, the result and what
 * remains on the fake disk. The expected sequence is: test the machine, make a fresh folder, write
 * the carried files, run the redistributable, run the installer program, then remove the files and
 * the folder. Many tests break one step of it through a field of the fake and check that later
 * steps are skipped or still done. The last tests call the helpers for the temporary folder,
 * environment variables and paths directly.
 */
#include "Installation.h"
#include "BootstrapTestSupport.h"
#include "FakeOsLayer.h"

#include <gmock/gmock.h>

#include <functional>

using namespace Tulmar::Vantor::Bootstrap;
using namespace Tulmar::Vantor::Bootstrap::Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// GoogleTest builds a new fixture for each test, so os starts fresh there; a test that loops over
// whole runs has to replace it itself.
class InstallationTest : public BootstrapTest {
protected:
    FakeOsLayer os;

    // The report of one run, through whichever channel it came; the test checks the other stayed silent.
    std::wstring reported() const {
        if (silentMode) {
            EXPECT_THAT(os.messageBoxes, IsEmpty());
            // This text already ends in a line break. The box text gets one added below, so that
            // both modes can be compared with the same expected string.
            return os.standardError;
        }
        EXPECT_EQ(os.standardError, L"");
        if (os.messageBoxes.empty()) {
            return L"";
        }
        EXPECT_EQ(os.messageBoxes.size(), 1u);
        EXPECT_EQ(os.messageBoxes.front().second, fatalCaption);
        return os.messageBoxes.front().first + L"\n";
    }
};

// One row per outcome of a run, in both modes: what the user is told, what stays on disk, the result.
TEST_F(InstallationTest, EachOutcomeIsToldThroughTheModesChannelAndLeavesNothingBehind) {
    const std::wstring runtimeMessage =
        L"Installation of Microsoft Visual C++ redistributables failed, and the Vantor Renderer installer cannot "
        L"start.\n\nIf this problem persists, "
        L"visit " VANTOR_INSTALLER_WEB_SITE L"/link/msvc-redist for instructions how to install them manually.";
    struct Case {
        const char* name;
        std::function<void(FakeOsLayer&)> arrange;
        // The problem reported (empty: no report), computed once the run has shown where it extracted.
        std::function<std::wstring(const FakeOsLayer&)> problem;
        // False for the rows that fail a machine test: those must stop before any folder or file
        // is made.
        bool extracts;
        std::wstring output;
        int result;
    };
    const auto none = [](const FakeOsLayer&) { return std::wstring(); };
    const auto fixed = [](const std::wstring& text) { return [text](const FakeOsLayer&) { return text; }; };
    // A redistributable that cannot start or does not end in time costs one line of output and the
    // run goes on to result 0. A missing universal runtime does stop it. The failing write has
    // index 3, counted from 0, which is MetricsLib_Release.dll in the carried order.
    const std::vector<Case> cases = {
        {"not 64-bit", [](FakeOsLayer& os) { os.wow64 = false; },
         fixed(L"Attempting to install Vantor Renderer on 32-bit operating system. Only 64-bit systems are "
               L"supported."),
         false, L"", 1},
        {"Windows older than 6.1", [](FakeOsLayer& os) { os.windows7OrLater = false; },
         fixed(L"Attempting to install Vantor Renderer on unsupported Windows version. Only Windows 7 and newer are "
               L"supported."),
         false, L"", 1},
        {"no SSE4.1", [](FakeOsLayer& os) { os.sse41 = false; },
         fixed(L"Attempting to install Vantor Renderer on unsupported CPU. CPU supporting at least SSE4.1 is "
               L"required."),
         false, L"", 1},
        {"a file cannot be written", [](FakeOsLayer& os) { os.failingWrite = 3; },
         [](const FakeOsLayer& os) { return unpackMessage(os.extractedPath(L"MetricsLib_Release.dll")); }, true, L"",
         1},
        {"the redistributable cannot start", [](FakeOsLayer& os) { os.programs[L"VC_redist.x64.exe"].starts = false; },
         none, true, redistributableLine, 0},
        {"the redistributable has not ended in time",
         [](FakeOsLayer& os) { os.programs[L"VC_redist.x64.exe"].ends = false; }, none, true, redistributableLine, 0},
        {"the universal runtime is missing", [](FakeOsLayer& os) { os.runtimePresent = false; }, fixed(runtimeMessage),
         true, L"", 1},
        {"the installer program cannot start",
         [](FakeOsLayer& os) { os.programs[L"SetupWizard_Release.exe"].starts = false; },
         [](const FakeOsLayer& os) {
             return L"Can't execute subprocess '" + os.extractedPath(L"SetupWizard_Release.exe") + L"'.";
         },
         true, L"", 1},
        {"the wait for the installer program fails",
         [](FakeOsLayer& os) { os.programs[L"SetupWizard_Release.exe"].ends = false; },
         [](const FakeOsLayer& os) {
             return L"Can't run file '" + os.extractedPath(L"SetupWizard_Release.exe") + L"'.";
         },
         true, L"", 1},
        {"the installer program ends with its code",
         [](FakeOsLayer& os) { os.programs[L"SetupWizard_Release.exe"].exitCode = 5; }, none, true, L"", 5},
    };
    for (const Case& c : cases) {
        for (const bool silent : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (silent ? " (silent)" : " (interactive)"));
            // Replaced for each mode as well as each row, so that folders, files and reports of
            // the first mode do not count in the second.
            os = FakeOsLayer();
            silentMode = silent;
            c.arrange(os);
            EXPECT_EQ(runInstallation(os), c.result);
            const std::wstring problem = c.problem(os);
            EXPECT_EQ(reported(), problem.empty() ? L"" : fatalReport(problem) + L"\n");
            EXPECT_EQ(os.standardOutput, c.output);
            EXPECT_EQ(os.createdFolders.size(), c.extracts ? 1u : 0u);
            EXPECT_EQ(os.writtenData.empty(), !c.extracts);
            // The fake keeps the file of a failed write, so an empty map shows that this file was
            // removed too.
            EXPECT_THAT(os.files, IsEmpty());
            EXPECT_THAT(os.folders, IsEmpty());
            EXPECT_THAT(os.openHandles, IsEmpty());
        }
    }
}

TEST_F(InstallationTest, ARunExtractsEveryFileThenRunsTheRedistributableAndTheInstallerAndRemovesTheFiles) {
    // An assertion, because the checks below index the starts of a complete run.
    ASSERT_EQ(runInstallation(os), 0);

    const std::wstring folder = os.extractionFolder();
    ASSERT_EQ(os.starts.size(), 2u);
    EXPECT_EQ(os.starts[0].path, folder + L"/VC_redist.x64.exe");
    EXPECT_EQ(os.starts[0].parameters, L"/install /quiet /norestart");
    EXPECT_TRUE(os.starts[0].minimised);
    // One minute for the redistributable; the installer program, which the user works with, is
    // waited for without limit.
    EXPECT_EQ(os.starts[0].timeoutMs, 60000u);
    EXPECT_EQ(os.starts[1].path, folder + L"/SetupWizard_Release.exe");
    EXPECT_EQ(os.starts[1].parameters, L"");
    EXPECT_FALSE(os.starts[1].minimised);
    EXPECT_EQ(os.starts[1].timeoutMs, std::nullopt);
    for (const FakeOsLayer::Start& start : os.starts) {
        EXPECT_EQ(start.directory, L"C:\\Work");
    }
    // Every file, then the folder, in extraction order.
    std::vector<std::wstring> removals;
    for (const std::wstring& call : os.calls) {
        // The prefix takes in both removeFile and removeFolder, so the comparison also fixes that
        // the folder comes last. It has to, since a folder with files in it is not removed.
        if (call.starts_with(L"remove")) {
            removals.push_back(call);
        }
    }
    std::vector<std::wstring> expected;
    for (const std::wstring& name : carriedNames()) {
        expected.push_back(L"removeFile " + folder + L"/" + name);
    }
    expected.push_back(L"removeFolder " + folder);
    EXPECT_EQ(removals, expected);
    EXPECT_EQ(os.standardOutput, L"");
    EXPECT_THAT(os.messageBoxes, IsEmpty());
}

// Compares addresses, not contents. Equal addresses prove that the bytes went from the resource to
// the write without a copy between them.
TEST_F(InstallationTest, TheFilesGetTheResourcesBytesInPlaceUncopied) {
    std::vector<const std::byte*> resourceData;
    for (const EmbeddedFile& file : embeddedFiles) {
        resourceData.push_back(os.resources.at({file.dataResource, dataResourceType}).data());
    }
    runInstallation(os);
    EXPECT_EQ(os.writtenData, resourceData);
}

// Uses two fakes because both records are needed at once. silentMode is read from the process, not
// from the fake, so the interactive run has to be finished before it is switched on.
TEST_F(InstallationTest, SilentAndInteractiveRunsDifferOnlyInTheInstallerParametersAndTheChannel) {
    FakeOsLayer interactive;
    runInstallation(interactive);
    silentMode = true;
    FakeOsLayer silent;
    runInstallation(silent);
    // The same steps in the same order; only the random folder name differs.
    const auto steps = [](const FakeOsLayer& os) {
        std::vector<std::wstring> calls = os.calls;
        for (std::wstring& call : calls) {
            if (const size_t at = call.find(os.extractionFolder()); at != std::wstring::npos) {
                call.replace(at, os.extractionFolder().size(), L"<folder>");
            }
        }
        return calls;
    };
    EXPECT_EQ(steps(silent), steps(interactive));
    ASSERT_EQ(silent.starts.size(), 2u);
    ASSERT_EQ(interactive.starts.size(), 2u);
    EXPECT_EQ(silent.starts[0].parameters, interactive.starts[0].parameters);
    EXPECT_EQ(silent.starts[1].parameters, L"--acceptEulaAndAutoInstall");
    EXPECT_EQ(interactive.starts[1].parameters, L"");
}

TEST_F(InstallationTest, AWriteFailureAtTheKthFileRemovesTheFirstK) {
    // Covers each of the eight carried files as the one that fails.
    for (int failing = 0; failing < 8; ++failing) {
        SCOPED_TRACE(failing);
        os = FakeOsLayer();
        os.failingWrite = failing;
        EXPECT_EQ(runInstallation(os), 1);
        size_t removed = 0;
        for (const std::wstring& call : os.calls) {
            removed += call.starts_with(L"removeFile ") ? 1 : 0;
        }
        // The failing file was begun and has to go as well: with failing 2, the files at 0, 1 and
        // 2 are removed, which makes three calls.
        EXPECT_EQ(removed, size_t(failing + 1));
        EXPECT_THAT(os.files, IsEmpty());
        EXPECT_THAT(os.starts, IsEmpty());
    }
}

// Without its name the file's path is the folder plus a slash. The fake refuses to write there,
// and the message shows that path.
TEST_F(InstallationTest, AMissingNameResourceNamesTheFolderEndingInASlash) {
    os.resources.erase({L"IDR_INSTALLER_LIB_NAME", nameResourceType});
    EXPECT_EQ(runInstallation(os), 1);
    ASSERT_EQ(os.messageBoxes.size(), 1u);
    EXPECT_EQ(os.messageBoxes.front().first, fatalReport(unpackMessage(os.extractionFolder() + L"/")));
}

TEST_F(InstallationTest, AMissingDataResourceGivesAnEmptyFile) {
    os.resources.erase({L"IDR_INSTALLER_PACK", dataResourceType});
    // Keeps the file from being removed, so that its content can still be read after the run.
    os.unremovable = {L"VantorMaxInstallerResource.zip"};
    EXPECT_EQ(runInstallation(os), 0);
    EXPECT_THAT(os.messageBoxes, IsEmpty());
    EXPECT_EQ(os.files.at(os.extractedPath(L"VantorMaxInstallerResource.zip")), std::vector<std::byte>());
}

// The removal must go on after a failure: TulmarLib_Release.dll comes second in the order, the zip
// file after it, and the zip file is still removed.
TEST_F(InstallationTest, TheCleanUpPassesOverFilesItCannotRemove) {
    // A redistributable still running holds its file open; the other files go, the folder stays with the two.
    os.programs[L"VC_redist.x64.exe"].ends = false;
    os.unremovable = {L"VC_redist.x64.exe", L"TulmarLib_Release.dll"};
    EXPECT_EQ(runInstallation(os), 0);
    EXPECT_EQ(os.standardOutput, redistributableLine);
    std::vector<std::wstring> left;
    for (const auto& [path, bytes] : os.files) {
        left.push_back(path);
    }
    // The map is sorted by path, so TulmarLib comes before VC_redist here whatever the extraction
    // order.
    EXPECT_THAT(left, ElementsAre(os.extractedPath(L"TulmarLib_Release.dll"), os.extractedPath(L"VC_redist.x64.exe")));
    EXPECT_EQ(os.callCount(L"removeFile " + os.extractedPath(L"VantorMaxInstallerResource.zip")), 1u);
    // The folder's removal is tried even though files are left; the fake refuses it because the
    // folder is not empty.
    EXPECT_EQ(os.callCount(L"removeFolder " + os.extractionFolder()), 1u);
    EXPECT_EQ(os.folders, std::set<std::wstring>{os.extractionFolder()});
}

TEST_F(InstallationTest, TheExtractionFolderIsFreshPrivateAndUnpredictable) {
    runInstallation(os);
    FakeOsLayer second;
    runInstallation(second);
    ASSERT_EQ(os.createdFolders.size(), 1u);
    const std::wstring folder = os.extractionFolder();
    EXPECT_TRUE(folder.starts_with(L"C:\\Temp\\VantorSetup-")) << std::string(folder.begin(), folder.end());
    // The prefix is followed by exactly 32 characters.
    EXPECT_EQ(folder.size(), std::wstring(L"C:\\Temp\\VantorSetup-").size() + 32);
    // Holds because the fake's byte counter is shared by all fakes and does not restart with the
    // second one.
    EXPECT_NE(second.extractionFolder(), folder);
    EXPECT_THAT(os.folders, IsEmpty());
}

TEST_F(InstallationTest, AFolderThatCannotBeMadeGivesTheUnpackMessageNamingIt) {
    for (const bool randomFails : {false, true}) {
        SCOPED_TRACE(randomFails);
        os = FakeOsLayer();
        // One cause at a time: first the creation fails, then the random bytes. Both must give the
        // same kind of message.
        os.folderCreationFails = !randomFails;
        os.randomFails = randomFails;
        EXPECT_EQ(runInstallation(os), 1);
        ASSERT_EQ(os.messageBoxes.size(), 1u);
        const std::wstring text = os.messageBoxes.front().first;
        const std::wstring prefix = L"C:\\Temp\\VantorSetup-";
        // 11 is the length of the text searched for, so start is the first character of the path.
        // The path is read back from the message because its random part is not known beforehand;
        // the whole message is then rebuilt around it and compared.
        const size_t start = text.find(L"directory '") + 11;
        EXPECT_EQ(text, fatalReport(unpackMessage(text.substr(start, text.find(L"'.", start) - start))));
        EXPECT_EQ(text.compare(start, prefix.size(), prefix), 0);
        EXPECT_THAT(os.writtenData, IsEmpty());
        EXPECT_THAT(os.starts, IsEmpty());
    }
}

// The working folder is needed to start a program. Its failure gives the general message, and the
// empty file and folder records show that the clean-up still ran.
TEST_F(InstallationTest, AnUnreadableWorkingFolderIsReportedAfterTheFilesAreRemoved) {
    os.workingFolder.reset();
    EXPECT_EQ(runInstallation(os), 1);
    ASSERT_EQ(os.messageBoxes.size(), 1u);
    EXPECT_EQ(os.messageBoxes.front().first, fatalReport(L"The installer stopped on an unexpected error."));
    EXPECT_THAT(os.files, IsEmpty());
    EXPECT_THAT(os.folders, IsEmpty());
}

// The order is the system call, then TEMP, then TMP, and an empty value counts as no answer. The
// answer 300 stands for a path that does not fit. The value found is returned unchanged, without a
// separator added. If no source answers, the result is empty.
TEST_F(InstallationTest, TheTemporaryFolderComesFromTheFirstSourceThatAnswers) {
    struct Case {
        const char* name;
        std::optional<std::wstring> tempPath;
        std::uint32_t tempPathAnswer;
        std::map<std::wstring, std::wstring> environment;
        std::wstring folder;
    };
    const std::vector<Case> cases = {
        {"GetTempPathW", L"C:\\Temp\\", 0, {{L"TEMP", L"D:\\t"}}, L"C:\\Temp\\"},
        {"GetTempPathW fails: TEMP", std::nullopt, 0, {{L"TEMP", L"D:\\t"}, {L"TMP", L"E:\\u"}}, L"D:\\t"},
        {"a path longer than the buffer: TEMP", L"C:\\Temp\\", 300, {{L"TEMP", L"D:\\t"}}, L"D:\\t"},
        {"TEMP empty: TMP", std::nullopt, 0, {{L"TEMP", L""}, {L"TMP", L"E:\\u"}}, L"E:\\u"},
        {"none", std::nullopt, 0, {{L"TEMP", L""}, {L"TMP", L""}}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three fields set here are all that the fake's answers depend on, so os need not be
        // replaced for each row.
        os.tempPathValue = c.tempPath;
        os.tempPathAnswer = c.tempPathAnswer;
        os.environment = c.environment;
        EXPECT_EQ(getTempDirectory(os), c.folder);
    }
}

// The fake's environment is empty by default, so removing the path leaves no source. The empty
// folder joined with the name then begins with the slash.
TEST_F(InstallationTest, WithoutATemporaryFolderTheFilesGoBelowTheDriveRoot) {
    os.tempPathValue.reset();
    runInstallation(os);
    ASSERT_EQ(os.createdFolders.size(), 1u);
    EXPECT_TRUE(os.extractionFolder().starts_with(L"/VantorSetup-"));
}

// The terminator counts: 32766 characters need 32767 places and are found, while 32767 characters
// need 32768 and are treated as absent. An empty value cannot be told from a missing one, as the
// length is 0 for both.
TEST_F(InstallationTest, AnEnvironmentVariableIsFoundOnlyWithAValueOfAtMost32767Characters) {
    os.environment = {{L"EMPTY", L""},
                      {L"LONGEST", std::wstring(32766, L'x')},
                      {L"TOO_LONG", std::wstring(32767, L'x')},
                      {L"NORMAL", L"C:\\Users\\me\\Temp"}};
    EXPECT_EQ(findEnvironmentVariable(os, L"ABSENT"), std::nullopt);
    EXPECT_EQ(findEnvironmentVariable(os, L"EMPTY"), std::nullopt);
    EXPECT_EQ(findEnvironmentVariable(os, L"TOO_LONG"), std::nullopt);
    EXPECT_EQ(findEnvironmentVariable(os, L"LONGEST"), std::wstring(32766, L'x'));
    EXPECT_EQ(findEnvironmentVariable(os, L"NORMAL"), L"C:\\Users\\me\\Temp");
}

// A folder ending in either kind of slash is used as it is; otherwise a forward slash is added,
// also after an empty folder. An empty name leaves the path ending in the slash, which the test of
// the missing name resource relies on.
TEST(JoinPathTest, OneSeparatorJoinsFolderAndName) {
    EXPECT_EQ(joinPath(L"C:\\Temp\\", L"a.exe"), L"C:\\Temp\\a.exe");
    EXPECT_EQ(joinPath(L"/tmp/", L"a.exe"), L"/tmp/a.exe");
    EXPECT_EQ(joinPath(L"C:\\Temp\\x", L"a.exe"), L"C:\\Temp\\x/a.exe");
    EXPECT_EQ(joinPath(L"", L"a.exe"), L"/a.exe");
    EXPECT_EQ(joinPath(L"C:\\Temp\\x", L""), L"C:\\Temp\\x/");
}

} // namespace
