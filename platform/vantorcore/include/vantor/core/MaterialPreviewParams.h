#pragma once

#include "tulmar/core/Types.h"

#include <array>

namespace Tulmar::Vantor {

/// How the material editor's sample scene is set up for a preview render.
struct MaterialPreviewParams {
    i32 kind = 0;
    f32 objectSize = 100.f;
    f32 quality = 1.f;
    f32 lightsSize = 1.f;
    f32 lightsIntensity = 1.f;
    std::array<f32, 4> up{0.f, 1.f, 0.f, 0.f};
    std::array<f32, 4> forward{0.f, 0.f, 1.f, 0.f};
    i32 reserved = 0;
    /// The host's own sample scene is used instead of the core's.
    bool customScene = false;
};

} // namespace Tulmar::Vantor
