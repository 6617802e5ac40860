#pragma once

#include "max.h"

#include <span>

namespace Tulmar::Vantor {

/// One sub-map slot of a material with small map buttons: its texture-map parameter, the
/// parameter that switches the map on (0 for none), the rollout that carries its small button,
/// that button's control id (0 for none) and the slot's name. Materials keep a constant table of
/// them keyed by sub-map index; an entry with map parameter 0 is an empty slot.
struct MapSlotInfo {
    ParamID texmap = 0;
    ParamID enable = 0;
    MapID rollout = 0;
    int button = 0;
    const char16_t* name = u"";
};

/// A material's constant map-slot table, indexed by sub-map number.
using MapSlotTable = std::span<const MapSlotInfo>;

/// The text of a small map button for a sub-map state: " " without a map, "m" for a map that is
/// switched off, "M" for one in use.
inline const MCHAR* smallButtonText(const int subMapState) {
    return subMapState == 0 ? L" " : subMapState == 1 ? L"m" : L"M";
}

} // namespace Tulmar::Vantor
