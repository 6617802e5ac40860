/*
 * Keeps the two optional consent answers in one process-wide state behind a mutex and works out
 * the one in force.
 */
#include "metrics/Consent.h"

#include "tulmar/core/Optional.h"

#include <mutex>

namespace Tulmar::Telemetry {

namespace {

struct ConsentState {
    std::mutex mutex;
    Optional<bool> user;
    Optional<bool> machine;
};

ConsentState& state() {
    static ConsentState instance;
    return instance;
}

// The caller holds the mutex, which is not recursive. With machine off and user on the result is
// off; with neither set it is on.
bool effectiveLocked(const ConsentState& s) {
    if (s.machine) {
        return *s.machine;
    }
    return s.user ? *s.user : true;
}

} // namespace

bool getTelemetryEnabledAndUpdateUserLocalSetting() {
    ConsentState& s = state();
    std::lock_guard lock(s.mutex);
    const bool enabled = effectiveLocked(s);
    // Turns a default or machine answer into the user's own.
    s.user = enabled;
    return enabled;
}

bool isTelemetryEnabled() {
    ConsentState& s = state();
    std::lock_guard lock(s.mutex);
    return effectiveLocked(s);
}

void setTelemetryEnabled(ConsentScope scope, bool enabled) {
    ConsentState& s = state();
    std::lock_guard lock(s.mutex);
    (scope == ConsentScope::MACHINE ? s.machine : s.user) = enabled;
}

void Detail::resetTelemetryConsent() {
    ConsentState& s = state();
    std::lock_guard lock(s.mutex);
    s.user = {};
    s.machine = {};
}

} // namespace Tulmar::Telemetry
