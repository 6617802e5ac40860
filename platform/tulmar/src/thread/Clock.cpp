/*
 * Supplies the time that deadlines run on, taken from the system clock or from a ManualClock
 * installed for as long as it exists. A deadline keeps both its end point and the time left, so it
 * can carry on when the clock is changed under it. It notices that by comparing generations while
 * holding gClockChange shared.
 */
#include "tulmar/thread/Clock.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>

namespace Tulmar {

namespace {

class SystemClock final : public Clock {
public:
    Duration now() const override {
        // The steady clock does not jump when the system's date is changed.
        return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
    }
    Duration realWaitSlice(const Duration remaining) const override { return remaining; }
};

const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

// Null while the system clock is in use.
std::atomic<const Clock*> gInstalledClock{nullptr};
// Held exclusively while a clock is put in place or taken away, shared while a deadline reads the clock: a
// ManualClock is gone only once no deadline is reading it. The generation counts the changes.
std::shared_mutex gClockChange;
u64 gClockGeneration = 0;

} // namespace

const Clock& currentClock() {
    const Clock* installed = gInstalledClock.load(std::memory_order_acquire);
    return installed ? *installed : systemClock();
}

i64 clockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(currentClock().now()).count();
}

ManualClock::ManualClock() {
    const std::unique_lock change(gClockChange);
    // Keeps the clock it replaces, so manual clocks can be nested; they must be destroyed in
    // reverse order for the right one to come back.
    mPrevious = gInstalledClock.exchange(this, std::memory_order_acq_rel);
    ++gClockGeneration;
}

ManualClock::~ManualClock() {
    const std::unique_lock change(gClockChange);
    gInstalledClock.store(mPrevious, std::memory_order_release);
    ++gClockGeneration;
}

Clock::Duration ManualClock::realWaitSlice(const Duration remaining) const {
    // Manual time does not follow real time, so a waiter sleeps at most 1 ms before looking at the
    // clock again.
    return std::min<Duration>(remaining, std::chrono::milliseconds(1));
}

namespace Detail {

ClockDeadline::ClockDeadline(const i64 timeoutMs)
    : mLeft(std::chrono::milliseconds(timeoutMs)) {
    const std::shared_lock reading(gClockChange);
    mGeneration = gClockGeneration;
    mDeadline = currentClock().now() + mLeft;
}

ClockDeadline ClockDeadline::at(const Clock::Duration when) {
    const std::shared_lock reading(gClockChange);
    ClockDeadline deadline;
    deadline.mGeneration = gClockGeneration;
    deadline.mDeadline = when;
    deadline.mLeft = std::max(when - currentClock().now(), Clock::Duration::zero());
    return deadline;
}

Clock::Duration ClockDeadline::nextWaitSlice() {
    const std::shared_lock reading(gClockChange);
    const Clock& clock = currentClock();
    const Clock::Duration now = clock.now();
    // End points of different clocks cannot be compared, so the deadline is set anew from the time
    // left at the last look: with 300 ms left and a new clock at 5000 ms, it becomes 5300 ms.
    if (mGeneration != gClockGeneration) {
        mGeneration = gClockGeneration;
        mDeadline = now + mLeft;
    }
    mLeft = std::max(mDeadline - now, Clock::Duration::zero());
    return mLeft == Clock::Duration::zero() ? mLeft : clock.realWaitSlice(mLeft);
}

} // namespace Detail

} // namespace Tulmar
