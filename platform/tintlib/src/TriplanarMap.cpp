/*
 * Blends three inputs by how strongly the surface normal points along each axis of the chosen
 * space. Preparation resolves the inputs, the blending amount and the space. Each evaluation
 * computes one set of weights and uses it for the weighted sum of colours, mono values or bumps.
 * The inputs all receive the same shading context.
 */
#include "tintlib/TriplanarMap.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

#include <algorithm>
#include <cmath>

namespace Tulmar {

namespace {

// Runs during static initialisation; the callback registers the enum ahead of the group that uses
// it.
const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(TriplanarMap::TriplanarMapData),
        [] {
            DataObjects::autoRegisterExtendedEnum<TriplanarMap::Space>({{u"local", TriplanarMap::Space::LOCAL},
                                                                        {u"world", TriplanarMap::Space::WORLD},
                                                                        {u"custom", TriplanarMap::Space::CUSTOM}});
            return DataObjects::registerNativeGroup<TriplanarMap::TriplanarMapData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<TriplanarMap>();
    return true;
}();

} // namespace

void TriplanarMap::prepareForRendering() const {
    const StaticArray<ColorOrMap, 3> inputs = mData.get(mData.inputMaps);
    const bool onlyFirst = mData.get(mData.useOnlyMap0);
    for (i32 i = 0; i < 3; ++i) {
        // With only the first map in use it fills all three slots, so the evaluation needs no
        // special case.
        mInputs[i] = Detail::prepareColorOrMap(inputs[onlyFirst ? 0 : i]);
    }
    mBlending = Detail::prepareColorOrMap(mData.get(mData.blending));
    mSpace = mData.get(mData.space);
    mCustom = mData.get(mData.customTransform);
}

// Returns three weights that are not negative and sum to 1, up to rounding. World space takes the
// context's normal without a transform.
StaticArray<f32, 3> TriplanarMap::weights(const IShadeContext& context, MapCache* cache) const {
    Dir n = context.normal(0);
    if (mSpace == Space::LOCAL) {
        // A normal goes into object space by the transpose of the object's transform (right for any scaling).
        const AffineTm fromObject = context.fromObject();
        n = Dir(dot(fromObject.axis(0), n), dot(fromObject.axis(1), n), dot(fromObject.axis(2), n));
    } else if (mSpace == Space::CUSTOM) {
        n = mCustom.transform(n);
    }
    // The transforms above can change the length, so it is restored here.
    n = normalize(n);
    // A smaller blending value gives a sharper change between axes: 1 gives power 1, 0.5 gives 2,
    // and anything up to 0.05 gives 20. The lower bound also prevents a division by zero.
    const f32 power = 1.f / std::max(Detail::evalMono(mBlending, context, cache).value, 0.05f);
    // For the normal (0.6, 0.8, 0) and blending 0.5, the weights are 0.36, 0.64 and 0. Taking
    // absolute values makes opposite sides of an object blend alike.
    StaticArray<f32, 3> w = {std::pow(std::abs(n.x), power), std::pow(std::abs(n.y), power),
                             std::pow(std::abs(n.z), power)};
    const f32 sum = w[0] + w[1] + w[2];
    for (f32& value : w) {
        // Dividing by the sum keeps the overall brightness. A sum that is zero or NaN falls back
        // to equal thirds.
        value = sum > 0.f ? value / sum : 1.f / 3.f;
    }
    return w;
}

RgbAlpha TriplanarMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    const StaticArray<f32, 3> w = weights(context, cache);
    RgbAlpha result{Rgb(), 0.f};
    for (i32 i = 0; i < 3; ++i) {
        const RgbAlpha value = Detail::evalColor(mInputs[i], context, cache);
        result.color += value.color * w[i];
        // Alpha is blended with the same weights as the colour, so three opaque inputs stay
        // opaque.
        result.alpha += value.alpha * w[i];
    }
    return result;
}

MonoAlpha TriplanarMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    const StaticArray<f32, 3> w = weights(context, cache);
    MonoAlpha result{0.f, 0.f};
    for (i32 i = 0; i < 3; ++i) {
        // An input without a map returns its stored constant here, so maps and plain values can be
        // mixed.
        const MonoAlpha value = Detail::evalMono(mInputs[i], context, cache);
        result.value += value.value * w[i];
        result.alpha += value.alpha * w[i];
    }
    return result;
}

Dir TriplanarMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    const StaticArray<f32, 3> w = weights(context, cache);
    Dir result;
    for (i32 i = 0; i < 3; ++i) {
        // Bumps are added as weighted vectors and not normalised, so their strength is kept.
        result += Detail::evalBump(mInputs[i], context, cache) * w[i];
    }
    return result;
}

} // namespace Tulmar
