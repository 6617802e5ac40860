/*
 * Measures milliseconds since construction or the last restart; START_EXPIRED moves the start back
 * one period, so a 500 ms timer begins with 500 elapsed.
 */
#include "tulmar/thread/Timer.h"

namespace Tulmar {

Timer::Timer(const i64 periodMs, const u32 flags)
    : mPeriodMs(periodMs)
    , mStart(currentClock().now()) {
    if (flags & START_EXPIRED) {
        mStart -= std::chrono::milliseconds(periodMs);
    }
}

void Timer::restart() {
    mStart = currentClock().now();
}

i64 Timer::elapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(currentClock().now() - mStart).count();
}

} // namespace Tulmar
