#pragma once

#include "max.h"

namespace Tulmar {
class IShadeContext;
}

namespace Tulmar::Vantor {

/// The base of the system's own 3ds Max shade contexts. Every query a context does not answer
/// itself gets a fixed, neutral answer: no node (id −1), index of refraction 1, zero vectors and
/// derivatives, an empty object box, unchanged points and vectors in every frame, UVW normal
/// (0, 0, 1), no result cache. The G-buffer id is stored. `Execute` with the shading-point command
/// hands out the render-core shading point the context stands on (null when it stands on none).
class ShadeContextBase : public ShadeContext {
public:
    explicit ShadeContextBase(IShadeContext* shadingPoint = nullptr)
        : mShadingPoint(shadingPoint) {}

    /// The render-core shading point given at construction (may be null).
    IShadeContext* shadingPoint() const { return mShadingPoint; }

    BOOL InMtlEditor() override { return FALSE; }
    TimeValue CurTime() override { return 0; }
    int FaceNumber() override { return 0; }
    Point3 Normal() override { return Point3(0.f, 0.f, 0.f); }
    Point3 GNormal() override { return Point3(0.f, 0.f, 0.f); }
    Point3 V() override { return Point3(0.f, 0.f, 0.f); }
    void SetView(Point3) override {}
    Point3 ReflectVector() override { return Point3(0.f, 0.f, 0.f); }
    Point3 RefractVector(float) override { return Point3(0.f, 0.f, 0.f); }
    Point3 CamPos() override { return Point3(0.f, 0.f, 0.f); }
    Point3 P() override { return Point3(0.f, 0.f, 0.f); }
    Point3 DP() override { return Point3(0.f, 0.f, 0.f); }
    using ShadeContext::DP;
    Point3 PObj() override { return Point3(0.f, 0.f, 0.f); }
    Point3 DPObj() override { return Point3(0.f, 0.f, 0.f); }
    Box3 ObjectBox() override { return Box3(); }
    Point3 PObjRelBox() override { return Point3(0.f, 0.f, 0.f); }
    Point3 DPObjRelBox() override { return Point3(0.f, 0.f, 0.f); }
    void ScreenUV(Point2& uv, Point2& duv) override;
    IPoint2 ScreenCoord() override { return IPoint2(0, 0); }
    Point3 UVW(int) override { return Point3(0.f, 0.f, 0.f); }
    Point3 DUVW(int) override { return Point3(0.f, 0.f, 0.f); }
    void DPdUVW(Point3 dP[3], int) override;
    void GetBGColor(Color& bgcol, Color& transp, BOOL) override;
    Point3 PointTo(const Point3& p, RefFrame) override { return p; }
    Point3 PointFrom(const Point3& p, RefFrame) override { return p; }
    Point3 VectorTo(const Point3& p, RefFrame) override { return p; }
    Point3 VectorFrom(const Point3& p, RefFrame) override { return p; }
    INT_PTR Execute(int cmd, ULONG_PTR a1 = 0, ULONG_PTR a2 = 0, ULONG_PTR a3 = 0) override;

protected:
    /// A context whose public members are those a render sets for one shading point: normal mode, maps on (filtered
    /// as `filter` says), shadows, front face, no lights, ray level 0, G-buffer id 0 and the render's global context.
    /// They are copied from a context built once: contexts are built for every evaluation, and a copy is several
    /// times faster than building the members one by one (the compiler clears the render elements with a string
    /// store that is slow to start).
    ShadeContextBase(IShadeContext* shadingPoint, const bool filter, RenderGlobalContext* const global)
        : ShadeContext(RENDER_MEMBERS)
        , mShadingPoint(shadingPoint) {
        filterMaps = filter;
        globContext = global;
    }

private:
    struct RenderMembersTag {};
    constexpr explicit ShadeContextBase(RenderMembersTag)
        : mShadingPoint(nullptr) {
        mode = SCMODE_NORMAL;
        doMaps = TRUE;
        filterMaps = TRUE;
        shadow = TRUE;
        backFace = FALSE;
        nLights = 0;
        rayLevel = 0;
        xshadeID = 0;
        atmosSkipLight = nullptr;
        globContext = nullptr;
        out.gbufId = 0;
    }

    static const ShadeContextBase RENDER_MEMBERS;

    IShadeContext* mShadingPoint;
};

inline constinit const ShadeContextBase ShadeContextBase::RENDER_MEMBERS{RenderMembersTag{}};

} // namespace Tulmar::Vantor
