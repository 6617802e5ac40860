#pragma once

#include "tulmar/thread/DelayedCallback.h"

#include <algorithm>

namespace Tulmar {

/// A function run every interval while started. A pump that comes late runs it once, and the
/// next run is one interval after that run began: missed runs are not made up.
class RepeatedCallback : public Noncopyable {
public:
    explicit RepeatedCallback(CallbackRunMode = CallbackRunMode::MAIN_THREAD) {}

    void set(Function<void()> function) { mTimer.setFunction(std::move(function)); }
    bool hasFunction() const { return mTimer.hasFunction(); }

    /// First run `intervalMs` from now; restarts a running callback. An interval below 1 ms
    /// counts as 1 ms.
    void start(const i64 intervalMs) {
        const i64 interval = std::max<i64>(intervalMs, 1);
        mTimer.schedule(interval, interval);
    }
    void stop() { mTimer.cancel(); }
    bool isRunning() const { return mTimer.isScheduled(); }

private:
    Detail::MainThreadTimer mTimer;
};

} // namespace Tulmar
