// The plug-in's part of the shading library's falloff map: its preparation, the blend of its two
// sides through the mixing curve, and the conversion of the 3ds Max Falloff map.

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/maps/NativeMapFrame.h"

#include "maxsdk/StdMaps.h"
#include "tintlib/MaxFalloffMap.h"
#include "tintlib/PreparedInputs.h"

namespace Tulmar {

namespace {

/// A side of the blend: its colour moved towards its map (or constant) by its amount.
RgbAlpha sideColor(const PreparedColorOrMap& record, const Rgb& color, const f32 amount, const IShadeContext& context,
                   MapCache* cache) {
    // A zero amount skips the sub-map, so an unused side costs no map evaluation. The test is
    // written so that a NaN amount is not taken for zero.
    if (!(amount != 0.f)) {
        return {color, 1.f};
    }
    const RgbAlpha m = Detail::evalColor(record, context, cache);
    // With colour 0.2, map 0.8 and amount 0.25 a channel becomes 0.2 · 0.75 + 0.8 · 0.25 = 0.35.
    // The amount is not clamped, so one above 1 extrapolates past the map. The map's own alpha is
    // dropped.
    return {color * (1.f - amount) + m.color * amount, 1.f};
}

// The mono counterpart asks the record for its mono value instead of averaging its colour, so it
// can differ from the average of `sideColor`.
f32 sideMono(const PreparedColorOrMap& record, const Rgb& color, const f32 amount, const IShadeContext& context,
             MapCache* cache) {
    // An unweighted average: (0.9, 0.3, 0.3) gives 0.5.
    const f32 mono = (color.r + color.g + color.b) / 3.f;
    if (!(amount != 0.f)) {
        return mono;
    }
    return mono * (1.f - amount) + Detail::evalMono(record, context, cache).value * amount;
}

// The side's plain colour has no part here: only the map can bend the normal, and the amount
// scales its bump.
Dir sideBump(const PreparedColorOrMap& record, const f32 amount, const IShadeContext& context, MapCache* cache) {
    if (!(amount != 0.f)) {
        return Dir();
    }
    Dir d = Detail::evalBump(record, context, cache);
    d *= amount;
    return d;
}

} // namespace

RgbAlpha MaxFalloffMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    // The curve's result weighs the sides: 0 gives the near side, 1 the far side. It is not
    // clamped here.
    const f32 g = mMixingCurve(evalFalloff(context));
    const RgbAlpha nearSide = sideColor(mNear, mNearColor, mNearAmount, context, cache);
    const RgbAlpha farSide = sideColor(mFar, mFarColor, mFarAmount, context, cache);
    // Near 0.2, far 0.6 and g 0.25 give 0.2 + 0.4 · 0.25 = 0.3.
    Rgb c = nearSide.color + (farSide.color - nearSide.color) * g;
    // Set after the blend, so that whatever the arithmetic left in alpha is replaced and the map
    // stays opaque.
    c.a = 1.f;
    return {c, 1.f};
}

MonoAlpha MaxFalloffMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    const f32 g = mMixingCurve(evalFalloff(context));
    const f32 nearSide = sideMono(mNear, mNearColor, mNearAmount, context, cache);
    const f32 farSide = sideMono(mFar, mFarColor, mFarAmount, context, cache);
    return {nearSide + (farSide - nearSide) * g, 1.f};
}

Dir MaxFalloffMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    const f32 g = mMixingCurve(evalFalloff(context));
    const Dir nearSide = sideBump(mNear, mNearAmount, context, cache);
    Dir farSide = sideBump(mFar, mFarAmount, context, cache);
    // From here `farSide` holds the difference between the sides. It must be taken before the
    // scaling by g, as the sum below is near + (far − near) · g.
    farSide -= nearSide;
    farSide *= g;
    return Dir(nearSide.x + farSide.x, nearSide.y + farSide.y, nearSide.z + farSide.z);
}

// Copies the property values into members that the evaluations read, so it has to run before them
// and again after `mData` changes. It writes to the map although it is const, so it must not
// overlap with evaluations on other threads.
void MaxFalloffMap::prepareForRendering() const {
    mNearColor = mData.get(mData.nearColor);
    mNearAmount = mData.get(mData.nearAmount);
    Vantor::prepareColorOrMap(mNear, mData.get(mData.nearMap));
    mFarColor = mData.get(mData.farColor);
    mFarAmount = mData.get(mData.farAmount);
    Vantor::prepareColorOrMap(mFar, mData.get(mData.farMap));
    mDirection = mData.get(mData.direction);
    mType = mData.get(mData.type);
    mNearDistance = mData.get(mData.nearDistance);
    mFarDistance = mData.get(mData.farDistance);
    mExtrapolationOn = mData.get(mData.extrapolationOn);
    mMixingCurve = mData.get(mData.mixingCurve);
    mIor = mData.get(mData.fresnelIor);
    mIorOn = mData.get(mData.fresnelIorOn);
    mObjectPosition = mData.get(mData.objectPosition);
}

} // namespace Tulmar

namespace Tulmar::Vantor {

namespace {

constexpr int FALLOFF_OUTPUT_REF = 2;

/// The integer parameter when it is one of `count` enumeration values, else the parameter's default.
template <typename E> E enumParam(IParamBlock2* pb, const ParamID id, const TimeValue t, const int count) {
    // The number is cast unchanged, so the enumeration must number its values as 3ds Max does.
    // With a count of 5, values 0 to 4 pass, while −1 or 5 take the default from the parameter's
    // definition.
    const int value = pb->GetInt(id, t);
    return E(value >= 0 && value < count ? value : pb->GetParamDef(id).def.i);
}

} // namespace

SharedPtr<IMap> convertFalloffMap(Texmap* texmap, const TimeValue t, ConversionContext& context) {
    using namespace StdMapParams;
    SharedPtr<MaxFalloffMap> map = makeSharedFalloffMap();
    MaxFalloffMap::Data& data = map->data();
    // The curve hangs on a reference of the map, not on the parameter block, so it is read even
    // when there is no block.
    data.set(data.mixingCurve, readCurve(dynamic_cast<ICurveCtl*>(getReference(texmap, FALLOFF_CURVE_REF)), 0).value());
    // Without a block the other properties keep their defaults, and the map is still returned.
    if (IParamBlock2* pb = texmap->GetParamBlock(0)) {
        const Color nearColor = pb->GetColor(falloff_color1, t);
        data.set(data.nearColor, Rgb(nearColor.r, nearColor.g, nearColor.b, 1.f));
        data.set(data.nearMap, convertTexmapParam(pb, context, t, falloff_color1, falloff_map1, falloff_map1_on));
        // 3ds Max stores the amount in percent: 50 becomes 0.5. The blend of the sides expects the
        // fraction.
        data.set(data.nearAmount, pb->GetFloat(falloff_amount1, t) * 0.01f);
        const Color farColor = pb->GetColor(falloff_color2, t);
        data.set(data.farColor, Rgb(farColor.r, farColor.g, farColor.b, 1.f));
        data.set(data.farMap, convertTexmapParam(pb, context, t, falloff_color2, falloff_map2, falloff_map2_on));
        data.set(data.farAmount, pb->GetFloat(falloff_amount2, t) * 0.01f);
        // The counts here and in the next line must follow the enumerations: a value added there
        // is replaced by the default until its count grows.
        data.set(data.type, enumParam<MaxFalloffMap::Type>(pb, falloff_type, t, 5));
        data.set(data.direction, enumParam<MaxFalloffMap::Direction>(pb, falloff_direction, t, 10));
        data.set(data.nearDistance, pb->GetFloat(falloff_nearDistance, t));
        data.set(data.farDistance, pb->GetFloat(falloff_farDistance, t));
        data.set(data.extrapolationOn, pb->GetInt(falloff_extrapolate, t) != 0);
        data.set(data.fresnelIorOn, pb->GetInt(falloff_mtlIOROverride, t) != 0);
        data.set(data.fresnelIor, pb->GetFloat(falloff_ior, t));
        // Without a node the cast gives null and the object position keeps its default. Otherwise
        // only the translation of the node's transform at `t` is used.
        if (auto* node = dynamic_cast<INode*>(pb->GetReferenceTarget(falloff_node, t))) {
            const Point3 position = node->GetNodeTM(t).GetTrans();
            data.set(data.objectPosition, Pos(position.x, position.y, position.z));
        }
    }
    return wrapWithTextureOutput(map, texmap, FALLOFF_OUTPUT_REF, t, false);
}

} // namespace Tulmar::Vantor
