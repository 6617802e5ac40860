#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/io/Path.h"
#include "tulmar/io/TextStreams.h"
#include "tulmar/thread/Locks.h"
#include "tulmar/thread/RepeatedCallback.h"
#include "tulmarwx/TaskbarProgress.h"
#include "vantor/render/Logger.h"
#include "vantor/render/Statistics.h"

#include <atomic>
#include <memory>

class RendProgressCallback;

namespace Tulmar::Vantor {

/// The renderer plug-in's one logger: three log files in the plug-in configuration folder, the 3ds Max log, the
/// error window, the distributed-rendering master (in slave mode) and, during a production render, the render
/// progress dialog and the taskbar. Lines may come from any thread; everything that touches 3ds Max runs on the
/// main thread.
class MaxLogger final : public ILogger, public EnableSharedFromThis<MaxLogger> {
public:
    /// Opens "VantorMax<year>_log.txt", "_errors.txt" and "_interactive.txt" in `folder`. A file that cannot be
    /// opened stays closed and is skipped by every write.
    explicit MaxLogger(const Io::Path& folder);
    ~MaxLogger() override;

    /// While it lives, the texts of the error lines that any logger of this kind receives on this thread are kept
    /// in it as well, one a line: a caller of an interface that reports a failure's reason only to the logger can
    /// then give that reason with its own message.
    class ErrorCapture {
    public:
        ErrorCapture();
        ~ErrorCapture();
        ErrorCapture(const ErrorCapture&) = delete;
        ErrorCapture& operator=(const ErrorCapture&) = delete;

        const String& text() const { return mText; }

    private:
        friend class MaxLogger;
        String mText;
        ErrorCapture* mOuter;
    };

    void logText(const LogLine& line) override;
    void logMessage(const LogMessage& message) override;
    /// Event 6 during a production render reports the scene statistics to the progress dialog.
    void notify(i32 event) override;

    /// The way of every message: the log files and the 3ds Max log, the error window (unless 3ds Max is quiet and
    /// the error window is not forced) and, in slave mode, the master for the ids it wants.
    void reportMessage(bool isError, i32 id, const String& text, Stack<LogAction> actions, i32 flag);

    /// The main log's path; empty when it could not be opened.
    String getLogFilePath() const { return mMainLogPath; }

    /// A production render starts: progress titles every 500 ms (10 s on a network render server).
    void beginProgress(IStatistics* statistics, RendProgressCallback* progressCallback);
    void endProgress();
    /// 0 go on, 2 the user aborted the render in 3ds Max's progress dialog. Main thread only.
    i32 checkAbort();

    /// Nonzero: messages reach the error window even in 3ds Max's quiet mode.
    void setMode(i32 mode) { mForceErrorWindow = mode != 0; }
    bool isForcingErrorWindow() const { return mForceErrorWindow; }

    /// The taskbar progress of the 3ds Max window, once a render made it.
    const Wx::TaskbarProgress* getTaskbar() const { return mTaskbar.get(); }
    /// Runs one progress-title update at once, as the repeated callback does.
    void updateProgressTitle();

private:
    /// One log file; its lock keeps lines written by several threads whole.
    struct LogFile {
        Io::TextOutputStream stream;
        SimpleLock lock;

        void write(const String& text);
        /// `write` for a caller that holds `lock` already.
        void writeLocked(const String& text);
    };

    LogFile mMainLog;
    String mMainLogPath;
    LogFile mErrorsLog;
    LogFile mInteractiveLog;
    mutable SimpleLock mLock;
    String mStatusText;
    std::atomic<RendProgressCallback*> mProgressCallback{nullptr};
    std::atomic<IStatistics*> mStatistics{nullptr};
    std::unique_ptr<RepeatedCallback> mProgressTimer;
    std::unique_ptr<Wx::TaskbarProgress> mTaskbar;
    std::atomic<bool> mForceErrorWindow{false};
    /// Process-clock readings of the timing lines (guarded by the interactive log's lock).
    Optional<i64> mRunStartMs;
    i64 mLastTimingMs = 0;
};

} // namespace Tulmar::Vantor
