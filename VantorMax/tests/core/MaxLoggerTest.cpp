/*
 * Checks where a logged line or reported message ends up: the three log files, the host's log, the
 * progress dialog, the error window or the slave connection. Files are written at once on the
 * calling thread, while anything meant for the host from a worker waits until pumpMainThread()
 * runs on the main thread. A render is marked by beginProgress() and endProgress(); status lines
 * for the host, abort questions and title updates depend on it. Each test has its own logger in
 * its own folder, on a host that is reset before and after.
 */
#include "VantorMax/core/MaxLogger.h"
#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/MaxLogMirror.h"

#include "VantorMax/tests/support/HostReset.h"
#include "VantorMax/tests/support/TestFolder.h"

#include "max.h"

#include "tulmar/thread/Clock.h"
#include "tulmar/thread/MainThread.h"
#include "tulmar/win/Environment.h"
#include "vantor/core/Core.h"
#include "vantor/render/DrSlave.h"
#include "vantor/render/ErrorMsg.h"
#include "vantorui/ErrorWindow.h"

#include <gmock/gmock.h>

#include <regex>
#include <sstream>
#include <thread>

namespace Tulmar::Vantor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The render progress dialog of 3ds Max, as the logger talks to it.
class RecordingProgress final : public RendProgressCallback {
public:
    // Stores a copy of the text, so the record stays valid whatever the caller does with its
    // buffer.
    void SetTitle(const MCHAR* title) override { titles.push_back(title); }
    int Progress(const int done, const int total) override {
        reports.emplace_back(done, total);
        return answer;
    }
    void SetSceneStats(const int lights, const int rayTraced, const int shadowed, const int objects,
                       const int faces) override {
        // Replaces the previous values, so a test sees the last report and an empty vector means
        // that none has arrived.
        sceneStats = {lights, rayTraced, shadowed, objects, faces};
    }

    std::vector<std::wstring> titles;
    std::vector<std::pair<int, int>> reports;
    std::vector<int> sceneStats;
    // Returned by each Progress() call until a test changes it, which is how a test plays the user
    // pressing Cancel.
    int answer = RENDPROG_CONTINUE;
};

class MaxLoggerTest : public testing::Test {
protected:
    void SetUp() override {
        TestDoubles::resetHost();
        GetCOREInterface()->Log()->clear();
        // Made after the host is reset and its log emptied, so that nothing of an earlier test
        // reaches the new logger.
        mLogger = makeShared<MaxLogger>(mFolder.path());
    }

    void TearDown() override {
        // Ends the progress for tests that leave it open. It is also called when none was begun,
        // so endProgress() has to accept that.
        mLogger->endProgress();
        TestDoubles::resetHost();
    }

    /// The lines of a log file without their timestamps.
    std::vector<std::string> lines(const std::string& file) const {
        std::istringstream content(mFolder.read(file));
        std::vector<std::string> result;
        for (std::string line; std::getline(content, line);) {
            // The timestamp ends at the first pair of blanks and the text starts behind it. A line
            // without such a pair is taken whole, and one with nothing after it becomes empty.
            const size_t text = line.find("  ");
            result.push_back(text == std::string::npos ? line : line.substr(text + 2));
        }
        return result;
    }

    static std::vector<std::wstring> maxLogTexts() {
        std::vector<std::wstring> texts;
        for (const LogSys::Entry& entry : GetCOREInterface()->Log()->entries()) {
            texts.push_back(entry.text.data());
        }
        return texts;
    }

    // Declared before the logger and so destroyed after it: the log files are closed while their
    // folder still exists.
    TestFolder mFolder;
    MainThreadBinding mMainThread;
    SharedPtr<MaxLogger> mLogger;
};

TEST_F(MaxLoggerTest, SortsLinesIntoTheThreeFilesOfTheRunningVersion) {
    mLogger->logText({LogLineType::ERROR, u"broken"});
    mLogger->logText({LogLineType::WARNING, u"careful"});
    mLogger->logText({LogLineType::STATUS, u"Rendering"});
    mLogger->logText({LogLineType::TIMING, u"parse"});
    // A line type other than the four named ones goes to the main log alone.
    mLogger->logText({7, u"plain"});

    EXPECT_EQ(mLogger->getLogFilePath(), mFolder.path("VantorMax2015_log.txt").genericStr());
    // Read while the logger still has the files open, so each line must have reached the disk when
    // logText() returns. The timing line is missing here, as it goes to its own file only.
    EXPECT_THAT(lines("VantorMax2015_log.txt"), ElementsAre("broken", "careful", "Rendering", "plain"));
    EXPECT_THAT(lines("VantorMax2015_errors.txt"), ElementsAre("broken"));
    EXPECT_EQ(mFolder.read("VantorMax2015_interactive.txt"), "Total: 0, actual: 0   parse\n");
}

TEST_F(MaxLoggerTest, MainLogUnderATakenNameIsReportedWithItsPath) {
    TestFolder other;
    std::filesystem::create_directory(other.root() / "VantorMax2015_log.txt");
    const SharedPtr<MaxLogger> logger = makeShared<MaxLogger>(other.path());
    // The path returned is the one really opened, not the one first tried; users and the slave
    // connection are pointed to it.
    EXPECT_EQ(logger->getLogFilePath(), other.path("VantorMax2015_log (1).txt").genericStr());
}

TEST_F(MaxLoggerTest, TimingLinesMeasureTheRunAndTheStep) {
    ManualClock clock;
    mLogger->logText({LogLineType::TIMING, u"first"});
    clock.advanceMs(50);
    mLogger->logText({LogLineType::TIMING, u"second"});
    clock.advanceMs(20);
    // This text is a command rather than a line: it leaves two blank lines and starts the count
    // again. The 20 ms before it show up nowhere, and the next line counts 5 ms from here.
    mLogger->logText({LogLineType::TIMING, u"NEXT_RUN"});
    clock.advanceMs(5);
    mLogger->logText({LogLineType::TIMING, u"again"});
    EXPECT_EQ(mFolder.read("VantorMax2015_interactive.txt"),
              "Total: 0, actual: 0   first\nTotal: 50, actual: 50   second\n\n\nTotal: 5, actual: 5   again\n");
}

TEST_F(MaxLoggerTest, HostLogEntryIsShortenedAndCleanedUp) {
    struct Case {
        String text;
        bool isError;
        String expected;
    };
    const String fill395(395, u'x');
    const Case cases[] = {
        {u"50% done\\in C:\\out\nnext", false, u"VANTOR : 50% done/in C:/out next"},
        {u"failed", true, u"VANTOR ERROR: failed"},
        // "VANTOR : " is 9 characters: 391 more make exactly 400, 392 make 401.
        {String(391, u'a'), false, u"VANTOR : " + String(391, u'a')},
        {String(392, u'a'), false, u"VANTOR : " + String(387, u'a') + u"..."},
        // A cut right after a percent sign leaves it whole: the text is never a format.
        {String(386, u'a') + u"%%b" + String(20, u'c'), false, u"VANTOR : " + String(386, u'a') + u"%..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maxLogEntryText(c.text, c.isError), c.expected) << c.text;
    }
}

TEST_F(MaxLoggerTest, WarningsAndErrorsReachTheHostLogOnTheMainThread) {
    const String longText = String(385, u'p') + u"%\\\n" + String(20, u'q');
    std::thread worker([this, &longText] {
        mLogger->logText({LogLineType::WARNING, longText});
        mLogger->logText({LogLineType::ERROR, u"100%"});
    });
    worker.join();
    // Nothing may reach the host's log from the worker itself; the entries wait for the main
    // thread.
    EXPECT_TRUE(GetCOREInterface()->Log()->entries().empty());
    // Runs what the worker queued, in the order it was logged: the warning first, then the error.
    pumpMainThread();

    const std::vector<LogSys::Entry>& entries = GetCOREInterface()->Log()->entries();
    ASSERT_EQ(entries.size(), 2u);
    // 417 characters after the prefix and the clean-up: the first 396 are kept.
    EXPECT_EQ(String(entries[0].text.data()), u"VANTOR : " + String(385, u'p') + u"%/...");
    EXPECT_EQ(entries[0].type, DWORD(0x10004));
    EXPECT_EQ(std::wstring(entries[0].title.data()), L"Vantor Renderer Log");
    EXPECT_EQ(std::wstring(entries[1].text.data()), L"VANTOR ERROR: 100%");
    EXPECT_EQ(entries[1].type, DWORD(0x10002));
}

TEST_F(MaxLoggerTest, StatusLinesReachTheHostLogOnlyDuringARender) {
    mLogger->logText({LogLineType::STATUS, u"before"});
    RecordingProgress progress;
    IStatistics statistics;
    mLogger->beginProgress(&statistics, &progress);
    mLogger->logText({LogLineType::STATUS, u"during"});
    mLogger->endProgress();
    mLogger->logText({LogLineType::STATUS, u"after"});
    pumpMainThread();
    // The pump comes after endProgress(), so what counts is whether a render ran when the line was
    // logged, not when it is delivered.
    EXPECT_THAT(maxLogTexts(), ElementsAre(L"VANTOR : during"));
    // The main log takes status lines at any time. The three empty ones between the texts come
    // from the end of the progress.
    EXPECT_THAT(lines("VantorMax2015_log.txt"), ElementsAre("before", "during", "", "", "", "after"));
}

TEST_F(MaxLoggerTest, HelpLinksAndSlaveForwardingFollowTheMessageId) {
    GetCOREInterface()->SetNetServer(TRUE);
    WinApi::setEnvironmentVariable(u"VantorDrSlave", String(u" SlaveMode "));
    mLogger->setMode(1);
    struct Case {
        i32 id;
        bool helpLink;
        bool forwarded;
    };
    // Every id of the two sets, each beside a neighbour outside both that gets a help link and stays local.
    const Case cases[] = {
        {-20, true, false},     {-19, false, false},  {-17, true, false}, {-16, false, false},    {-15, false, false},
        {-14, false, false},    {-13, false, false},  {-12, true, false}, {-9, false, false},     {-8, true, false},
        {-7, true, true},       {-3, true, false},    {-2, false, false}, {-1, true, true},       {0, true, false},
        {1, true, true},        {2, true, false},     {3, true, true},    {4, true, false},       {33, true, true},
        {34, true, false},      {35, false, true},    {36, true, false},  {37, true, true},       {38, true, false},
        {40, true, true},       {41, true, false},    {47, false, false}, {48, true, false},      {49, true, true},
        {50, true, false},      {55, false, true},    {56, true, false},  {69, false, false},     {70, true, false},
        {72, false, true},      {73, true, false},    {78, false, false}, {79, true, false},      {80, false, false},
        {81, true, false},      {87, false, false},   {88, true, false},  {333333, false, false}, {333334, true, false},
        {666666, false, false}, {666667, true, false}};
    for (const Case& c : cases) {
        // Window and slave connection both collect over time, so they are emptied for each id;
        // otherwise the second case would already find two messages.
        Ui::getErrorWindow().clear();
        Core::getDrSlave().reset();
        const String text = u"message " + String::fromInt(c.id);
        mLogger->reportMessage(true, c.id, text, {}, 0);
        const Stack<LogMessage> shown = Ui::getErrorWindow().getMessages();
        ASSERT_EQ(shown.size(), 1) << c.id;
        EXPECT_EQ(shown[0].helpLink, c.helpLink ? ErrorMsg::getFreshdeskUrl(c.id) : String()) << c.id;
        EXPECT_EQ(Core::getDrSlave().getForwardedTexts(), c.forwarded ? Stack<String>{text} : Stack<String>{}) << c.id;
    }
}

TEST_F(MaxLoggerTest, QuietHostSeesMessagesOnlyInTheLogsUnlessForced) {
    GetCOREInterface()->SetQuietMode(TRUE);
    mLogger->reportMessage(false, 36, u"quiet", {}, 0);
    EXPECT_EQ(Ui::getErrorWindow().getMessages().size(), 0);
    mLogger->setMode(1);
    // Unlike the first message this one is sent in mode 1 and with flag 2, and it reaches the
    // window although the host is still quiet.
    mLogger->reportMessage(false, 36, u"forced", {}, 2);
    ASSERT_EQ(Ui::getErrorWindow().getMessages().size(), 1);
    EXPECT_EQ(Ui::getErrorWindow().getMessages()[0].flag, 2);
    EXPECT_THAT(lines("VantorMax2015_log.txt"), ElementsAre("quiet", "forced"));
    GetCOREInterface()->SetQuietMode(FALSE);
}

TEST_F(MaxLoggerTest, SlaveForwardingNeedsNetworkServerAndTheVariable) {
    WinApi::setEnvironmentVariable(u"VantorDrSlave", String(u"SlaveMode"));
    // Id 35 belongs to the forwarded ones, so here only the missing server, and below only the
    // spelling of the variable, can hold it back.
    mLogger->reportMessage(true, 35, u"not a server", {}, 0);
    GetCOREInterface()->SetNetServer(TRUE);
    WinApi::setEnvironmentVariable(u"VantorDrSlave", String(u"slavemode"));
    mLogger->reportMessage(true, 35, u"other word", {}, 0);
    EXPECT_EQ(Core::getDrSlave().getForwardedTexts().size(), 0);
}

TEST_F(MaxLoggerTest, AbortIsAnsweredOnlyDuringARender) {
    // Without a render there is no dialog to ask, and the answer is to go on.
    EXPECT_EQ(mLogger->checkAbort(), 0);

    RecordingProgress progress;
    IStatistics statistics;
    RenderProgress state;
    state.valid = true;
    state.first = 0.25f;
    state.second = 0.5f;
    statistics.setRenderProgress(state);
    mLogger->beginProgress(&statistics, &progress);
    EXPECT_EQ(mLogger->checkAbort(), 0);
    progress.answer = RENDPROG_ABORT;
    EXPECT_EQ(mLogger->checkAbort(), 2);
    // The dialog gets the second value, 0.5, as 524288 of 1048576 steps; the 0.25 is not used.
    // There are two reports because each question during the render makes one.
    EXPECT_THAT(progress.reports, ElementsAre(std::pair(524288, 1048576), std::pair(524288, 1048576)));
}

TEST_F(MaxLoggerTest, ProgressTitleShowsElapsedAndRemainingTime) {
    RecordingProgress progress;
    IStatistics statistics;
    statistics.setPhaseTime(0, 1000);
    // Both phases add up to 3500 ms, which the title shows as 00:00:03: parts of a second are
    // dropped.
    statistics.setPhaseTime(6, 2500);
    RenderProgress state;
    state.valid = true;
    state.second = 0.5f;
    state.third = 0.75f;
    state.remainingMs = 61000;
    statistics.setRenderProgress(state);
    // The last status line becomes the start of the title, even when it was logged before the
    // progress began.
    mLogger->logText({LogLineType::STATUS, u"Rendering"});
    mLogger->beginProgress(&statistics, &progress);
    ASSERT_NE(mLogger->getTaskbar(), nullptr);
    // Until the first title update no value is known, so the taskbar shows activity without an
    // amount.
    EXPECT_EQ(mLogger->getTaskbar()->state(), Wx::TaskbarProgress::State::INDETERMINATE);

    mLogger->updateProgressTitle();
    EXPECT_THAT(progress.titles, ElementsAre(L"Rendering (elapsed: 00:00:03, left: 00:01:01)"));
    EXPECT_EQ(mLogger->getTaskbar()->state(), Wx::TaskbarProgress::State::VALUE);
    // The taskbar takes the third value, not the second one that the dialog's progress is made of.
    EXPECT_FLOAT_EQ(mLogger->getTaskbar()->value(), 0.75f);
    EXPECT_THAT(lines("VantorMax2015_log.txt"), testing::Contains("Estimated time left: 00:01:01"));

    mLogger->endProgress();
    EXPECT_EQ(mLogger->getTaskbar()->state(), Wx::TaskbarProgress::State::IDLE);
}

TEST_F(MaxLoggerTest, ProgressTitleRunsFromTheMainThreadTimer) {
    ManualClock clock;
    RecordingProgress progress;
    IStatistics statistics;
    mLogger->beginProgress(&statistics, &progress);
    // The title is due every 500 ms and only when the main thread is pumped: at 499 ms the pump
    // does nothing, one millisecond later it sets a title.
    clock.advanceMs(499);
    pumpMainThread();
    EXPECT_TRUE(progress.titles.empty());
    clock.advanceMs(1);
    pumpMainThread();
    EXPECT_EQ(progress.titles.size(), 1u);
}

TEST_F(MaxLoggerTest, SceneStatisticsReachTheProgressDialogOnTheMainThread) {
    RecordingProgress progress;
    IStatistics statistics;
    statistics.setCounter(StatisticsCounter::LIGHTS, 3);
    statistics.setCounter(StatisticsCounter::SUNS, 1);
    statistics.setCounter(StatisticsCounter::OBJECTS, 12);
    statistics.setCounter(StatisticsCounter::FACES, 5000000000ull);
    // Sent while no dialog exists, this one has to pass without harm.
    mLogger->notify(NotifyEvent::SCENE_STATISTICS);
    mLogger->beginProgress(&statistics, &progress);
    std::thread([this] { mLogger->notify(NotifyEvent::SCENE_STATISTICS); }).join();
    EXPECT_TRUE(progress.sceneStats.empty());
    pumpMainThread();
    // Suns count as lights, so 3 and 1 give 4. Five billion faces do not fit the dialog's int and
    // are held at its largest value.
    EXPECT_THAT(progress.sceneStats, ElementsAre(4, 0, 0, 12, 2147483647));
}

TEST_F(MaxLoggerTest, LinesOfManyThreadsNeverInterleave) {
    constexpr int THREADS = 8;
    constexpr int LINES = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // The number is captured by value, as the loop variable changes while the threads already
        // run.
        threads.emplace_back([this, t] {
            for (int i = 0; i < LINES; ++i) {
                mLogger->logText({7, u"thread " + String::fromInt(t) + u" line " + String::fromInt(i) + u" " +
                                         String(100, char16_t(u'a' + t))});
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::regex whole(R"(thread ([0-7]) line [0-9]+ ([a-h])+)");
    const std::vector<std::string> written = lines("VantorMax2015_log.txt");
    // 8 x 300 = 2400 lines: a lost line or one broken in two would change the count.
    ASSERT_EQ(written.size(), size_t(THREADS * LINES));
    for (const std::string& line : written) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, whole)) << line;
        // A repeated group keeps its last match, here the final letter of the line. It has to fit
        // the thread number at the front, such as c for thread 2, or two lines have been mixed.
        EXPECT_EQ(match[2].str()[0], char('a' + std::stoi(match[1].str()))) << line;
    }
}

} // namespace
} // namespace Tulmar::Vantor
