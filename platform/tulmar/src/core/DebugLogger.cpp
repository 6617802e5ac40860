/*
 * Collects log and timing entries from the whole process in one shared stack, and only while the
 * development flag is on. Explicit log calls and the destructors of scope timers both end in the
 * same add step, which checks the flag first and then stores the entry under a mutex. The flag
 * starts from the environment and can be switched at run time; switching it off stops recording
 * but keeps the entries already stored.
 */
#include "tulmar/core/DebugLogger.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Tulmar {

namespace {

/// A process started with TULMAR_DEVELOPMENT_ENVIRO=1 runs in the development environment from the start.
std::atomic<bool> gDevelopmentEnviro{[] {
    const char* const value = std::getenv("TULMAR_DEVELOPMENT_ENVIRO");
    return value != nullptr && std::strcmp(value, "1") == 0;
}()};

// Built on first use, like the stack below, so both exist even for callers that run before this
// unit's globals are initialized.
std::mutex& entriesMutex() {
    static std::mutex mutex;
    return mutex;
}

Stack<DebugLogEntry>& storedEntries() {
    static Stack<DebugLogEntry> entries;
    return entries;
}

} // namespace

bool isDevelopmentEnviro() {
    // Relaxed order is enough because the flag publishes no other data; the entries have their own
    // mutex.
    return gDevelopmentEnviro.load(std::memory_order_relaxed);
}

void setDevelopmentEnviro(const bool on) {
    gDevelopmentEnviro.store(on, std::memory_order_relaxed);
}

DebugLogger& DebugLogger::instance() {
    static DebugLogger logger;
    return logger;
}

void DebugLogger::log(String label, String function, String source, const i32 line, String text) {
    add(DebugLogEntry{std::move(label), std::move(function), std::move(source), line, std::move(text), NONE});
}

void DebugLogger::logTiming(String label, String function, const f64 elapsedMs) {
    // Three fixed decimals: 12.5 gives "took 12.500 ms", while the entry also keeps the unrounded
    // number.
    String text = String(u"took ") + String::fromDouble(elapsedMs, 3) + u" ms";
    add(DebugLogEntry{std::move(label), std::move(function), String(), 0, std::move(text), elapsedMs});
}

void DebugLogger::add(DebugLogEntry entry) {
    if (!isDevelopmentEnviro()) {
        return;
    }
    const std::lock_guard lock(entriesMutex());
    storedEntries().push(std::move(entry));
}

Stack<DebugLogEntry> DebugLogger::entries() const {
    const std::lock_guard lock(entriesMutex());
    return storedEntries();
}

void DebugLogger::clear() {
    const std::lock_guard lock(entriesMutex());
    storedEntries().clear();
}

namespace Detail {

namespace {

Function<f64()> steadyElapsedMs() {
    const auto start = std::chrono::steady_clock::now();
    return [start] { return std::chrono::duration<f64, std::milli>(std::chrono::steady_clock::now() - start).count(); };
}

} // namespace

// The clock starts here, since the delegated constructor receives a timer that is already running.
FunctionElapsedTime::FunctionElapsedTime(String label, String function, const f64 thresholdMs)
    : FunctionElapsedTime(std::move(label), std::move(function), steadyElapsedMs(), thresholdMs) {}

FunctionElapsedTime::FunctionElapsedTime(String label, String function, Function<f64()> elapsedMs,
                                         const f64 thresholdMs)
    : mLabel(std::move(label))
    , mFunction(std::move(function))
    , mElapsedMs(std::move(elapsedMs))
    , mThresholdMs(thresholdMs) {}

FunctionElapsedTime::~FunctionElapsedTime() {
    // A trace must never take the traced code down: a failure to record it is dropped.
    try {
        if (!isDevelopmentEnviro()) {
            return;
        }
        // An empty timer function counts as 0 ms, which is recorded only when the threshold is
        // zero or less.
        const f64 elapsed = mElapsedMs ? mElapsedMs() : 0.0;
        if (elapsed >= mThresholdMs) {
            DebugLogger::instance().logTiming(mLabel, mFunction, elapsed);
        }
    } catch (...) {
    }
}

} // namespace Detail

} // namespace Tulmar
