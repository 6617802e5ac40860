#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Types.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Tulmar {

/// The process-wide steady clock behind every timer, delayed callback and timed wait of the
/// library. It is the system's steady clock unless a test has put a ManualClock in its place.
class Clock : public Polymorphic {
public:
    using Duration = std::chrono::nanoseconds;

    /// Time since an arbitrary start; never goes back.
    virtual Duration now() const = 0;
    /// How long a waiter may sleep in real time before it must read this clock again, when
    /// `remaining` is left until its deadline.
    virtual Duration realWaitSlice(Duration remaining) const = 0;
};

/// The clock now in use.
const Clock& currentClock();

/// Milliseconds on the current clock (stands in for the C runtime's clock()).
i64 clockMs();

/// A clock that moves only when told to. Constructing one makes it the process clock;
/// destroying it puts the previous clock back. Timed waits look at it every millisecond of
/// real time, so a wait ends soon after advance() passes its deadline.
class ManualClock final : public Clock, public Noncopyable {
public:
    ManualClock();
    ~ManualClock() override;

    Duration now() const override { return Duration(mNow.load()); }
    Duration realWaitSlice(Duration remaining) const override;

    void advance(Duration step) { mNow.fetch_add(step.count()); }
    void advanceMs(const i64 ms) { advance(std::chrono::milliseconds(ms)); }

private:
    std::atomic<Duration::rep> mNow{0};
    const Clock* mPrevious;
};

namespace Detail {

/// One reading of the clock in use, taken so that a ManualClock being destroyed meanwhile is never touched: its
/// identity, its time and its real-time wait slice for a remaining time.
struct ClockReading {
    const Clock* clock = nullptr;
    Clock::Duration now{};
    /// The slice of the clock read; a clock that has gone since gives at most 1 ms.
    Clock::Duration slice(Clock::Duration remaining) const;
};
ClockReading readClock();

/// Waits on `condition` (with `lock` held) until `done()` holds or, with a time-out, until the
/// current clock has moved `timeoutMs` on. Answers done().
template <typename Predicate>
bool waitFor(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, const Optional<i64> timeoutMs,
             Predicate done) {
    if (!timeoutMs) {
        condition.wait(lock, done);
        return true;
    }
    ClockReading reading = readClock();
    Clock::Duration deadline = reading.now + std::chrono::milliseconds(*timeoutMs);
    const Clock* clock = reading.clock;
    while (!done()) {
        reading = readClock();
        if (reading.clock != clock) {
            // A test's clock came or went: the wait starts over on the clock now in use.
            clock = reading.clock;
            deadline = reading.now + std::chrono::milliseconds(*timeoutMs);
        }
        const Clock::Duration remaining = deadline - reading.now;
        if (remaining <= Clock::Duration::zero()) {
            return false;
        }
        condition.wait_for(lock, reading.slice(remaining));
    }
    return true;
}

} // namespace Detail

} // namespace Tulmar
