// What the plug-in defines for the maps whose noise or falloff value this library computes: registration,
// preparation and a plain blend; and the debug map's data registration. The tests need it to create such maps at all.
#include "tintlib/CellularMap.h"
#include "tintlib/DebugMap.h"
#include "tintlib/MaxFalloffMap.h"
#include "tintlib/NoiseMap.h"
#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"

#include <algorithm>

namespace Tulmar {

namespace {

// Queues the registration of Group under its type id instead of doing it at once. When the
// callback runs, the enums go first, so they are known by the time the group itself is registered.
// The functor is captured by value because the callback outlives this call.
template <typename Group, typename Register> void registerGroup(Register registerEnums) {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(Group),
        [registerEnums] {
            registerEnums();
            return DataObjects::registerNativeGroup<Group>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
}

// The initialiser runs during static initialisation, before any test starts, and its purpose is
// the side effect: it queues the four group registrations. The constant holds true merely so that
// the lambda has a value to initialise.
const bool REGISTERED = [] {
    registerGroup<NoiseMap::Data>([] {
        DataObjects::autoRegisterExtendedEnum<NoiseMap::Type>(
            {{u"REGULAR", NoiseMap::Type::REGULAR}, {u"FRACTAL", NoiseMap::Type::FRACTAL}});
    });
    // The mode names come from debugMapModeNames(), so they are kept in one place and not listed
    // again here.
    registerGroup<DebugMap::DebugMapData>(
        [] { DataObjects::autoRegisterExtendedEnum<DebugMap::Mode>(debugMapModeNames()); });
    registerGroup<CellularMap::Data>([] {
        DataObjects::autoRegisterExtendedEnum<CellularMap::CellShape>(
            {{u"CIRCULAR", CellularMap::CellShape::CIRCULAR}, {u"CHIPS", CellularMap::CellShape::CHIPS}});
    });
    registerGroup<MaxFalloffMap::Data>([] {
        using T = MaxFalloffMap::Type;
        using D = MaxFalloffMap::Direction;
        DataObjects::autoRegisterExtendedEnum<T>({{u"towards_away", T::TOWARDS_AWAY},
                                                  {u"perpendicular_parallel", T::PERPENDICULAR_PARALLEL},
                                                  {u"fresnel", T::FRESNEL},
                                                  {u"shadow_light", T::SHADOW_LIGHT},
                                                  {u"distance_blend", T::DISTANCE_BLEND}});
        DataObjects::autoRegisterExtendedEnum<D>({{u"camera_z", D::CAMERA_Z},
                                                  {u"camera_x", D::CAMERA_X},
                                                  {u"camera_y", D::CAMERA_Y},
                                                  {u"object", D::OBJECT},
                                                  {u"local_x", D::LOCAL_X},
                                                  {u"local_y", D::LOCAL_Y},
                                                  {u"local_z", D::LOCAL_Z},
                                                  {u"world_x", D::WORLD_X},
                                                  {u"world_y", D::WORLD_Y},
                                                  {u"world_z", D::WORLD_Z}});
    });
    return true;
}();

RgbAlpha blend(const RgbAlpha& a, const RgbAlpha& b, const f32 w) {
    return {a.color * (1.f - w) + b.color * w, a.alpha * (1.f - w) + b.alpha * w};
}

} // namespace

// Copies the settings from the data group into members that the evaluation reads. A setting
// changed afterwards has no effect on those members until this runs again.
void NoiseMap::prepareForRendering() const {
    mUvMapper = mData.get(mData.uvMapper).pointer();
    // The mapper is optional; a null pointer is kept as it is and just not refreshed.
    if (mUvMapper) {
        mUvMapper->refresh();
    }
    mColor1 = Detail::prepareColorOrMap(mData.get(mData.color1));
    mColor2 = Detail::prepareColorOrMap(mData.get(mData.color2));
    mSize = mData.get(mData.size);
    // The levels setting counts for FRACTAL alone. Other types get one level, whatever the data
    // group holds.
    mLevels = mData.get(mData.type) == Type::FRACTAL ? mData.get(mData.levels) : 1.f;
    mLowThreshold = mData.get(mData.minThreshold);
    mHighThreshold = mData.get(mData.maxThreshold);
}

RgbAlpha NoiseMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    // Maps the noise between the thresholds to 0..1: with thresholds 0.2 and 0.7, a noise of 0.45
    // gives 0.5. The floor of 1e-6 avoids a division by zero when both thresholds are equal; the
    // weight then acts almost as a step at that threshold.
    const f32 w = std::clamp((computeNoise(context, cache) - mLowThreshold) /
                                 std::max(1e-6f, std::abs(mHighThreshold - mLowThreshold)),
                             0.f, 1.f);
    return blend(Detail::evalColor(mColor1, context, cache), Detail::evalColor(mColor2, context, cache), w);
}

// Returns the result of computeNoise directly; the rescaling and clamping done in evalColorImpl
// are not applied here.
MonoAlpha NoiseMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return {computeNoise(context, cache), 1.f};
}

Dir NoiseMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    return {};
}

void CellularMap::prepareForRendering() const {
    mHighColor = Detail::prepareColorOrMap(mData.get(mData.highColor));
    mMidColor = Detail::prepareColorOrMap(mData.get(mData.midColor));
    mLowColor = Detail::prepareColorOrMap(mData.get(mData.lowColor));
    mUvMapper = mData.get(mData.uvMapper).pointer();
    mInverseSize = 1.f / mData.get(mData.size);
    // Every shape other than CIRCULAR takes the second pair of weights, so a shape added to the
    // enum would behave like CHIPS until it gets a branch here.
    mWeights = mData.get(mData.shape) == CellShape::CIRCULAR ? Vector2(1.f, 0.f) : Vector2(-1.f, 1.f);
    if (mUvMapper) {
        mUvMapper->refresh();
    }
}

RgbAlpha CellularMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    const f32 n = computeNoise(context, cache);
    const RgbAlpha mid = Detail::evalColor(mMidColor, context, cache);
    // Two ramps that meet at n = 0.5, where both give exactly the mid colour. For example, n =
    // 0.25 is half low and half mid, and n = 0.75 is half mid and half high. Only the outer colour
    // that is needed gets evaluated.
    return n < 0.5f ? blend(Detail::evalColor(mLowColor, context, cache), mid, 2.f * n)
                    : blend(mid, Detail::evalColor(mHighColor, context, cache), 2.f * (n - 0.5f));
}

MonoAlpha CellularMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return {computeNoise(context, cache), 1.f};
}

Dir CellularMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    return {};
}

void MaxFalloffMap::prepareForRendering() const {
    mNearColor = mData.get(mData.nearColor);
    mNearAmount = mData.get(mData.nearAmount);
    mNear = Detail::prepareColorOrMap(mData.get(mData.nearMap));
    mFarColor = mData.get(mData.farColor);
    mFarAmount = mData.get(mData.farAmount);
    mFar = Detail::prepareColorOrMap(mData.get(mData.farMap));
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

RgbAlpha MaxFalloffMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    // The mixing curve is applied to the falloff before the blend, so the near map shows fully
    // where the curve answers 0 and the far map where it answers 1, not where the raw falloff
    // does.
    const f32 g = mMixingCurve(evalFalloff(context));
    RgbAlpha result = blend(Detail::evalColor(mNear, context, cache), Detail::evalColor(mFar, context, cache), g);
    // The blended alpha of the two maps is dropped: the falloff map is always opaque as a colour.
    result.alpha = 1.f;
    return result;
}

MonoAlpha MaxFalloffMap::evalMonoImpl(const IShadeContext& context, MapCache*) const {
    // The same curved weight that evalColorImpl blends with, but without evaluating the near and
    // far maps.
    return {mMixingCurve(evalFalloff(context)), 1.f};
}

Dir MaxFalloffMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    return {};
}

} // namespace Tulmar
