#include "vantor/scene/VolumeFractalObjectConfig.h"

#include "tulmar/data/GroupRegistration.h"

#include <atomic>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

// The call count is spread over padded slots picked by thread, so that threads tracing at once do not contend for
// one cache line.
struct alignas(64) CallSlot {
    std::atomic<u64> calls{0};
};
constexpr size_t CALL_SLOTS = 64;
CallSlot intersectCalls[CALL_SLOTS];

void countIntersectCall() {
    static std::atomic<size_t> nextSlot{0};
    thread_local const size_t slot = nextSlot.fetch_add(1, std::memory_order_relaxed) % CALL_SLOTS;
    intersectCalls[slot].calls.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

u64 StandIn::fractalIntersectCalls() {
    u64 total = 0;
    for (const CallSlot& slot : intersectCalls) {
        total += slot.calls.load(std::memory_order_relaxed);
    }
    return total;
}

Optional<VolumeFractalObjectConfig::Hit> VolumeFractalObjectConfig::intersect(const f32, const ShadingRay& ray) const {
    countIntersectCall();
    const f32 directionLength = length(ray.direction);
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
    const f32 t = (-b - root >= 0.f) ? -b - root : -b + root;
    if (t < 0.f) {
        return NONE;
    }
    const Pos position = ray.origin + d * t;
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
