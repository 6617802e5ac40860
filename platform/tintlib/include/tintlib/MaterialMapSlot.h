#pragma once

#include "tulmar/core/SharedPtr.h"
#include "tulmar/math/Rgb.h"
#include "vantor/scene/MaterialMapSlot.h"

namespace Tulmar {

/// A material slot reduced to what evaluation needs, fixed once when it is built:
/// - map: the slot's map when it is enabled and present, else none;
/// - multiplier: the slot's factor times its multiplier, all four components (the fourth is the mono multiplier);
/// - blend: without a map, NONE (the constant alone); with a map and the amount enabled, MIX by the amount; with a
///   map and the amount disabled, NONE with amount 1 (the map alone);
/// - constant colour: the slot's colour; constant mono: the mean of its R, G and B.
/// ADD and SUBTRACT are never chosen from a slot; an evaluator may be built with them directly.
class MaterialMapSlotEvaluator {
public:
    enum class BlendMode : i32 { NONE = 0, MIX = 1, ADD = 2, SUBTRACT = 3 };

    explicit MaterialMapSlotEvaluator(const MaterialMapSlot& slot);
    MaterialMapSlotEvaluator(SharedPtr<IMap> map, const Rgb& multiplier, f32 blendAmount, BlendMode blendMode,
                             const Rgb& constantColor, f32 constantMono);

    const SharedPtr<IMap>& map() const { return mMap; }
    bool hasMap() const { return mMap != nullptr; }
    const Rgb& multiplier() const { return mMultiplier; }
    f32 monoMultiplier() const { return mMultiplier.a; }
    f32 blendAmount() const { return mBlendAmount; }
    BlendMode blendMode() const { return mBlendMode; }
    const Rgb& constantColor() const { return mConstantColor; }
    f32 constantMono() const { return mConstantMono; }

private:
    SharedPtr<IMap> mMap;
    Rgb mMultiplier;
    f32 mBlendAmount = 0.f;
    BlendMode mBlendMode = BlendMode::NONE;
    Rgb mConstantColor;
    f32 mConstantMono = 0.f;
};

} // namespace Tulmar
