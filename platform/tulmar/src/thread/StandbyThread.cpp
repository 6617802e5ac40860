/*
 * Runs jobs one after another on a single thread that the first invoke starts. The loop takes each
 * job from mJobs and runs it without the lock but with mBusy set, so the thread is idle only when
 * the queue is empty and mBusy is false. The destructor lets every queued job run before it joins.
 */
#include "tulmar/thread/StandbyThread.h"

#include "ReportException.h"
#include "tulmar/thread/Clock.h"

namespace Tulmar {

StandbyThread::~StandbyThread() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    if (mThread.joinable()) {
        mThread.join();
    }
}

void StandbyThread::invoke(Function<void()> job) {
    {
        std::lock_guard lock(mMutex);
        mJobs.push_back(std::move(job));
        // Checked under the lock, so that two first calls cannot both start a thread.
        if (!mThread.joinable()) {
            mThread = std::thread([this] { loop(); });
        }
    }
    mWake.notify_one();
}

bool StandbyThread::isRunning() const {
    std::lock_guard lock(mMutex);
    return mBusy || !mJobs.empty();
}

bool StandbyThread::waitForThis(const Optional<i64> timeoutMs) {
    std::unique_lock lock(mMutex);
    return Detail::waitFor(mIdle, lock, timeoutMs, [this] { return !mBusy && mJobs.empty(); });
}

void StandbyThread::loop() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStopping || !mJobs.empty(); });
        // The wait ended with nothing queued, so mStopping is set; while jobs remain, they are run
        // even when stopping.
        if (mJobs.empty()) {
            return;
        }
        Function<void()> job = std::move(mJobs.front());
        mJobs.pop_front();
        // Set in the same locked step that empties the queue, so waitForThis cannot take the gap
        // for idleness.
        mBusy = true;
        lock.unlock();
        try {
            if (job) {
                job();
            }
        } catch (...) {
            Detail::reportUncaughtException("a standby thread's job");
        }
        // The job's captures go before anyone learns that it has returned.
        job = nullptr;
        lock.lock();
        mBusy = false;
        if (mJobs.empty()) {
            mIdle.notify_all();
        }
    }
}

} // namespace Tulmar
