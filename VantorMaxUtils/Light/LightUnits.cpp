/*
 * Converts light intensities between units and radiance for the renderer and the viewport, and
 * black-body temperatures to colours. The first two functions must agree: with unitsPerMetre equal
 * to 1000 / mmPerUnit, viewportUnitsFactor is toRadiance of the value 1 multiplied by the area. No
 * state is kept between calls.
 */
#include "VantorMaxUtils/Light/LightUnits.h"

#include "tulmar/core/Exception.h"
#include "tulmar/math/Blackbody.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {
// 683 lumen per watt, square millimetres to square metres, and pi for the hemisphere.
constexpr float LUMEN_PER_RADIANCE = 0.002145708f;
constexpr float CANDELA_PER_RADIANCE = 0.0006830001f;
// The reciprocal of 683 × pi, without a millimetre factor because lux is already per square metre.
constexpr float LUX_TO_RADIANCE = 0.00046604668f;
constexpr float CANDELA_VIEWPORT = 0.0014641288f;
} // namespace

float toRadiance(const LightUnits units, const float value, const float area, const float mmPerUnit) {
    switch (units) {
    case LightUnits::DEFAULT:
        return value;
    case LightUnits::LUMEN:
        // With 10 mm per unit and an area of 100, the divisor is 100 × 0.002145708 × 100 = 21.457,
        // so 1000 lumen give about 46.6. Area and scale must not be zero here or for candela.
        return value / (mmPerUnit * mmPerUnit * LUMEN_PER_RADIANCE * area);
    case LightUnits::CANDELA:
        return value / (mmPerUnit * mmPerUnit * CANDELA_PER_RADIANCE * area);
    case LightUnits::LUX:
        return value * LUX_TO_RADIANCE;
    }
    TULMAR_STOP();
}

float viewportUnitsFactor(const LightUnits units, const float area, const float unitsPerMetre) {
    switch (units) {
    case LightUnits::DEFAULT:
        return area;
    case LightUnits::LUMEN:
        // The area is absent because the division by it in toRadiance cancels out.
        return unitsPerMetre * unitsPerMetre * LUX_TO_RADIANCE;
    case LightUnits::CANDELA:
        return unitsPerMetre * unitsPerMetre * CANDELA_VIEWPORT;
    case LightUnits::LUX:
        return area * LUX_TO_RADIANCE;
    }
    TULMAR_STOP();
}

Point3 blackbodyRgb(const float kelvin) {
    const Rgb xyz = blackbodyColor(kelvin);
    const Point3 rgb(3.2406f * xyz.r - 1.5372f * xyz.g - 0.4986f * xyz.b,
                     -0.9689f * xyz.r + 1.8758f * xyz.g + 0.0415f * xyz.b,
                     0.0557f * xyz.r - 0.2040f * xyz.g + 1.0570f * xyz.b);
    const float largest = std::max({rgb.x, rgb.y, rgb.z});
    return rgb / largest;
}

COLORREF blackbodySwatchColor(const float kelvin) {
    const Point3 c = blackbodyRgb(kelvin);
    // Clamping comes before the cast because a component can be negative: -0.2 would become -51
    // and wrap to the byte 205.
    const auto byte = [](const float v) { return BYTE(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return RGB(byte(c.x), byte(c.y), byte(c.z));
}

float millimetresPerUnit() {
    return float(GetMasterScale(UNITS_MILLIMETERS));
}

} // namespace Tulmar::Vantor
