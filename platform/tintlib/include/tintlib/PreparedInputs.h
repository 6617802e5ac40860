#pragma once

#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

namespace Tulmar::Detail {

/// The record a map keeps for a colour-or-map input: the colour with alpha 1 and its mean as mono value; the map
/// when the input uses one, prepared now, or its constant value in place of it when the map offers one.
PreparedColorOrMap prepareColorOrMap(const ColorOrMap& input);

/// The input evaluated in one channel: its map's answer, or the constant (a zero bump without a map).
RgbAlpha evalColor(const PreparedColorOrMap& input, const IShadeContext& context, MapCache* cache);
MonoAlpha evalMono(const PreparedColorOrMap& input, const IShadeContext& context, MapCache* cache);
Dir evalBump(const PreparedColorOrMap& input, const IShadeContext& context, MapCache* cache);

} // namespace Tulmar::Detail
