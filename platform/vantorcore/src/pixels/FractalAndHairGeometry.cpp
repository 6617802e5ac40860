// The geometry kinds that Embree does not hold as they come: the ray-marched fractal, traced through its own
// intersection, and hair geometry, whose strands become linear curves.

#include "RayScene.h"

#include "vantor/scene/IGeometryGroup.h"
#include "vantor/scene/VolumeFractalObjectConfig.h"

#include <cmath>
#include <limits>

namespace Tulmar::Vantor {

namespace {

/// The most map channels a geometry carries coordinates for.
constexpr i32 MAP_CHANNELS = 100;
/// The moment of the shutter the fractal is traced at: its middle.
constexpr f32 SHUTTER_MIDDLE = 0.5f;

/// Geometry ids within a group's BVH after the meshes: spheres, strands, elements, then these.
constexpr i32 FRACTAL_PART = 3;
constexpr i32 FIRST_HAIR_PART = 4;

/// The fractal's first hit on the ray within (tnear, tfar), as the ray's parameter, and the surface direction there.
struct FractalCrossing {
    f32 t = 0.f;
    Dir direction;
};
Optional<FractalCrossing> crossFractal(const VolumeFractalObjectConfig& fractal, const RTCRay& ray) {
    const Pos origin(ray.org_x, ray.org_y, ray.org_z);
    const Dir direction(ray.dir_x, ray.dir_y, ray.dir_z);
    const f32 squared = dot(direction, direction);
    if (!(squared > 0.f)) {
        return NONE;
    }
    // The fractal answers the first hit from where it is asked; asking from the ray's near end skips what lies
    // before it.
    const Pos start = origin + direction * ray.tnear;
    const Optional<VolumeFractalObjectConfig::Hit> hit = fractal.intersect(SHUTTER_MIDDLE, ShadingRay{start, direction});
    if (!hit) {
        return NONE;
    }
    const f32 t = dot(offset(origin, hit->position), direction) / squared;
    if (!(t >= ray.tnear && t < ray.tfar)) {
        return NONE;
    }
    return FractalCrossing{t, hit->direction};
}

void fractalBounds(const RTCBoundsFunctionArguments* args) {
    *args->bounds_o = RTCBounds{-1.f, -1.f, -1.f, 0.f, 1.f, 1.f, 1.f, 0.f};
}

// The scene is traced one ray at a time (rtcIntersect1, rtcOccluded1), so the callbacks see single rays.
void intersectFractal(const RTCIntersectFunctionNArguments* args) {
    if (args->N != 1 || args->valid[0] == 0) {
        return;
    }
    auto* const rayHit = reinterpret_cast<RTCRayHit*>(args->rayhit);
    const auto& fractal = *static_cast<const VolumeFractalObjectConfig*>(args->geometryUserPtr);
    const Optional<FractalCrossing> crossing = crossFractal(fractal, rayHit->ray);
    if (!crossing) {
        return;
    }
    rayHit->ray.tfar = crossing->t;
    rayHit->hit.Ng_x = crossing->direction.x;
    rayHit->hit.Ng_y = crossing->direction.y;
    rayHit->hit.Ng_z = crossing->direction.z;
    rayHit->hit.u = rayHit->hit.v = 0.f;
    rayHit->hit.primID = args->primID;
    rayHit->hit.geomID = args->geomID;
    rayHit->hit.instID[0] = args->context->instID[0];
}

void occludeByFractal(const RTCOccludedFunctionNArguments* args) {
    if (args->N != 1 || args->valid[0] == 0) {
        return;
    }
    auto* const ray = reinterpret_cast<RTCRay*>(args->ray);
    if (crossFractal(*static_cast<const VolumeFractalObjectConfig*>(args->geometryUserPtr), *ray)) {
        ray->tfar = -std::numeric_limits<f32>::infinity();
    }
}

} // namespace

void RayScene::addFractalAndHair(const IGeometryGroup& group, Group& built) {
    const u32 firstId = u32(group.meshCount());
    if (const SharedPtr<VolumeFractalObjectConfig>& fractal = group.fractalVolume()) {
        RTCGeometry geometry = rtcNewGeometry(mDevice, RTC_GEOMETRY_TYPE_USER);
        rtcSetGeometryUserPrimitiveCount(geometry, 1);
        rtcSetGeometryUserData(geometry, fractal.get());
        rtcSetGeometryBoundsFunction(geometry, fractalBounds, nullptr);
        rtcSetGeometryIntersectFunction(geometry, intersectFractal);
        rtcSetGeometryOccludedFunction(geometry, occludeByFractal);
        rtcCommitGeometry(geometry);
        rtcAttachGeometryByID(built.scene, geometry, firstId + FRACTAL_PART);
        rtcReleaseGeometry(geometry);
    }
    for (const std::unique_ptr<HairGeometry>& hair : group.hair()) {
        Group::HairCurves& curves = built.hair.push(Group::HairCurves{hair.get(), {}, {}, {}});
        for (i32 channel = 0; channel < MAP_CHANNELS; ++channel) {
            if (hair->uvwBuffer(channel)) {
                curves.channels.push(channel);
            }
        }
        // Four floats per point (position and radius); a segment joins each point to the next of its strand.
        Stack<f32> points;
        Stack<u32> segments;
        for (i32 strand = 0; strand < hair->strandCount(); ++strand) {
            const Stack<Pos>& along = hair->strandPoints(strand);
            const Stack<f32>& radii = hair->strandRadii(strand);
            for (i32 p = 0; p < along.size(); ++p) {
                if (p + 1 < along.size()) {
                    segments.push(u32(points.size() / 4));
                    curves.strands.push(strand);
                    curves.points.push(p);
                }
                const f32 radius = p < radii.size() ? std::max(radii[p], 0.f) : 0.f;
                for (const f32 v : {along[p].x, along[p].y, along[p].z, radius}) {
                    points.push(v);
                }
            }
        }
        if (!segments.empty()) {
            attachCurves(built.scene,
                         hair->flag() ? RTC_GEOMETRY_TYPE_FLAT_LINEAR_CURVE : RTC_GEOMETRY_TYPE_ROUND_LINEAR_CURVE,
                         points, segments, firstId + FIRST_HAIR_PART + u32(built.hair.size() - 1));
        }
    }
}

Dir RayScene::fractalOrHairSurface(const RayHit& hit, const Dir& direction, SurfacePoint& point) const {
    // The fractal's hit direction and a tube's kernel normal (away from its axis) are the surface's normal.
    const Dir normal = length(hit.kernelNormal) > 0.f ? normalize(hit.kernelNormal) : Dir(0.f, 0.f, 1.f);
    if (hit.part == FRACTAL_PART) {
        return normal;
    }
    const PlacedInstance& placed = mInstances[hit.instance];
    const Group::HairCurves& curves = mGroups[placed.group].hair[hit.part - FIRST_HAIR_PART];
    const i32 strand = curves.strands[hit.primitive];
    const i32 first = curves.points[hit.primitive];
    Dir surfaceNormal = normal;
    if (curves.source->flag()) {
        // A ribbon turns about its strand to face the ray: its normal is the way back along the ray, less its part
        // along the strand.
        const Stack<Pos>& along = curves.source->strandPoints(strand);
        const Dir tangent = normalize(offset(along[first], along[first + 1]));
        const Dir back = -placed.worldToObject.transform(direction);
        const Dir across = back - tangent * dot(back, tangent);
        surfaceNormal = length(across) > 0.f ? normalize(across) : normal;
    }
    // Maps find the strand by the primitive index; each channel's coordinates run along it, per point or one for
    // the whole strand.
    point.primitive = strand;
    for (const i32 channel : curves.channels) {
        const Stack<Pos>& uvws = *curves.source->uvwBuffer(channel);
        const i32 start = curves.source->uvwStart(channel, strand);
        const i32 at = start >= 0 ? start + first : strand;
        if (at < 0 || at >= uvws.size()) {
            continue;
        }
        const i32 next = start >= 0 && at + 1 < uvws.size() ? at + 1 : at;
        const Pos& a = uvws[at];
        const Pos& b = uvws[next];
        point.uvws[channel] = Pos(a.x + (b.x - a.x) * hit.u, a.y + (b.y - a.y) * hit.u, a.z + (b.z - a.z) * hit.u);
    }
    return surfaceNormal;
}

} // namespace Tulmar::Vantor
