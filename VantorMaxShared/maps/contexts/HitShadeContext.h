#pragma once

#include "VantorMaxShared/maps/contexts/ShadeContextCommon.h"

namespace Tulmar::Vantor {

/// What the shade contexts of points in the scene (surface hits and points inside media) share:
/// position, footprint, object space and screen place come from the shading point.
class HitShadeContext : public ShadeContextCommon {
public:
    using ShadeContextCommon::ShadeContextCommon;

    /// The instance's source node ("max.sourceNode"), else the scene's root node.
    INode* Node() override;
    /// The object of the shading point's node, when that is a 3ds Max node.
    ::Object* GetEvalObject() override;
    Point3 P() override { return toPoint3(mPoint->position()); }
    void DP(Point3& dpdx, Point3& dpdy) override { dpdx = dpdy = DP(); }
    /// The ray footprint at distance 1 on every axis.
    Point3 DP() override;
    Point3 PObj() override { return toPoint3(mPoint->toObject().transform(mPoint->position())); }
    Point3 DPObj() override { return DP(); }
    Box3 ObjectBox() override;
    Point3 PObjRelBox() override { return toPoint3(mPoint->boxRelativePosition()); }
    Point3 DPObjRelBox() override { return DP(); }
    /// The image position clamped to the image, over the resolution; derivatives of one pixel.
    void ScreenUV(Point2& uv, Point2& duv) override;
    /// The pixel (y counted from the top), clamped at 0.
    IPoint2 ScreenCoord() override;
    /// Camera space by the shading point's camera transform, object space by its object transform.
    /// Any other frame than camera, world and object stops.
    Point3 PointTo(const Point3& p, RefFrame ito) override;
    Point3 PointFrom(const Point3& p, RefFrame ifrom) override;
    Point3 VectorTo(const Point3& p, RefFrame ito) override;
    Point3 VectorFrom(const Point3& p, RefFrame ifrom) override;
};

} // namespace Tulmar::Vantor
