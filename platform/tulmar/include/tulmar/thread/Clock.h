#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Types.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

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
/// real time, so a wait ends soon after advance() passes its deadline. A timed wait on another
/// thread may outlive it: it goes on with the clock that follows.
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
    const Clock* mPrevious = nullptr;
};

namespace Detail {

/// The end of a timed wait on the process clock. When the clock is replaced during the wait (a test's ManualClock
/// made or destroyed), the time left carries over to the clock that follows; the clock is never read once it is gone.
class ClockDeadline {
public:
    explicit ClockDeadline(i64 timeoutMs);
    /// The deadline at `when` on the process clock, as its now() counts: a clock that moves between reading the
    /// time and making the deadline does not push the deadline later.
    static ClockDeadline at(Clock::Duration when);
    /// How long to sleep in real time before looking again; zero once the deadline has passed.
    Clock::Duration nextWaitSlice();

private:
    ClockDeadline() = default;

    u64 mGeneration;
    Clock::Duration mDeadline;
    Clock::Duration mLeft;
};

/// Waits on `condition` (with `lock` held) until `done()` holds or `deadline` has passed. Answers done().
template <typename Predicate>
bool waitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, ClockDeadline deadline,
               Predicate done) {
    while (!done()) {
        const Clock::Duration slice = deadline.nextWaitSlice();
        if (slice <= Clock::Duration::zero()) {
            return false;
        }
        condition.wait_for(lock, slice);
    }
    return true;
}

/// Waits on `condition` (with `lock` held) until `done()` holds or, with a time-out, until the
/// process clock has moved `timeoutMs` on. Answers done().
template <typename Predicate>
bool waitFor(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, const Optional<i64> timeoutMs,
             Predicate done) {
    if (!timeoutMs) {
        condition.wait(lock, done);
        return true;
    }
    return waitUntil(condition, lock, ClockDeadline(*timeoutMs), std::move(done));
}

} // namespace Detail

} // namespace Tulmar
