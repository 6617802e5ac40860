#pragma once

#include "max.h"

#include <array>
#include <span>
#include <vector>

namespace Tulmar::Vantor {

/// One map slot of a material block: the suffix of its parameter names ("texmap…", "texmapOn…",
/// "mapamount…"), its three parameters (amount 0 when it has none) and the controls of its "Maps"
/// row: check box, amount edit and spinner, map button.
struct MapSlotParams {
    const MCHAR* suffix;
    ParamID texmap;
    ParamID enable;
    ParamID amount;
    std::array<int, 4> controls;
};

/// Declares the parameters of a material block whose local names are string resources holding the
/// internal names, at `localNames` + the parameter id. Values are animatable and bound on rollout
/// `valueMap`.
struct MapSlotBlock {
    ParamBlockDesc2& pb;
    StringResID localNames;
    MapID valueMap;

    ParamDef& color(ParamID id, const MCHAR* name, const Color& value, int swatch) const;
    /// A float (or `type`, a world distance or an angle) with its edit and spinner.
    ParamDef& spinner(ParamID id, const MCHAR* name, float value, float low, float high, std::vector<int> controls,
                      ParamType2 type = TYPE_FLOAT) const;
    /// The slots' texmaps (sub-map numbers in table order from `firstSubMap`), then their switches (on by default),
    /// then their amounts (1, shown as a percentage; the bump amount a plain -99 to 99), bound on
    /// the "Maps" rollout `mapsMap`; the texmaps and switches through `accessor`.
    void mapSlots(std::span<const MapSlotParams> slots, MapID mapsMap, PBAccessor* accessor, int firstSubMap = 0) const;
};

} // namespace Tulmar::Vantor
