/*
 * Keeps one process-wide list of text lines behind a lock; readers get a copy, so later records do
 * not change what they hold.
 */
#include "vantor/scene/UiRecorder.h"

namespace Tulmar::Vantor {

UiRecorder& UiRecorder::instance() {
    static UiRecorder recorder;
    return recorder;
}

void UiRecorder::record(const String& line) {
    LockGuard<SimpleLock> guard(mLock);
    mLines.push(line);
}

Stack<String> UiRecorder::lines() const {
    LockGuard<SimpleLock> guard(mLock);
    return mLines;
}

void UiRecorder::clear() {
    LockGuard<SimpleLock> guard(mLock);
    mLines.clear();
}

} // namespace Tulmar::Vantor
