#pragma once

#include "tulmar/core/Types.h"

#include "max.h"

namespace Tulmar::Vantor {

/// Proxy files keep their times in microseconds; 3ds Max counts 4800 ticks per second.
inline constexpr f64 TICKS_PER_MICROSECOND = 0.0048;

/// A file time in ticks, rounded to the nearest tick.
f64 proxyFileTicks(f64 microseconds);

/// How an animated proxy plays its samples outside and inside their range ("animationMode").
enum class ProxyAnimationMode : i32 { REPEAT = 0, PING_PONG = 1, FREEZE_OUT_OF_RANGE = 2, HIDE_OUT_OF_RANGE = 3 };

/// Which file samples show at a time: the first, and the second it blends towards by `weight`.
struct ProxySampleSelection {
    i32 first = -1;
    i32 second = -1;
    f32 weight = 0.f;

    /// A sample to show, and a second one whenever there is a weight.
    bool usable() const { return first >= 0 && weight >= 0.f && weight <= 1.f && (weight == 0.f || second >= 0); }
};

/// What the selection of samples depends on: the file's sample count and step, the block's animation settings.
struct ProxySampleTiming {
    i32 sampleCount = 0;
    /// Ticks per sample: the file's step in ticks divided by the speed multiplier (may be 0 or not finite).
    f64 ticksPerSample = 0.;
    /// The frame offset in ticks.
    f64 offsetTicks = 0.;
    bool animationEnabled = true;
    ProxyAnimationMode mode = ProxyAnimationMode::REPEAT;

    /// One sample, animation off or a step of no length: the first sample always shows.
    bool isStatic() const;
};

/// The sample index `i` maps to among `count` samples by `mode`; -1 for a hidden frame, an unknown mode or no
/// samples at all.
i32 mapProxyFrame(i64 i, i32 count, ProxyAnimationMode mode);

/// The samples that show at `t`; nothing usable for a file without samples.
ProxySampleSelection selectProxySamples(const ProxySampleTiming& timing, TimeValue t);

/// The interval around `t` over which the selection stays as at `t` (for an unchanging topology, outside a render).
Interval proxySampleValidity(const ProxySampleTiming& timing, TimeValue t);

} // namespace Tulmar::Vantor
