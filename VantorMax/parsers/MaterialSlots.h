#pragma once

#include "max.h"

#include "tulmar/core/SharedPtr.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/Rgb.h"
#include "vantor/scene/IMap.h"
#include "vantor/scene/MaterialData.h"
#include "vantor/scene/MaterialMapSlot.h"

namespace Tulmar::Vantor {

struct MtlParamReader;

/// A colour-or-map as the auxiliary maps evaluate it: the colour (alpha 1.0), its mono value and alpha, and the map
/// that replaces them when present.
using ScalarSlot = PreparedColorOrMap;

/// A slot over the constant `value` in all four channels and `texmap` converted for the reader's node with the
/// switch `mapEnabled`; multiplier (1, 1, 1, 1), flag true, amount clamped to [0, 1].
MaterialMapSlot makeMapSlot(const MtlParamReader& reader, f32 value, Texmap* texmap, bool mapEnabled, f32 level,
                            f32 amount);
/// As makeMapSlot, over a colour.
MaterialMapSlot makeMapSlotColor(const MtlParamReader& reader, const Rgb& value, Texmap* texmap, bool mapEnabled,
                                 f32 level, f32 amount);
/// A slot with no map: the constant, map-enabled true, the level, flag true, amount 1.0.
MaterialMapSlot constantSlot(const Rgb& value, f32 level = 1.f);
ColorOrMap makeColorOrMap(const Rgb& colour, SharedPtr<IMap>&& map, bool enabled);
ScalarSlot makeScalarSlot(const ColorOrMap& value);
BumpData buildBumpData(const MtlParamReader& reader, Texmap* texmap, bool enabled, f32 intensity);
/// The bump group of the parameters `amount` (a quarter of it is the intensity), `on` and `map`.
BumpData readBumpData(const MtlParamReader& reader, ParamID amount, ParamID on, ParamID map);

/// When the emission of `data` has an IES profile or a directionality: a copy of `data` whose emission is
/// non-directional, has no profile and lights nothing becomes the material of directly visible rays of `rays`, so
/// that a directional emitter does not look dark from the side.
void setNondirectionalDirectMaterial(const NativeMtlData& data, RaySwitcherMtlData& rays);

/// Changes one group `G` of `data`: a copy of the group is handed to `change`, then written back through the group
/// setter (one notification for the group).
template <typename D, typename G, typename F>
void commitGroup(D& data, const DataObjects::PropertyLocator<G>& group, F&& change) {
    G copy = data.get(group);
    change(copy);
    data.set(group, std::move(copy));
}

} // namespace Tulmar::Vantor
