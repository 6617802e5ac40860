#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

#include <chrono>

namespace Tulmar {

/// Whether this process runs in the development environment, which turns on development
/// traces and development-only features. Off unless switched on or the process starts with the
/// environment variable TULMAR_DEVELOPMENT_ENVIRO set to "1".
bool isDevelopmentEnviro();
/// Switches the development environment on or off (tests and start-up code).
void setDevelopmentEnviro(bool on);

/// One development trace: a debug line, or a timing (then `elapsedMs` is set).
struct DebugLogEntry {
    /// A severity such as "debug" or "error"; for timings the trace label ("Function call").
    String label;
    /// The qualified function name.
    String function;
    /// Source file name without folder and extension, and line; empty and 0 for timings.
    String source;
    i32 line = 0;
    String text;
    Optional<f64> elapsedMs;
};

/// Keeps development traces in memory, in the order they were written. Traces are kept only
/// while the development environment is on; otherwise writing them does nothing.
class DebugLogger {
public:
    static DebugLogger& instance();

    void log(String label, String function, String source, i32 line, String text);
    void logTiming(String label, String function, f64 elapsedMs);

    Stack<DebugLogEntry> entries() const;
    void clear();

private:
    DebugLogger() = default;
    void add(DebugLogEntry entry);
};

namespace Detail {

/// Scoped timing trace: when it goes, it logs how long the scope took (if at least
/// `thresholdMs`) under `label` and `function`. The elapsed time comes from `elapsedMs`
/// (milliseconds since the scope began, e.g. from a Timer made with the scope) or, without
/// one, from the steady clock.
class FunctionElapsedTime {
public:
    FunctionElapsedTime(String label, String function, f64 thresholdMs = 0);
    FunctionElapsedTime(String label, String function, Function<f64()> elapsedMs, f64 thresholdMs = 0);
    FunctionElapsedTime(const FunctionElapsedTime&) = delete;
    FunctionElapsedTime& operator=(const FunctionElapsedTime&) = delete;
    ~FunctionElapsedTime();

private:
    String mLabel;
    String mFunction;
    Function<f64()> mElapsedMs;
    f64 mThresholdMs;
};

} // namespace Detail

} // namespace Tulmar
