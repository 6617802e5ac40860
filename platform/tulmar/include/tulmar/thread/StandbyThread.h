#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Types.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Tulmar {

/// A thread that waits in standby for jobs and runs them one after another, in the order they
/// were handed over. The thread starts with the first job and ends with the object, after the
/// jobs still handed over have run. An exception that a job throws is reported on stderr and
/// the thread goes on.
class StandbyThread : public Noncopyable {
public:
    StandbyThread() = default;
    ~StandbyThread();

    /// Hands `job` over and returns at once.
    void invoke(Function<void()> job);
    /// A job handed over has not yet returned.
    bool isRunning() const;
    /// Blocks until every job handed over has returned, or until `timeoutMs` has passed on the
    /// process clock (answers false then). Not for the thread's own jobs, which would wait on
    /// themselves.
    bool waitForThis(Optional<i64> timeoutMs = NONE);

private:
    void loop();

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<Function<void()>> mJobs;
    bool mBusy = false;
    bool mStopping = false;
    std::thread mThread;
};

} // namespace Tulmar
