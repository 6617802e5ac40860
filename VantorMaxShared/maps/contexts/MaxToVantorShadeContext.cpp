/*
 * Answers the render core's shading-point queries by asking a 3ds Max shade context and converting
 * its values. Nothing is stored between queries, so each one calls the context again. The object
 * and camera transforms all come from frameTransform, and the footprint and resolution also serve
 * to scale UVW derivatives and screen UV.
 */
#include "VantorMaxShared/maps/contexts/MaxToVantorShadeContext.h"

#include "VantorMaxShared/maps/contexts/ShadeContextCommon.h"

#include "tulmar/core/Exception.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {
f32 mean(const Point3& p) {
    return (p.x + p.y + p.z) / 3.f;
}
} // namespace

ShadingRay MaxToVantorShadeContext::ray() const {
    const Point3 view = mSc.VectorTo(mSc.V(), REF_WORLD);
    const f32 length = view.Length();
    // A view of almost no length cannot be normalised, so a fixed direction keeps NaN out of the
    // ray.
    const Dir direction = length > 1e-12f ? toDir(view) / length : Dir(0.f, 0.f, 1.f);
    return ShadingRay{toPos(mSc.CamPos()), direction};
}

bool MaxToVantorShadeContext::isSystemPreview() const {
    // Both tests are needed: the host's own material editor also sets the flag, but its contexts
    // do not derive from ShadeContextBase.
    return mSc.InMtlEditor() && dynamic_cast<const ShadeContextBase*>(&mSc) != nullptr;
}

Pos MaxToVantorShadeContext::position() const {
    return toPos(mSc.P());
}

Pos MaxToVantorShadeContext::boxRelativePosition() const {
    return toPos(mSc.PObjRelBox());
}

Dir MaxToVantorShadeContext::normal(const i32 kind) const {
    switch (kind) {
    case 0:
    case 1:
        return toDir(mSc.Normal());
    case 2:
        return toDir(mSc.GNormal());
    default:
        Tulmar::Detail::throwStopException("MaxToVantorShadeContext.cpp", 98);
    }
}

Dir MaxToVantorShadeContext::barycentrics() const {
    return toDir(mSc.BarycentricCoords());
}

StaticArray<Dir, 3> MaxToVantorShadeContext::tangentFrame(const i32 channel) const {
    Point3 frame[3];
    mSc.DPdUVW(frame, channel);
    return {toDir(frame[0]), toDir(frame[1]), toDir(frame[2])};
}

Pos MaxToVantorShadeContext::uvw(const i32 channel) const {
    return toPos(mSc.UVW(channel));
}

Dir MaxToVantorShadeContext::uvwDerivative(const i32 channel) const {
    // Multiplying by footprint() gives DUVW back. The divisor is at least 1e-10, so it cannot be
    // zero.
    return toDir(mSc.DUVW(channel)) / footprint();
}

Vector2 MaxToVantorShadeContext::imagePosition() const {
    Point2 uv;
    Point2 duv;
    mSc.ScreenUV(uv, duv);
    const StaticArray<i32, 2> size = resolution();
    // A u of 0.25 at width 640 gives x = 160, which HitShadeContext::ScreenUV divides back to
    // 0.25.
    return Vector2(uv.x * f32(size[0]), uv.y * f32(size[1]));
}

StaticArray<i32, 2> MaxToVantorShadeContext::resolution() const {
    if (const RenderGlobalContext* global = mSc.globContext) {
        return {global->devWidth, global->devHeight};
    }
    return {640, 480};
}

f32 MaxToVantorShadeContext::footprint() const {
    // DPObj of (0.3, 0, 0) gives 0.1. The floor matters for contexts that answer zero derivatives,
    // as uvwDerivative divides by this value.
    return std::max(mean(mSc.DPObj()), 1e-10f);
}

AxisBox MaxToVantorShadeContext::objectBox() const {
    const Box3 box = mSc.ObjectBox();
    const Pos a = toPos(box.pmin);
    const Pos b = toPos(box.pmax);
    // Sorts the corners on each axis, so min never exceeds max. An empty Box3 has them reversed
    // and becomes a very large box here.
    return AxisBox{Tulmar::min(a, b), Tulmar::max(a, b)};
}

AxisBox MaxToVantorShadeContext::sceneBox() const {
    return AxisBox{Pos(-100.f), Pos(100.f)};
}

Pos MaxToVantorShadeContext::referencePosition() const {
    return toPos(mSc.CamPos());
}

LightResponse MaxToVantorShadeContext::lightResponse(const Dir&, f32) const {
    Tulmar::Detail::throwStopException("MaxToVantorShadeContext.cpp", 284);
}

// Rebuilds the transform by probing the context: the images of the three unit axes, moved as
// vectors, give the linear part, and the image of the origin, moved as a point, gives the
// translation. This costs four context calls each time.
AffineTm MaxToVantorShadeContext::frameTransform(const RefFrame frame, const bool into) const {
    const auto point = [&](const Point3& p) { return into ? mSc.PointTo(p, frame) : mSc.PointFrom(p, frame); };
    const auto vector = [&](const Point3& v) { return into ? mSc.VectorTo(v, frame) : mSc.VectorFrom(v, frame); };
    return AffineTm::fromAxes(toDir(vector(Point3(1.f, 0.f, 0.f))), toDir(vector(Point3(0.f, 1.f, 0.f))),
                              toDir(vector(Point3(0.f, 0.f, 1.f))), toPos(point(Point3(0.f, 0.f, 0.f))));
}

} // namespace Tulmar::Vantor
