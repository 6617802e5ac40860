/*
 * Flattens a material map slot into the map, multiplier, blend settings and constants needed for
 * evaluation, either from the slot itself or from values given directly.
 */
#include "tintlib/MaterialMapSlot.h"

namespace Tulmar {

// The blend settings read mMap, so the class must declare it before them. Without a map the amount
// is 0; with one, a disabled amount means 1.
MaterialMapSlotEvaluator::MaterialMapSlotEvaluator(const MaterialMapSlot& slot)
    : mMap(slot.usesMap() ? slot.map : nullptr)
    , mMultiplier(slot.factor * slot.multiplier)
    , mBlendAmount(!mMap                   ? 0.f
                   : slot.mapAmountEnabled ? slot.mapAmount
                                           : 1.f)
    , mBlendMode(mMap && slot.mapAmountEnabled ? BlendMode::MIX : BlendMode::NONE)
    , mConstantColor(slot.color)
    , mConstantMono(slot.color.mono()) {}

MaterialMapSlotEvaluator::MaterialMapSlotEvaluator(SharedPtr<IMap> map, const Rgb& multiplier, const f32 blendAmount,
                                                   const BlendMode blendMode, const Rgb& constantColor,
                                                   const f32 constantMono)
    : mMap(std::move(map))
    , mMultiplier(multiplier)
    , mBlendAmount(blendAmount)
    , mBlendMode(blendMode)
    , mConstantColor(constantColor)
    , mConstantMono(constantMono) {}

} // namespace Tulmar
