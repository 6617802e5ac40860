#include "tulmar/thread/Clock.h"

#include <algorithm>
#include <mutex>

namespace Tulmar {

namespace {

class SystemClock final : public Clock {
public:
    Duration now() const override {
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
// Held while a waiter reads an installed clock and while a ManualClock leaves, so that no waiter reads a clock
// that is being destroyed.
std::mutex gClockMutex;

} // namespace

const Clock& currentClock() {
    const Clock* installed = gInstalledClock.load(std::memory_order_acquire);
    return installed ? *installed : systemClock();
}

i64 clockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(currentClock().now()).count();
}

ManualClock::ManualClock()
    : mPrevious(gInstalledClock.exchange(this, std::memory_order_acq_rel)) {}

ManualClock::~ManualClock() {
    std::lock_guard<std::mutex> guard(gClockMutex);
    gInstalledClock.store(mPrevious, std::memory_order_release);
}

namespace Detail {

ClockReading readClock() {
    std::lock_guard<std::mutex> guard(gClockMutex);
    const Clock& clock = currentClock();
    return ClockReading{&clock, clock.now()};
}

Clock::Duration ClockReading::slice(const Clock::Duration remaining) const {
    std::lock_guard<std::mutex> guard(gClockMutex);
    if (this->clock != &currentClock()) {
        return std::min<Clock::Duration>(remaining, std::chrono::milliseconds(1));
    }
    return this->clock->realWaitSlice(remaining);
}

} // namespace Detail

Clock::Duration ManualClock::realWaitSlice(const Duration remaining) const {
    return std::min<Duration>(remaining, std::chrono::milliseconds(1));
}

} // namespace Tulmar
