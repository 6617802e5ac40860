/*
 * Turns the mouse messages of a sun's creation into the sun's matrix and its target node's
 * position, and tells whether a node hangs under the daylight assembly. The target and its point
 * are set at point 0 and read by the later points, so bind must come first and a creation must
 * start at point 0.
 */
#include "VantorMaxUtils/SunObject/SunCreation.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/SunObject/SunObject.h"

#include "maxsdk/LightInterfaces.h"

namespace Tulmar::Vantor {

namespace {

/// Keeps the sun and its target just off the plane they are placed on.
constexpr float LIFT = 0.001f;

Point3 snapped(ViewExp* vpt, const IPoint2& m) {
    IPoint2 screen;
    return vpt->SnapPoint(m, screen, nullptr, 0) + Point3(0.f, 0.f, LIFT);
}

} // namespace

bool isDaylightDriven(INode* node) {
    INode* parent = node ? node->GetParentNode() : nullptr;
    ::Object* object = parent ? parent->GetObjectRef() : nullptr;
    return object && object->ClassID() == DAYLIGHT_ASSEMBLY_CLASS_ID;
}

int SunCreateCallback::proc(ViewExp* vpt, const int msg, const int point, int, IPoint2 m, Matrix3& mat) {
    if (msg == MOUSE_FREEMOVE) {
        IPoint2 screen;
        vpt->SnapPreview(m, screen, nullptr, 0);
        return CREATE_CONTINUE;
    }
    if (msg == MOUSE_ABORT || !mSun) {
        return CREATE_ABORT;
    }
    if (msg != MOUSE_POINT && msg != MOUSE_MOVE) {
        return CREATE_CONTINUE;
    }
    if (point == 0) {
        // Setting the parameter also runs the sun's accessor.
        mSun->GetParamBlock(0)->SetValue(SUN_TARGETED, 0, TRUE);
        const Point3 at = snapped(vpt, m);
        mat.IdentityMatrix();
        mat.SetTrans(at);
        const Stack<INode*> nodes = nodesOfBaseObject(mSun);
        INode* node = nodes.empty() ? nullptr : nodes[0];
        // One callback serves every creation, so the previous sun's target must be dropped.
        // Without a node the target stays null and only its point is tracked.
        mTarget = nullptr;
        if (node && !isDaylightDriven(node)) {
            mSun->setTargeted(SUN_TARGET_DISTANCE, true);
            mTarget = node->GetTarget();
        }
        if (mTarget) {
            Matrix3 placed = TransMatrix(at);
            mTarget->SetNodeTM(0, placed);
        }
        mTargetPoint = at;
        return CREATE_CONTINUE;
    }
    if (point == 1) {
        mTargetPoint = snapped(vpt, m);
        if (mTarget) {
            Matrix3 placed = TransMatrix(mTargetPoint);
            mTarget->SetNodeTM(0, placed);
        }
        return CREATE_CONTINUE;
    }
    // The mouse's distance from the target becomes the height. With the target at (0, 0, 0.001)
    // and the mouse at (3, 4, 0.001) the rise is 5 and z becomes 5.002, while x and y stay as
    // first clicked.
    const float rise = Length(snapped(vpt, m) - mTargetPoint);
    Point3 at = mat.GetTrans();
    at.z = mTargetPoint.z + LIFT + rise;
    mat.SetTrans(at);
    return msg == MOUSE_MOVE ? CREATE_CONTINUE : CREATE_STOP;
}

} // namespace Tulmar::Vantor
