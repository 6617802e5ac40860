// How the camera draws itself in the legacy viewports, is hit and is bounded: the icon keeps its size on screen, the
// cone and the range planes follow the camera's view.

#include "VantorMaxUtils/Camera/Camera.h"

#include "VantorMaxShared/MeshHelpers.h"
#include "VantorMaxUtils/Common/LegacyDisplayColor.h"
#include "VantorMaxUtils/Common/MatrixHelpers.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

/// The icon is this many world widths of the viewport wide at iconSize 1, times the non-scaling object size.
constexpr float ICON_VIEW_FRACTION = 1.f / 360.f;
constexpr int HIT_EPSILON = 4;

void drawClosed(GraphicsWindow& gw, const Point3* corners) {
    Point3 points[4] = {corners[0], corners[1], corners[2], corners[3]};
    gw.polyline(4, points, nullptr, TRUE, nullptr);
}

void drawLine(GraphicsWindow& gw, const Point3& a, const Point3& b) {
    Point3 points[2] = {a, b};
    gw.polyline(2, points, nullptr, FALSE, nullptr);
}

} // namespace

Matrix3 Camera::iconTransform(const TimeValue t, INode* node, ViewExp* vpt) {
    Matrix3 tm = node->GetObjectTM(t);
    tm.NoScale();
    tm.Orthogonalize();
    const float size = vpt->GetVPWorldWidth(tm.GetTrans()) * ICON_VIEW_FRACTION * vpt->NonScalingObjectSize() *
                       pblock->GetFloat(CAM_ICON_SIZE, t);
    return ScaleMatrix(Point3(size, size, size)) * tm;
}

void Camera::drawCone(GraphicsWindow& gw, INode* node, const TimeValue t) {
    const std::array<Point3, 4> corners = getConeCorners(node, t);
    drawClosed(gw, corners.data());
    if (IsOrtho()) {
        std::array<Point3, 4> origin = corners;
        for (Point3& corner : origin) {
            corner.z = 0.f;
        }
        drawClosed(gw, origin.data());
        for (int i = 0; i < 4; ++i) {
            drawLine(gw, origin[i], corners[i]);
        }
    } else {
        for (const Point3& corner : corners) {
            drawLine(gw, Point3(0.f, 0.f, 0.f), corner);
        }
    }
}

void Camera::drawRanges(GraphicsWindow& gw, const TimeValue t) {
    const auto drawPair = [&](const ParamID nearParam, const ParamID farParam, const Color& color) {
        const std::array<Point3, 8> corners = getRangeCorners(t, nearParam, farParam);
        gw.setColor(LINE_COLOR, color.r, color.g, color.b);
        drawClosed(gw, corners.data());
        drawClosed(gw, corners.data() + 4);
    };
    if (pblock->GetInt(CAM_SHOW_ENVIRO_RANGES, t) != 0) {
        drawPair(CAM_ENVIRO_NEAR, CAM_ENVIRO_FAR, ENVIRONMENT_RANGE_COLOR);
    }
    if (pblock->GetInt(CAM_SHOW_CLIP_RANGE, t) != 0 && pblock->GetInt(CAM_ENABLE_CLIPPING, t) != 0) {
        drawPair(CAM_CLIPPING_NEAR, CAM_CLIPPING_FAR, CLIPPING_RANGE_COLOR);
    }
}

int Camera::Display(const TimeValue t, INode* node, ViewExp* vpt, int) {
    if (node == nullptr || vpt == nullptr) {
        return 0;
    }
    UpdateTargDistance(t, node);
    if (vpt->GetViewNode() == node || !mDisplayed) {
        return 0;
    }
    GraphicsWindow* const gw = vpt->getGW();
    const DWORD limits = gw->getRndLimits();
    gw->setTransform(iconTransform(t, node, vpt));
    gw->setRndLimits(GW_WIREFRAME | (limits & GW_Z_BUFFER));
    const Color color = legacyDisplayColor(node);
    gw->setColor(LINE_COLOR, color.r, color.g, color.b);
    mIcon.render(gw, nullptr, nullptr, 0);
    gw->setRndLimits(limits);
    const Matrix3 tm = node->GetObjectTM(t);
    gw->setTransform(tm);
    drawLegacyTargetLine(gw, node, t, tm.GetRow(2).Length());
    if (node->GetTarget() != nullptr && isConeShown(node, t)) {
        gw->setColor(LINE_COLOR, color.r, color.g, color.b);
        drawCone(*gw, node, t);
    }
    drawRanges(*gw, t);
    return 0;
}

int Camera::HitTest(const TimeValue t, INode* node, const int type, const int crossing, int, IPoint2* p,
                    ViewExp* vpt) {
    if (node == nullptr || vpt == nullptr || p == nullptr) {
        return 0;
    }
    GraphicsWindow* const gw = vpt->getGW();
    const DWORD limits = gw->getRndLimits();
    HitRegion region;
    MakeHitRegion(region, type, crossing, HIT_EPSILON, p);
    gw->setRndLimits((limits | GW_PICK) & ~GW_ILLUM);
    gw->setTransform(iconTransform(t, node, vpt));
    Mesh box;
    const Box3 bounds = mIcon.getBoundingBox();
    buildBoxMesh(AxisBox(Pos(bounds.pmin.x, bounds.pmin.y, bounds.pmin.z), Pos(bounds.pmax.x, bounds.pmax.y, bounds.pmax.z)),
                 box);
    // Whether the first hit ends the test or not, the answer is the same.
    int hit = box.select(gw, nullptr, &region, TRUE) ? 1 : 0;
    if (!hit) {
        const Matrix3 tm = node->GetObjectTM(t);
        gw->setTransform(tm);
        gw->setHitRegion(&region);
        hit = hitTestTargetLine(gw, node, t, tm.GetRow(2).Length()) ? 1 : 0;
    }
    gw->setRndLimits(limits);
    return hit;
}

void Camera::GetLocalBoundBox(const TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    if (node == nullptr || vpt == nullptr) {
        box = mIcon.getBoundingBox();
        return;
    }
    UpdateTargDistance(t, node);
    Matrix3 iconTm = iconTransform(t, node, vpt);
    iconTm.NoTrans();
    box = mIcon.getBoundingBox(&iconTm);
    if (INode* const target = node->GetTarget()) {
        box += Point3(0.f, 0.f, -distanceToTarget(node, target, t));
        if (isConeShown(node, t)) {
            for (const Point3& corner : getConeCorners(node, t)) {
                box += corner;
            }
        }
    }
}

void Camera::GetWorldBoundBox(const TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    Box3 local;
    GetLocalBoundBox(t, node, vpt, local);
    box = transformBox(local, node != nullptr ? node->GetObjectTM(t) : Matrix3());
}

} // namespace Tulmar::Vantor
