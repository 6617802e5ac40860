#pragma once

// Controllers that animate a node's transform.

#include "maxsdk/ControlValues.h"
#include "maxsdk/Controller.h"

class ClassDesc;
class INode;

// Controller super classes.
inline constexpr SClass_ID CTRL_FLOAT_CLASS_ID = 0x9003;
inline constexpr SClass_ID CTRL_POINT3_CLASS_ID = 0x900b;
inline constexpr SClass_ID CTRL_MATRIX3_CLASS_ID = 0x9008;
inline constexpr SClass_ID CTRL_POSITION_CLASS_ID = 0x900c;
inline constexpr SClass_ID CTRL_ROTATION_CLASS_ID = 0x900d;
inline constexpr SClass_ID CTRL_SCALE_CLASS_ID = 0x900e;

inline const Class_ID PRS_CONTROL_CLASS_ID(0x2005, 0);
inline const Class_ID LOOKAT_CONTROL_CLASS_ID(0x2004, 0);

/// A controller of a node's transform. GetValue takes the parent's world transform in `value`
/// (a Matrix3*) and turns it into the node's world transform; SetValue takes the node's new world
/// transform relative to the parent (absolute: local transform; commit ignored).
class TMControl : public Control {
public:
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    virtual BOOL SetPositionController(Control*) { return FALSE; }
    virtual BOOL SetRotationController(Control*) { return FALSE; }
    virtual BOOL SetScaleController(Control*) { return FALSE; }
    /// Look-at controllers aim at a target node; others ignore it.
    virtual RefResult SetTarget(INode*) { return REF_FAIL; }
    virtual INode* GetTarget() { return nullptr; }
    /// A new controller animating the same values (the sub-controllers are copied).
    virtual void Copy(Control* from);
};

/// Position, rotation (Euler angles) and scale, each a keyed controller of three floats. The local
/// transform is Scale * Rotate * Translate.
class PRSControl : public TMControl {
public:
    PRSControl();
    ~PRSControl() override;

    Class_ID ClassID() override { return PRS_CONTROL_CLASS_ID; }
    void GetClassName(MSTR& name) override { name = MSTR(L"Position/Rotation/Scale"); }
    void GetValue(TimeValue t, void* value, Interval& valid, GetSetMethod method = CTRL_ABSOLUTE) override;
    void SetValue(TimeValue t, void* value, int commit = 1, GetSetMethod method = CTRL_ABSOLUTE) override;
    /// The local transform at t.
    Matrix3 localTM(TimeValue t, Interval& valid);

    Control* GetPositionController() override { return mSubs[0]; }
    Control* GetRotationController() override { return mSubs[1]; }
    Control* GetScaleController() override { return mSubs[2]; }
    BOOL SetPositionController(Control* c) override { return setSub(0, c); }
    BOOL SetRotationController(Control* c) override { return setSub(1, c); }
    BOOL SetScaleController(Control* c) override { return setSub(2, c); }
    void Copy(Control* from) override;

    int NumSubs() override { return 3; }
    Animatable* SubAnim(int i) override;
    MSTR SubAnimName(int i) override;
    int NumRefs() override { return 3; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override;

private:
    BOOL setSub(int i, Control* c);
    Control* mSubs[3] = {nullptr, nullptr, nullptr};
};

/// A PRS controller whose rotation aims the node's -z axis at a target node (its y axis up).
class LookAtControl : public PRSControl {
public:
    ~LookAtControl() override;
    Class_ID ClassID() override { return LOOKAT_CONTROL_CLASS_ID; }
    void GetClassName(MSTR& name) override { name = MSTR(L"LookAt"); }
    void GetValue(TimeValue t, void* value, Interval& valid, GetSetMethod method = CTRL_ABSOLUTE) override;
    RefResult SetTarget(INode* target) override;
    INode* GetTarget() override;
    int NumRefs() override { return 4; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefTargetHandle Clone(RemapDir& remap) override;

private:
    INode* mTarget = nullptr;
};

/// A new PRS controller at identity.
Control* NewDefaultMatrix3Controller();
/// A new look-at controller; `target` may be null.
Control* CreateLookatControl(INode* target = nullptr);
ClassDesc* GetPRSControlDescriptor();
ClassDesc* GetLookAtControlDescriptor();
