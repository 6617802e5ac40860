#include "vantor/render/Statistics.h"

#include "tulmar/core/Exception.h"

#include <cmath>
#include <limits>

namespace Tulmar::Vantor {

namespace {

bool inRange(const i32 index, const i32 count) {
    return index >= 0 && index < count;
}

} // namespace

IStatistics::Values IStatistics::initialValues() {
    Values values;
    values.counters[StatisticsCounter::NOISE_LEVEL] = u64(-1);
    return values;
}

IStatistics::Values IStatistics::snapshot() const {
    LockGuard guard(mLock);
    return mValues;
}

f64 IStatistics::getPhaseTime(const i32 phase) const {
    LockGuard guard(mLock);
    return inRange(phase, PHASE_COUNT) ? mValues.phases[phase] : 0.0;
}

void IStatistics::setPhaseTime(const i32 phase, const f64 ms) {
    TULMAR_ASSERT(inRange(phase, PHASE_COUNT));
    LockGuard guard(mLock);
    mValues.phases[phase] = ms;
}

void IStatistics::addPhaseTime(const i32 phase, const f64 ms) {
    TULMAR_ASSERT(inRange(phase, PHASE_COUNT));
    LockGuard guard(mLock);
    mValues.phases[phase] += ms;
}

u64 IStatistics::getCounter(const i32 index) const {
    LockGuard guard(mLock);
    return inRange(index, COUNTER_COUNT) ? mValues.counters[index] : 0;
}

void IStatistics::setCounter(const i32 index, const u64 value) {
    TULMAR_ASSERT(inRange(index, COUNTER_COUNT));
    LockGuard guard(mLock);
    mValues.counters[index] = value;
}

void IStatistics::addToCounter(const i32 index, const u64 amount) {
    TULMAR_ASSERT(inRange(index, COUNTER_COUNT));
    LockGuard guard(mLock);
    mValues.counters[index] += amount;
}

u64 IStatistics::getExtraCount(const i32 index) const {
    LockGuard guard(mLock);
    return inRange(index, EXTRA_COUNT) ? mValues.extra[index] : 0;
}

void IStatistics::setExtraCount(const i32 index, const u64 value) {
    TULMAR_ASSERT(inRange(index, EXTRA_COUNT));
    LockGuard guard(mLock);
    mValues.extra[index] = value;
}

RenderProgress IStatistics::getRenderProgress() const {
    LockGuard guard(mLock);
    return mValues.progress;
}

void IStatistics::setRenderProgress(const RenderProgress& progress) {
    LockGuard guard(mLock);
    mValues.progress = progress;
}

Optional<ProgressRecord> IStatistics::getProgressRecord() const {
    LockGuard guard(mLock);
    return mValues.record;
}

void IStatistics::setProgressRecord(Optional<ProgressRecord> record) {
    LockGuard guard(mLock);
    mValues.record = record;
}

f64 IStatistics::getStatistic(const i32 id) const {
    const Values v = snapshot();
    const auto counter = [&](const i32 index) { return f64(v.counters[index]); };
    switch (id) {
    case 0:
        return counter(StatisticsCounter::PASSES);
    case 1:
        return counter(StatisticsCounter::INSTANCES);
    case 2:
        return counter(StatisticsCounter::FACES);
    case 3: {
        // Rays per second over the phases that trace rays.
        const f32 time = f32(v.phases[6] + v.phases[5] + v.phases[4]);
        return time < 1.f ? 0.0 : f64(f32(v.counters[StatisticsCounter::RAYS]) * 1000.f / time);
    }
    case 4: {
        // Rays per sample.
        const u64 samples = v.counters[StatisticsCounter::SAMPLES];
        return counter(StatisticsCounter::RAYS) / f64(samples == 0 ? 1 : samples);
    }
    case 5: {
        f64 sum = 0.0;
        for (const f64 time : v.phases) {
            sum += time;
        }
        return sum;
    }
    case 6:
        return v.phases[i32(RenderPhase::RENDERING)];
    case 7: {
        const u64 noise = v.counters[StatisticsCounter::NOISE_LEVEL];
        return noise == u64(-1) ? 0.0 : f64(f32(noise) * 0.001f);
    }
    case 8:
        return v.record && v.record->kind == 6 && v.record->flag ? v.record->value : 0.0;
    case 9:
        return f64(v.extra[0]);
    case 10:
        return f64(v.extra[1]);
    case 14:
        return v.phases[i32(RenderPhase::PARSING)];
    default:
        return std::numeric_limits<f64>::quiet_NaN();
    }
}

Stack<i64> IStatistics::renderEndStatistics(const i64 peakMemory) const {
    const Values v = snapshot();
    Stack<i64> record;
    record.reserve(30);
    for (i32 index = 0; index <= 18; ++index) {
        if (index != 7) {
            record.push(i64(v.counters[index]));
        }
    }
    record.push(peakMemory);
    record.push(i64(i32(v.counters[20])));
    for (const f64 time : v.phases) {
        record.push(i64(time));
    }
    return record;
}

void IStatistics::reset() {
    LockGuard guard(mLock);
    mValues = initialValues();
}

void IStatistics::assign(const IStatistics& other) {
    if (&other == this) {
        return;
    }
    const Values values = other.snapshot();
    LockGuard guard(mLock);
    mValues = values;
}

} // namespace Tulmar::Vantor
