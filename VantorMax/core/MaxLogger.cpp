/*
 * Routes log lines by type to the log files and the 3ds Max log, and drives the progress dialog
 * and taskbar during a render. Messages pass through logText before the error window or the master
 * gets them. beginProgress publishes the statistics and callback pointers that the timer,
 * checkAbort and notify read; endProgress clears them, and a null callback makes all three do
 * nothing. Each log file has its own lock, while mLock guards the status text that logText stores
 * and updateProgressTitle shows.
 */
#include "VantorMax/core/MaxLogger.h"

#include "VantorMax/core/LogFiles.h"
#include "VantorMax/core/MaxLogMirror.h"
#include "VantorMax/core/SlaveMode.h"
#include "VantorMaxShared/HostVersion.h"

#include "max.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/string/Format.h"
#include "tulmar/thread/Clock.h"
#include "tulmar/thread/MainThread.h"
#include "vantor/core/Core.h"
#include "vantor/render/DrSlave.h"
#include "vantor/render/ErrorMsg.h"
#include "vantorui/ErrorWindow.h"

#include <algorithm>
#include <set>

namespace Tulmar::Vantor {

namespace {

/// Messages whose help page would say nothing more than the message.
const std::set<i32>& noHelpLinkIds() {
    static const std::set<i32> ids = {-19, -16, -15, -14, -13, -9, -2, 35, 47, 55, 69, 72, 78, 80, 87, 333333, 666666};
    return ids;
}

/// Messages that a slave passes on to the distributed-rendering master.
const std::set<i32>& slaveForwardedIds() {
    static const std::set<i32> ids = {-7, -1, 1, 3, 33, 35, 37, 40, 49, 55, 72};
    return ids;
}

constexpr i32 TIMESTAMP_DATE_AND_TIME = 3;
constexpr i64 PROGRESS_PERIOD_MS = 500;
constexpr i64 NETWORK_SERVER_PROGRESS_PERIOD_MS = 10000;
constexpr i32 PROGRESS_TOTAL = 1 << 20;
constexpr u64 MAX_REPORTED_FACES = 2147483647;

String linePrefix() {
    return Str::getCurrentTimestamp(TIMESTAMP_DATE_AND_TIME) + u"  ";
}

/// The render's finest progress fraction: the third if known, else the second (the first is too coarse).
Optional<f32> finestFraction(const RenderProgress& progress) {
    if (!progress.valid) {
        return {};
    }
    return progress.third ? progress.third : progress.second;
}

} // namespace

void MaxLogger::LogFile::write(const String& text) {
    LockGuard guard(lock);
    writeLocked(text);
}

void MaxLogger::LogFile::writeLocked(const String& text) {
    if (stream.isOpen()) {
        try {
            stream.write(text);
            // Flushed at every write, so the last lines before a crash are not left in the
            // stream's buffer.
            stream.flush();
        } catch (const Exception&) {
            // A full disk must not take the render down with it; the line is lost.
        }
    }
}

MaxLogger::MaxLogger(const Io::Path& folder) {
    const String base = u"VantorMax" + String::fromInt(maxVersionYear());
    if (const Expected<Io::Path> path = openLogFile(mMainLog.stream, folder, base + u"_log", u".txt")) {
        mMainLogPath = path->genericStr();
    }
    (void)openLogFile(mErrorsLog.stream, folder, base + u"_errors", u".txt");
    (void)openLogFile(mInteractiveLog.stream, folder, base + u"_interactive", u".txt");
}

MaxLogger::~MaxLogger() = default;

namespace {

thread_local MaxLogger::ErrorCapture* tErrorCapture = nullptr;

} // namespace

// Captures nest like a stack: the new one takes the thread's slot and remembers the one before,
// which receives nothing until this one is destroyed. They must be destroyed on the thread that
// made them, in reverse order, as locals are.
MaxLogger::ErrorCapture::ErrorCapture()
    : mOuter(tErrorCapture) {
    tErrorCapture = this;
}

MaxLogger::ErrorCapture::~ErrorCapture() {
    tErrorCapture = mOuter;
}

// TIMING lines go to the interactive log alone; all other types reach the main log. The 3ds Max
// log gets warnings and errors, and status lines only while a progress callback is set.
void MaxLogger::logText(const LogLine& line) {
    const String prefix = linePrefix();
    if (line.type == LogLineType::TIMING) {
        // Held from reading the clock to the write, so that each interval is measured from the
        // line written just before it.
        LockGuard guard(mInteractiveLog.lock);
        if (!mInteractiveLog.stream.isOpen()) {
            return;
        }
        const i64 now = clockMs();
        // The first timing line starts the run, so its total is 0. With a run started at 1000 and
        // lines at 1500 and 1700, the last one reads "Total: 700, actual: 200".
        if (!mRunStartMs) {
            mRunStartMs = now;
            mLastTimingMs = now;
        }
        String text;
        if (line.text == String(u"NEXT_RUN")) {
            text = u"\n\n";
            mRunStartMs = now;
        } else {
            text = u"Total: " + String::fromInt(now - *mRunStartMs) + u", actual: " +
                   String::fromInt(now - mLastTimingMs) + u"   " + line.text + u"\n";
        }
        mLastTimingMs = now;
        mInteractiveLog.writeLocked(text);
        return;
    }

    bool mirror = false;
    switch (line.type) {
    case LogLineType::STATUS: {
        LockGuard guard(mLock);
        mStatusText = line.text;
        mirror = mProgressCallback.load() != nullptr;
        break;
    }
    case LogLineType::WARNING:
        mirror = true;
        break;
    case LogLineType::ERROR:
        if (tErrorCapture != nullptr) {
            tErrorCapture->mText += (tErrorCapture->mText.isEmpty() ? String() : String(u"\n")) + line.text;
        }
        mErrorsLog.write(prefix + line.text + u"\n");
        mirror = true;
        break;
    default:
        break;
    }
    mMainLog.write(prefix + line.text + u"\n");
    if (mirror) {
        mirrorToMaxLog(line.text, line.type == LogLineType::ERROR);
    }
}

void MaxLogger::logMessage(const LogMessage& message) {
    reportMessage(message.isError != 0, message.id, message.text, message.actions, message.flag);
}

void MaxLogger::reportMessage(const bool isError, const i32 id, const String& text, Stack<LogAction> actions,
                              const i32 flag) {
    logText(LogLine{isError ? LogLineType::ERROR : LogLineType::WARNING, text});
    if (!GetCOREInterface()->GetQuietMode(TRUE) || mForceErrorWindow) {
        Tulmar::Detail::FunctionElapsedTime trace(u"Error msg", u"Tulmar::Vantor::MaxLogger::reportMessage");
        LogMessage shown;
        shown.text = text;
        shown.isError = isError ? 1 : 0;
        shown.id = id;
        shown.helpLink = noHelpLinkIds().contains(id) ? String() : ErrorMsg::getFreshdeskUrl(id);
        shown.actions = std::move(actions);
        shown.flag = flag;
        Ui::getErrorWindow().addMessage(std::move(shown));
    }
    // Forwarding does not depend on quiet mode or on whether the error window was used.
    if (slaveForwardedIds().contains(id) && isDrSlaveRequested()) {
        Core::getDrSlave().logText(text);
    }
}

// Makes the taskbar object once and keeps it for later renders, but replaces the timer each time.
// The two pointers are not owned and must stay valid until endProgress.
void MaxLogger::beginProgress(IStatistics* statistics, RendProgressCallback* progressCallback) {
    mStatistics = statistics;
    mProgressCallback = progressCallback;
    if (!mTaskbar) {
        mTaskbar = std::make_unique<Wx::TaskbarProgress>();
    }
    mTaskbar->setIndeterminate();
    mProgressTimer = std::make_unique<RepeatedCallback>(CallbackRunMode::MAIN_THREAD);
    // A weak pointer, because the logger owns the timer: a strong one in the callback would form a
    // cycle that lasts until endProgress.
    WeakPtr<MaxLogger> weak = weakFromThis();
    mProgressTimer->set([weak] {
        if (const SharedPtr<MaxLogger> logger = weak.lock()) {
            logger->updateProgressTitle();
        }
    });
    mProgressTimer->start(GetCOREInterface()->IsNetServer() ? NETWORK_SERVER_PROGRESS_PERIOD_MS : PROGRESS_PERIOD_MS);
}

// Needs mTaskbar, which beginProgress makes; without a callback it returns before touching it. The
// title is the stored status followed by the times in brackets.
void MaxLogger::updateProgressTitle() {
    RendProgressCallback* const callback = mProgressCallback.load();
    IStatistics* const statistics = mStatistics.load();
    if (callback == nullptr) {
        return;
    }
    String title;
    {
        // Copied out so that the lock is not held during the statistics and dialog calls below.
        LockGuard guard(mLock);
        title = mStatusText;
    }
    RenderProgress progress;
    if (statistics != nullptr) {
        f64 elapsedMs = 0;
        // Elapsed time is the sum of the phase times, not a clock started in beginProgress.
        for (i32 phase = 0; phase < IStatistics::PHASE_COUNT; ++phase) {
            elapsedMs += statistics->getPhaseTime(phase);
        }
        title += u" (elapsed: " + Str::getTime(i64(elapsedMs), u':');
        progress = statistics->getRenderProgress();
    } else {
        title += u" (elapsed: " + Str::getTime(0, u':');
    }
    if (progress.valid && progress.remainingMs) {
        const String left = Str::getTime(*progress.remainingMs, u':');
        title += u", left: " + left;
        logText(LogLine{LogLineType::PROGRESS_NOTE, u"Estimated time left: " + left});
    }
    title += u")";
    if (isDrSlaveRequested()) {
        // Replaces the whole title; the time left has been logged above all the same.
        title = u"Rendering in DR slave mode";
    }
    callback->SetTitle(title.toWide().c_str());
    if (const Optional<f32> fraction = finestFraction(progress)) {
        mTaskbar->setValue(*fraction);
    } else {
        mTaskbar->setIndeterminate();
    }
}

i32 MaxLogger::checkAbort() {
    RendProgressCallback* const callback = mProgressCallback.load();
    if (callback == nullptr) {
        return 0;
    }
    f32 fraction = 0.f;
    if (IStatistics* const statistics = mStatistics.load()) {
        const RenderProgress progress = statistics->getRenderProgress();
        if (progress.valid) {
            // Falls back to the coarse first fraction too, unlike the taskbar, because the dialog
            // needs a position in any case.
            fraction = progress.third.value_or(progress.second.value_or(progress.first.value_or(0.f)));
        }
    }
    // A fraction of 0.25 becomes 262144 of 1048576.
    const int done = int(fraction * f32(PROGRESS_TOTAL));
    return callback->Progress(done, PROGRESS_TOTAL) == RENDPROG_CONTINUE ? 0 : 2;
}

void MaxLogger::notify(const i32 event) {
    if (event != NotifyEvent::SCENE_STATISTICS || mProgressCallback.load() == nullptr) {
        return;
    }
    WeakPtr<MaxLogger> weak = weakFromThis();
    executeInMainThread([weak] {
        const SharedPtr<MaxLogger> logger = weak.lock();
        if (!logger) {
            return;
        }
        // Read here and not captured, since endProgress may have cleared the pointers between the
        // posting of this call and its run.
        RendProgressCallback* const callback = logger->mProgressCallback.load();
        IStatistics* const statistics = logger->mStatistics.load();
        if (callback == nullptr || statistics == nullptr) {
            return;
        }
        const u64 lights =
            statistics->getCounter(StatisticsCounter::LIGHTS) + statistics->getCounter(StatisticsCounter::SUNS);
        // Clamped before the cast to int: 3000000000 faces are reported as 2147483647 and not as a
        // negative number.
        const u64 faces = std::min(statistics->getCounter(StatisticsCounter::FACES), MAX_REPORTED_FACES);
        callback->SetSceneStats(int(lights), 0, 0, int(statistics->getCounter(StatisticsCounter::OBJECTS)), int(faces));
    });
}

// The timer goes first, so that it starts no title update on a render that is being taken down.
// The blank lines set this render apart from the next in the main log.
void MaxLogger::endProgress() {
    mProgressTimer.reset();
    mStatistics = nullptr;
    mProgressCallback = nullptr;
    mMainLog.write(u"\n\n\n");
    if (mTaskbar) {
        mTaskbar->setIdle();
    }
}

} // namespace Tulmar::Vantor
