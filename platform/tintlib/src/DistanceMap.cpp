/*
 * Blends a near and a far colour by the distance from the shaded point to the closest of a set of
 * triangles. prepareForRendering caches the triangles, distances and inputs; nearest scans the
 * triangles, farWeight turns the distance into a blend weight, and evalColorImpl mixes the colours
 * or picks the inside one. Mono follows from the blended colour, and bump returns a default Dir.
 */
#include "tintlib/DistanceMap.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

#include <algorithm>
#include <cmath>

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(DistanceMap::DistanceMapData),
        [] {
            DataObjects::autoRegisterExtendedEnum<DistanceMap::InsideDetectionMode>(
                {{u"fast", DistanceMap::InsideDetectionMode::FAST},
                 {u"precise", DistanceMap::InsideDetectionMode::PRECISE}});
            return DataObjects::registerNativeGroup<DistanceMap::DistanceMapData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<DistanceMap>();
    return true;
}();

/// The point of triangle abc closest to p (by the regions of the triangle's edges and corners).
Pos closestPoint(const Pos& p, const Pos& a, const Pos& b, const Pos& c) {
    const Dir ab = offset(a, b), ac = offset(a, c), ap = offset(a, p);
    const f32 d1 = dot(ab, ap), d2 = dot(ac, ap);
    // Both projections are non-positive, so the point lies behind corner a along both edges.
    if (d1 <= 0.f && d2 <= 0.f) {
        return a;
    }
    const Dir bp = offset(b, p);
    const f32 d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0.f && d4 <= d3) {
        return b;
    }
    const f32 vc = d1 * d4 - d3 * d2;
    if (vc <= 0.f && d1 >= 0.f && d3 <= 0.f) {
        // d1 - d3 is the squared length of ab, so the quotient is the position along the edge.
        // With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0), d1 = 4 and d3 = -12 give 4 / 16 =
        // 0.25, the point (1,0,0).
        return a + ab * (d1 / (d1 - d3));
    }
    const Dir cp = offset(c, p);
    const f32 d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0.f && d5 <= d6) {
        return c;
    }
    const f32 vb = d5 * d2 - d1 * d6;
    if (vb <= 0.f && d2 >= 0.f && d6 <= 0.f) {
        return a + ac * (d2 / (d2 - d6));
    }
    const f32 va = d3 * d6 - d5 * d4;
    if (va <= 0.f && d4 - d3 >= 0.f && d5 - d6 >= 0.f) {
        return b + offset(b, c) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const f32 denominator = va + vb + vc;
    if (denominator == 0.f) {
        // A degenerate triangle: its first corner stands for it.
        return a;
    }
    // No corner or edge region matched, so p projects inside the triangle; va, vb and vc divided
    // by their sum are its barycentric weights.
    return a + ab * (vb / denominator) + ac * (vc / denominator);
}

} // namespace

// Corners are compared in order, so the same triangle listed from another corner counts as
// different.
bool operator==(const TriangleGeometry& a, const TriangleGeometry& b) {
    for (i32 i = 0; i < 3; ++i) {
        if (a.corner(i) != b.corner(i)) {
            return false;
        }
    }
    return true;
}

void DistanceMap::prepareForRendering() const {
    mTriangles = mData.get(mData.distanceFrom);
    mNear = mData.get(mData.distanceNear);
    mFar = mData.get(mData.distanceFar);
    mScale = Detail::prepareColorOrMap(mData.get(mData.distanceScale));
    mNearColor = Detail::prepareColorOrMap(mData.get(mData.colorNear));
    mFarColor = Detail::prepareColorOrMap(mData.get(mData.colorFar));
    mInsideColor = Detail::prepareColorOrMap(mData.get(mData.colorInside));
    mUseInside = mData.get(mData.useColorInside);
}

// Scans the whole list for each call. An empty list gives NONE, and of equally distant triangles
// the first one wins.
Optional<DistanceMap::Nearest> DistanceMap::nearest(const Pos& p) const {
    Optional<Nearest> best;
    for (const TriangleGeometry& triangle : mTriangles) {
        const Pos a = triangle.corner(0), b = triangle.corner(1), c = triangle.corner(2);
        const Pos q = closestPoint(p, a, b, c);
        const f32 distance = length(offset(q, p));
        if (!best || distance < best->distance) {
            const Dir normal = cross(offset(a, b), offset(a, c));
            // The sign tells the side, so the normal needs no normalising. Corner order decides
            // which side is inside, and a point lying on the triangle gives 0 and counts as
            // outside.
            best = Nearest{distance, dot(offset(q, p), normal) < 0.f};
        }
    }
    return best;
}

// NONE tells evalColorImpl to use the inside colour; otherwise 0 is fully near and 1 fully far.
// Without triangles the weight is 1.
Optional<f32> DistanceMap::farWeight(const IShadeContext& context, MapCache* cache) const {
    const Optional<Nearest> found = nearest(context.position());
    if (!found) {
        return 1.f;
    }
    if (found->inside && mUseInside) {
        return NONE;
    }
    const f32 scale = Detail::evalMono(mScale, context, cache).value;
    const f32 nearDistance = mNear * scale, farDistance = mFar * scale;
    // Equal distances would divide by zero, so the blend becomes a hard step: with both at 2,
    // distance 2 gives 0 and 2.1 gives 1. The negated comparison also catches NaN.
    if (!(farDistance > nearDistance)) {
        return found->distance > nearDistance ? 1.f : 0.f;
    }
    // With near 1, far 5 and scale 1, a distance of 2 gives 0.25, and a scale of 2 moves the range
    // to 2 through 10.
    return std::clamp((found->distance - nearDistance) / (farDistance - nearDistance), 0.f, 1.f);
}

RgbAlpha DistanceMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    const Optional<f32> w = farWeight(context, cache);
    if (!w) {
        return Detail::evalColor(mInsideColor, context, cache);
    }
    const RgbAlpha nearValue = Detail::evalColor(mNearColor, context, cache);
    const RgbAlpha farValue = Detail::evalColor(mFarColor, context, cache);
    return {nearValue.color + (farValue.color - nearValue.color) * *w,
            nearValue.alpha + (farValue.alpha - nearValue.alpha) * *w};
}

MonoAlpha DistanceMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    const RgbAlpha color = evalColorImpl(context, cache);
    return {color.color.mono(), color.alpha};
}

Dir DistanceMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    return {};
}

} // namespace Tulmar
