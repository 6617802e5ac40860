/*
 * Keeps one process-wide list of startup and shutdown calls, with a mutex around each access so
 * that threads can record and read at once.
 */
#include "strewcore/Scatter.h"

#include <mutex>

namespace Tulmar::Scatter {

namespace {

struct Recorder {
    std::mutex mutex;
    Stack<String> calls;
};

Recorder& recorder() {
    static Recorder instance;
    return instance;
}

void record(String call) {
    std::lock_guard lock(recorder().mutex);
    recorder().calls.push(std::move(call));
}

} // namespace

void startup(u32 appId) {
    record(String::fromAscii("startup ") + String::fromUInt(appId));
}

void shutdown() {
    record(String::fromAscii("shutdown"));
}

Stack<String> getRecordedCalls() {
    std::lock_guard lock(recorder().mutex);
    // The return value is copied before the lock is released.
    return recorder().calls;
}

void clearRecordedCalls() {
    std::lock_guard lock(recorder().mutex);
    recorder().calls.clear();
}

} // namespace Tulmar::Scatter
