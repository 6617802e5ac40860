#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Types.h"

namespace Tulmar {

/// Flags of executeInMainThread (they combine).
enum MainThreadFlags : u32 {
    /// Run at once when called on the main thread, else queue and return.
    MAIN_THREAD_DEFAULT = 0,
    /// Always queue, even on the main thread: the job runs at a later pump.
    MAIN_THREAD_QUEUED = 1,
    /// Off the main thread, return only after the job has run (rethrowing its exception). The
    /// main thread cannot wait for its own queue, so there the flag only keeps the job from
    /// being queued when MAIN_THREAD_QUEUED is not set. A thread that the main thread joins or
    /// waits for must not wait this way: neither would go on.
    MAIN_THREAD_WAIT = 2,
};

/// Runs `job` on the main thread: the one thread that pumps the process's one main-thread
/// queue. Jobs queued from any threads run in the order they were queued. Answers false when
/// the job cannot run: no thread is bound as main thread, or the binding ended before a waited
/// job ran. An exception from a queued job that nobody waits for is reported on stderr.
bool executeInMainThread(Function<void()> job, u32 flags = MAIN_THREAD_DEFAULT);

/// The calling thread is the bound main thread.
bool isMainThread();
/// Whether some thread is bound as the main thread at the moment.
bool isMainThreadBound();

/// Makes the calling thread the main thread for the object's lifetime. Ending the binding drops
/// the jobs still queued (their waiters see false); timers stay scheduled for the next binding.
/// There is one binding at a time.
class MainThreadBinding : public Noncopyable {
public:
    MainThreadBinding();
    ~MainThreadBinding();
};

/// Runs, on the main thread, the jobs that were queued when the pump began, then the main-thread
/// timers whose time has come on the process clock. A call from any other thread than the bound
/// main thread is an internal error. Answers how many jobs and timers ran.
i32 pumpMainThread();

/// Called, on the posting thread, whenever a job is queued or a timer is scheduled, so an event
/// loop can arrange a pump (an empty function: nobody is told). Answers the previous one.
Function<void()> setMainThreadWakeUp(Function<void()> wakeUp);

/// Milliseconds on the process clock until the earliest scheduled timer is due (0 when one is
/// due already); none without scheduled timers.
Optional<i64> nextMainThreadTimerDueMs();

} // namespace Tulmar
