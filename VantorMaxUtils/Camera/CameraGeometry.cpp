// The camera's distances and the shapes the viewports and the export share.

#include "VantorMaxUtils/Camera/Camera.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/Common/MatrixHelpers.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

// Lower bound for measured distances, so a target on top of the camera or a focus node behind it
// still yields a positive value.
constexpr float MIN_DISTANCE = 0.0001f;
/// The target distance of a node scaled flat along its Z axis.
constexpr float FLAT_NODE_DISTANCE = 1000000.f;

enum class FocusSource : int { VALUE = 0, NODE = 1 };
// Any value other than the first two hides the cone, through the default case in isConeShown.
enum class ConeDisplay : int { ALWAYS = 0, WHEN_SELECTED = 1, HIDDEN = 2 };

/// The four corners of the plane at distance z that the field of view spans.
void planeCorners(const float z, const float halfFovTan, const float aspect, Point3* corners) {
    // With z = 10, a half-angle tangent of 0.5 and aspect 2, w is 5 and h is 2.5. The corners go
    // around the rectangle, an order that the outlines and buildQuadMesh depend on.
    const float w = z * halfFovTan;
    const float h = w / aspect;
    corners[0] = Point3(w, h, -z);
    corners[1] = Point3(w, -h, -z);
    corners[2] = Point3(-w, -h, -z);
    corners[3] = Point3(-w, h, -z);
}

} // namespace

float Camera::getTargetDistance(INode* node, const TimeValue t) {
    INode* const target = node != nullptr ? node->GetTarget() : nullptr;
    if (target == nullptr) {
        // Without a target, the distance is the camera's own parameter.
        return GetTDist(t);
    }
    const Matrix3 tm = node->GetNodeTM(t);
    const float zLength = tm.GetRow(2).Length();
    if (zLength == 0.f) {
        return FLAT_NODE_DISTANCE;
    }
    // Dividing by the Z scale gives the distance in the node's own units: 100 world units at scale
    // 2 become 50, which the object matrix stretches back to 100 when drawing.
    return std::max(MIN_DISTANCE, distanceToTarget(node, target, t) / zLength);
}

float Camera::getFocusDistance(INode* node, const TimeValue t) {
    if (FocusSource(intParam(CAM_DOF_OVERRIDE_SOURCE, t)) == FocusSource::VALUE) {
        return pblock->GetFloat(CAM_DOF_OVERRIDE_FOCUS_DISTANCE, t);
    }
    INode* const focusNode = referenceParam<INode>(CAM_DOF_OVERRIDE_FOCUS_NODE, t);
    // With no focus node picked, focus falls back to the target distance.
    if (focusNode == nullptr || node == nullptr) {
        return getTargetDistance(node, t);
    }
    const Matrix3 tm = node->GetNodeTM(t);
    const Point3 view = Normalize(tm.VectorTransform(Point3(0.f, 0.f, -1.f)));
    const Point3 offset = focusNode->GetNodeTM(t).GetTrans() - tm.GetTrans();
    // Depth along the view axis, not the straight distance: a node 4 ahead and 3 to the side gives
    // 4, not 5.
    return std::max(MIN_DISTANCE, DotProd(offset, view));
}

std::array<Point3, 4> Camera::getConeCorners(INode* node, const TimeValue t) {
    // The cone ends at the plane of focus when the camera overrides it, otherwise at the target.
    const float d = pblock->GetInt(CAM_OVERRIDE_FOCUS_DISTANCE, t) != 0 ? getFocusDistance(node, t)
                                                                          : getTargetDistance(node, t);
    std::array<Point3, 4> corners;
    planeCorners(d, std::tan(GetFOV(t) / 2.f), GetCOREInterface()->GetRendImageAspect(), corners.data());
    return corners;
}

std::array<Point3, 8> Camera::getRangeCorners(const TimeValue t, const ParamID nearParam, const ParamID farParam) {
    const float halfFovTan = std::tan(GetFOV(t) / 2.f);
    const float aspect = GetCOREInterface()->GetRendImageAspect();
    std::array<Point3, 8> corners;
    planeCorners(pblock->GetFloat(nearParam, t), halfFovTan, aspect, corners.data());
    planeCorners(pblock->GetFloat(farParam, t), halfFovTan, aspect, corners.data() + 4);
    return corners;
}

TiltShiftProjection Camera::getTiltShiftProjection(const TimeValue t) {
    const float hs = pblock->GetFloat(CAM_HORIZONTAL_SHIFT, t);
    const float vs = pblock->GetFloat(CAM_VERTICAL_SHIFT, t);
    const float fov = GetFOV(t);
    const float e = std::tan(fov / 2.f);
    // At distance 1 the image is 2 * e wide, so a shift counts in image widths: 0.5 at a 90 degree
    // view gives x = 1. The vertical shift uses the width too.
    const float x = 2.f * hs * e;
    const float y = 2.f * vs * e;
    TiltShiftProjection result;
    result.shift = matrixFromAxes(Point3(1.f, 0.f, 0.f), Point3(0.f, 1.f, 0.f), Point3(x, y, 1.f), Point3(0.f, 0.f, 0.f));
    const float h = std::atan(std::sqrt(x * x + y * y));
    const float s = std::sqrt(hs * hs + vs * vs);
    // Tangent of the angle between the two edges of the shifted image, seen from the camera.
    // Without a shift it is simply tan(fov).
    const float m = std::tan(std::atan((2.f * s + 1.f) * e) - std::atan((2.f * s - 1.f) * e));
    const float c = std::cos(h);
    const float b = 2.f / c;
    const float a = m / (c * c);
    const float tanH = std::tan(h);
    const float d = std::sqrt(b * b + 4.f * a * m * (tanH * tanH + 1.f));
    // Root of a quadratic in the half-angle tangent. Unshifted at 60 degrees, m is 1.732 and d is
    // 4, so r is 0.577, which is tan(30 degrees), and the field of view comes back unchanged.
    float r = (d - b) / (2.f * a);
    // Beyond 90 degrees m turns negative, and so does the first root. Unshifted at 120 degrees it
    // is -0.577, and the other root gives 1.732, or tan(60 degrees).
    if (r < 0.f) {
        r = (-b - d) / (2.f * a);
    }
    result.fov = 2.f * std::atan(r);
    return result;
}

bool Camera::isConeShown(INode* node, const TimeValue t) {
    const int projection = intParam(CAM_PROJECTION, t);
    if (projection != int(CameraProjection::ORTHOGRAPHIC) && projection != int(CameraProjection::PERSPECTIVE)) {
        return false;
    }
    switch (ConeDisplay(intParam(CAM_SHOW_CONE, t))) {
    case ConeDisplay::ALWAYS:
        return true;
    case ConeDisplay::WHEN_SELECTED: {
        const Stack<INode*> selected = getSelectedSceneNodes();
        // The selection is searched for this very node, since several nodes can share one camera
        // object.
        return node != nullptr && std::find(selected.begin(), selected.end(), node) != selected.end();
    }
    default:
        return false;
    }
}

} // namespace Tulmar::Vantor
