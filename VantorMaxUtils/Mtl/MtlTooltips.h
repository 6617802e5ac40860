#pragma once

#include "VantorMaxShared/DlgProcBase.h"

#include "max.h"

#include <span>

namespace Tulmar::Vantor {

/// The English tooltip of a parameter's control in a material rollout.
struct ParamTooltip {
    ParamID id;
    const char16_t* text;
};

/// Sets every tooltip of `tips` on the rollout of `proc` (localised, one table index).
void setTooltips(DlgProcBase& proc, std::span<const ParamTooltip> tips);

// Texts that several materials' rollouts share.
extern const char16_t* const LEVEL_TOOLTIP;
extern const char16_t* const MAP_AMOUNT_TOOLTIP;
extern const char16_t* const FRESNEL_IOR_TOOLTIP;
extern const char16_t* const REFLECT_GLOSSINESS_TOOLTIP;
extern const char16_t* const ABSORPTION_TOOLTIP;
extern const char16_t* const GBUFFER_OVERRIDE_TOOLTIP;
extern const char16_t* const DISPLACE_MINIMUM_TOOLTIP;
extern const char16_t* const DISPLACE_WATER_LEVEL_TOOLTIP;
extern const char16_t* const DISPLACE_MAXIMUM_TOOLTIP;

} // namespace Tulmar::Vantor
