/*
 * Computes a sky colour for a direction from a horizon-to-zenith gradient, a glow around the sun
 * and a ground colour. Map evaluation feeds the direction of the context's ray into that function.
 * Separate helpers convert between the sun's total flux and its average luminance through the
 * solid angle of the disc. For a given sun object, the luminance is averaged from the atmosphere's
 * transmission across the disc.
 */
#include "tintlib/SkyMap.h"

#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

#include <algorithm>
#include <cmath>

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(SkyMap::SkyMapData),
        [] {
            DataObjects::autoRegisterExtendedEnum<SkyMap::Model>({{u"preetham", SkyMap::Model::PREETHAM},
                                                                  {u"nimbfake", SkyMap::Model::NIMBFAKE},
                                                                  {u"hosek", SkyMap::Model::HOSEK},
                                                                  {u"improved", SkyMap::Model::IMPROVED}});
            return DataObjects::registerNativeGroup<SkyMap::SkyMapData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<SkyMap>();
    return true;
}();

Rgb mix(const Rgb& a, const Rgb& b, const f32 t) {
    return a + (b - a) * t;
}

} // namespace

Rgb SkyMap::eval(const Dir& direction) const {
    const Dir d = normalize(direction);
    // This is the sine of the elevation angle, from -1 straight down to 1 straight up.
    const f32 elevation = dot(d, normalize(mData.get(mData.dirUp)));
    const Rgb horizon = mData.get(mData.nimbfakeHorizon);
    // The square root makes the colour leave the horizon quickly: a sine of 0.25 is already
    // halfway to the zenith colour. Below the horizon it stays at the horizon colour.
    Rgb sky = mix(horizon, mData.get(mData.nimbfakeZenith), std::sqrt(std::max(0.f, elevation)));
    // The glow: a narrow lobe around the sun and a wide one on its side of the sky.
    const f32 cosSun = std::clamp(dot(d, normalize(mData.get(mData.sunDirTo))), -1.f, 1.f);
    // The narrow lobe is 1 at the sun and about 0.135 where the cosine is 0.99. The wide one falls
    // from 1 towards the sun to 0.5 at right angles and 0 opposite.
    const f32 glow = mData.get(mData.nimbfakeSunGlow) * std::exp(-(1.f - cosSun) * 200.f) +
                     mData.get(mData.nimbfakeSunSideGlow) * 0.5f * (1.f + cosSun);
    sky += horizon * glow;
    const Rgb ground = mData.get(mData.skyAffectGround) ? mData.get(mData.groundColor) : Rgb(0.f);
    const f32 blur = mData.get(mData.horizonBlur);
    // A blur of 0.2 fades from ground to sky between sines of -0.1 and 0.1. Without blur the edge
    // is hard, and the horizon itself counts as sky.
    const f32 t = blur > 0.f ? std::clamp(0.5f + elevation / blur, 0.f, 1.f) : (elevation >= 0.f ? 1.f : 0.f);
    Rgb result = mix(ground, sky, t) * mData.get(mData.multiplier);
    // Scaling and blending also touch the fourth component, so it is reset here; evalColorImpl
    // sets its own value.
    result.a = 0.f;
    return result;
}

Rgb SkyMap::getTotalSunFlux() const {
    Rgb flux = mData.get(mData.sunTotalFlux) * mData.get(mData.multiplier);
    flux.a = 0.f;
    return flux;
}

f32 SkyMap::getAverageSunLuminance() const {
    // Spreads the flux over the disc's solid angle, the reverse of the multiplication in the
    // static getTotalSunFlux.
    return getTotalSunFlux().mono() / SUN_SOLID_ANGLE;
}

Rgb SkyMap::getAverageSunLuminance(const Vantor::Sun& sun, const i32 samples) {
    // The radiance of the sun outside the air.
    constexpr f32 OUTSIDE_RADIANCE = 1.0e5f;
    const Dir toSun = normalize(sun.get(sun.dirToSun));
    const Dir up = normalize(sun.get(sun.dirUp));
    const f32 turbidity = sun.get(sun.turbidity);
    const f32 elevation = std::asin(std::clamp(dot(toSun, up), -1.f, 1.f));
    // At least one sample, which then sits at the disc's centre, so the division below is never by
    // zero.
    const i32 count = std::max(samples, 1);
    Rgb sum(0.f);
    for (i32 i = 0; i < count; ++i) {
        // Stratified across the disc's vertical diameter, where the elevation changes.
        const f32 offset = Vantor::SUN_DISC_RADIUS * (2.f * (f32(i) + 0.5f) / f32(count) - 1.f);
        sum += Vantor::atmosphereTransmission(turbidity, std::sin(elevation + offset)) * OUTSIDE_RADIANCE;
    }
    const Rgb multiplier = sun.get(sun.colorMultiplier);
    Rgb result(sum.r / f32(count) * multiplier.r, sum.g / f32(count) * multiplier.g, sum.b / f32(count) * multiplier.b);
    return result;
}

Rgb SkyMap::getTotalSunFlux(const Vantor::Sun& sun, const i32 samples) {
    return getAverageSunLuminance(sun, samples) * SUN_SOLID_ANGLE;
}

// Nothing to copy, since eval reads the settings on each call.
void SkyMap::prepareForRendering() const {}

RgbAlpha SkyMap::evalColorImpl(const IShadeContext& context, MapCache*) const {
    Rgb color = eval(context.ray().direction);
    color.a = 1.f;
    return {color, 1.f};
}

MonoAlpha SkyMap::evalMonoImpl(const IShadeContext& context, MapCache*) const {
    return {eval(context.ray().direction).mono(), 1.f};
}

Dir SkyMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    return {};
}

} // namespace Tulmar
