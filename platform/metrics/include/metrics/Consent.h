#pragma once

#include "tulmar/core/Types.h"

namespace Tulmar::Telemetry {

/// Where a consent answer is kept: the user's own setting, or the one an administrator set for the machine.
enum class ConsentScope : i32 { USER_LOCAL = 0, MACHINE = 1 };

/// The consent in force: the machine setting when one was made, else the user's; usage data is sent until someone
/// turns it off. The answer is also stored as the user's own setting, so it survives a later machine change.
bool getTelemetryEnabledAndUpdateUserLocalSetting();
/// The consent in force, read without storing anything; the backends consult it before every message.
bool isTelemetryEnabled();
void setTelemetryEnabled(ConsentScope scope, bool enabled);
inline void setTelemetryEnabled(i32 scope, bool enabled) {
    setTelemetryEnabled(ConsentScope(scope), enabled);
}

namespace Detail {
/// Forgets both settings, as on a fresh installation.
void resetTelemetryConsent();
} // namespace Detail

} // namespace Tulmar::Telemetry
