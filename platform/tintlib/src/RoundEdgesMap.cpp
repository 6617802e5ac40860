/*
 * Makes edges look rounded by bending the shading normal towards nearby faces, without changing
 * geometry. Preparation copies the settings into members, which the evaluation then reads. Short
 * rays around the point find the closest surface, and the bend towards its normal becomes a bump
 * slope. An additional bump input is added to that slope; colour and mono output are constant
 * black.
 */
#include "tintlib/RoundEdgesMap.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

#include <cmath>

namespace Tulmar {

namespace {

// The initialiser runs during static initialisation, so it only hands over the callback that
// registers the enums and the group.
const bool REGISTERED = [] {
    using R = RoundEdgesMap;
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(R::RoundEdgesMapData),
        [] {
            DataObjects::autoRegisterExtendedEnum<R::Algorithm>(
                {{u"raytraced", R::Algorithm::RAYTRACED}, {u"geometry", R::Algorithm::GEOMETRY}});
            DataObjects::autoRegisterExtendedEnum<R::ExcludeMode>(
                {{u"none", R::ExcludeMode::NONE},
                 {u"otherObjects", R::ExcludeMode::OTHER_OBJECTS},
                 {u"list", R::ExcludeMode::LIST},
                 {u"otherMaterials", R::ExcludeMode::OTHER_MATERIALS}});
            return DataObjects::registerNativeGroup<R::RoundEdgesMapData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<R>();
    return true;
}();

} // namespace

void RoundEdgesMap::prepareForRendering() const {
    mAdditional = Detail::prepareColorOrMap(mData.get(mData.additionalBump));
    mRadiusMultiplier = Detail::prepareColorOrMap(mData.get(mData.radiusMultiplier));
    mStrength = mData.get(mData.additionalBumpStrength);
    mRadius = mData.get(mData.radius);
    mOverall = mData.get(mData.overallBumpMultiplier);
    mSamples = mData.get(mData.samplesCount);
}

RgbAlpha RoundEdgesMap::evalColorImpl(const IShadeContext&, MapCache*) const {
    return {Rgb(0.f, 0.f, 0.f, 1.f), 1.f};
}

MonoAlpha RoundEdgesMap::evalMonoImpl(const IShadeContext&, MapCache*) const {
    return {0.f, 1.f};
}

Dir RoundEdgesMap::roundingSlope(const IShadeContext& context) const {
    const f32 radius = mRadius * Detail::evalMono(mRadiusMultiplier, context, nullptr).value;
    // Written as a negation so that a NaN radius also ends here.
    if (!(radius > 0.f)) {
        return Dir();
    }
    const Dir n = normalize(context.normal(i32(IShadeContext::NormalKind::SHADING)));
    Dir u;
    Dir v;
    orthonormalFrame(n, u, v);
    // Off the surface by a small part of the radius, so that the rays miss the face the point lies on.
    const Pos p = context.position();
    const Dir lift = n * (1e-3f * radius);
    Optional<SurfaceFound> nearest;
    for (i32 k = 0; k < mSamples; ++k) {
        // Spreads the directions evenly in the tangent plane: four samples look along 0, 90, 180
        // and 270 degrees. With no samples the slope is zero.
        const f32 angle = 2.f * 3.14159265358979f * f32(k) / f32(mSamples);
        const Dir along = u * std::cos(angle) + v * std::sin(angle);
        // The ray below the surface can meet the neighbouring face of a convex edge from inside,
        // the one above that of a concave edge.
        for (const Pos& from : {p - lift, p + lift}) {
            const Optional<SurfaceFound> found = context.traceSurface(from, along, radius);
            if (found && (!nearest || found->distance < nearest->distance)) {
                nearest = found;
            }
        }
    }
    if (!nearest) {
        return Dir();
    }
    // The pull fades linearly with distance: 1 at the point itself, 0.75 at a quarter of the
    // radius, 0 at the full radius.
    const Dir bent =
        normalize(n + normalize(nearest->normal) * (1.f - std::clamp(nearest->distance / radius, 0.f, 1.f)));
    const f32 along = dot(n, bent);
    // Avoids dividing by almost zero when the bent normal is nearly at right angles to the
    // original or points away from it.
    if (!(along > 1e-4f)) {
        return Dir();
    }
    // Expresses the bent normal as a slope in the tangent plane. A perpendicular face at a quarter
    // of the radius gives -0.75 times its normal.
    return -(bent - n * along) / along;
}

Dir RoundEdgesMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    // The strength scales only the additional bump, while the overall multiplier scales both
    // parts.
    return (roundingSlope(context) + Detail::evalBump(mAdditional, context, cache) * mStrength) * mOverall;
}

} // namespace Tulmar
