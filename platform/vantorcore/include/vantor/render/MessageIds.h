#pragma once

#include "tulmar/core/Types.h"

/// Ids of the messages that the renderer reports through ILogger::logMessage. The error window and the help pages
/// key on them, so a value never changes once given.
namespace Tulmar::Vantor::MessageId {

constexpr i32 STRING_OPTIONS_PARSE_ERROR = 2;
/// Offered with the "Go to website" button.
constexpr i32 INTERNAL_ERROR = 3;
constexpr i32 RENDER_ELEMENT_CHANGED = 5;
constexpr i32 MESSAGE_6 = 6;
constexpr i32 RESUME_FAILED = 7;
constexpr i32 FALLOFF_FRESNEL = 9;
constexpr i32 MESSAGE_11 = 11;
constexpr i32 ANTIALIASING_FORCED = 13;
constexpr i32 BITMAP_PAGING = 14;
constexpr i32 GAMMA_NOT_2_2 = 15;
constexpr i32 DR_INCOMPATIBILITIES = 16;
constexpr i32 MESSAGE_17 = 17;
constexpr i32 RENDER_SELECTED_EMPTY = 18;
constexpr i32 THREAD_COUNT = 20;
/// Reported as a warning with level 1.
constexpr i32 NORMAL_MAP_GAMMA = 22;
constexpr i32 MAX_SAMPLE_INTENSITY = 25;
constexpr i32 MESSAGE_26 = 26;
constexpr i32 BLACK_TINT = 27;
constexpr i32 MESSAGE_29 = 29;
constexpr i32 MULTI_SUB_NESTING = 30;
constexpr i32 UNSUPPORTED_MATERIAL = 32;
constexpr i32 LOW_MEMORY = 33;
constexpr i32 LAYERED_BASE_EMPTY = 34;
constexpr i32 MESSAGE_35 = 35;
constexpr i32 DR_CHECK_36 = 36;
/// Offered with the "Open Asset Tracking" button.
constexpr i32 MISSING_ASSETS = 37;
constexpr i32 SLAVE_MESSAGE = 38;
constexpr i32 DR_CHECK_39 = 39;
constexpr i32 FAULT_TOLERANT_HEAP = 40;
constexpr i32 VELOCITY_42 = 42;
constexpr i32 BAKE_43 = 43;
constexpr i32 BAKE_44 = 44;
constexpr i32 MESSAGE_45 = 45;
constexpr i32 RESUME_MISSING_ELEMENTS = 46;
constexpr i32 VELOCITY_47 = 47;
constexpr i32 MESSAGE_48 = 48;
constexpr i32 MESSAGE_49 = 49;
constexpr i32 ELEMENT_OVERLAP = 50;
constexpr i32 VR_WARP = 51;
constexpr i32 DR_CHECK_52 = 52;
constexpr i32 COLOR_MAPPING_ORDER = 53;
constexpr i32 BAKE_FOLDER = 54;
constexpr i32 VOLUME_MODE_56 = 56;
constexpr i32 VOLUME_MODE_57 = 57;
constexpr i32 VOLUME_MODE_58 = 58;
constexpr i32 MESSAGE_59 = 59;
constexpr i32 FOAM = 66;
constexpr i32 INTERACTIVE_FLUID_67 = 67;
constexpr i32 INTERACTIVE_FLUID_68 = 68;
constexpr i32 VOLUME_GRID_ERROR_69 = 69;
constexpr i32 VOLUME_GRID_ERROR_70 = 70;
constexpr i32 VELOCITY_FALLBACK = 71;
constexpr i32 SCENE_SCRIPT = 72;
constexpr i32 LEGACY_SCATTER = 76;
constexpr i32 HQ_FILTER_WITH_AI_DENOISE = 77;
constexpr i32 LIGHT_SELECT_ENVIRONMENT = 78;
constexpr i32 MESSAGE_80 = 80;
constexpr i32 DISPLACEMENT = 82;
constexpr i32 UNSUPPORTED_PARAMETER = 86;
constexpr i32 NOISE_LIMIT = 87;
constexpr i32 DR_CHECK_88 = 88;

/// Codes of the warnings about texture maps (reported with kind 1 or 0).
namespace MapWarning {
constexpr i32 CODE_23 = 23;
constexpr i32 CODE_24 = 24;
constexpr i32 CODE_28 = 28;
constexpr i32 CODE_31 = 31;
constexpr i32 CODE_41 = 41;
constexpr i32 CODE_55 = 55;
constexpr i32 CODE_86 = 86;
} // namespace MapWarning

/// Messages that open the error window itself.
constexpr i32 ERROR_WINDOW_10000 = 10000;
constexpr i32 ERROR_WINDOW_10001 = 10001;

} // namespace Tulmar::Vantor::MessageId
