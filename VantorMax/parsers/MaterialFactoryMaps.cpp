// The auxiliary maps through which the material converters express what the render core has no parameter for
// (glossiness conversion, normal direction, Fresnel reflectance, surface side), and the registration of all of
// the factory's map classes and their data groups.

#include "VantorMax/parsers/MaterialSlotProduct.h"
#include "VantorMax/parsers/MaterialSlots.h"

#include "tintlib/MaterialFactoryMaps.h"
#include "tulmar/core/Exception.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

#include <algorithm>
#include <cmath>

namespace Tulmar {

namespace {

using Vantor::makeScalarSlot;

// Matches derived classes as well as T itself, because it relies on dynamic_cast.
template <typename T> bool isA(const Entity& entity) {
    return dynamic_cast<const T*>(&entity) != nullptr;
}

// Registers a map in two parts: its data group, through a callback that the type database runs
// later, and the class itself, with a type test and a function that creates an empty instance.
template <typename Map, typename Data> void registerMap() {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(Data), [] { return DataObjects::registerNativeGroup<Data>(); },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass(typeid(Map), isA<Map>, [] { return EntityHolder<Entity>(makeShared<Map>()); });
}

// Initialising this constant runs the registrations during static initialisation, before any
// function here is called. A new auxiliary map needs its own line in the list.
const bool REGISTERED = [] {
    registerMap<BlinnToGgxMap, BlinnToGgxMap::Data>();
    registerMap<FresnelMap, FresnelMap::FresnelMapData>();
    registerMap<FrontBackMap, FrontBackMap::FrontBackMapData>();
    registerMap<SlotMultiplyMap, SlotMultiplyMap::Data>();
    registerMap<TopBottomMap, TopBottomMap::Data>();
    return true;
}();

/// A scalar slot's value in the colour, mono or bump channel: its map's, or its constant (no bump).
RgbAlpha colorOf(const PreparedColorOrMap& slot, const IShadeContext& context, MapCache* cache) {
    return slot.map ? slot.map->evalColorImpl(context, cache) : slot.color;
}
MonoAlpha monoOf(const PreparedColorOrMap& slot, const IShadeContext& context, MapCache* cache) {
    return slot.map ? slot.map->evalMonoImpl(context, cache) : MonoAlpha{slot.mono, slot.monoAlpha};
}
Dir bumpOf(const PreparedColorOrMap& slot, const IShadeContext& context, MapCache* cache) {
    return slot.map ? slot.map->evalBumpImpl(context, cache) : Dir(0.f, 0.f, 0.f);
}

} // namespace

// Lets makeScalarSlot replace the map by a plain number when the glossiness slot has no map. The
// evaluator exists only after preparation, and makeScalarSlot asks for the constant before it
// prepares the map, so preparation is ensured here first.
Optional<PreparedColorOrMap> BlinnToGgxMap::getConstantValue() const {
    ensurePrepared();
    if (mEvaluator->hasMap()) {
        return NONE;
    }
    const f32 g = convertOrvoBlinnToGgx(mEvaluator->constantMono());
    // The null map at the end tells the caller that nothing is left to evaluate per shading point.
    return PreparedColorOrMap{RgbAlpha{Rgb(g, g, g, 1.f), 1.f}, g, 1.f, nullptr};
}

// This map answers in the mono channel alone; asking for a colour or a bump stops, so it belongs
// in scalar slots.
RgbAlpha BlinnToGgxMap::evalColorImpl(const IShadeContext&, MapCache*) const {
    TULMAR_STOP();
}

MonoAlpha BlinnToGgxMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    // The slot is blended with its constant first and the result is converted afterwards, so the
    // conversion sees the final glossiness.
    return MonoAlpha{convertOrvoBlinnToGgx(Vantor::evalSlotMono(*mEvaluator, context, cache)), 1.f};
}

Dir BlinnToGgxMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    TULMAR_STOP();
}

// The evaluator is a snapshot of the slot. The evaluation methods dereference it without a check,
// so preparation must come before them.
void BlinnToGgxMap::prepareForRendering() const {
    mEvaluator.emplace(mData.get(mData.blinnGlossiness));
}

RgbAlpha TopBottomMap::evalColorImpl(const IShadeContext&, MapCache*) const {
    TULMAR_STOP();
}

// Maps the normal's z to a ramp from 0 at threshold - width to 1 at threshold + width. With
// threshold 0 and width 0.1, a z of 0.05 gives (0.05 + 0.1) * 5 = 0.75, a z of -0.1 gives 0, and a
// z of 0.1 or more gives 1.
MonoAlpha TopBottomMap::evalMonoImpl(const IShadeContext& context, MapCache*) const {
    Dir n = context.normal(0);
    if (mUseLocalCoords) {
        // A normal turns with the inverse transpose; a singular transform leaves it as it is, so the value stays
        // finite.
        if (const Optional<AffineTm> inverse = context.toObject().inverse()) {
            const AffineTm& a = *inverse;
            // Each component sums over a column of the inverse, which applies its transpose; the
            // translation plays no part. Scaling changes the length, so the result is normalised
            // before its z is compared with the threshold.
            n = normalize(Dir(a(0, 0) * n.x + a(1, 0) * n.y + a(2, 0) * n.z,
                              a(0, 1) * n.x + a(1, 1) * n.y + a(2, 1) * n.z,
                              a(0, 2) * n.x + a(1, 2) * n.y + a(2, 2) * n.z));
        }
    }
    return MonoAlpha{std::clamp((n.z - mThreshold + mWidth) * (0.5f / mWidth), 0.f, 1.f), 1.f};
}

Dir TopBottomMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    TULMAR_STOP();
}

// Copies the parameters into members once, so that evaluation does not read the data group at
// every shading point.
void TopBottomMap::prepareForRendering() const {
    mThreshold = mData.get(mData.threshold);
    mWidth = mData.get(mData.width);
    mUseLocalCoords = mData.get(mData.useLocalCoords);
}

namespace {

/// The dielectric Fresnel reflectance at the cosine `c` for the index of refraction `n`.
f32 fresnelReflectance(const f32 c, const f32 n) {
    // By Snell's law this is the squared cosine of the refracted ray. At c = 1 and n = 1.5 it is
    // 1, both amplitudes below become -0.2, and the reflectance is 0.04.
    const f32 k = 1.f - (1.f / n) * (1.f / n) * (1.f - c * c);
    // An index below 1 can give total internal reflection: c = 0.5 and n = 0.5 make k = -2. The
    // test also catches c = 0 with n = 1, where the divisions below would be 0 / 0.
    if (k <= 0.f) {
        return 1.f;
    }
    const f32 t = std::sqrt(k);
    const f32 rs = (c - n * t) / (n * t + c);
    const f32 rp = (t - n * c) / (n * c + t);
    // Averages the squared amplitudes of the two polarisations, as for unpolarised light.
    return (rs * rs + rp * rp) * 0.5f;
}

f32 fresnelWeight(const IShadeContext& context, const f32 ior) {
    // The absolute value treats both sides of the surface alike; the index is not inverted for a
    // ray that leaves the object. Both vectors need unit length for the dot product to be a
    // cosine.
    return fresnelReflectance(std::abs(dot(context.ray().direction, context.normal(0))), ior);
}

} // namespace

// Mixes the two inputs by the Fresnel weight: facing the surface at an index of 1.5, the result is
// 96 % parallel and 4 % perpendicular, and it moves to the perpendicular input towards grazing
// angles.
RgbAlpha FresnelMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    const f32 f = fresnelWeight(context, mIor);
    Rgb colour = colorOf(makeScalarSlot(mParallel), context, cache).color * (1.f - f) +
                 colorOf(makeScalarSlot(mPerpendicular), context, cache).color * f;
    // The mix also blended the alpha channels, so alpha is set back to opaque.
    colour.a = 1.f;
    return RgbAlpha{colour, 1.f};
}

MonoAlpha FresnelMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    const f32 f = fresnelWeight(context, mIor);
    return MonoAlpha{monoOf(makeScalarSlot(mParallel), context, cache).value * (1.f - f) +
                         monoOf(makeScalarSlot(mPerpendicular), context, cache).value * f,
                     1.f};
}

// An input without a map adds a zero vector, so it weakens the other's bump by its share of the
// weight.
Dir FresnelMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    const f32 f = fresnelWeight(context, mIor);
    return bumpOf(makeScalarSlot(mParallel), context, cache) * (1.f - f) +
           bumpOf(makeScalarSlot(mPerpendicular), context, cache) * f;
}

// The two inputs are kept as colour-or-map values; the evaluation methods turn them into scalar
// slots, which also prepares their maps.
void FresnelMap::prepareForRendering() const {
    mIor = mData.get(mData.ior);
    mParallel = mData.get(mData.parallelMap);
    mPerpendicular = mData.get(mData.perpendicularMap);
}

} // namespace Tulmar
