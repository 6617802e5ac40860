#pragma once

#include "tulmar/core/SharedPtr.h"
#include "tulmar/math/Rgb.h"

#include <algorithm>

namespace Tulmar {

class IMap;
class MaterialMapSlotEvaluator;

/// One shading input of a material: a constant, optionally replaced (by `mapAmount`) by a map, scaled by `factor`
/// and `multiplier`.
struct MaterialMapSlot {
    /// Resolves a slot into what shading needs; defined by the shading library.
    using Evaluator = MaterialMapSlotEvaluator;

    Rgb factor{1.f, 1.f, 1.f, 1.f};
    Rgb color;
    SharedPtr<IMap> map;
    bool mapEnabled = true;
    f32 multiplier = 1.f;
    bool mapAmountEnabled = true;
    f32 mapAmount = 1.f;

    MaterialMapSlot() = default;
    /// A slot over a constant (and a map); the amount is clamped into [0, 1].
    MaterialMapSlot(const Rgb& color, SharedPtr<IMap> map = nullptr, const bool mapEnabled = true,
                    const f32 multiplier = 1.f, const bool mapAmountEnabled = true, const f32 mapAmount = 1.f)
        : color(color)
        , map(std::move(map))
        , mapEnabled(mapEnabled)
        , multiplier(multiplier)
        , mapAmountEnabled(mapAmountEnabled)
        , mapAmount(std::clamp(mapAmount, 0.f, 1.f)) {}
    /// A scalar slot: the value in all four components.
    static MaterialMapSlot scalar(const f32 value) { return MaterialMapSlot(Rgb(value, value, value, value)); }

    bool usesMap() const { return mapEnabled && map != nullptr; }

    /// Maps compare by identity.
    friend bool operator==(const MaterialMapSlot& a, const MaterialMapSlot& b) = default;
};

} // namespace Tulmar
