#pragma once

#include "tintlib/MaterialMapSlot.h"
#include "tulmar/math/Rgb.h"
#include "vantor/scene/MaterialMapSlot.h"

namespace Tulmar {
class IShadeContext;
class MapCache;
} // namespace Tulmar

namespace Tulmar::Vantor {

/// The product of two slots: a constant slot when neither has a map, the mapped slot scaled by the other's constant
/// when one has, and a slot over a new SlotMultiplyMap of the two when both have.
MaterialMapSlot multiplyMapSlots(const MaterialMapSlot& a, const MaterialMapSlot& b);

/// A slot's colour at a shading point: its constant without a map, else the map's colour blended by the
/// evaluator's mode (a mode outside 0 to 3 stops).
Rgb evalSlotColor(const MaterialMapSlotEvaluator& slot, const IShadeContext& context, MapCache* cache);
/// As evalSlotColor, for the mono value.
f32 evalSlotMono(const MaterialMapSlotEvaluator& slot, const IShadeContext& context, MapCache* cache);

} // namespace Tulmar::Vantor
