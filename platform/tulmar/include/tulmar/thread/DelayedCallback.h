#pragma once

#include "tulmar/thread/MainThreadTimer.h"

namespace Tulmar {

/// Where a callback of the library runs.
enum class CallbackRunMode {
    /// On the main thread, from its pump.
    MAIN_THREAD = 0,
};

/// A function run once, a given time after the last scheduling: bursts of scheduleDelayed calls
/// give one run.
class DelayedCallback : public Noncopyable {
public:
    explicit DelayedCallback(CallbackRunMode = CallbackRunMode::MAIN_THREAD) {}

    void set(Function<void()> function) { mTimer.setFunction(std::move(function)); }
    DelayedCallback& operator=(Function<void()> function) {
        set(std::move(function));
        return *this;
    }
    bool hasFunction() const { return mTimer.hasFunction(); }

    /// Runs the function `ms` from now; an earlier schedule is dropped.
    void scheduleDelayed(const i64 ms) { mTimer.schedule(ms, 0); }
    void cancel() { mTimer.cancel(); }
    bool isScheduled() const { return mTimer.isScheduled(); }

private:
    Detail::MainThreadTimer mTimer;
};

} // namespace Tulmar
