#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/thread/Locks.h"

#include <array>

namespace Tulmar::Vantor {

/// The phases a render's time is split into, as the statistics number them.
enum class RenderPhase : i32 {
    PARSING = 0,
    DISPLACEMENT = 1,
    GEOMETRY = 2,
    LIGHTS = 3,
    SECONDARY_GI = 4,
    PRIMARY_GI = 5,
    RENDERING = 6,
    WAITING_FOR_SLAVES = 7,
    DENOISING = 8,
    CLEANUP = 9,
};

/// Counter indices that have a fixed meaning.
namespace StatisticsCounter {
/// Rays traced: camera rays and the rays shading casts.
constexpr i32 RAYS = 0;
/// Camera samples taken: one per pixel and pass.
constexpr i32 SAMPLES = 1;
constexpr i32 PASSES = 2;
constexpr i32 FACES = 10;
constexpr i32 INSTANCES = 11;
constexpr i32 LIGHTS = 12;
constexpr i32 SUNS = 13;
constexpr i32 OBJECTS = 16;
/// Noise level reached, in thousandths; -1 while unknown.
constexpr i32 NOISE_LEVEL = 17;
} // namespace StatisticsCounter

/// How far the render is: up to three fractions (0 to 1) and the time it expects to need still.
struct RenderProgress {
    Optional<f32> first;
    Optional<f32> second;
    Optional<f32> third;
    Optional<i64> remainingMs;
    bool valid = false;

    friend bool operator==(const RenderProgress&, const RenderProgress&) = default;
};

/// The progress record of the last render step; kind 6 with the flag set is the render's own progress.
struct ProgressRecord {
    i32 kind = 0;
    bool flag = false;
    f64 value = 0.0;

    friend bool operator==(const ProgressRecord&, const ProgressRecord&) = default;
};

/// What a render measured: phase times, counters and progress. Written by the render thread, read from any
/// thread at any time.
class IStatistics : public Noncopyable {
public:
    static constexpr i32 PHASE_COUNT = 10;
    static constexpr i32 COUNTER_COUNT = 21;
    static constexpr i32 EXTRA_COUNT = 2;

    /// Milliseconds spent in `phase` (0 to 9; other indices read 0).
    f64 getPhaseTime(i32 phase) const;
    void setPhaseTime(i32 phase, f64 ms);
    void addPhaseTime(i32 phase, f64 ms);
    /// Counter `index` (0 to 20; other indices read 0).
    u64 getCounter(i32 index) const;
    void setCounter(i32 index, u64 value);
    void addToCounter(i32 index, u64 amount);
    /// The two further counts (index 0 and 1).
    u64 getExtraCount(i32 index) const;
    void setExtraCount(i32 index, u64 value);

    RenderProgress getRenderProgress() const;
    void setRenderProgress(const RenderProgress& progress);
    Optional<ProgressRecord> getProgressRecord() const;
    void setProgressRecord(Optional<ProgressRecord> record);

    /// Everything back to zero, the noise level to unknown and the progress to none.
    void reset();
    /// Takes over every value of `other` (statistics loaded with a resumed image).
    void assign(const IStatistics& other);

private:
    struct Values {
        std::array<f64, PHASE_COUNT> phases{};
        std::array<u64, COUNTER_COUNT> counters{};
        std::array<u64, EXTRA_COUNT> extra{};
        RenderProgress progress;
        Optional<ProgressRecord> record;
    };
    static Values initialValues();
    Values snapshot() const;

    mutable SimpleLock mLock;
    Values mValues = initialValues();
};

} // namespace Tulmar::Vantor
