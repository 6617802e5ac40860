#pragma once

// A shade context over one given point, for evaluating maps outside a render.

#include "maxsdk/ShadeContext.h"

#include <vector>

namespace MaxStandIn {

/// A shading point set member by member: position (camera, object and world space are the same),
/// normals, view direction, texture coordinates per channel and their derivatives. Unset channels
/// answer channel 1's coordinates. Evaluations that render a map into a bitmap and tests use it.
class PointShadeContext : public ShadeContext {
public:
    PointShadeContext();

    Point3 point{0.f, 0.f, 0.f};
    Point3 normal{0.f, 0.f, 1.f};
    Point3 view{0.f, 0.f, -1.f};
    Point3 camera{0.f, 0.f, 0.f};
    Box3 box{Point3(-1.f, -1.f, -1.f), Point3(1.f, 1.f, 1.f)};
    Point3 duvw{0.f, 0.f, 0.f};
    IPoint2 screen{0, 0};
    TimeValue time = 0;
    BOOL inMtlEditor = FALSE;
    int face = 0;

    /// Sets the coordinates of `channel` (growing the list).
    void setUVW(const Point3& uvw, int channel = 1);

    BOOL InMtlEditor() override { return inMtlEditor; }
    TimeValue CurTime() override { return time; }
    int FaceNumber() override { return face; }
    Point3 Normal() override { return normal; }
    void SetNormal(Point3 n) override { normal = n; }
    Point3 GNormal() override { return normal; }
    Point3 V() override { return view; }
    void SetView(Point3 v) override { view = v; }
    Point3 ReflectVector() override;
    Point3 RefractVector(float ior) override;
    Point3 CamPos() override { return camera; }
    Point3 P() override { return point; }
    Point3 DP() override { return Point3(0.f, 0.f, 0.f); }
    Point3 PObj() override { return point; }
    Point3 DPObj() override { return Point3(0.f, 0.f, 0.f); }
    Box3 ObjectBox() override { return box; }
    Point3 PObjRelBox() override;
    Point3 DPObjRelBox() override { return Point3(0.f, 0.f, 0.f); }
    void ScreenUV(Point2& uv, Point2& duv) override;
    IPoint2 ScreenCoord() override { return screen; }
    Point3 UVW(int channel = 1) override;
    Point3 DUVW(int = 1) override { return duvw; }
    void DPdUVW(Point3 dP[3], int = 1) override;
    void GetBGColor(Color& bgcol, Color& transp, BOOL = TRUE) override;
    Point3 PointTo(const Point3& p, RefFrame) override { return p; }
    Point3 PointFrom(const Point3& p, RefFrame) override { return p; }
    Point3 VectorTo(const Point3& p, RefFrame) override { return p; }
    Point3 VectorFrom(const Point3& p, RefFrame) override { return p; }

private:
    std::vector<Point3> mUVW;
};

} // namespace MaxStandIn
