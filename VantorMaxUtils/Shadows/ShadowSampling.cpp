/*
 * Turns a light and a shading point into shadow rays and averages what they let through.
 * shadowTransmission decides the number of rays and asks shadowTarget for the end of each one,
 * which for an area light is a random point on a disk. The light is only read; random numbers and
 * ray results come from the caller's query.
 */
#include "VantorMaxUtils/Shadows/ShadowSampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tulmar::Vantor {

namespace {

/// (2u - 1, 2v - 1) mapped to the unit disk by the concentric mapping, which keeps strata compact.
Point2 concentricDisk(const float u, const float v) {
    const float a = 2.f * u - 1.f;
    const float b = 2.f * v - 1.f;
    // At the centre both ratios below would be 0 / 0.
    if (a == 0.f && b == 0.f) {
        return Point2(0.f, 0.f);
    }
    constexpr float QUARTER_PI = std::numbers::pi_v<float> / 4.f;
    float r;
    float phi;
    // Dividing by the larger of the two keeps the ratio within -1 to 1. The radius keeps its sign,
    // and a negative one points to the opposite side, so two branches cover all four wedges: u =
    // 0.5, v = 0 gives r = -1 at a quarter turn, the point (0, -1).
    if (std::abs(a) > std::abs(b)) {
        r = a;
        phi = QUARTER_PI * (b / a);
    } else {
        r = b;
        phi = 2.f * QUARTER_PI - QUARTER_PI * (a / b);
    }
    return Point2(r * std::cos(phi), r * std::sin(phi));
}

/// A point of the disk of the light's radius across `axis`, around the light position.
Point3 diskPoint(const ShadowLight& light, const Point3& axis, ShadowQuery& query) {
    Point3 u;
    Point3 v;
    shadowFrame(axis, u, v);
    // Two separate statements fix the order of the draws; as arguments of one call they could be
    // evaluated in either order.
    const float first = query.random();
    const float second = query.random();
    const Point2 disk = concentricDisk(first, second);
    return light.position + (u * disk.x + v * disk.y) * light.radius;
}

} // namespace

void shadowFrame(const Point3& axis, Point3& u, Point3& v) {
    const Point3 auxiliary = std::abs(axis.z) > 0.999f ? Point3(1.f, 0.f, 0.f) : Point3(0.f, 1.f, 0.f);
    u = Normalize(CrossProd(auxiliary, axis));
    v = CrossProd(axis, u);
}

Point3 shadowTarget(const ShadowLight& light, ShadowQuery& query) {
    const Point3 from = query.position();
    if (light.directional) {
        const Point3 aim =
            light.radius > 0.f ? Normalize(diskPoint(light, light.direction, query) - from) : light.direction;
        return from + aim * query.rayLength();
    }
    if (light.radius != 0.f) {
        return diskPoint(light, Normalize(light.position - from), query);
    }
    return light.position;
}

int shadowRayCount(const ShadowLight& light, const Color& weight) {
    // The conversion cuts off the fraction: 10 samples with a largest weight of 0.25 give 2 rays,
    // and with 0.05 they give 0, which the next line raises to 1.
    const int rays = int(float(light.samples) * std::max({weight.r, weight.g, weight.b}));
    return rays < 2 ? 1 : rays;
}

Color shadowTransmission(const ShadowLight& light, ShadowQuery& query) {
    // A count of 0 stands for area shadows being off. One ray is traced then, whatever the colour
    // weight.
    if (light.samples <= 0) {
        return query.transmission(shadowTarget(light, query));
    }
    const int rays = shadowRayCount(light, query.colorWeight());
    Color sum(0.f, 0.f, 0.f);
    for (int i = 0; i < rays; ++i) {
        sum = sum + query.transmission(shadowTarget(light, query));
    }
    // The ray count is at least 1, so the division is defined.
    return sum * (1.f / float(rays));
}

} // namespace Tulmar::Vantor
