#pragma once

#include "tulmar/thread/Clock.h"

namespace Tulmar {

/// A stopwatch with a period, on the process clock. Not shared between threads without a lock.
class Timer {
public:
    enum Flags : u32 {
        NONE = 0,
        /// The timer starts out as if its period had already run out.
        START_EXPIRED = 1,
    };

    explicit Timer(i64 periodMs = 0, u32 flags = NONE);

    i64 periodMs() const { return mPeriodMs; }
    void setPeriodMs(const i64 periodMs) { mPeriodMs = periodMs; }

    /// The period has run out since the last restart.
    bool expired() const { return elapsedMs() >= mPeriodMs; }
    void restart();
    i64 elapsedMs() const;

private:
    i64 mPeriodMs;
    Clock::Duration mStart;
};

} // namespace Tulmar
