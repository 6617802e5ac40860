#pragma once

#include "tulmar/core/Types.h"

namespace Tulmar::Vantor::SystemSettingId {

/// "system.language": the interface language, as the translation table names it.
constexpr i32 LANGUAGE = 1095;
/// "colorpicker.space" and "colorpicker.range": the colour picker's last choices.
constexpr i32 COLOR_PICKER_SPACE = 1150;
constexpr i32 COLOR_PICKER_RANGE = 1151;
/// "telemetry.enabled": the user's consent to usage data, as asked at start-up.
constexpr i32 TELEMETRY_ENABLED = 1153;
/// "lockMax": the render keeps 3ds Max locked, so the wait only checks for an abort.
constexpr i32 LOCK_MAX = 1042;
/// The render core's memory optimisation switch (a scene setting).
constexpr i32 MEMORY_OPTIMIZATION = 808;

} // namespace Tulmar::Vantor::SystemSettingId
