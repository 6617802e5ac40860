/*
 * Finds the ray for an image point by testing the triangles in texture space, in list order, and
 * taking the first usable one that covers it. The constructor derives one lift for the whole
 * object, and ray() only reads it and the triangles.
 */
#include "BakeRays.h"

#include "CameraRays.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

BakeRays::BakeRays(Stack<BakeTriangle> triangles)
    : mTriangles(std::move(triangles)) {
    f32 size = 0.f;
    for (const BakeTriangle& t : mTriangles) {
        size = std::max({size, length(t.edge1), length(t.edge2)});
    }
    // A longest stored edge of 20 gives a lift of 0.02; the floor keeps it above zero for tiny
    // objects or an empty list.
    mLift = std::max(size * 1e-3f, 1e-4f);
}

Optional<CameraRay> BakeRays::ray(const f32 x, const f32 y, const f32 width, const f32 height) const {
    const Vector2 uv(x / std::max(width, 1.f), 1.f - y / std::max(height, 1.f));
    for (const BakeTriangle& t : mTriangles) {
        // uv = t.uv + s · uvEdge1 + r · uvEdge2, solved for the barycentric pair (s, r).
        const f32 det = t.uvEdge1.x * t.uvEdge2.y - t.uvEdge2.x * t.uvEdge1.y;
        // A triangle without area in texture space has no unique solution, and the divisions below
        // would blow up.
        if (std::abs(det) < 1e-12f) {
            continue;
        }
        const f32 du = uv.x - t.uv.x;
        const f32 dv = uv.y - t.uv.y;
        const f32 s = (du * t.uvEdge2.y - t.uvEdge2.x * dv) / det;
        const f32 r = (t.uvEdge1.x * dv - du * t.uvEdge1.y) / det;
        if (s < 0.f || r < 0.f || s + r > 1.f) {
            continue;
        }
        const Pos surface = t.position + t.edge1 * s + t.edge2 * r;
        Dir normal = t.normals[0] * (1.f - s - r) + t.normals[1] * s + t.normals[2] * r;
        // Written as a negation so that a NaN length also falls back to the face's own normal.
        if (!(length(normal) > 0.f)) {
            normal = cross(t.edge1, t.edge2);
        }
        if (!(length(normal) > 0.f)) {
            continue;
        }
        normal = normalize(normal);
        CameraRay ray;
        ray.origin = surface + normal * mLift;
        ray.direction = -normal;
        return ray;
    }
    return {};
}

} // namespace Tulmar::Vantor
