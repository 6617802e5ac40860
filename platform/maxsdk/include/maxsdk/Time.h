#pragma once

#include <cstdint>

/// Time in ticks: 4800 per second.
using TimeValue = std::int32_t;

inline constexpr TimeValue TIME_TICKSPERSEC = 4800;

/// The scene's frame rate in frames per second (30 until set); a rate that does not divide the ticks of
/// a second evenly, or is not positive, is refused and leaves the rate unchanged.
int GetFrameRate();
bool SetFrameRate(int framesPerSecond);
/// Ticks in one frame at the current frame rate.
int GetTicksPerFrame();
inline constexpr TimeValue TIME_NegInfinity = TimeValue(0x80000000);
inline constexpr TimeValue TIME_PosInfinity = TimeValue(0x7fffffff);

/// A closed range of time. FOREVER spans every time; an empty interval has both ends at TIME_NegInfinity.
class Interval {
public:
    Interval(const TimeValue start, const TimeValue end)
        : mStart(start)
        , mEnd(end) {}
    /// The empty interval.
    Interval()
        : mStart(TIME_NegInfinity)
        , mEnd(TIME_NegInfinity) {}

    TimeValue Start() const { return mStart; }
    TimeValue End() const { return mEnd; }
    void Set(const TimeValue start, const TimeValue end) {
        mStart = start;
        mEnd = end;
    }
    void SetStart(const TimeValue start) { mStart = start; }
    void SetEnd(const TimeValue end) { mEnd = end; }
    void SetInfinite() { Set(TIME_NegInfinity, TIME_PosInfinity); }
    void SetEmpty() { Set(TIME_NegInfinity, TIME_NegInfinity); }
    void SetInstant(const TimeValue t) { Set(t, t); }
    bool Empty() const { return mStart == TIME_NegInfinity && mEnd == TIME_NegInfinity; }
    bool InInterval(const TimeValue t) const { return !Empty() && t >= mStart && t <= mEnd; }
    TimeValue Duration() const { return mEnd - mStart + 1; }

    /// Intersection; disjoint intervals give the empty interval.
    Interval& operator&=(const Interval& other) {
        if (Empty() || other.Empty() || other.mStart > mEnd || other.mEnd < mStart) {
            SetEmpty();
        } else {
            Set(mStart > other.mStart ? mStart : other.mStart, mEnd < other.mEnd ? mEnd : other.mEnd);
        }
        return *this;
    }
    friend bool operator==(const Interval& a, const Interval& b) { return a.mStart == b.mStart && a.mEnd == b.mEnd; }

private:
    TimeValue mStart;
    TimeValue mEnd;
};

#define FOREVER Interval(TIME_NegInfinity, TIME_PosInfinity)
#define NEVER Interval(TIME_NegInfinity, TIME_NegInfinity)
