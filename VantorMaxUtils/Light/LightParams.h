#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// The parameters of "VantorLightPb". The renderer reads them by id: keep ids, types and ranges.
enum LightParam : ParamID {
    LIGHT_ON = 120,
    LIGHT_SHAPE = 121,
    LIGHT_VISIBLE_DIRECTLY = 122,
    LIGHT_IES_ON = 124,
    LIGHT_IES_FILE = 125,
    LIGHT_GIZMO_SIZE = 126,
    LIGHT_IES_SHARPNESS = 127,
    LIGHT_VISIBLE_REFL = 128,
    LIGHT_VISIBLE_REFR = 119,
    LIGHT_OCCLUDE_OTHER_LIGHTS = 129,
    LIGHT_COLOR = 130,
    LIGHT_INTENSITY = 131,
    LIGHT_COLOR_MODE = 132,
    LIGHT_BLACKBODY_TEMP = 133,
    LIGHT_EXCLUDE_LIST = 134,
    LIGHT_EXCLUDE_INCLUDE_MODE = 135,
    LIGHT_INTENSITY_UNITS = 136,
    LIGHT_TARGETED = 137,
    LIGHT_TARGET_DISTANCE = 138,
    LIGHT_TEXMAP = 139,
    LIGHT_SHADOWCATCHER_ILLUMINATOR = 140,
    LIGHT_TWOSIDED = 141,
    LIGHT_VIEWPORT_WIREFRAME = 142,
    LIGHT_VISIBLE_CAUSTICS = 143,
    LIGHT_WIDTH = 160,
    LIGHT_HEIGHT = 161,
    LIGHT_DIRECTIONALITY = 162,
    LIGHT_SEGMENTS = 163,
    LIGHT_NONDIRECTIONAL_FAKE = 170,
};

/// "shape".
enum class LightShape : int { SPHERE = 0, RECTANGLE = 1, DISK = 2, CYLINDER = 3 };
/// "colorMode".
enum class LightColorMode : int { DIRECT = 0, KELVIN = 1, TEXMAP = 2 };
/// "intensityUnits" (the stored values, not the list order of the combo box).
enum class LightUnits : int { DEFAULT = 0, LUMEN = 1, CANDELA = 2, LUX = 3 };

/// The block version this build writes, and the last version that already had "nondirectionalFake".
inline constexpr DWORD LIGHT_BLOCK_VERSION = 1983713;
inline constexpr DWORD LIGHT_BLOCK_LAST_CURRENT_VERSION = 1983813;

} // namespace Tulmar::Vantor
