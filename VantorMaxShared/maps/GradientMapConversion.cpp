// The conversion of the 3ds Max Gradient map into the shading library's gradient map.

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/maps/NativeMapFrame.h"
#include "VantorMaxShared/maps/NativeMapWarnings.h"

#include "maxsdk/StdMaps.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

// The first two are reference indices on the texmap; the other three are parameter ids in its
// block 0.
constexpr int GRADIENT_UVGEN_REF = 0;
constexpr int GRADIENT_OUTPUT_REF = 5;
constexpr ParamID GRADIENT_NOISE_LOW = 16;
constexpr ParamID GRADIENT_NOISE_HIGH = 17;
constexpr ParamID GRADIENT_NOISE_SMOOTH = 18;

GradientMap::GradientStop stopOf(const char16_t* name, const ColorOrMap& color, const f32 position) {
    GradientMap::GradientStop stop;
    stop.set(stop.name, String(name));
    stop.set(stop.color, color);
    stop.set(stop.position, position);
    return stop;
}

} // namespace

SharedPtr<GradientMap> makeSharedGradientMap() {
    return makeShared<GradientMap>();
}

// Reads everything from parameter block 0 at `t`. Without that block the result is a gradient map
// at its defaults, with no texture output applied.
SharedPtr<IMap> convertGradientMap(Texmap* texmap, const TimeValue t, ConversionContext& context) {
    using namespace StdMapParams;
    SharedPtr<GradientMap> map = makeSharedGradientMap();
    IParamBlock2* pb = texmap->GetParamBlock(0);
    if (!pb) {
        return map;
    }
    // The noise settings and thresholds are only compared with their defaults for the warnings;
    // none of them is written to the gradient map.
    warnFirstNonDefault(pb, t, context, u"Noise",
                        std::vector<IntOrFloatParamCheck>{{u"Regular", 0, gradient_noise_type},
                                                          {u"Amount", 0.f, gradient_amount},
                                                          {u"Size", 1.f, gradient_size},
                                                          {u"Phase", 0.f, gradient_phase},
                                                          {u"Levels", 4.f, gradient_levels}});
    warnFirstNonDefault(pb, t, context, u"Noise Thresholds",
                        std::vector<FloatParamCheck>{{u"Low", 0.f, GRADIENT_NOISE_LOW},
                                                     {u"High", 1.f, GRADIENT_NOISE_HIGH},
                                                     {u"Smooth", 0.f, GRADIENT_NOISE_SMOOTH}});
    GradientMap::Data& data = map->data();
    // A type value other than 1 becomes linear.
    data.set(data.type, pb->GetInt(gradient_type, t) == 1 ? GradientMap::Type::RADIAL : GradientMap::Type::LINEAR);
    // The cast also yields null for a missing reference or another kind of generator; the map then
    // keeps its default mapper.
    if (auto* uvGen = dynamic_cast<StdUVGen*>(getReference(texmap, GRADIENT_UVGEN_REF))) {
        data.set(data.uvMapper, EntityHolder<UvMapper>(convertUvGen(*uvGen, t)));
    }
    Stack<GradientMap::GradientStop> stops;
    // The stops are pushed from position 1 down to 0: the first colour sits at 1 and the third at
    // 0. The clamp keeps the middle one between them, so a centre of 1.2 lands on 1 and the order
    // holds.
    stops.push(
        stopOf(u"Stop #1", convertTexmapParam(pb, context, t, gradient_color1, gradient_map1, gradient_map1_on), 1.f));
    stops.push(stopOf(u"Stop #2", convertTexmapParam(pb, context, t, gradient_color2, gradient_map2, gradient_map2_on),
                      std::clamp(pb->GetFloat(gradient_center, t), 0.f, 1.f)));
    stops.push(
        stopOf(u"Stop #3", convertTexmapParam(pb, context, t, gradient_color3, gradient_map3, gradient_map3_on), 0.f));
    data.set(data.stops, std::move(stops));
    // With wrapping not forced, an output at its defaults adds no colour math map around the
    // gradient.
    return wrapWithTextureOutput(map, texmap, GRADIENT_OUTPUT_REF, t, false);
}

} // namespace Tulmar::Vantor
