#pragma once

#include "vantor/scene/IShadeContext.h"
#include "vantor/scene/Lights.h"

namespace Tulmar::Vantor::Testing {

/// A light outside the core from far away toward `toLight`, of irradiance `irradiance` at normal incidence, that
/// asks the point how it responds and whether it is shadowed.
class DistantHostLight final : public ILightShader {
public:
    DistantHostLight(const Dir& toLight, const f32 irradiance)
        : mToLight(toLight)
        , mIrradiance(irradiance) {}

    LightSample illuminate(const IShadeContext& point) const override {
        const f32 cosine = dot(point.normal(0), mToLight);
        const LightResponse response = point.lightResponse(mToLight, cosine);
        LightSample sample;
        for (i32 c = 0; c < 4; ++c) {
            sample.components[c] = response.components[c] * mIrradiance;
        }
        sample.transmission = point.shadowTransmission(point.position() + mToLight * 1000.f);
        return sample;
    }

private:
    Dir mToLight;
    f32 mIrradiance;
};

} // namespace Tulmar::Vantor::Testing
