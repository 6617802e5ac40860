#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Types.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Tulmar {

struct SystemMemoryStatus {
    u64 totalBytes = 0;
    u64 availableBytes = 0;

    /// Less than a tenth of the physical memory is available.
    bool isLow() const { return availableBytes < totalBytes / 10; }
};

/// Watches the system's free memory on its own thread, every period of the process clock, and
/// calls back on that thread when the memory becomes low. It calls once per low spell: again
/// only after a check found the memory no longer low.
class LowSystemMemoryChecker : public Noncopyable {
public:
    using Probe = Function<Optional<SystemMemoryStatus>()>;

    explicit LowSystemMemoryChecker(i64 periodMs);
    ~LowSystemMemoryChecker();

    /// Starts the checks (a running checker is restarted with the new callback).
    void start(Function<void()> onLowMemory);
    void stop();
    bool isRunning() const;

    /// Has the checker's thread check at once; returns after that check. Nothing when stopped.
    void checkNow();
    /// Replaces the reading of the system's memory (by default from /proc/meminfo); a probe that
    /// answers none skips the check.
    void setProbe(Probe probe);

    /// The system's memory as the kernel reports it; none when it cannot be read.
    static Optional<SystemMemoryStatus> readSystemMemory();

private:
    void loop();

    const i64 mPeriodMs;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mChecked;
    Function<void()> mCallback;
    Probe mProbe;
    u64 mRequested = 0;
    u64 mCompleted = 0;
    bool mStopping = false;
    bool mRunning = false;
    std::thread mThread;
};

} // namespace Tulmar
