/*
 * Turns a scene time into the file samples a proxy shows and the interval for which that answer
 * holds. Both selectProxySamples and proxySampleValidity take their step number from
 * samplePosition, so they agree on where a step begins. The first then maps the step and its
 * successor through mapProxyFrame by the animation mode.
 */
#include "VantorMaxUtils/Proxy/ProxySamples.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

// For example, 33333 microseconds give 159.9984, stored as 160 ticks.
f64 proxyFileTicks(const f64 microseconds) {
    return std::round(microseconds * TICKS_PER_MICROSECOND);
}

// Guards the division in samplePosition against a zero or non-finite step. A count of 0 is not
// static by itself, so callers test for it separately.
bool ProxySampleTiming::isStatic() const {
    return sampleCount == 1 || !animationEnabled || ticksPerSample == 0. || !std::isfinite(ticksPerSample);
}

i32 mapProxyFrame(const i64 i, const i32 count, const ProxyAnimationMode mode) {
    if (count < 1) {
        return -1;
    }
    const i64 n = count;
    switch (mode) {
    case ProxyAnimationMode::REPEAT: {
        // The % operator keeps the sign of i, so with 4 samples -1 gives -1 and is moved up to 3.
        const i64 r = i % n;
        return i32(r < 0 ? r + n : r);
    }
    case ProxyAnimationMode::PING_PONG: {
        // With 3 samples, 0 to 5 map to 0, 1, 2, 2, 1, 0: odd rounds run backwards and the end
        // samples repeat. Negative indices mirror around 0.
        const i64 r = i < 0 ? -i : i;
        return i32((r / n) % 2 == 1 ? n - (r % n) - 1 : r % n);
    }
    case ProxyAnimationMode::FREEZE_OUT_OF_RANGE: {
        const i64 frozen = std::min(i, n - 1);
        return i32(frozen < 1 ? 0 : frozen);
    }
    case ProxyAnimationMode::HIDE_OUT_OF_RANGE:
        return i >= 0 && i < n ? i32(i) : -1;
    }
    return -1;
}

namespace {

/// floor((t - offset) / ticks per sample) and the fraction past it.
struct SamplePosition {
    f64 index;
    f64 fraction;
};

SamplePosition samplePosition(const ProxySampleTiming& timing, const TimeValue t) {
    const f64 u = (f64(t) - timing.offsetTicks) / timing.ticksPerSample;
    const f64 f = std::floor(u);
    return {f, u - f};
}

/// A time in ticks, kept inside the range of TimeValue.
TimeValue toTicks(const f64 ticks) {
    return TimeValue(std::clamp(ticks, f64(TIME_NegInfinity), f64(TIME_PosInfinity)));
}

} // namespace

ProxySampleSelection selectProxySamples(const ProxySampleTiming& timing, const TimeValue t) {
    ProxySampleSelection selection;
    if (timing.sampleCount < 1) {
        return selection;
    }
    if (timing.isStatic()) {
        selection.first = 0;
        return selection;
    }
    const SamplePosition at = samplePosition(timing, t);
    // The bound lies below 2^53 and well inside i64, so the cast is defined and f + 1 cannot
    // overflow.
    const i64 f = i64(std::clamp(at.index, -9.0e15, 9.0e15));
    selection.first = mapProxyFrame(f, timing.sampleCount, timing.mode);
    selection.second = mapProxyFrame(f + 1, timing.sampleCount, timing.mode);
    // With 4 samples of 160 ticks and no offset, t = 560 lies at 3.5: REPEAT blends sample 3
    // towards 0 by 0.5, while freezing maps both to 3 and drops the second.
    if (selection.second == selection.first) {
        selection.second = -1;
    } else if (selection.second != -1) {
        selection.weight = f32(at.fraction);
    }
    return selection;
}

Interval proxySampleValidity(const ProxySampleTiming& timing, const TimeValue t) {
    if (timing.sampleCount < 1 || timing.isStatic()) {
        return FOREVER;
    }
    const f64 c = timing.ticksPerSample;
    const f64 o = timing.offsetTicks;
    const f64 f = samplePosition(timing, t).index;
    // Both ends are inclusive, hence the - 1: with 160 ticks and no offset, t = 200 gives 160 to
    // 319.
    const Interval step(toTicks(f * c + o), toTicks(f * c + o + c - 1.));
    switch (timing.mode) {
    case ProxyAnimationMode::FREEZE_OUT_OF_RANGE:
    case ProxyAnimationMode::HIDE_OUT_OF_RANGE:
        if (f < 0.) {
            return Interval(TIME_NegInfinity, toTicks(o - 1.));
        }
        if (f >= f64(timing.sampleCount)) {
            return Interval(toTicks(f64(timing.sampleCount) * c + o), TIME_PosInfinity);
        }
        return step;
    case ProxyAnimationMode::REPEAT:
    case ProxyAnimationMode::PING_PONG:
        return step;
    }
    return NEVER;
}

} // namespace Tulmar::Vantor
