/*
 * Blends two inputs by how much of the hemisphere around the shaded point is blocked. The
 * evaluators read mUnoccluded and mOccluded, so prepareForRendering has to fill them first, while
 * occlusion takes its sample count, distance and normal mode from mData at each call. Colour and
 * mono evaluation share blendByOcclusion; bump evaluation ignores both inputs and returns a
 * default Dir.
 */
#include "tintlib/AoMap.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

#include <algorithm>
#include <cmath>

namespace Tulmar {

namespace {

// The initialiser runs during static initialisation: the enum names and the group are handed over
// as a callback, while the entity class is registered at once.
const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(AoMap::AoMapData),
        [] {
            DataObjects::autoRegisterExtendedEnum<AoMap::NormalMode>({{u"Outside", AoMap::NormalMode::OUTSIDE},
                                                                      {u"Inside", AoMap::NormalMode::INSIDE},
                                                                      {u"Both", AoMap::NormalMode::BOTH}});
            DataObjects::autoRegisterExtendedEnum<AoMap::ExcludeMode>({{u"List", AoMap::ExcludeMode::LIST},
                                                                       {u"Same", AoMap::ExcludeMode::SAME},
                                                                       {u"Other", AoMap::ExcludeMode::OTHER}});
            return DataObjects::registerNativeGroup<AoMap::AoMapData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<AoMap>();
    return true;
}();

RgbAlpha mix(const RgbAlpha& a, const RgbAlpha& b, const f32 f) {
    return {a.color * (1.f - f) + b.color * f, a.alpha * (1.f - f) + b.alpha * f};
}

MonoAlpha mix(const MonoAlpha& a, const MonoAlpha& b, const f32 f) {
    return {a.value * (1.f - f) + b.value * f, a.alpha * (1.f - f) + b.alpha * f};
}

} // namespace

// The type that evaluate returns selects the colour or the mono overload of mix. The occluded
// input is evaluated only when something blocks the point, so a fully open point costs one input
// evaluation.
template <typename Evaluate>
auto AoMap::blendByOcclusion(const IShadeContext& context, const Evaluate& evaluate) const {
    const auto open = evaluate(mUnoccluded);
    const f32 f = occlusion(context);
    return f <= 0.f ? open : mix(open, evaluate(mOccluded), f);
}

void AoMap::prepareForRendering() const {
    mUnoccluded = Detail::prepareColorOrMap(mData.get(mData.colorUnoccluded));
    mOccluded = Detail::prepareColorOrMap(mData.get(mData.colorOccluded));
}

f32 AoMap::occlusion(const IShadeContext& context) const {
    const i32 count = mData.get(mData.maxSamplesCount);
    const f32 distance = mData.get(mData.distanceMultiplier);
    const NormalMode mode = mData.get(mData.normalMode);
    const Dir given = context.normal(0);
    // A zero-length normal falls back to +Z, because normalising it would divide by zero and leave
    // the frame undefined.
    const Dir normal = length(given) > 0.f ? normalize(given) : Dir(0.f, 0.f, 1.f);
    Dir tangent;
    Dir bitangent;
    orthonormalFrame(normal, tangent, bitangent);
    const Pos position = context.position();
    // A spiral of points over the disc, lifted to the hemisphere (cosine-weighted), turned by the point's first
    // random number.
    constexpr f32 GOLDEN_ANGLE = 2.39996323f;
    const f32 turn = 6.28318531f * context.random(0);
    f32 blocked = 0.f;
    for (i32 i = 0; i < count; ++i) {
        // Midpoints keep u strictly between 0 and 1: 4 samples give 0.125, 0.375, 0.625 and 0.875.
        // The square root spreads the points evenly over the disc's area, and with up = sqrt(1 -
        // u) each direction has unit length.
        const f32 u = (f32(i) + 0.5f) / f32(count);
        const f32 radius = std::sqrt(u);
        const f32 angle = f32(i) * GOLDEN_ANGLE + turn;
        // BOTH sends the odd samples inward, so 5 samples split into 3 outside and 2 inside.
        const bool inner = mode == NormalMode::INSIDE || (mode == NormalMode::BOTH && (i & 1));
        const f32 up = std::sqrt(std::max(0.f, 1.f - u)) * (inner ? -1.f : 1.f);
        const Dir direction =
            tangent * (radius * std::cos(angle)) + bitangent * (radius * std::sin(angle)) + normal * up;
        // The probe ends exactly `distance` from the point, and the red channel alone stands for
        // the transmission.
        blocked += 1.f - context.shadowTransmission(position + direction * distance).r;
    }
    return std::clamp(blocked / f32(count), 0.f, 1.f);
}

RgbAlpha AoMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    return blendByOcclusion(context,
                            [&](const PreparedColorOrMap& input) { return Detail::evalColor(input, context, cache); });
}

MonoAlpha AoMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return blendByOcclusion(context,
                            [&](const PreparedColorOrMap& input) { return Detail::evalMono(input, context, cache); });
}

Dir AoMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    return {};
}

} // namespace Tulmar
