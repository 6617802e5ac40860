#pragma once

#include "VantorMaxShared/ShadowQuery.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The light as the generator's last update saw it: position and direction (towards the light, unit length) in
/// world space, whether it is directional, and the area radius and sample count (both 0 without area shadows).
struct ShadowLight {
    Point3 position;
    Point3 direction{0.f, 0.f, 1.f};
    bool directional = false;
    float radius = 0.f;
    int samples = 0;
};

/// The two axes of a frame around the unit vector `axis`.
void shadowFrame(const Point3& axis, Point3& u, Point3& v);

/// The target of one shadow ray from the query's position: the light position (or, for a directional light, a point
/// along its direction), spread over a disk of the light's radius across the axis to the light.
Point3 shadowTarget(const ShadowLight& light, ShadowQuery& query);

/// How many rays one shading point traces: the sample count scaled by the largest weight component, at least 1.
int shadowRayCount(const ShadowLight& light, const Color& weight);

/// The mean transmission of the point's shadow rays. Reads only `light`, so that many threads may sample at once.
Color shadowTransmission(const ShadowLight& light, ShadowQuery& query);

} // namespace Tulmar::Vantor
