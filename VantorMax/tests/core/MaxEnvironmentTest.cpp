#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/ColorPickerStateAccessor.h"
#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/core/WaitWhileBusy.h"

#include "VantorMax/tests/support/HostReset.h"
#include "VantorMax/tests/support/PluginServicesDoubles.h"
#include "VantorMax/tests/support/TestApplicationContext.h"

#include "max.h"

#include "tulmar/string/Format.h"
#include "tulmar/thread/Clock.h"
#include "tulmar/thread/ExitProcess.h"
#include "tulmar/thread/MainThread.h"
#include "tulmar/win/Environment.h"
#include "vantor/core/Core.h"
#include "vantor/props/PropertyRegistry.h"
#include "vantor/props/SimpleSettings.h"
#include "vantor/render/DrSlave.h"
#include "vantorui/ErrorWindow.h"

#include <gmock/gmock.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Tulmar::Vantor {
namespace {

using testing::HasSubstr;

// Binary mode keeps line feeds as they are on disk. A file that cannot be opened gives an empty
// string, so a missing file shows up as a failed comparison in the caller.
std::string readFile(const Io::Path& path) {
    std::ifstream file(path.nativeUtf8(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Replaces earlier content and creates the folder first, as a stream does not. The temporary
// stream is closed at the end of the statement, so the next start finds the whole text.
void writeFile(const Io::Path& path, const std::string& content) {
    std::filesystem::create_directories(path.toStd().parent_path());
    std::ofstream(path.nativeUtf8(), std::ios::binary) << content;
}

/// A start of the plug-in environment in an empty configuration folder, with the system settings that the render
/// settings would register.
class MaxEnvironmentTest : public testing::Test {
protected:
    void SetUp() override {
        // With an error code a folder that does not exist yet gives an empty range instead of an
        // exception, which is the case before the first start on a machine.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(getPluginConfigDir().toStd(), ignored)) {
            std::filesystem::remove_all(entry.path(), ignored);
        }
        // Paired with the removal in TearDown(). A test that takes the descriptors out in between
        // has to add them again before it ends.
        PropertyRegistry::addExtraDescriptors(finalizeParamDefaults());
        TestDoubles::resetHost();
        Core::setFileCompressionEnabled(false);
        MaxStandIn::resetScripts();
    }

    void TearDown() override {
        // Also runs for tests that have shut down already, since instance() stays set after a
        // shutdown; shutdown() therefore has to bear a second call.
        if (MaxEnvironment* const environment = MaxEnvironment::instance()) {
            environment->shutdown();
        }
        PropertyRegistry::removeExtraDescriptors();
        TestDoubles::resetHost();
        Core::setFileCompressionEnabled(false);
    }

    // May be called again after shutdown(), and then reads the configuration files afresh; the
    // tests use this as a restart of the plug-in.
    MaxEnvironment& start() { return MaxEnvironment::startup(nullptr); }

    // Reads the log while the environment may still be running, so lines are expected on disk as
    // soon as they are logged.
    static std::string mainLog() { return readFile(getPluginConfigDir() / Io::Path(u"VantorMax2015_log.txt")); }

    // As a member it exists before SetUp() and until after TearDown(), so the start and the final
    // shutdown both run with it.
    MainThreadBinding mMainThread;
};

TEST_F(MaxEnvironmentTest, UiStateFileIsNamedByItsKeys) {
    MaxEnvironment& environment = start();
    EXPECT_EQ(environment.getUiStateFilePath(), getPluginConfigDir() / Io::Path(u"SystemSettings-5921099.ini"));
    // The name follows the hash of the registered descriptors. Other tests therefore ask the
    // environment for this path, while the UI state file has a fixed name they can spell out.
    EXPECT_EQ(environment.getSystemSettingsFilePath(),
              getPluginConfigDir() /
                  Io::Path(u"SystemSettings-" + String::fromUInt(PropertyDescriptor::descriptorsHash()) + u".conf"));
}

TEST_F(MaxEnvironmentTest, StartupOpensTheLogsAndShutdownWritesBothFiles) {
    MaxEnvironment& environment = start();
    EXPECT_EQ(MaxEnvironment::instance(), &environment);
    EXPECT_EQ(environment.getLogger()->getLogFilePath(),
              (getPluginConfigDir() / Io::Path(u"VantorMax2015_log.txt")).genericStr());
    environment.shutdown();
    // The whole file is compared: a run in which nobody touched a dialog stores the one entry for
    // the error window and nothing else.
    EXPECT_EQ(readFile(environment.getUiStateFilePath()),
              "# Vantor system-wide settings - dialog status, etc.\n\"ErrorWindowShowWarnings\" = \"true\"\n");
    EXPECT_THAT(readFile(environment.getSystemSettingsFilePath()), HasSubstr("telemetry.enabled"));
    // The environment and its logger stay for late callers.
    EXPECT_EQ(MaxEnvironment::instance(), &environment);
    EXPECT_NE(environment.getLogger(), nullptr);
}

// Only the word false hides the warnings, with or without quotes; an empty file leaves them shown.
// Whatever the form read, the shutdown writes the value in quotes.
TEST_F(MaxEnvironmentTest, ErrorWindowStartsWithWarningsHiddenWhenTheUiStateSaysFalse) {
    struct Case {
        const char* line;
        bool shown;
    };
    for (const Case& c :
         {Case{"ErrorWindowShowWarnings = false", false}, Case{"ErrorWindowShowWarnings = \"false\"", false},
          Case{"ErrorWindowShowWarnings = \"true\"", true}, Case{"", true}}) {
        // Written anew before each start, because the shutdown of the previous case has saved its
        // own state in the same file.
        writeFile(getPluginConfigDir() / Io::Path(u"SystemSettings-5921099.ini"), std::string(c.line) + "\n");
        MaxEnvironment& environment = start();
        EXPECT_EQ(Ui::getErrorWindow().isShowingWarnings(), c.shown) << c.line;
        environment.shutdown();
        EXPECT_THAT(readFile(environment.getUiStateFilePath()),
                    HasSubstr(c.shown ? "\"ErrorWindowShowWarnings\" = \"true\""
                                      : "\"ErrorWindowShowWarnings\" = "
                                        "\"false\""));
    }
}

TEST_F(MaxEnvironmentTest, SystemSettingsRoundTripThroughTheConfFile) {
    MaxEnvironment& environment = start();
    environment.getSystemSettings().setProperty(SystemSettingId::LANGUAGE, Property(String(u"German")));
    environment.getSystemSettings().setProperty(SystemSettingId::COLOR_PICKER_RANGE, Property(i32(2)));
    // UI states are kept apart from the system settings and go to their own file, so this line
    // covers the second file in the same restart.
    environment.getUiStates()[UiStateId::LAST_EXPORT_FOLDER] = u"/exports";
    // The accessor writes into the settings object it is given, so its choice is saved with the
    // other settings at shutdown.
    MaxColorPickerGlobalStateAccessor(environment.getSystemSettings()).setSpace(Wx::ColorPicker::Space::SRGB);
    environment.shutdown();

    MaxEnvironment& again = start();
    EXPECT_EQ(again.getSystemSettings().getProperty(SystemSettingId::LANGUAGE), Property(String(u"German")));
    EXPECT_EQ(again.getSystemSettings().getProperty(SystemSettingId::COLOR_PICKER_RANGE), Property(i32(2)));
    EXPECT_EQ(again.getUiStates()[UiStateId::LAST_EXPORT_FOLDER], String(u"/exports"));
    // The colour picker finds its last choices again after a restart.
    const MaxColorPickerGlobalStateAccessor picker(again.getSystemSettings());
    EXPECT_EQ(picker.getSpace(), Wx::ColorPicker::Space::SRGB);
    // The range was stored as the plain number 2 under COLOR_PICKER_RANGE; read through the
    // accessor it is PERCENT, which ties the stored number to the enumeration.
    EXPECT_EQ(picker.getRange(), Wx::ColorPicker::Range::PERCENT);
}

TEST_F(MaxEnvironmentTest, BrokenConfFileKeepsWhatItReadAndStartupGoesOn) {
    // Keeps the complaint about the second line of the file from asking for a message box.
    GetCOREInterface()->SetQuietMode(TRUE);
    MaxEnvironment& environment = start();
    const Io::Path conf = environment.getSystemSettingsFilePath();
    // The shutdown has to come before the file is written, since it saves the settings and would
    // overwrite the test's text.
    environment.shutdown();
    writeFile(conf, "system.language = \"Italian\"\nthis is no setting\n");

    MaxEnvironment& again = start();
    EXPECT_EQ(again.getSystemSettings().getProperty(SystemSettingId::LANGUAGE), Property(String(u"Italian")));
    EXPECT_NE(again.getLogger(), nullptr);
    GetCOREInterface()->SetQuietMode(FALSE);
}

TEST_F(MaxEnvironmentTest, RefusedConfLinesKeepTheirDefaultsAndGoToTheLogWhenNoWindowCanShowThem) {
    // Not quiet, and no wx application in this program: a message box would have nothing to show it.
    MaxEnvironment& environment = start();
    const Io::Path conf = environment.getSystemSettingsFilePath();
    // Taken from a start without a file, this is the default that must still be in place after
    // both num_threads lines are refused.
    const Property threads = environment.getSystemSettings().getProperty(183);
    environment.shutdown();
    writeFile(conf, "num_threads = 99999\n"
                    "system.language = \"Italian\"\n"
                    "num_threads = nan\n"
                    "no separator\n"
                    "colorpicker.range = \"\xFF\xFE\"\n"
                    "colorpicker.space = 0\n");

    MaxEnvironment& again = start();
    EXPECT_EQ(again.getSystemSettings().getProperty(SystemSettingId::LANGUAGE), Property(String(u"Italian")));
    EXPECT_EQ(again.getSystemSettings().getProperty(183), threads);
    EXPECT_EQ(again.getSystemSettings().getProperty(1150), Property(i32(0)));
    EXPECT_EQ(again.getSystemSettings().getProperty(1151), Property(i32(0)));
    const std::string log = mainLog();
    EXPECT_THAT(log, HasSubstr("Error in configuration file: '" + conf.nativeUtf8() + "'"));
    for (const char* line : {", line 1: ", ", line 3: ", ", line 4: ", ", line 5: "}) {
        EXPECT_THAT(log, HasSubstr(line));
    }
    for (const char* line : {", line 2: ", ", line 6: "}) {
        EXPECT_THAT(log, testing::Not(HasSubstr(line)));
    }
}

TEST_F(MaxEnvironmentTest, RefusedAndUnknownConfLinesSurviveTheShutdownSave) {
    MaxEnvironment& environment = start();
    const Io::Path conf = environment.getSystemSettingsFilePath();
    environment.shutdown();
    // The start-up message asks the user to correct the file: the save at shutdown must not do it for them.
    const std::string refused = "num_threads = nan";
    const std::string unknown = "some.future.key = 7";
    writeFile(conf, "system.language = \"Italian\"\n" + refused + "\n" + unknown + "\n");

    // One start and shutdown without any change in between: the file is read and saved straight
    // away.
    start().shutdown();
    const std::string saved = readFile(conf);
    // The line feeds on both sides make sure the line is kept whole and alone, not as part of
    // another entry.
    EXPECT_THAT(saved, HasSubstr("\n" + refused + "\n"));
    EXPECT_THAT(saved, HasSubstr("\n" + unknown + "\n"));
    // Kept lines stand behind the entry for the language, as they did in the file the user wrote.
    EXPECT_LT(saved.find("Italian"), saved.find(refused)) << saved;
    // Read again, the kept lines change nothing the file's entries set.
    MaxEnvironment& again = start();
    EXPECT_EQ(again.getSystemSettings().getProperty(SystemSettingId::LANGUAGE), Property(String(u"Italian")));
    again.shutdown();
    // A second round must give the same bytes. If kept lines were added again at each save, the
    // file would grow with every run.
    EXPECT_EQ(readFile(conf), saved);
}

TEST_F(MaxEnvironmentTest, ConfFileThatCannotBeWrittenIsReportedUnlessQuiet) {
    MaxEnvironment& environment = start();
    // A folder in the file's place makes the write fail.
    std::filesystem::create_directories(environment.getSystemSettingsFilePath().toStd());
    WinApiStandIn_ResetMessageBoxes();
    // The same failing write is tried twice, first quiet without a box, then with quiet mode off
    // and one box.
    GetCOREInterface()->SetQuietMode(TRUE);
    environment.writeSystemSettingsFile();
    EXPECT_TRUE(WinApiStandIn_GetMessageBoxes().empty());

    GetCOREInterface()->SetQuietMode(FALSE);
    // The answer has to be queued before the call, as nobody is there to press the button.
    WinApiStandIn_QueueMessageBoxAnswer(IDOK);
    environment.writeSystemSettingsFile();
    const std::vector<WinApiStandIn_MessageBox> boxes = WinApiStandIn_GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Vantor Internal Error");
    // Only the start is compared; what follows the colon describes the failure and is left open.
    EXPECT_THAT(String(boxes[0].text).asUtf8(),
                testing::StartsWith("Failed to write global configuration file " +
                                    environment.getSystemSettingsFilePath().nativeUtf8() + ":\n"));
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONERROR));
    // The UI states were written all the same.
    EXPECT_TRUE(std::filesystem::exists(environment.getUiStateFilePath().toStd()));
    // Quiet mode is off and TearDown() saves once more: with the folder still in place that write
    // would fail again and ask for another box, with no answer queued.
    std::filesystem::remove_all(environment.getSystemSettingsFilePath().toStd());
}

TEST_F(MaxEnvironmentTest, SlaveModeStartsOnlyOnANetworkServerAskedForIt) {
    struct Case {
        bool netServer;
        const char16_t* variable;
        bool starts;
    };
    // Blanks around the word are ignored, its case is not, and the word alone does not help when
    // 3ds Max is no network server.
    const Case cases[] = {{true, u" SlaveMode ", true}, {true, u"slavemode", false}, {false, u"SlaveMode", false}};
    for (const Case& c : cases) {
        // The slave connection outlives the environment, so without the reset the first case would
        // still count as started in the second.
        Core::getDrSlave().reset();
        GetCOREInterface()->SetNetServer(c.netServer);
        // Set before start(), because the decision for slave mode is taken during the start.
        WinApi::setEnvironmentVariable(u"VantorDrSlave", String(c.variable));
        MaxEnvironment& environment = start();
        EXPECT_EQ(Core::getDrSlave().isStarted(), c.starts) << String(c.variable);
        EXPECT_EQ(environment.getSlaveMode(), c.starts ? 1 : 0) << String(c.variable);
        if (c.starts) {
            // The slave gets the path the logger really opened, which may be a numbered one when
            // the plain name is taken.
            EXPECT_EQ(Core::getDrSlave().getLogPath(), Io::Path(environment.getLogger()->getLogFilePath()));
            EXPECT_THAT(mainLog(), HasSubstr("Local connection with DrSlave established."));
        }
        environment.shutdown();
    }
}

TEST_F(MaxEnvironmentTest, SlaveThatCannotStartEndsTheProcess) {
    GetCOREInterface()->SetNetServer(TRUE);
    WinApi::setEnvironmentVariable(u"VantorDrSlave", String(u"SlaveMode"));
    // The connection is already started with another log, so the attempt made inside start()
    // fails.
    Core::getDrSlave().start(nullptr, Io::Path(u"/elsewhere.txt"));
    i32 exitCode = -1;
    // The hook takes the place of the real exit and returns, so start() runs on to its end and the
    // test can look at the result.
    const auto previous = setExitProcessHook([&exitCode](const i32 code) { exitCode = code; });
    MaxEnvironment& environment = start();
    // Put back at once, since the hook refers to a local variable of this test.
    setExitProcessHook(previous);
    // The initial -1 marks that no exit was asked for; the code itself is left open.
    EXPECT_NE(exitCode, -1);
    EXPECT_EQ(environment.getSlaveMode(), 0);
}

TEST_F(MaxEnvironmentTest, LowMemoryBreakdownWithoutRenderersIsZero) {
    MaxEnvironment& environment = start();
    const String text = environment.buildLowMemoryWarning();
    EXPECT_THAT(text.asUtf8(), HasSubstr("Vantor RAM usage breakdown:\n0 B used by render elements\n0 B used by "
                                         "geometry\n0 B used by textures (VantorBitmap only)\n"));
    EXPECT_THAT(text.asUtf8(), testing::StartsWith("System is running low on RAM."));
}

TEST_F(MaxEnvironmentTest, LowMemoryReportAddsUpTheRenderCoresStillAlive) {
    MaxEnvironment& environment = start();
    // The context handed to Core::startup() brings the same descriptors, so the registered ones
    // are taken out first and put back after Core::shutdown() for TearDown().
    PropertyRegistry::removeExtraDescriptors();
    Core::startup(makeShared<TestDoubles::TestApplicationContext>(finalizeParamDefaults()));
    SharedPtr<IRenderingCore> first = Core::createInstance(makeShared<SimpleSettings>(), nullptr, u"Main1");
    const SharedPtr<IRenderingCore> second = Core::createInstance(makeShared<SimpleSettings>(), nullptr, u"Main2");
    // The render core counts a beauty of 16-byte pixels as render-element memory.
    first->getFrameBuffer()->resize(Pixel{10, 10});
    // 10 x 10 pixels of 16 bytes are 1600 bytes and 20 x 10 are 3200, so both cores together are
    // expected at 4800.
    second->getFrameBuffer()->resize(Pixel{20, 10});
    environment.registerRenderCore(first);
    environment.registerRenderCore(second);
    // Builds the expected line with the plug-in's own formatting, so that the test does not depend
    // on the unit chosen for a size.
    const auto elements = [](const u64 bytes) {
        return (Str::getFormattedMemorySize(bytes) + u" used by render elements\n").asUtf8();
    };
    EXPECT_THAT(environment.buildLowMemoryWarning().asUtf8(), HasSubstr(elements(1600 + 3200)));
    // A renderer destroyed without unregistering its core leaves nothing the report could reach.
    first = nullptr;
    // Only the 3200 bytes of the second core are left, so registering a core must not keep it
    // alive.
    EXPECT_THAT(environment.buildLowMemoryWarning().asUtf8(), HasSubstr(elements(3200)));
    EXPECT_THAT(environment.buildLowMemoryWarning().asUtf8(), HasSubstr("0 B used by geometry\n"));
    environment.unregisterRenderCore(second);
    EXPECT_THAT(environment.buildLowMemoryWarning().asUtf8(), HasSubstr("0 B used by render elements\n"));
    Core::shutdown();
    PropertyRegistry::addExtraDescriptors(finalizeParamDefaults());
}

TEST_F(MaxEnvironmentTest, LowMemoryWarnsOnlyDuringARenderAndItsFixNeedsTheRenderer) {
    MaxEnvironment& environment = start();
    LowSystemMemoryChecker& checker = environment.getLowMemoryChecker();
    bool low = true;
    // The second number is 10 when memory is meant to be low and 900 when it is not. The probe
    // reads the local variable by reference, so changing it takes effect at the next checkNow().
    checker.setProbe([&low]() -> Optional<SystemMemoryStatus> { return SystemMemoryStatus{1000, low ? 10u : 900u}; });
    checker.checkNow();
    EXPECT_EQ(Ui::getErrorWindow().getMessages().size(), 0);

    // Memory recovers before the render begins, which makes the next drop a new one that happens
    // during the render.
    low = false;
    checker.checkNow();
    environment.setRenderInProgress(true);
    low = true;
    checker.checkNow();
    const Stack<LogMessage> messages = Ui::getErrorWindow().getMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].id, 33);
    EXPECT_EQ(messages[0].flag, 1);
    ASSERT_EQ(messages[0].actions.size(), 1);
    EXPECT_EQ(messages[0].actions[0].caption, String(u"Turn on memory optimization"));
    // No renderer of the plug-in is active: the button fixes nothing.
    EXPECT_EQ(Ui::getErrorWindow().pressAction(0, 0), Optional<bool>(false));
    environment.setRenderInProgress(false);
}

TEST_F(MaxEnvironmentTest, SceneScriptWarningOffersToDisableScriptsOrTheWarning) {
    MaxEnvironment& environment = start();
    // SetUp() has switched file compression off, and without it the check finds nothing to warn
    // about.
    BroadcastNotification(NOTIFY_SYSTEM_STARTUP);
    EXPECT_EQ(Ui::getErrorWindow().getMessages().size(), 0);

    Core::setFileCompressionEnabled(true);
    BroadcastNotification(NOTIFY_SYSTEM_STARTUP);
    const Stack<LogMessage> messages = Ui::getErrorWindow().getMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].id, 72);
    EXPECT_EQ(messages[0].isError, 0);
    ASSERT_EQ(messages[0].actions.size(), 2);
    // The first button turns both script preferences off and answers true, as the cause of the
    // warning is gone.
    EXPECT_EQ(Ui::getErrorWindow().pressAction(0, 0), Optional<bool>(true));
    EXPECT_FALSE(MaxStandIn::storedScriptPrefs().loadSaveSceneScripts);
    EXPECT_FALSE(MaxStandIn::storedScriptPrefs().loadSavePersistentGlobals);

    // Brings the preferences back to their initial state before the second button is pressed on
    // the same message.
    MaxStandIn::resetScripts();
    EXPECT_EQ(Ui::getErrorWindow().pressAction(0, 1), Optional<bool>(true));
    // The choice is in the file right after the button, without waiting for a shutdown.
    EXPECT_THAT(readFile(environment.getUiStateFilePath()), HasSubstr("\"DisableStartupScriptsWarning\" = \"true\""));
    // Emptied first, so that a repeated warning would be the only message in the window.
    Ui::getErrorWindow().clear();
    BroadcastNotification(20);
    EXPECT_EQ(Ui::getErrorWindow().getMessages().size(), 0);
}

TEST_F(MaxEnvironmentTest, FailuresAtStartUpNotificationsAreLoggedInsteadOfReachingTheHost) {
    start();
    Core::setFileCompressionEnabled(true);
    TestDoubles::failCall("hostInfo");
    // Drops what the start wrote, so that the count below sees only entries of this notification.
    GetLogSys()->clear();
    // An exception must not pass from the notification handler into the host, which is why the
    // failure is expected in the log instead.
    EXPECT_NO_THROW(BroadcastNotification(NOTIFY_SYSTEM_STARTUP));
    TestDoubles::failCall("");
    // The scene-script check ran before the usage data failed.
    EXPECT_EQ(Ui::getErrorWindow().getMessages().size(), 1);
    const std::vector<LogSys::Entry>& entries = GetLogSys()->entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const LogSys::Entry& entry) {
                                return entry.type == SYSLOG_ERROR &&
                                       std::wstring(entry.text.data()).find(L"hostInfo failed") != std::wstring::npos;
                            }),
              1);
}

TEST_F(MaxEnvironmentTest, ObjectMessagesOfferToSelectTheObjectsThatStillExist) {
    start();
    INode* const kept = GetCOREInterface()->CreateObjectNode(nullptr);
    INode* const deleted = GetCOREInterface()->CreateObjectNode(nullptr);
    GetCOREInterface()->ClearNodeSelection();
    // The list holds a good node, a null and a node deleted before the button is pressed; the
    // action has to pass over the last two.
    reportWarning(5, u"two nodes", makeSelectAction({kept, nullptr, deleted}, u"Select them"), 0);
    logObjectError(deleted, 6, u"one node", u"Select it");
    logObjectWarning(nullptr, 7, u"no node", u"Select it");
    // Deleted after the messages were made and before the buttons are pressed, so the actions
    // cannot rely on the bare pointer.
    GetCOREInterface()->DeleteNode(deleted);

    const Stack<LogMessage> messages = Ui::getErrorWindow().getMessages();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[1].isError, 1);
    // Without a node there is nothing to select, so the message comes without a button.
    EXPECT_EQ(messages[2].actions.size(), 0);
    // Selecting fixes nothing by itself, so the buttons answer false.
    EXPECT_EQ(Ui::getErrorWindow().pressAction(0, 0), Optional<bool>(false));
    ASSERT_EQ(GetCOREInterface()->GetSelNodeCount(), 1);
    EXPECT_EQ(GetCOREInterface()->GetSelNode(0), kept);
    // The button of a node deleted meanwhile leaves the selection as it is.
    EXPECT_EQ(Ui::getErrorWindow().pressAction(1, 0), Optional<bool>(false));
    ASSERT_EQ(GetCOREInterface()->GetSelNodeCount(), 1);
    EXPECT_EQ(GetCOREInterface()->GetSelNode(0), kept);
    GetCOREInterface()->DeleteNode(kept);
}

TEST_F(MaxEnvironmentTest, ObjectOfAnXRefSceneIsNamedWithItsSceneInsteadOfSelected) {
    start();
    INode* const root = GetCOREInterface()->GetRootNode();
    root->AddNewXRefFile(MSTR(L"props.max"));
    // The file just added is the last one, hence the index one below the count.
    INode* const xrefTree = root->GetXRefTree(root->GetXRefFileCount() - 1);
    logObjectError(xrefTree, 6, u"broken light", u"Select it");

    const Stack<LogMessage> messages = Ui::getErrorWindow().getMessages();
    ASSERT_EQ(messages.size(), 1);
    // The original text stays in front, followed by the node's name and the file of its scene, so
    // the user knows where to look without a button.
    EXPECT_EQ(messages[0].text,
              u"broken light\nOffending object " + String(xrefTree->GetName()) + u" is a part of XRef scene props.max");
    EXPECT_EQ(messages[0].actions.size(), 0);
    // Takes the added XRef file out of the scene, which is shared with the tests that follow.
    MaxStandIn::resetScene();
}

TEST_F(MaxEnvironmentTest, WaitWhileBusyAsksForAnAbortEvery333Milliseconds) {
    ManualClock clock;
    MaxEnvironment& environment = start();
    // A render-core instance to stop: the core runs with the descriptors the plug-in hands it.
    PropertyRegistry::removeExtraDescriptors();
    Core::startup(makeShared<TestDoubles::TestApplicationContext>(finalizeParamDefaults()));
    const SharedPtr<IRenderingCore> core = Core::createInstance(makeShared<SimpleSettings>(), nullptr, u"Main");

    // Counts how often it is asked and gives the answer the test has set, so a single object plays
    // both a render that goes on and one that is stopped.
    struct AbortingProgress final : RendProgressCallback {
        void SetTitle(const MCHAR*) override {}
        int Progress(int, int) override {
            ++asked;
            return answer;
        }
        int asked = 0;
        int answer = RENDPROG_CONTINUE;
    } progress;
    IStatistics statistics;
    // The abort timer lives for the process and may have started on an earlier run's clock: moved on further each
    // run, the clock is past where any earlier run left it, and a step without a render restarts the timer now.
    static i64 runs = 0;
    // The first run moves the clock by 2^40 ms, about 35 years, the second by twice that. The test
    // itself advances by 633 ms, so no run can reach the time of the next.
    clock.advanceMs(++runs << 40);
    waitWhileBusy(false, 0, *core);
    environment.getLogger()->beginProgress(&statistics, &progress);
    // Baseline for the message count, taken after the step above, which has already pumped once or
    // not at all.
    const int pumped = GetCOREInterface()->processPendingMessagesCount();

    waitWhileBusy(false, 0, *core);
    clock.advanceMs(332);
    waitWhileBusy(false, 0, *core);
    EXPECT_EQ(progress.asked, 0);
    // Steps at 0 and 332 ms both let 3ds Max handle its messages, although neither asks for an
    // abort.
    EXPECT_EQ(GetCOREInterface()->processPendingMessagesCount(), pumped + 2);
    clock.advanceMs(1);
    waitWhileBusy(false, 0, *core);
    // At 333 ms the question is due, and the timer starts over: another 300 ms below are not
    // enough for a second one.
    EXPECT_EQ(progress.asked, 1);
    clock.advanceMs(300);
    waitWhileBusy(false, 0, *core);
    EXPECT_EQ(progress.asked, 1);

    // With 3ds Max locked for the render every step asks, and nothing else happens.
    waitWhileBusy(true, 0, *core);
    waitWhileBusy(true, 0, *core);
    EXPECT_EQ(progress.asked, 3);
    // Four unlocked steps since the baseline have pumped messages; the two locked ones only raised
    // the questions from 1 to 3.
    EXPECT_EQ(GetCOREInterface()->processPendingMessagesCount(), pumped + 4);
    EXPECT_FALSE(core->isAborted());

    // Stopped while no render runs, the next render ends at once as stopped.
    progress.answer = RENDPROG_ABORT;
    waitWhileBusy(true, 0, *core);
    core->render();
    EXPECT_TRUE(core->isAborted());
    // The logger was given the addresses of two local objects, so the progress ends before they go
    // out of scope.
    environment.getLogger()->endProgress();
    Core::shutdown();
    PropertyRegistry::addExtraDescriptors(finalizeParamDefaults());
}

} // namespace
} // namespace Tulmar::Vantor
