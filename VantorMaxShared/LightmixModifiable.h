#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// A light whose look the renderer's light mix can bake into its parameters: the renderer finds it by down-cast and
/// hands it the mix's colour and intensity multipliers, so that a new render shows what the mix showed.
class LightmixModifiable {
public:
    virtual ~LightmixModifiable() = default;
    virtual void applyLightMix(const AColor& color, float multiplier) = 0;
};

} // namespace Tulmar::Vantor
