#pragma once

// Controllers that tie a node to other nodes, the list controller and controller wrappers.

#include "maxsdk/ControlTransform.h"
#include "maxsdk/FunctionPublishing.h"

#include <vector>

inline const Class_ID LINKCTRL_CLASSID(0x873fe764, 0xaabe8601);
inline const Class_ID PATH_CONSTRAINT_CLASS_ID(0x00002011, 0);
inline const Class_ID ATTACH_CONTROL_CLASS_ID(0xbb27e611, 0xa72f43e7);
/// The host's list controller of transforms (the list interface is what callers look for).
inline const Class_ID TM_LIST_CONTROL_CLASS_ID(0x5f3a0010, 0x2b6e0010);

/// The interface a list controller answers (GetInterface): the controllers it adds up.
#define LIST_CONTROLLER_INTERFACE Interface_ID(0x444e7687, 0x722e6e36)

class IListControl : public BaseInterface {
public:
    Interface_ID GetID() override { return LIST_CONTROLLER_INTERFACE; }
    virtual int GetListCount() = 0;
    /// Null for an index outside the list.
    virtual Control* GetSubCtrl(int i) = 0;
    virtual int GetActive() = 0;
};

/// The controller interface (GetInterface(ULONG)) of a controller that wraps another one.
inline constexpr ULONG I_WRAPPER_CONTROL = 4816;

class IWrapperControl {
public:
    virtual ~IWrapperControl() = default;
    /// The controller inside; null when empty.
    virtual Control* GetWrappedControl() = 0;
    /// Puts `control` inside (held as a reference); FALSE for null.
    virtual BOOL SetWrappedControl(Control* control) = 0;
    /// Whether the wrapper is switched on: controllers meant for the node go into the innermost
    /// wrapper that is.
    virtual BOOL IsWrapping() = 0;
};

/// A transform controller that links the node to other nodes over time.
class ILinkCtrl : public TMControl {
public:
    virtual int GetNumTargets() = 0;
    /// Null for an index outside the targets (or a target that was deleted).
    virtual INode* GetNode(int i) = 0;
    virtual TimeValue GetLinkTime(int i) = 0;
};

/// A position controller that moves the node along shapes.
class IPathPosition : public Control {
public:
    SClass_ID SuperClassID() override { return CTRL_POSITION_CLASS_ID; }
    virtual int GetNumTargets() = 0;
    /// Null for an index outside the targets (or a target that was deleted).
    virtual INode* GetNode(int i) = 0;
};

/// A position controller that pins the node to a surface of another node.
class IAttachCtrl : public Control {
public:
    SClass_ID SuperClassID() override { return CTRL_POSITION_CLASS_ID; }
    virtual BOOL SetObject(INode* node) = 0;
    virtual INode* GetObject() = 0;
};

namespace MaxStandIn::Detail {

/// Target nodes held as references 0..n-1; a deleted node leaves its slot empty. The count is
/// saved (chunk 0x0200) so that a loaded controller has its slots before the references arrive.
class NodeTargets {
public:
    int count() const { return int(mNodes.size()); }
    INode* at(const int i) const { return i >= 0 && i < count() ? mNodes[size_t(i)] : nullptr; }
    /// For SetReference: FALSE when `i` is not a slot.
    bool set(int i, RefTargetHandle target);
    /// A new empty slot; its index.
    int addSlot();
    void removeSlot(int i);
    /// Drops target i of `owner` (whose references these slots are): later targets move down one slot.
    void removeTarget(ReferenceMaker& owner, int i);
    /// Gives `copy` (whose references `copyTargets` are) the clone's targets: a node's copy when the same
    /// copy made one, else the node itself.
    void cloneInto(ReferenceMaker& copy, NodeTargets& copyTargets, RemapDir& remap) const;
    void resize(int n) { mNodes.resize(size_t(n < 0 ? 0 : n), nullptr); }
    IOResult save(ISave* isave) const;
    /// Handles the count chunk; FALSE for other chunks.
    bool load(ILoad* iload, IOResult& result);

private:
    std::vector<INode*> mNodes;
};

} // namespace MaxStandIn::Detail

/// Links the node to the target whose link time is the latest at or before t: its transform is the
/// controller's offset (SetValue) times that target's world transform; before the first link it is
/// the offset times the node's parent, as usual.
class LinkControl : public ILinkCtrl {
public:
    ~LinkControl() override;
    Class_ID ClassID() override { return LINKCTRL_CLASSID; }
    void GetClassName(MSTR& name) override { name = MSTR(L"Link Constraint"); }
    void GetValue(TimeValue t, void* value, Interval& valid, GetSetMethod method = CTRL_ABSOLUTE) override;
    /// Takes the local transform (Matrix3*) as the offset.
    void SetValue(TimeValue t, void* value, int commit = 1, GetSetMethod method = CTRL_ABSOLUTE) override;

    int GetNumTargets() override { return mTargets.count(); }
    INode* GetNode(int i) override { return mTargets.at(i); }
    /// TIME_NegInfinity for an index outside the targets.
    TimeValue GetLinkTime(int i) override;
    /// Links to `node` from `t` on (kept in time order); FALSE for null.
    BOOL AddNewLink(INode* node, TimeValue t);
    BOOL DeleteTarget(int i);

    int NumRefs() override { return mTargets.count(); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    MaxStandIn::Detail::NodeTargets mTargets;
    std::vector<TimeValue> mTimes;
    Matrix3 mOffset;
};

/// Holds the shapes a node follows, with their weights. The stand-in does not move the node along
/// them: GetValue leaves the position it is given as it is.
class PathPosition : public IPathPosition {
public:
    ~PathPosition() override;
    Class_ID ClassID() override { return PATH_CONSTRAINT_CLASS_ID; }
    void GetClassName(MSTR& name) override { name = MSTR(L"Path Constraint"); }
    void GetValue(TimeValue, void*, Interval&, GetSetMethod = CTRL_ABSOLUTE) override {}
    void SetValue(TimeValue, void*, int = 1, GetSetMethod = CTRL_ABSOLUTE) override {}

    int GetNumTargets() override { return mTargets.count(); }
    INode* GetNode(int i) override { return mTargets.at(i); }
    /// FALSE for null.
    BOOL AppendTarget(INode* node, float weight = 50.f);
    /// 0 for an index outside the targets.
    float GetTargetWeight(int i);
    BOOL DeleteTarget(int i);

    int NumRefs() override { return mTargets.count(); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    MaxStandIn::Detail::NodeTargets mTargets;
    std::vector<float> mWeights;
};

/// Holds the node whose surface the node is attached to (reference 0). The stand-in does not pin
/// the node to it: GetValue leaves the position it is given as it is.
class AttachControl : public IAttachCtrl {
public:
    ~AttachControl() override;
    Class_ID ClassID() override { return ATTACH_CONTROL_CLASS_ID; }
    void GetClassName(MSTR& name) override { name = MSTR(L"Attachment"); }
    void GetValue(TimeValue, void*, Interval&, GetSetMethod = CTRL_ABSOLUTE) override {}
    void SetValue(TimeValue, void*, int = 1, GetSetMethod = CTRL_ABSOLUTE) override {}
    /// Null detaches.
    BOOL SetObject(INode* node) override;
    INode* GetObject() override { return mNode; }

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override;

private:
    INode* mNode = nullptr;
};

/// A list of transform controllers applied in order, each to the result of the ones before (so a
/// later entry works inside the space the earlier ones give); SetValue goes to the active one.
class TMListControl : public TMControl, public IListControl {
public:
    ~TMListControl() override;
    Class_ID ClassID() override { return TM_LIST_CONTROL_CLASS_ID; }
    void GetClassName(MSTR& name) override { name = MSTR(L"Transform List"); }
    BaseInterface* GetInterface(Interface_ID id) override;
    using TMControl::GetInterface;
    void GetValue(TimeValue t, void* value, Interval& valid, GetSetMethod method = CTRL_ABSOLUTE) override;
    void SetValue(TimeValue t, void* value, int commit = 1, GetSetMethod method = CTRL_ABSOLUTE) override;

    int GetListCount() override { return int(mSubs.size()); }
    Control* GetSubCtrl(int i) override;
    int GetActive() override { return mActive; }
    /// FALSE for an index outside the list.
    BOOL SetActive(int i);
    /// Appends a transform controller (held as a reference); FALSE for null or one of another kind.
    BOOL Append(Control* control);

    int NumSubs() override { return GetListCount(); }
    Animatable* SubAnim(int i) override { return GetSubCtrl(i); }
    int NumRefs() override { return GetListCount(); }
    RefTargetHandle GetReference(int i) override { return GetSubCtrl(i); }
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    std::vector<Control*> mSubs;
    int mActive = 0;
};

/// A transform controller wrapping another (reference 0): it answers I_WRAPPER_CONTROL and gives
/// the wrapped controller's value (the parent's transform unchanged when empty).
class WrapperControl : public TMControl, public IWrapperControl {
public:
    explicit WrapperControl(BOOL wrapping = TRUE)
        : mWrapping(wrapping) {}
    ~WrapperControl() override;
    Class_ID ClassID() override { return Class_ID(0x5f3a0011, 0x2b6e0011); }
    void GetClassName(MSTR& name) override { name = MSTR(L"Wrapper"); }
    void* GetInterface(ULONG id) override;
    using TMControl::GetInterface;
    void GetValue(TimeValue t, void* value, Interval& valid, GetSetMethod method = CTRL_ABSOLUTE) override;
    void SetValue(TimeValue t, void* value, int commit = 1, GetSetMethod method = CTRL_ABSOLUTE) override;

    Control* GetWrappedControl() override { return mInner; }
    BOOL SetWrappedControl(Control* control) override;
    BOOL IsWrapping() override { return mWrapping; }
    void SetWrapping(BOOL on) { mWrapping = on; }

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? mInner : nullptr; }
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override;

private:
    Control* mInner = nullptr;
    BOOL mWrapping;
};

ClassDesc* GetLinkControlDescriptor();
ClassDesc* GetPathPositionDescriptor();
ClassDesc* GetAttachControlDescriptor();
ClassDesc* GetTMListControlDescriptor();
