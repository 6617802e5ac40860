/*
 * Evaluates a checker pattern as a blend of two inputs, and builds such a map from a 3ds Max
 * Checker map. Conversion fills the map's data; prepareForRendering then copies it into the
 * members that the evaluation reads, so it has to run before any shading. Colour, mono and bump
 * evaluation share blendAt, which takes its blend factor from weight and differs only in the
 * evaluator it is given.
 */
#include "VantorMaxShared/maps/CheckerMap.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/maps/MapBlend.h"
#include "VantorMaxShared/maps/NativeMapFrame.h"

#include "tintlib/PreparedInputs.h"
#include "vantor/scene/IShadeContext.h"

#include <cmath>
#include <limits>

namespace Tulmar {

namespace {

/// floor(x) as an integer; a value out of the 32-bit range counts as even.
bool isOdd(const f32 k) {
    if (!(k >= f32(std::numeric_limits<i32>::min()) && k <= f32(std::numeric_limits<i32>::max()))) {
        return false;
    }
    // The lowest bit gives the right parity for negative numbers too: -1 is odd and -2 even, so
    // the pattern goes on unbroken below zero.
    return (i32(k) & 1) != 0;
}

// A triangle wave of period 1: 0.5 at whole numbers, 0.25 at 0.25 and 0 at 0.5.
f32 tri(const f32 x) {
    return std::abs(x - std::floor(x) - 0.5f);
}

} // namespace

f32 CheckerMap::weight(const IShadeContext& context) const {
    const Pos uvw = mUvMapper ? mUvMapper->computeUvw(context) : context.uvw(0);
    const f32 u = uvw.x;
    const f32 v = uvw.y;
    const f32 s = mSoften;
    if (!(s != 0.f)) {
        // Each unit of u or v holds two squares. For example, (0.3, 0.6) gives 0 + 1 = 1, which is
        // odd, so the weight is 0.
        return isOdd(std::floor(2.f * u) + std::floor(2.f * v)) ? 0.f : 1.f;
    }
    // The difference of the triangle wave across a window of width s, divided by s, is the mean of
    // a ±1 square wave over that window. With s = 0.1, u = v = 0.25 gives wu = 0.5 and wv = 1,
    // hence weight 1; on the edge u = 0.5 wu is 0, hence 0.5. The factor 0.5 stands in wu alone,
    // which keeps the product within ±0.5.
    const f32 wu = (tri(u - s / 2.f) - tri(u + s / 2.f)) * (1.f / s) * 0.5f;
    const f32 wv = (tri(v - s / 2.f) - tri(v + s / 2.f)) * (1.f / s);
    return std::clamp(wu * wv + 0.5f, 0.f, 1.f);
}

template <typename Value, typename Evaluate>
Value CheckerMap::blendAt(const IShadeContext& context, Evaluate&& evaluate) const {
    const f32 t = weight(context);
    // Weight 0 means the first input and 1 the second. Close to either end only one input is
    // evaluated, which spares the other's whole map tree inside the squares.
    if (t < 1e-6f) {
        return evaluate(mColor1);
    }
    if (t > 0.999999f) {
        return evaluate(mColor2);
    }
    const Value second = evaluate(mColor2);
    return blend(evaluate(mColor1), second, t);
}

RgbAlpha CheckerMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    return blendAt<RgbAlpha>(context,
                             [&](const PreparedColorOrMap& c) { return Detail::evalColor(c, context, cache); });
}

MonoAlpha CheckerMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return blendAt<MonoAlpha>(context,
                              [&](const PreparedColorOrMap& c) { return Detail::evalMono(c, context, cache); });
}

Dir CheckerMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    return blendAt<Dir>(context, [&](const PreparedColorOrMap& c) { return Detail::evalBump(c, context, cache); });
}

void CheckerMap::prepareForRendering() const {
    // Without a mapper this is null, and weight falls back to the context's own coordinates.
    mUvMapper = mData.get(mData.uvMapper).pointer();
    mSoften = mData.get(mData.softenFactor);
    Vantor::prepareColorOrMap(mColor1, mData.get(mData.color1));
    Vantor::prepareColorOrMap(mColor2, mData.get(mData.color2));
    Vantor::refreshUvMapper(mUvMapper.get());
}

} // namespace Tulmar

namespace Tulmar::Vantor {

SharedPtr<IMap> convertCheckerMap(Texmap* texmap, const TimeValue t, ConversionContext& context) {
    IParamBlock2* pb = texmap->GetParamBlock(0);
    SharedPtr<CheckerMap> map = makeSharedCheckerMap();
    CheckerMap::CheckerMapData& data = map->data();
    if (pb) {
        using namespace StdMapParams;
        data.set(data.softenFactor, pb->GetFloat(checker_soften, t));
        data.set(data.color1, convertTexmapParam(pb, context, t, checker_color1, checker_map1, checker_map1_on));
        data.set(data.color2, convertTexmapParam(pb, context, t, checker_color2, checker_map2, checker_map2_on));
    }
    // Any other kind of UV generator, or none, leaves the mapper unset.
    if (auto* uvGen = dynamic_cast<StdUVGen*>(getReference(texmap, 0))) {
        data.set(data.uvMapper, EntityHolder<UvMapper>(convertUvGen(*uvGen, t)));
    }
    return map;
}

} // namespace Tulmar::Vantor
