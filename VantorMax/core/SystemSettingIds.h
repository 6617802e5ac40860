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
/// "mtlEditor.quality", "devel.enable", "system.tooltips.enable", "interactive.numThreads".
constexpr i32 MTL_EDITOR_QUALITY = 1027;
constexpr i32 DEVEL_ENABLE = 1093;
constexpr i32 TOOLTIPS_ENABLE = 1094;
constexpr i32 INTERACTIVE_NUM_THREADS = 1072;
/// Render-core machine-wide settings: the frame-buffer window, its autosave and render history, the interactive
/// renderer's subsampling and image upscaling.
constexpr i32 VFB_TITLE = 100;
constexpr i32 VFB_UPDATE_INTERVAL = 118;
constexpr i32 VFB_AUTOSAVE_COUNT = 177;
constexpr i32 VFB_AUTOSAVE_FILENAME = 178;
constexpr i32 VFB_AUTOSAVE_COUNT_END = 181;
constexpr i32 VFB_AUTOSAVE_ENABLE = 186;
constexpr i32 VFB_HISTORY_AUTOSAVE = 820;
constexpr i32 VFB_HISTORY_MAX_SIZE = 821;
constexpr i32 IR_SUBSAMPLING = 829;
/// A machine-wide switch of the render core that no block shows.
constexpr i32 CORE_SYSTEM_SWITCH = 835;
constexpr i32 VFB_AUTOSAVE_INTERVAL = 1071;
/// The render core's memory optimisation switch (a scene setting).
constexpr i32 MEMORY_OPTIMIZATION = 808;

} // namespace Tulmar::Vantor::SystemSettingId
