#pragma once

#include "base/pipeline/IOperator.h"
#include "tulmar/core/Exception.h"
#include "tulmar/core/String.h"
#include "tulmar/thread/StandbyThread.h"
#include "tulmar/thread/ThisThread.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace Tulmar::Vantor::Pipeline {

/// Runs an operator's job on its own standby thread. Requests coalesce: however many restarts arrive while a run
/// is under way, exactly one more run follows, and it sees the inputs stored last before it started.
///
/// `Base` is a ProgressMixin stack. A concrete operator supplies `run` and calls `shutDown` first in its own
/// destructor, so that no run is under way while its members go.
template <typename Base> class AsyncMixin : public Base, public IAsync {
public:
    AsyncMixin() = default;
    ~AsyncMixin() override { shutDown(); }

    /// Requests one more run of the job; the thread is named "_VANTOR_" + `jobName` while it runs the loop.
    void restart(const String& jobName) {
        std::lock_guard guard(mStateMutex);
        // A restart after a cancel must run even while the old loop has not ended yet, so the stop is always
        // lifted and a loop is started whenever none is alive to pick the request up.
        mStop = false;
        mPending = true;
        if (!mLoopAlive) {
            mLoopAlive = true;
            mThread.invoke([this, name = String(u"_VANTOR_") + jobName] {
                setThreadName(name);
                jobLoop();
            });
        }
        mWake.notify_all();
    }

    /// Ends the job loop at its next check; a run under way is not interrupted (jobs test `isStopped`).
    void cancel() {
        std::lock_guard guard(mStateMutex);
        mStop = true;
        mWake.notify_all();
    }

    /// Waits for the requested runs and the one under way, so that results read afterwards are complete. On the
    /// operator's own thread (a callback of its run pulling the graph) it answers true at once: the run cannot
    /// wait for itself.
    bool wait() override {
        std::unique_lock guard(mStateMutex);
        if (std::this_thread::get_id() == mLoopThread) {
            return true;
        }
        mWake.wait(guard, [this] { return !(mPending || mRunning) || mStop; });
        return !(mPending || mRunning);
    }

protected:
    /// The job body, on the operator's standby thread. An exception it lets out reaches the user through
    /// `logMessage`.
    virtual void run() = 0;

    bool isStopped() const {
        std::lock_guard guard(mStateMutex);
        return mStop;
    }

    /// Stops the loop and waits for the thread; idempotent.
    void shutDown() {
        cancel();
        mThread.waitForThis();
    }

private:
    void jobLoop() {
        std::unique_lock guard(mStateMutex);
        mLoopThread = std::this_thread::get_id();
        for (;;) {
            mWake.wait(guard, [this] { return mPending || mStop; });
            if (mStop) {
                mLoopAlive = false;
                return;
            }
            mPending = false;
            mRunning = true;
            guard.unlock();
            runGuarded();
            guard.lock();
            mRunning = false;
            mWake.notify_all();
        }
    }

    // Nothing may leave the standby thread's job: a failed run is told to the user and the loop goes on. The
    // window side's callbacks are guarded as well, since they too run on this thread.
    void runGuarded() {
        try {
            try {
                run();
            } catch (const std::exception& e) {
                this->notify(this->logMessage, tulmarExceptionToString(e));
            } catch (...) {
                this->notify(this->logMessage, String(u"Unknown error."));
            }
            this->endTitle();
        } catch (...) {
        }
    }

    StandbyThread mThread;
    mutable std::mutex mStateMutex;
    std::condition_variable mWake;
    bool mPending = false;
    bool mStop = true;
    bool mRunning = false;
    bool mLoopAlive = false;
    std::thread::id mLoopThread;
};

} // namespace Tulmar::Vantor::Pipeline
