/*
 * Stands in for a volume fractal with a unit sphere around the origin, which a ray hits at its
 * nearest point in front. For the texmap type the map must also be dense at that point, or the ray
 * misses. Each call is counted, and the total is served through a free function.
 */
#include "vantor/scene/VolumeFractalObjectConfig.h"

#include "tulmar/data/GroupRegistration.h"
#include "vantor/core/StandInCallCounter.h"
#include "vantor/scene/SettableShadeContext.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

StandIn::CallCounter intersectCalls;

/// Whether the field of a "Texmap" fractal holds `position`: its map's mono value there is at least 0.5.
bool mapIsDenseAt(const SharedPtr<IMap>& map, const Pos& position) {
    if (!map) {
        return false;
    }
    // The map is prepared before it is evaluated, and both positions are set so that either lookup
    // sees the same point.
    map->ensurePrepared();
    SettableShadeContext context;
    context.positionValue = position;
    context.referencePositionValue = position;
    return map->evalMonoImpl(context, nullptr).value >= 0.5f;
}

} // namespace

u64 StandIn::fractalIntersectCalls() {
    return intersectCalls.total();
}

Optional<VolumeFractalObjectConfig::Hit> VolumeFractalObjectConfig::intersect(const f32, const ShadingRay& ray) const {
    intersectCalls.count();
    const f32 directionLength = length(ray.direction);
    // The negated comparison also turns away a NaN length, which "<= 0" would let through.
    if (!(directionLength > 0.f) || !std::isfinite(directionLength)) {
        return NONE;
    }
    const Dir d = ray.direction / directionLength;
    const Dir o = offset(Pos(), ray.origin);
    // |o + t d| = 1 with |d| = 1: t^2 + 2 (o.d) t + (o.o - 1) = 0.
    const f32 b = dot(o, d);
    const f32 c = dot(o, o) - 1.f;
    const f32 discriminant = b * b - c;
    if (discriminant < 0.f) {
        return NONE;
    }
    const f32 root = std::sqrt(discriminant);
    // Takes the far root when the near one lies behind the origin. From (0, 0, -3) along +z, b =
    // -3 and c = 8 give t = 2; from the centre the roots are -1 and 1, giving t = 1.
    const f32 t = (-b - root >= 0.f) ? -b - root : -b + root;
    if (t < 0.f) {
        return NONE;
    }
    const Pos position = ray.origin + d * t;
    if (get(type) == Type::TEXMAP && !mapIsDenseAt(get(texmapMap), position)) {
        return NONE;
    }
    return Hit{position, normalize(offset(Pos(), position))};
}

namespace {

const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(VolumeFractalObjectConfig),
        [] {
            using Type = VolumeFractalObjectConfig::Type;
            DataObjects::autoRegisterExtendedEnum<Type>(
                {{u"Mandelbulb", Type::MANDELBULB}, {u"Mandelbox", Type::MANDELBOX}, {u"Texmap", Type::TEXMAP}});
            return DataObjects::registerNativeGroup<VolumeFractalObjectConfig>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    return true;
}();

} // namespace

} // namespace Tulmar::Vantor
