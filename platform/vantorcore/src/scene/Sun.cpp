/*
 * Works out the colour of sunlight, either as the plain multiplier or as the multiplier dimmed per
 * channel by an exponential falloff that strengthens as the sun nears the horizon. A static
 * initializer hands the type database a callback that registers the colour modes ahead of the
 * sun's settings group.
 */
#include "vantor/scene/Sun.h"

#include "tulmar/data/GroupRegistration.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(Sun),
        [] {
            DataObjects::autoRegisterExtendedEnum<Sun::ColorMode>(
                {{u"constantWhite", Sun::ColorMode::CONSTANT_WHITE},
                 {u"realistic", Sun::ColorMode::REALISTIC},
                 {u"realisticTextured", Sun::ColorMode::REALISTIC_TEXTURED}});
            return DataObjects::registerNativeGroup<Sun>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    return true;
}();

} // namespace

Rgb atmosphereTransmission(const f32 turbidity, const f32 height) {
    if (height <= 0.f) {
        return Rgb(0.f, 0.f, 0.f, 0.f);
    }
    // The floor of 0.01 caps the path at 100, which keeps the division finite just above the
    // horizon.
    const f32 airMass = 1.f / std::max(height, 0.01f);
    const f32 extinction[3] = {0.06f, 0.1f, 0.16f};
    Rgb result(0.f, 0.f, 0.f, 0.f);
    for (i32 c = 0; c < 3; ++c) {
        // Turbidity 3 at height 1 gives about 0.84, 0.74 and 0.62, so blue fades first.
        result[c] = std::exp(-extinction[c] * turbidity * airMass);
    }
    return result;
}

Rgb sunlightColor(const Sun& sun) {
    const Rgb multiplier = sun.get(sun.colorMultiplier);
    if (sun.get(sun.colorMode) == Sun::ColorMode::CONSTANT_WHITE) {
        return multiplier;
    }
    const f32 height = dot(normalize(sun.get(sun.dirToSun)), normalize(sun.get(sun.dirUp)));
    const Rgb air = atmosphereTransmission(sun.get(sun.turbidity), height);
    // Alpha skips the air, whose own alpha stays 0.
    return Rgb(multiplier.r * air.r, multiplier.g * air.g, multiplier.b * air.b, multiplier.a);
}

} // namespace Tulmar::Vantor
