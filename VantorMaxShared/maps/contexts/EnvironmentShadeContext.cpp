/*
 * Answers a 3ds Max map's screen and frame queries for a ray that hit nothing, from the shading
 * point alone. UVW hands out what ScreenUV computes, so a map reading either gets the same
 * coordinates. The four frame methods go to the shared helpers with object space taken as world
 * space.
 */
#include "VantorMaxShared/maps/contexts/EnvironmentShadeContext.h"

#include "tintlib/UvMapper.h"

#include <cmath>

namespace Tulmar::Vantor {

void EnvironmentShadeContext::ScreenUV(Point2& uv, Point2& duv) {
    const StaticArray<i32, 2> resolution = mPoint->resolution();
    duv = Point2(1.f / f32(resolution[0]), 1.f / f32(resolution[1]));
    f32 blur = mPoint->footprint();
    if (mInMaterialEditor) {
        // The floor of 1e-5 keeps the division finite for a ray with no z component; a z of 0.5
        // scales the footprint by 0.6.
        blur = blur * 0.3f / std::max(std::abs(mPoint->ray().direction.z), 1e-5f);
    }
    // Only the point's screen place is read: any mapper's settings give the same answer.
    static const UvMapper mapper;
    const Vector2 screen = mapper.computeScreenEnviroUv(*mPoint, blur);
    uv = Point2(screen.x, screen.y);
    // At a width of 1000 the derivative is 0.001: it is kept for u between 0.0011 and 0.9989, and
    // u = 0.0005 gets 0.
    const auto keep = [](const f32 coordinate, const f32 derivative) {
        return coordinate > 1.1f * derivative && coordinate < 1.f - 1.1f * derivative ? derivative : 0.f;
    };
    duv = Point2(keep(uv.x, duv.x), keep(uv.y, duv.y));
}

IPoint2 EnvironmentShadeContext::ScreenCoord() {
    const Vector2 position = mPoint->imagePosition();
    // Converting NaN or infinity to int is undefined, so such positions are answered before the
    // casts.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        return IPoint2(0, 0);
    }
    return IPoint2(int(position.x), int(f32(mPoint->resolution()[1]) - position.y - 1.f));
}

Point3 EnvironmentShadeContext::UVW(int) {
    Point2 uv;
    Point2 duv;
    ScreenUV(uv, duv);
    return Point3(uv.x, uv.y, 0.f);
}

Point3 EnvironmentShadeContext::PointTo(const Point3& p, const RefFrame ito) {
    return pointInFrame(p, ito, true, true, "EnvironmentShadeContext.cpp", 100);
}

Point3 EnvironmentShadeContext::PointFrom(const Point3& p, const RefFrame ifrom) {
    return pointInFrame(p, ifrom, false, true, "EnvironmentShadeContext.cpp", 115);
}

Point3 EnvironmentShadeContext::VectorTo(const Point3& p, const RefFrame ito) {
    return vectorInFrame(p, ito, true, true, "EnvironmentShadeContext.cpp", 128);
}

Point3 EnvironmentShadeContext::VectorFrom(const Point3& p, const RefFrame ifrom) {
    return vectorInFrame(p, ifrom, false, true, "EnvironmentShadeContext.cpp", 141);
}

} // namespace Tulmar::Vantor
