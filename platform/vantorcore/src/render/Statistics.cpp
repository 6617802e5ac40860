/*
 * Holds render timings, counters and progress in one Values block guarded by mLock. Getters return
 * copies, so no caller keeps a reference into data that another thread may be changing. An index
 * outside its table reads as zero, while the setters and adders assert on it.
 */
#include "vantor/render/Statistics.h"

#include "tulmar/core/Exception.h"


namespace Tulmar::Vantor {

namespace {

bool inRange(const i32 index, const i32 count) {
    return index >= 0 && index < count;
}

} // namespace

// Takes no lock itself, so reset() can call it while holding mLock.
IStatistics::Values IStatistics::initialValues() {
    Values values;
    // The noise level starts at the largest u64 value, which sets it apart from a stored zero.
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
    // The read and the write happen under one lock, so additions made by several threads at once
    // are not lost.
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

void IStatistics::reset() {
    LockGuard guard(mLock);
    mValues = initialValues();
}

void IStatistics::assign(const IStatistics& other) {
    if (&other == this) {
        return;
    }
    // The copy is taken under the other object's lock, which is released before this one's is
    // acquired. Two objects assigned to each other at the same time therefore cannot deadlock.
    const Values values = other.snapshot();
    LockGuard guard(mLock);
    mValues = values;
}

} // namespace Tulmar::Vantor
