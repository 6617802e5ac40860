#include "VantorMaxShared/ColorOrMapParams.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

namespace Tulmar::Vantor {

ColorOrMap convertTexmapParam(IParamBlock2* pb, const ConversionContext& context, const TimeValue t,
                              const ParamID colorId, const ParamID texmapId, const ParamID enableId) {
    Interval valid = FOREVER;
    Rgb color;
    if (pb->GetParameterType(colorId) == TYPE_FLOAT) {
        float value = 0.f;
        pb->GetValue(colorId, t, value, valid);
        color = Rgb(value, value, value, value);
    } else {
        Color value;
        pb->GetValue(colorId, t, value, valid);
        color = Rgb(value.r, value.g, value.b, 1.f);
    }
    int enabled = 0;
    pb->GetValue(enableId, t, enabled, valid);
    Texmap* texmap = nullptr;
    pb->GetValue(texmapId, t, texmap, valid);
    SharedPtr<IMap> map = texmap ? context.converter->convert(texmap, context.owner, true) : nullptr;
    return ColorOrMap(color, std::move(map), enabled != 0);
}

} // namespace Tulmar::Vantor
