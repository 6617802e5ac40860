#pragma once

#include "max.h"

#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

namespace Tulmar::Vantor {

struct ConversionContext;

/// A colour (or float) parameter that a switchable texture map may replace, read at `t`: the colour
/// (a float parameter v gives (v, v, v, v), a colour has alpha 1), the map converted through the
/// context's converter (empty without one) and whether the switch is on (always, for a switch id of 0).
ColorOrMap convertTexmapParam(IParamBlock2* pb, const ConversionContext& context, TimeValue t, ParamID colorId,
                              ParamID texmapId, ParamID enableId);
/// The same with the switch given by the caller.
ColorOrMap convertTexmapParamEnabled(IParamBlock2* pb, const ConversionContext& context, TimeValue t, ParamID colorId,
                                     ParamID texmapId, bool enabled);
/// The same with the colour given by the caller.
ColorOrMap convertTexmapParamWithColor(IParamBlock2* pb, const ConversionContext& context, TimeValue t,
                                       const Rgb& color, ParamID texmapId, ParamID enableId);

/// The texmap of entry `tab` of a texmap parameter at `t`, converted through the context's converter; empty
/// without a texmap or a converter.
SharedPtr<IMap> convertMapParam(IParamBlock2* pb, const ConversionContext& context, TimeValue t, ParamID texmapId,
                                int tab = 0);

/// Fills `record` for evaluation at shading time: the value's colour (alpha 1) and its mono value
/// as a constant, or, when the value uses its map, that map, which is prepared once however many
/// render threads meet it. A map that reports a constant value is replaced by that value.
void prepareColorOrMap(PreparedColorOrMap& record, const ColorOrMap& value);

} // namespace Tulmar::Vantor
