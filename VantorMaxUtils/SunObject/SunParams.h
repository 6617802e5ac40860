#pragma once

#include "max.h"

namespace Tulmar::Vantor {

inline const Class_ID VANTOR_SUN_CLASS_ID(0x7c3a3c80, 0x09cf576f);

/// The parameters of "VantorSunPb". The renderer reads them by id: keep ids, types and ranges. The removed ids
/// stay readable for the upgrade of old scenes.
enum SunParam : ParamID {
    SUN_ON = 100,
    SUN_INTENSITY = 101,
    SUN_REMOVED_AZIMUTH = 102,
    SUN_REMOVED_ZENITH_ANGLE = 103,
    SUN_SIZE_MULTIPLIER = 104,
    SUN_VISIBLE_DIRECTLY = 105,
    SUN_REMOVED_DISTANCE = 106,
    SUN_COLOR_MODE = 107,
    SUN_COLOR_DIRECT = 108,
    SUN_BLACKBODY_TEMP = 109,
    SUN_REMOVED_TARGETED = 112,
    SUN_REMOVED_113 = 113,
    SUN_TEXTURED = 114,
    SUN_VISIBLE_REFL = 115,
    SUN_VISIBLE_REFR = 116,
    SUN_EXCLUDE_LIST = 117,
    SUN_EXCLUDE_INCLUDE_MODE = 118,
    SUN_TARGETED = 119,
    SUN_TARGET_DISTANCE = 120,
    SUN_LIGHTMIX_BAKE_ON = 121,
    SUN_LIGHTMIX_BAKE_COLOR = 122,
    SUN_VISIBLE_CAUSTICS = 123,
    SUN_LEGACY_COLOR = 124,
    SUN_LEGACY_MODE = 125,
};

/// "colorMode".
enum class SunColorMode : int { DIRECT = 0, KELVIN = 1, REALISTIC = 2 };

inline constexpr DWORD SUN_BLOCK_VERSION = 1003;

} // namespace Tulmar::Vantor
