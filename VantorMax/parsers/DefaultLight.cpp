/*
 * Lights a host shading point from one position and converts light colours with a fixed 3x3
 * matrix.
 */
#include "VantorMax/parsers/DefaultLight.h"

#include <numbers>

namespace Tulmar::Vantor {

LightSample DefaultLight::illuminate(const IShadeContext& point) const {
    LightSample sample;
    sample.transmission = Rgb(1.f, 1.f, 1.f, 1.f);
    const Dir toLight = normalize(Dir(mPosition - point.position()));
    // Such points keep the sample's initial components, with the white transmission already set.
    if (point.kindCode() != IShadeContext::HOST_CONTEXT_CODE || point.backFace()) {
        return sample;
    }
    const LightResponse response = point.lightResponse(toLight, 1.f);
    const Rgb scale = mColour * std::numbers::pi_v<f32>;
    for (i32 i = 0; i < i32(sample.components.size()); ++i) {
        sample.components[i] = response.components[i] * scale;
    }
    return sample;
}

// The rows do not sum to 1: white (1, 1, 1) becomes about (0.919, 1.021, 1.340).
Rgb maxLightColour(const f32 r, const f32 g, const f32 b) {
    return Rgb(0.5589849f * r + 0.35953513f * g + 0.00001391159f * b,
               0.09372974f * r + 0.85622495f * g + 0.07109456f * b, 0.01867498f * r + 0.09677353f * g + 1.2241799f * b,
               0.f);
}

} // namespace Tulmar::Vantor
