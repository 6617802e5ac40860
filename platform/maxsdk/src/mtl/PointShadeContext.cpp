/*
 * Answers a shading context's questions for one point from plain fields such as point, normal,
 * view and box. Coordinates come from a table of channels in which channel 1 is the fallback.
 * Screen size comes from the global context, or is 640 by 480 without one.
 */
#include "maxsdk/ShadeContextPoint.h"

#include <cmath>

namespace MaxStandIn {

// Channels 0 and 1 exist from the start, since the fallback reads mUVW[1] unchecked.
PointShadeContext::PointShadeContext()
    : mUVW(2, Point3(0.f, 0.f, 0.f)) {}

void PointShadeContext::setUVW(const Point3& uvw, const int channel) {
    if (channel < 0) {
        return;
    }
    if (size_t(channel) >= mUVW.size()) {
        // Skipped channels take channel 1's present value: setting channel 4 first fills 2 and 3
        // with it.
        mUVW.resize(size_t(channel) + 1, mUVW[1]);
    }
    mUVW[size_t(channel)] = uvw;
}

Point3 PointShadeContext::UVW(const int channel) {
    return channel >= 0 && size_t(channel) < mUVW.size() ? mUVW[size_t(channel)] : mUVW[1];
}

Point3 PointShadeContext::ReflectVector() {
    const Point3 n = normal.Normalize();
    // View (0, 0, -1) on normal (0, 0, 1) gives (0, 0, 1).
    return (view - n * (2.f * DotProd(view, n))).Normalize();
}

Point3 PointShadeContext::RefractVector(const float ior) {
    const Point3 n = normal.Normalize();
    const Point3 d = view.Normalize();
    const float eta = ior > 0.f ? 1.f / ior : 1.f;
    const float cosI = -DotProd(d, n);
    const float k = 1.f - eta * eta * (1.f - cosI * cosI);
    // Total reflection: no refracted direction exists. With ior 0.5, eta is 2 and k is negative
    // once cosI squared is under 0.75.
    if (k < 0.f) {
        return ReflectVector();
    }
    return (d * eta + n * (eta * cosI - std::sqrt(k))).Normalize();
}

Point3 PointShadeContext::PObjRelBox() {
    const Point3 size = box.Width();
    const auto rel = [](const float p, const float low, const float width) {
        // A point at 3 on a side from 2 to 6 gives 2 · 1 / 4 − 1 = −0.5; a flat side gives 0.
        return width > 0.f ? 2.f * (p - low) / width - 1.f : 0.f;
    };
    return Point3(rel(point.x, box.pmin.x, size.x), rel(point.y, box.pmin.y, size.y), rel(point.z, box.pmin.z, size.z));
}

void PointShadeContext::ScreenUV(Point2& uv, Point2& duv) {
    const float width = globContext ? float(globContext->devWidth) : 640.f;
    const float height = globContext ? float(globContext->devHeight) : 480.f;
    uv = Point2(float(screen.x) / width, float(screen.y) / height);
    duv = Point2(1.f / width, 1.f / height);
}

void PointShadeContext::DPdUVW(Point3 dP[3], int) {
    dP[0] = Point3(1.f, 0.f, 0.f);
    dP[1] = Point3(0.f, 1.f, 0.f);
    dP[2] = Point3(0.f, 0.f, 1.f);
}

void PointShadeContext::GetBGColor(Color& bgcol, Color& transp, BOOL) {
    bgcol = Color(0.f, 0.f, 0.f);
    transp = Color(0.f, 0.f, 0.f);
}

} // namespace MaxStandIn
