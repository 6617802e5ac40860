#pragma once

#include "max.h"

namespace Tulmar::Vantor {

class SunObject;

/// Whether the sun of `node` is placed by 3ds Max's daylight system: the node's parent holds the
/// daylight assembly. False for no node.
bool isDaylightDriven(INode* node);

/// The creation of a sun by mouse: the first click places the sun with its target under it, the
/// second places the target, and the move after it raises the sun above the target. One instance,
/// bound to the sun being created each time the sun asks for it.
class SunCreateCallback : public CreateMouseCallBack {
public:
    void bind(SunObject* sun) { mSun = sun; }
    int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override;

private:
    SunObject* mSun = nullptr;
    INode* mTarget = nullptr;
    Point3 mTargetPoint;
};

} // namespace Tulmar::Vantor
