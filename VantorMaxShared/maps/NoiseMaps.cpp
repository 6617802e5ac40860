// The plug-in's part of the shading library's noise and cellular maps: their preparation and colour
// blends, and the conversions of the 3ds Max Noise and Cellular maps.

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/maps/MapBlend.h"
#include "VantorMaxShared/maps/NativeMapFrame.h"
#include "VantorMaxShared/maps/NativeMapWarnings.h"

#include "maxsdk/StdMaps.h"
#include "tintlib/PreparedInputs.h"
#include "tulmar/core/Exception.h"

#include <algorithm>
#include <cmath>

namespace Tulmar {

// Copies the settings out of the data group into members that the evaluations below read, so it
// must run before the first evaluation and again after a change of the data. The method is const,
// so the members it fills have to be mutable.
void NoiseMap::prepareForRendering() const {
    Vantor::prepareColorOrMap(mColor1, mData.get(mData.color1));
    Vantor::prepareColorOrMap(mColor2, mData.get(mData.color2));
    const SharedPtr<UvMapper> mapper = mData.get(mData.uvMapper).pointer();
    mUvMapper = mapper;
    // The stored level count matters for fractal noise alone. Regular noise with 5 levels in the
    // data is prepared with 1, which is why the conversion can store the native level count
    // whatever the type.
    mLevels = mData.get(mData.type) == Type::FRACTAL ? mData.get(mData.levels) : 1.f;
    mSize = mData.get(mData.size);
    mLowThreshold = mData.get(mData.minThreshold);
    mHighThreshold = mData.get(mData.maxThreshold);
    Vantor::refreshUvMapper(mapper.get());
}

namespace {

/// The weight of the second colour of a noise value between two thresholds.
f32 noiseWeight(const f32 n, const f32 low, const f32 high) {
    // With thresholds 0.2 and 0.7 a noise of 0.45 gives 0.25 / 0.5 = 0.5; values below 0.2 clamp
    // to 0 and values above 0.7 to 1. The floor of 1e-6 keeps equal thresholds from dividing by
    // zero and turns the ramp into a practically hard step just above the low threshold.
    return std::clamp((n - low) / std::max(1e-6f, std::abs(high - low)), 0.f, 1.f);
}

/// `evaluate` (a prepared colour) over the cell ramp low, mid, high at `n`; mid is evaluated first.
template <typename Evaluate>
auto cellRamp(const f32 n, const PreparedColorOrMap& low, const PreparedColorOrMap& mid, const PreparedColorOrMap& high,
              Evaluate&& evaluate) {
    // Both halves of the ramp need the middle value, so it is evaluated once here. Each branch
    // then evaluates just one more input, and the outer colour of the other half is not touched.
    const auto middle = evaluate(mid);
    if (n >= 0.f && n < 0.5f) {
        // The lower half is stretched to a full weight: n = 0.25 gives 0.5, halfway between low
        // and mid.
        return blend(evaluate(low), middle, 2.f * n);
    }
    // At n = 0.5 the weight is 0 and the result is mid, so the two halves meet without a jump; n =
    // 0.75 gives 0.25 + 0.25 = 0.5 and n = 1 gives high.
    return blend(middle, evaluate(high), (n - 0.5f) + (n - 0.5f));
}

} // namespace

RgbAlpha NoiseMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    const f32 w = noiseWeight(computeNoise(context, cache), mLowThreshold, mHighThreshold);
    // The first input gets its own statement because C++ leaves the order of evaluating function
    // arguments open. Writing both calls inside blend would let the compiler choose which input
    // uses the cache first.
    const RgbAlpha first = Detail::evalColor(mColor1, context, cache);
    return blend(first, Detail::evalColor(mColor2, context, cache), w);
}

MonoAlpha NoiseMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    const f32 w = noiseWeight(computeNoise(context, cache), mLowThreshold, mHighThreshold);
    const MonoAlpha first = Detail::evalMono(mColor1, context, cache);
    return blend(first, Detail::evalMono(mColor2, context, cache), w);
}

// Blends the bumps of the two inputs with the weight that the colour uses, so bump and colour
// follow the same pattern. The slope of the noise itself is not a term here.
Dir NoiseMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    const f32 w = noiseWeight(computeNoise(context, cache), mLowThreshold, mHighThreshold);
    const Dir first = Detail::evalBump(mColor1, context, cache);
    return blend(first, Detail::evalBump(mColor2, context, cache), w);
}

void CellularMap::prepareForRendering() const {
    const SharedPtr<UvMapper> mapper = mData.get(mData.uvMapper).pointer();
    mUvMapper = mapper;
    Vantor::prepareColorOrMap(mHighColor, mData.get(mData.highColor));
    Vantor::prepareColorOrMap(mMidColor, mData.get(mData.midColor));
    Vantor::prepareColorOrMap(mLowColor, mData.get(mData.lowColor));
    // Stored as a reciprocal, so a size of 4 becomes 0.25. The size must not be zero.
    mInverseSize = 1.f / mData.get(mData.size);
    // Each shape is reduced to a pair of weights. A new CellShape needs its own case here,
    // otherwise preparation ends in the stop exception of the default branch.
    switch (mData.get(mData.shape)) {
    case CellShape::CIRCULAR:
        mWeights = Vector2(1.f, 0.f);
        break;
    case CellShape::CHIPS:
        mWeights = Vector2(-1.f, 1.f);
        break;
    default:
        Tulmar::Detail::throwStopException("TintLib\\maps\\CellularMap", 133);
    }
    Vantor::refreshUvMapper(mapper.get());
}

// The noise value is computed once and cellRamp picks the inputs. The lambda is what differs
// between the colour, mono and bump versions, so a change to the ramp reaches all three.
RgbAlpha CellularMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    return cellRamp(computeNoise(context, cache), mLowColor, mMidColor, mHighColor,
                    [&](const PreparedColorOrMap& c) { return Detail::evalColor(c, context, cache); });
}

MonoAlpha CellularMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return cellRamp(computeNoise(context, cache), mLowColor, mMidColor, mHighColor,
                    [&](const PreparedColorOrMap& c) { return Detail::evalMono(c, context, cache); });
}

Dir CellularMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    return cellRamp(computeNoise(context, cache), mLowColor, mMidColor, mHighColor,
                    [&](const PreparedColorOrMap& c) { return Detail::evalBump(c, context, cache); });
}

} // namespace Tulmar

namespace Tulmar::Vantor {

using namespace StdMapParams;

namespace {

// The two native maps keep their coordinate generator and output under different reference
// numbers. A wrong XYZ number would raise no error: the cast in setXyzMapper would fail and the
// mapper would stay unset.
constexpr int NOISE_XYZ_REF = 0;
constexpr int NOISE_OUTPUT_REF = 4;
constexpr int CELLULAR_XYZ_REF = 1;
constexpr int CELLULAR_OUTPUT_REF = 2;
constexpr ParamID CELLULAR_BUMP_SMOOTHING = 19;

// Used by both conversions, which differ in the reference number and in the property that receives
// the mapper.
void setXyzMapper(DataObjects::GroupObject& data, const DataObjects::PropertyLocator<EntityHolder<UvMapper>>& mapper,
                  Texmap* texmap, const int ref, const TimeValue t) {
    // The cast gives null both for an empty reference and for a generator of another class; in
    // either case the property keeps its default.
    if (auto* xyzGen = dynamic_cast<StdXYZGen*>(getReference(texmap, ref))) {
        data.set(mapper, EntityHolder<UvMapper>(convertXyzGen(*xyzGen, t)));
    }
}

} // namespace

SharedPtr<IMap> convertNoiseMap(Texmap* texmap, const TimeValue t, ConversionContext& context) {
    SharedPtr<NoiseMap> map = makeSharedNoiseMap();
    IParamBlock2* pb = texmap->GetParamBlock(0);
    if (!pb) {
        // Without a parameter block there is nothing to read, so the caller gets a map with
        // default settings, not null, and without the output wrapping done at the end.
        return map;
    }
    const int noiseType = pb->GetInt(noise_type, t);
    // Turbulence is reported here and then converted as fractal noise, because the type chosen
    // below is FRACTAL for everything except NOISE_REGULAR. The message and that choice have to
    // stay in step.
    if (noiseType == NOISE_TURB) {
        reportUnsupportedParameter(context, unsupportedValueMessage(u"Turbulence", u"noise type", u"Fractal"));
    }
    // The phase is checked but not carried over, so an animated or shifted phase shows up as a
    // warning and not in the result.
    warnIfFloatNotDefault(pb, t, context, noise_phase, 0.f, u"noise phase");
    NoiseMap::Data& data = map->data();
    setXyzMapper(data, data.uvMapper, texmap, NOISE_XYZ_REF, t);
    data.set(data.size, pb->GetFloat(noise_size, t));
    data.set(data.levels, pb->GetFloat(noise_levels, t));
    data.set(data.color1, convertTexmapParam(pb, context, t, noise_color1, noise_map1, noise_map1_on));
    data.set(data.color2, convertTexmapParam(pb, context, t, noise_color2, noise_map2, noise_map2_on));
    data.set(data.type, noiseType == NOISE_REGULAR ? NoiseMap::Type::REGULAR : NoiseMap::Type::FRACTAL);
    data.set(data.minThreshold, pb->GetFloat(noise_lowthresh, t));
    data.set(data.maxThreshold, pb->GetFloat(noise_hithresh, t));
    // Wrapping comes last and takes the output settings from the native map's own output
    // reference.
    return wrapWithTextureOutput(map, texmap, NOISE_OUTPUT_REF, t, false);
}

SharedPtr<IMap> convertCellularMap(Texmap* texmap, const TimeValue t, ConversionContext& context) {
    SharedPtr<CellularMap> map = makeSharedCellularMap();
    IParamBlock2* pb = texmap->GetParamBlock(0);
    if (!pb) {
        return map;
    }
    // The parameters checked from here to the thresholds are not written to the converted map. The
    // values passed are the ones at which nothing needs reporting, so they must match the native
    // defaults.
    warnIfFloatNotDefault(pb, t, context, cellular_variation, 0.f, u"Cell color variation");
    warnIfFloatNotDefault(pb, t, context, cellular_spread, 0.5f, u"Cell spread");
    warnIfFloatNotDefault(pb, t, context, CELLULAR_BUMP_SMOOTHING, 0.1f, u"Bump Smoothing");
    // Integer and float literals are mixed on purpose: the literal's type selects the kind of
    // check, so 3.f must not be shortened to 3.
    warnFirstNonDefault(pb, t, context, u"Fractal",
                        std::vector<FloatOrIntParamCheck>{{u"Fractal", 0, cellular_fractal},
                                                          {u"Iterations", 3.f, cellular_iteration},
                                                          {u"Adaptive", 1, cellular_adaptive},
                                                          {u"Roughness", 0.f, cellular_rough}});
    // The expected thresholds 0, 0.5 and 1 are the fixed corners of cellRamp, so a native map that
    // uses other values cannot be reproduced by it.
    warnFirstNonDefault(pb, t, context, u"Thresholds",
                        std::vector<FloatParamCheck>{{u"Low", 0.f, cellular_lowthresh},
                                                     {u"Mid", 0.5f, cellular_midthresh},
                                                     {u"High", 1.f, cellular_highthresh}});
    CellularMap::Data& data = map->data();
    setXyzMapper(data, data.uvMapper, texmap, CELLULAR_XYZ_REF, t);
    data.set(data.shape,
             pb->GetInt(cellular_chips, t) != 0 ? CellularMap::CellShape::CHIPS : CellularMap::CellShape::CIRCULAR);
    data.set(data.size, pb->GetFloat(cellular_size, t));
    // Native colours 1, 2 and 3 become low, mid and high, the order in which cellRamp passes
    // through them as the noise rises.
    data.set(data.lowColor, convertTexmapParam(pb, context, t, cellular_color1, cellular_map1, cellular_map1_on));
    data.set(data.midColor, convertTexmapParam(pb, context, t, cellular_color2, cellular_map2, cellular_map2_on));
    data.set(data.highColor, convertTexmapParam(pb, context, t, cellular_color3, cellular_map3, cellular_map3_on));
    return wrapWithTextureOutput(map, texmap, CELLULAR_OUTPUT_REF, t, false);
}

} // namespace Tulmar::Vantor
