/*
 * Turns the colours and distances of a simple medium into constant absorption, scattering and
 * emission per unit length. createMedium() reads the parameters and returns either an error or a
 * HomogeneousMedium. That medium gives the same sample at every position, which lets march()
 * compute the transmittance of a segment in closed form instead of stepping through it.
 */
#include "vantor/scene/Medium.h"

#include "tulmar/data/GroupRegistration.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

/// Coefficient per unit length that leaves `color` of the light after `distance`; a zero distance means none.
Rgb coefficient(const Rgb& color, const f32 distance) {
    if (distance <= 0.f) {
        return Rgb(0.f);
    }
    // Inverse of the exponential falloff in march(): 0.5 left after distance 2 gives 0.693 / 2 =
    // 0.347. The lower clamp keeps the logarithm of black finite; the upper one keeps the
    // coefficient from turning negative.
    const auto channel = [distance](const f32 c) { return -std::log(std::clamp(c, 1e-6f, 1.f)) / distance; };
    return {channel(color.r), channel(color.g), channel(color.b)};
}

class HomogeneousMedium final : public IMedium {
public:
    HomogeneousMedium(const MediumSample& sample, const f32 step, const bool singleScattering)
        : mSample(sample)
        , mStep(step)
        , mSingleScattering(singleScattering) {}

    MediumSample evaluate(const Pos&) const override { return mSample; }
    Rgb march(const Pos& from, const Pos& to) const override {
        const f32 distance = length(offset(from, to));
        // Light is lost to absorption and scattering alike, so both count. An extinction of 0.347
        // over distance 4 lets about 0.25 through.
        const Rgb extinction = mSample.absorption + mSample.scattering;
        return {std::exp(-extinction.r * distance), std::exp(-extinction.g * distance),
                std::exp(-extinction.b * distance)};
    }
    f32 stepSize() const override { return mStep; }
    bool singleScatteringOnly() const override { return mSingleScattering; }

private:
    MediumSample mSample;
    f32 mStep;
    bool mSingleScattering;
};

} // namespace

Expected<SharedPtr<IMedium>> SimpleMediumParams::createMedium() const {
    const MaterialMapSlot attenuation = mData.get(mData.attenuationColor);
    const MaterialMapSlot emission = mData.get(mData.emissionColor);
    const MaterialMapSlot scattering = mData.get(mData.scatteringAlbedo);
    const bool mapped = attenuation.usesMap() || emission.usesMap() || scattering.usesMap();
    const f32 step = mData.get(mData.stepSize);
    // Only a textured medium depends on the step; an untextured one accepts any value and gets 0
    // below.
    if (mapped && step <= 0.f) {
        return Unexpected(String(u"A textured medium needs a step size greater than 0."));
    }
    const f32 attenuationDist = mData.get(mData.attenuationDist);
    const Rgb extinction = coefficient(attenuation.color, attenuationDist);
    const Rgb albedo = scattering.color;
    MediumSample sample;
    // The albedo splits the extinction without changing its sum: 0.347 with albedo 0.8 becomes
    // 0.278 scattering and 0.069 absorption. The attenuation colour is thus reached whatever the
    // albedo.
    sample.scattering = extinction * albedo;
    sample.absorption = extinction - sample.scattering;
    const f32 emissionDist = mData.get(mData.emissionDist);
    // The emission is spread over its distance: multiplier 3 and distance 2 scale the colour by
    // 1.5 per unit length. The test also avoids a division by zero.
    sample.emission = emissionDist > 0.f ? emission.color * (emission.multiplier / emissionDist) : Rgb(0.f);
    // Alpha carries no coefficient, so whatever the arithmetic above left there is cleared.
    sample.absorption.a = sample.scattering.a = sample.emission.a = 0.f;
    return SharedPtr<IMedium>(
        makeShared<HomogeneousMedium>(sample, mapped ? step : 0.f, mData.get(mData.singleScatteringOnly)));
}

namespace {

const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(SimpleMediumParams::MediumParamsData),
        [] {
            DataObjects::autoRegisterExtendedEnum<SimpleMediumParams::TextureMappingMode>(
                {{u"Mapping2D", SimpleMediumParams::TextureMappingMode::MAPPING_2D},
                 {u"Mapping3D", SimpleMediumParams::TextureMappingMode::MAPPING_3D}});
            return DataObjects::registerNativeGroup<SimpleMediumParams::MediumParamsData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerAbstractClass<IMediumParams>();
    Entity::registerClass<SimpleMediumParams>();
    return true;
}();

} // namespace

} // namespace Tulmar::Vantor
