// The native conversions of the 3ds Max Mix, RGB Multiply, Output, Vertex Color and Color Correction
// maps into the render core's mix, debug and colour-correct maps.

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/maps/DebugMapRegistration.h"
#include "VantorMaxShared/maps/NativeMapFrame.h"
#include "VantorMaxShared/maps/NativeMapWarnings.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "maxsdk/StdMaps.h"
#include "tintlib/ColorCorrectMap.h"
#include "tintlib/MixMap.h"

#include <algorithm>
#include <array>

namespace Tulmar::Vantor {

using namespace StdMapParams;

namespace {

// The references of the maps' texture outputs.
constexpr int MIX_TEXOUT_REF = 4;
constexpr int OUTPUT_TEXOUT_REF = 1;

/// A mix map of `mode` over two colour-or-map parameters (colour, map, switch) of `pb`.
SharedPtr<MixMap> mixOf(IParamBlock2* pb, ConversionContext& context, const TimeValue t, const MixMap::Mode mode,
                        const std::array<ParamID, 3>& top, const std::array<ParamID, 3>& bottom) {
    // Sets only the mode and the two inputs, so the mask and the mixing curve keep their defaults
    // unless the caller sets them afterwards. `pb` is handed on unchecked, which is why both
    // callers test it for null first.
    SharedPtr<MixMap> map = makeShared<MixMap>();
    MixMap::MixMapData& data = map->data();
    data.set(data.mode, mode);
    data.set(data.topMap, convertTexmapParam(pb, context, t, top[0], top[1], top[2]));
    data.set(data.bottomMap, convertTexmapParam(pb, context, t, bottom[0], bottom[1], bottom[2]));
    return map;
}

} // namespace

SharedPtr<IMap> convertMixMap(Texmap* texmap, const TimeValue t, ConversionContext& context) {
    IParamBlock2* pb = texmap->GetParamBlock(0);
    // A default mix map is returned here, not null: on null the converter would fall back to the
    // generic adapter.
    if (!pb) {
        return makeShared<MixMap>();
    }
    // Slot 2 goes on top and slot 1 at the bottom, the reverse of the RGB Multiply conversion. The
    // curve values below follow the same pairing: `mix_curveb` belongs to the top, `mix_curvea` to
    // the bottom.
    SharedPtr<MixMap> map = mixOf(pb, context, t, MixMap::Mode::MIX, {mix_color2, mix_map2, mix_map2_on},
                                  {mix_color1, mix_map1, mix_map1_on});
    MixMap::MixMapData& data = map->data();
    // Keeps the amount in [0, 1]: 1.3 becomes 1 and -0.2 becomes 0. It then fills all four
    // components, so the grey passed along with the mask carries the amount as its alpha too.
    const f32 amount = std::clamp(pb->GetFloat(mix_mix, t), 0.f, 1.f);
    data.set(data.mixMap,
             convertTexmapParamWithColor(pb, context, t, Rgb(amount, amount, amount, amount), mix_mask, mix_mask_on));
    data.set(data.mixingCurveEnable, pb->GetInt(mix_usecurve, t) != 0);
    data.set(data.mixingCurveTop, pb->GetFloat(mix_curveb, t));
    data.set(data.mixingCurveBottom, pb->GetFloat(mix_curvea, t));
    return wrapWithTextureOutput(map, texmap, MIX_TEXOUT_REF, t, false);
}

SharedPtr<IMap> convertRgbMultiplyMap(Texmap* texmap, const TimeValue t, ConversionContext& context) {
    IParamBlock2* pb = texmap->GetParamBlock(0);
    if (!pb) {
        return makeShared<MixMap>();
    }
    const int alphaFrom = pb->GetInt(rgbmult_alphaFrom, t);
    // The alpha source is reported but not carried into the mix map: 1 passes silently, 0 warns as
    // "Map #1", 2 as "Multiply Alphas" and 5, say, as "Unknown value".
    if (alphaFrom != 1) {
        const char16_t* current = alphaFrom == 0 ? u"Map #1" : alphaFrom == 2 ? u"Multiply Alphas" : u"Unknown value";
        reportUnsupportedParameter(context, unsupportedValueMessage(current, u"Alpha From", u"Map #2"));
    }
    return mixOf(pb, context, t, MixMap::Mode::MULTIPLY, {rgbmult_color1, rgbmult_map1, rgbmult_map1_on},
                 {rgbmult_color2, rgbmult_map2, rgbmult_map2_on});
}

SharedPtr<IMap> convertOutputMap(Texmap* texmap, const TimeValue t, ConversionContext& context) {
    // Goes back through the converter, so an input that was already converted comes from its
    // cache. Without a sub-map the input is null.
    const SharedPtr<IMap> input = context.converter->convert(texmap->GetSubTexmap(0), context.owner, true);
    auto* output = dynamic_cast<StdTexoutGen*>(getReference(texmap, OUTPUT_TEXOUT_REF));
    if (output && output->GetAlphaFromRGB()) {
        reportUnsupportedParameter(context, unsupportedParameterMessage(u"Alpha from RGB Intensity"));
    }
    // When the reference is not a StdTexoutGen the cast gives null, and the input is returned with
    // no output applied.
    return output ? convertTextureOutput(input, *output, t, true) : input;
}

SharedPtr<IMap> convertSubChannelMap(Texmap* texmap, const TimeValue t, ConversionContext& context) {
    SharedPtr<DebugMap> map = makeSharedDebugMap();
    DebugMap::DebugMapData& data = map->data();
    // Set before the block is read, so a map without a block still gets UVW mode, on the default
    // channel.
    data.set(data.mode, DebugMap::Mode::UVW);
    if (IParamBlock2* pb = texmap->GetParamBlock(0)) {
        data.set(data.uvwChannel, pb->GetInt(vcol_map, t));
        if (pb->GetInt(vcol_subid, t) != 0) {
            reportUnsupportedParameter(context, unsupportedParameterMessage(u"Sub Channel"));
        }
    }
    return map;
}

SharedPtr<IMap> convertColorCorrectionMap(Texmap* texmap, const TimeValue t, ConversionContext& context) {
    SharedPtr<ColorCorrectMap> map = makeShared<ColorCorrectMap>();
    IParamBlock2* pb = texmap->GetParamBlock(0);
    if (!pb) {
        return map;
    }
    // Rewiring is only reported, as nothing below stores it. The expected values are the identity
    // order: red 0, green 1, blue 2, alpha 3.
    warnFirstNonDefault(pb, t, context, u"Channels",
                        std::vector<IntParamCheck>{{u"Normal", 0, cc_rewireMode},
                                                   {u"Red = Red", 0, cc_rewireR},
                                                   {u"Green = Green", 1, cc_rewireG},
                                                   {u"Blue = Blue", 2, cc_rewireB},
                                                   {u"Alpha = Alpha", 3, cc_rewireA}});
    warnFirstNonDefault(pb, t, context, u"Hue Tint",
                        std::vector<ColorOrFloatParamCheck>{{u"Hue tint: black", Color(0.f, 0.f, 0.f), cc_tint},
                                                            {u"Hue strength", 0.f, cc_tintStrength}});
    if (pb->GetInt(cc_lightnessMode, t) != 0) {
        reportUnsupportedParameter(context, unsupportedValueMessage(u"Advanced", u"Lightness mode", u"Standard"));
    }
    for (const auto& [id, label] : {std::pair{cc_saturation, u"saturation"}, std::pair{cc_brightness, u"brightness"},
                                    std::pair{cc_contrast, u"contrast"}}) {
        const f32 value = pb->GetFloat(id, t);
        // False for NaN as well as for 0, whereas `!= 0.f` would be true for NaN. Each value off
        // its neutral 0 gets its own message and is still converted below.
        if (value < 0.f || value > 0.f) {
            reportUnsupportedParameter(context, differentResultsMessage(label));
        }
    }
    ColorCorrectMap::ColorCorrectMapData& data = map->data();
    data.set(data.inputMap, convertTexmapParamEnabled(pb, context, t, cc_color, cc_map, true));
    const std::vector<f32> percent{-100.f, 0.f, 100.f};
    data.set(data.brightness, readRemappedFloatParam(pb, cc_brightness, t, percent, {-1.f, 0.f, 1.f}));
    // Stops and targets pair up by position, and contrast is uneven around its neutral 1: -100
    // gives 0, 0 gives 1 and 100 gives 99.
    data.set(data.contrast, readRemappedFloatParam(pb, cc_contrast, t, percent, {0.f, 1.f, 99.f}));
    data.set(data.hueShift, pb->GetFloat(cc_hueShift, t));
    data.set(data.saturation, readRemappedFloatParam(pb, cc_saturation, t, percent, {-1.f, 0.f, 1.f}));
    return map;
}

} // namespace Tulmar::Vantor
