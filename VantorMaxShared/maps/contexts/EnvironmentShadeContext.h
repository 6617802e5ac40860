#pragma once

#include "VantorMaxShared/maps/contexts/ShadeContextCommon.h"

namespace Tulmar::Vantor {

/// A 3ds Max shade context for a ray that left the scene: the "surface" faces the ray, lies 100
/// units along it, and is mapped by its place on the screen.
class EnvironmentShadeContext final : public ShadeContextCommon {
public:
    using ShadeContextCommon::ShadeContextCommon;

    Class_ID ClassID() override { return Class_ID(0x6e816801, 0xad8731c6); }
    int FaceNumber() override { return 0; }
    Point3 Normal() override { return -V(); }
    Point3 GNormal() override { return -V(); }
    float Curve() override { return 0.001f; }
    Point3 ReflectVector() override { return -V(); }
    Point3 RefractVector(float) override { return V(); }
    Point3 P() override { return toPoint3(mPoint->ray().origin + mPoint->ray().direction * 100.f); }
    Point3 DP() override { return Point3(0.f, 0.f, 0.f); }
    Point3 PObj() override { return P(); }
    Point3 DPObj() override { return Point3(0.f, 0.f, 0.f); }
    Box3 ObjectBox() override { return Box3(); }
    Point3 PObjRelBox() override { return V(); }
    Point3 DPObjRelBox() override { return Point3(0.f, 0.f, 0.f); }
    /// The screen-environment coordinates of the point; a derivative is dropped where its
    /// coordinate comes within 1.1 derivatives of the image border.
    void ScreenUV(Point2& uv, Point2& duv) override;
    /// The pixel (y counted from the top); (0, 0) for a point with no finite image position.
    IPoint2 ScreenCoord() override;
    Point3 UVW(int) override;
    Point3 DUVW(int) override { return Point3(0.f, 0.f, 0.f); }
    void DPdUVW(Point3 dP[3], int) override { setUnitAxes(dP); }
    /// Camera space through the shading point's camera transform; world and object space are the
    /// same for the environment. Any other frame stops.
    Point3 PointTo(const Point3& p, RefFrame ito) override;
    Point3 PointFrom(const Point3& p, RefFrame ifrom) override;
    Point3 VectorTo(const Point3& p, RefFrame ito) override;
    Point3 VectorFrom(const Point3& p, RefFrame ifrom) override;
};

} // namespace Tulmar::Vantor
