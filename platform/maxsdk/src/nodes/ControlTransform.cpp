/*
 * Builds node transforms from three sub-controllers for position, rotation and scale, kept as
 * references 0, 1 and 2. Reading combines them into a local matrix and applies it to the parent
 * transform passed in; writing splits a matrix back into the three parts. The look-at controller
 * adds a target node as reference 3 and, while it has one, takes its orientation from the
 * direction to that node instead of the rotation controller. Helper functions stand in defaults
 * for an empty slot, so an incomplete controller still evaluates.
 */
#include "maxsdk/ControlTransform.h"

#include "maxsdk/INode.h"

#include "BuiltInClass.h"

namespace {

// The controller takes a four-part start value; a triple uses the first three and leaves the last
// at 0.
KeyedControl* newTriple(const Point3& initial) {
    return new KeyedControl(KeyedValue::Point3, Point4(initial, 0.f));
}

Point3 tripleAt(Control* control, const TimeValue t, Interval& valid, const Point3& fallback) {
    if (!control) {
        return fallback;
    }
    // Preset, so that a controller that writes nothing also yields the fallback.
    Point3 value = fallback;
    control->GetValue(t, &value, valid, CTRL_ABSOLUTE);
    return value;
}

// Takes the value as a copy because SetValue wants a pointer to something it may modify.
void setTriple(Control* control, const TimeValue t, Point3 value) {
    if (control) {
        control->SetValue(t, &value);
    }
}

} // namespace

// Clones the source's sub-controllers, so the two do not share keys. A part the source lacks keeps
// the current controller, and a source that is no transform controller, or is this one, changes
// nothing.
void TMControl::Copy(Control* from) {
    auto* source = dynamic_cast<TMControl*>(from);
    if (!source || source == this) {
        return;
    }
    RemapDir remap;
    if (Control* c = source->GetPositionController()) {
        SetPositionController(static_cast<Control*>(c->Clone(remap)));
    }
    if (Control* c = source->GetRotationController()) {
        SetRotationController(static_cast<Control*>(c->Clone(remap)));
    }
    if (Control* c = source->GetScaleController()) {
        SetScaleController(static_cast<Control*>(c->Clone(remap)));
    }
}

// The start values make an identity transform; a scale of 0 would collapse the node.
PRSControl::PRSControl() {
    ReplaceReference(0, newTriple(Point3(0.f, 0.f, 0.f)));
    ReplaceReference(1, newTriple(Point3(0.f, 0.f, 0.f)));
    ReplaceReference(2, newTriple(Point3(1.f, 1.f, 1.f)));
}

PRSControl::~PRSControl() {
    // One by one, so that targets deleted along the way leave empty slots (see INode).
    DeleteAllRefsFromMe();
}

Matrix3 PRSControl::localTM(const TimeValue t, Interval& valid) {
    const Point3 pos = tripleAt(mSubs[0], t, valid, Point3(0.f, 0.f, 0.f));
    const Point3 rot = tripleAt(mSubs[1], t, valid, Point3(0.f, 0.f, 0.f));
    const Point3 scale = tripleAt(mSubs[2], t, valid, Point3(1.f, 1.f, 1.f));
    // Points are row vectors, so the leftmost matrix acts first. With scale 2 and position (10, 0,
    // 0), the point (1, 0, 0) goes to (12, 0, 0); with the translation first it would be scaled as
    // well and end at (22, 0, 0).
    return ScaleMatrix(scale) * EulerToMatrix(rot) * TransMatrix(pos);
}

void PRSControl::GetValue(const TimeValue t, void* value, Interval& valid, GetSetMethod) {
    auto* tm = static_cast<Matrix3*>(value);
    *tm = localTM(t, valid) * *tm;
}

// Undoes localTM. The scale multiplies the rows of the rotation, so each row's length is its
// scale: a first row of (0, 2, 0) means an x scale of 2.
void PRSControl::SetValue(const TimeValue t, void* value, int, GetSetMethod) {
    const Matrix3& local = *static_cast<Matrix3*>(value);
    Point3 scale(local.GetRow(0).Length(), local.GetRow(1).Length(), local.GetRow(2).Length());
    Matrix3 rotation = local;
    // Lengths are never negative, so a mirror would otherwise be lost. A first row of (-2, 0, 0)
    // in a mirrored matrix gives scale -2 along (1, 0, 0), which multiplies back to the same row.
    if (local.Parity()) {
        // A mirrored transform: the mirror goes into the x scale.
        scale.x = -scale.x;
        rotation.SetRow(0, -rotation.GetRow(0));
    }
    setTriple(mSubs[0], t, local.GetTrans());
    setTriple(mSubs[1], t, MatrixToEuler(rotation));
    setTriple(mSubs[2], t, scale);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

void PRSControl::Copy(Control* from) {
    TMControl::Copy(from);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// Refuses null, so a slot can be replaced this way but not emptied.
BOOL PRSControl::setSub(const int i, Control* c) {
    if (!c) {
        return FALSE;
    }
    ReplaceReference(i, c);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return TRUE;
}

Animatable* PRSControl::SubAnim(const int i) {
    return i >= 0 && i < 3 ? mSubs[i] : nullptr;
}

MSTR PRSControl::SubAnimName(const int i) {
    static const wchar_t* const names[] = {L"Position", L"Rotation", L"Scale"};
    return i >= 0 && i < 3 ? MSTR(names[i]) : MSTR();
}

RefTargetHandle PRSControl::GetReference(const int i) {
    return i >= 0 && i < 3 ? mSubs[i] : nullptr;
}

void PRSControl::SetReference(const int i, RefTargetHandle target) {
    if (i >= 0 && i < 3) {
        mSubs[i] = dynamic_cast<Control*>(target);
    }
}

RefTargetHandle PRSControl::Clone(RemapDir& remap) {
    auto* copy = new PRSControl();
    for (int i = 0; i < 3; ++i) {
        // An empty slot leaves the copy with its default controller, whose value equals the
        // fallback localTM uses, so both evaluate alike.
        if (mSubs[i]) {
            copy->ReplaceReference(i, remap.CloneRef(mSubs[i]));
        }
    }
    BaseClone(this, copy, remap);
    return copy;
}

LookAtControl::~LookAtControl() {
    // The target goes first, while this is still a look-at controller that knows the slot.
    DeleteAllRefsFromMe();
}

void LookAtControl::GetValue(const TimeValue t, void* value, Interval& valid, GetSetMethod method) {
    // Without a target, for instance before SetTarget, the rotation controller is in charge again.
    if (!mTarget) {
        PRSControl::GetValue(t, value, valid, method);
        return;
    }
    auto* tm = static_cast<Matrix3*>(value);
    // The position is taken into world space first, since the target's position is in world space
    // too. Nothing else of the incoming transform is used.
    const Point3 pos = tripleAt(GetPositionController(), t, valid, Point3(0.f, 0.f, 0.f)) * *tm;
    const Point3 scale = tripleAt(GetScaleController(), t, valid, Point3(1.f, 1.f, 1.f));
    const Point3 target = mTarget->GetNodeTM(t, &valid).GetTrans();
    // The -z axis points at the target, x stays horizontal (world up is +z).
    Point3 z = (pos - target).Normalize();
    Point3 x = Point3(0.f, 0.f, 1.f) ^ z;
    // Straight above or below the target, z is parallel to world up and the cross product
    // vanishes, so the y axis takes its place. From (0, 0, 10) to the origin, z is (0, 0, 1),
    // which gives x = (1, 0, 0) and y = (0, 1, 0).
    if (x.Length() < 1e-6f) {
        x = Point3(0.f, 1.f, 0.f) ^ z;
    }
    x = x.Normalize();
    // Both factors are unit vectors at right angles, so y already has length 1.
    const Point3 y = z ^ x;
    *tm = ScaleMatrix(scale) * Matrix3(x, y, z, pos);
}

// Null removes the target.
RefResult LookAtControl::SetTarget(INode* target) {
    ReplaceReference(3, target);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return REF_SUCCEED;
}

INode* LookAtControl::GetTarget() {
    return mTarget;
}

RefTargetHandle LookAtControl::GetReference(const int i) {
    return i == 3 ? mTarget : PRSControl::GetReference(i);
}

// Slot 3 belongs to this class and the others go to the base, so code that adds a reference must
// number it from 4.
void LookAtControl::SetReference(const int i, RefTargetHandle target) {
    if (i == 3) {
        mTarget = dynamic_cast<INode*>(target);
    } else {
        PRSControl::SetReference(i, target);
    }
}

RefTargetHandle LookAtControl::Clone(RemapDir& remap) {
    auto* copy = new LookAtControl();
    for (int i = 0; i < 3; ++i) {
        if (Control* sub = static_cast<Control*>(PRSControl::GetReference(i))) {
            copy->ReplaceReference(i, remap.CloneRef(sub));
        }
    }
    // The target is shared, not copied: it is another node of the scene.
    copy->ReplaceReference(3, remap.FindMapping(mTarget) ? remap.FindMapping(mTarget) : mTarget);
    BaseClone(this, copy, remap);
    return copy;
}

Control* NewDefaultMatrix3Controller() {
    return new PRSControl();
}

// A null target is allowed and gives a controller that behaves like a plain PRS one until a target
// is set.
Control* CreateLookatControl(INode* target) {
    auto* control = new LookAtControl();
    if (target) {
        control->SetTarget(target);
    }
    return control;
}

ClassDesc* GetPRSControlDescriptor() {
    static MaxStandIn::Detail::BuiltInClass desc(L"Position/Rotation/Scale", CTRL_MATRIX3_CLASS_ID,
                                                 PRS_CONTROL_CLASS_ID, L"",
                                                 []() -> Animatable* { return new PRSControl(); });
    return &desc;
}

ClassDesc* GetLookAtControlDescriptor() {
    static MaxStandIn::Detail::BuiltInClass desc(L"LookAt", CTRL_MATRIX3_CLASS_ID, LOOKAT_CONTROL_CLASS_ID, L"",
                                                 []() -> Animatable* { return new LookAtControl(); });
    return &desc;
}
