/*
 * Reads colours, maps and switches from a parameter block at one time and pairs them as ColorOrMap
 * values. The three public variants differ in where the colour and the switch come from: the block
 * or the caller. They share convertMapParam, which hands the map to the converter in the context.
 */
#include "VantorMaxShared/ColorOrMapParams.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

namespace Tulmar::Vantor {

namespace {

/// A float parameter as (v, v, v, v), a colour with alpha 1.
Rgb readColorParam(IParamBlock2* pb, const TimeValue t, const ParamID colorId) {
    // GetValue narrows this interval to the span in which the value holds. It is dropped here, so
    // the result counts for t alone.
    Interval valid = FOREVER;
    // The type decides which GetValue overload fits. A float of 0.5 also puts 0.5 into alpha,
    // while a colour parameter gets alpha 1.
    if (pb->GetParameterType(colorId) == TYPE_FLOAT) {
        float value = 0.f;
        pb->GetValue(colorId, t, value, valid);
        return Rgb(value, value, value, value);
    }
    Color value;
    pb->GetValue(colorId, t, value, valid);
    return Rgb(value.r, value.g, value.b, 1.f);
}

/// A switch id of 0 names none: the map is always on.
bool readSwitch(IParamBlock2* pb, const TimeValue t, const ParamID enableId) {
    if (enableId == 0) {
        return true;
    }
    Interval valid = FOREVER;
    int enabled = 0;
    pb->GetValue(enableId, t, enabled, valid);
    return enabled != 0;
}

} // namespace

// Null when the parameter holds no map or the context has no converter; callers then pass on a
// ColorOrMap with the colour and a null map. The tab index picks the entry of a parameter that
// holds several maps.
SharedPtr<IMap> convertMapParam(IParamBlock2* pb, const ConversionContext& context, const TimeValue t,
                                const ParamID texmapId, const int tab) {
    Interval valid = FOREVER;
    Texmap* texmap = nullptr;
    pb->GetValue(texmapId, t, texmap, valid, tab);
    return texmap && context.converter ? context.converter->convert(texmap, context.owner, true) : nullptr;
}

ColorOrMap convertTexmapParam(IParamBlock2* pb, const ConversionContext& context, const TimeValue t,
                              const ParamID colorId, const ParamID texmapId, const ParamID enableId) {
    return convertTexmapParamWithColor(pb, context, t, readColorParam(pb, t, colorId), texmapId, enableId);
}

// For callers that have worked out the switch themselves: no switch parameter is read.
ColorOrMap convertTexmapParamEnabled(IParamBlock2* pb, const ConversionContext& context, const TimeValue t,
                                     const ParamID colorId, const ParamID texmapId, const bool enabled) {
    return ColorOrMap(readColorParam(pb, t, colorId), convertMapParam(pb, context, t, texmapId), enabled);
}

ColorOrMap convertTexmapParamWithColor(IParamBlock2* pb, const ConversionContext& context, const TimeValue t,
                                       const Rgb& color, const ParamID texmapId, const ParamID enableId) {
    // The map is converted even when the switch is off; the switch travels beside it as a flag.
    return ColorOrMap(color, convertMapParam(pb, context, t, texmapId), readSwitch(pb, t, enableId));
}

} // namespace Tulmar::Vantor
