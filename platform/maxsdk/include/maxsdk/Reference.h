#pragma once

#include "maxsdk/Animatable.h"
#include "maxsdk/DependentList.h"
#include "maxsdk/Time.h"

#include <map>
#include <unordered_set>
#include <vector>

class ReferenceTarget;
class ISave;
class ILoad;
using RefTargetHandle = ReferenceTarget*;
using RefMakerHandle = class ReferenceMaker*;
using RefMessage = unsigned int;
using PartID = ULONG_PTR;

namespace MaxStandIn {
bool wouldLoop(ReferenceMaker* maker, ReferenceTarget* target);
} // namespace MaxStandIn

enum RefResult { REF_FAIL = 0, REF_SUCCEED = 1, REF_DONTCARE = 2, REF_STOP = 3, REF_INVALID = 4 };
enum IOResult { IO_OK = 0, IO_END = 1, IO_ERROR = 2 };

// Reference messages used by the stand-in itself.
inline constexpr RefMessage REFMSG_TARGET_DELETED = 0x20;
inline constexpr RefMessage REFMSG_CHANGE = 0x50;
inline constexpr PartID PART_ALL = 0x800037FF;
inline constexpr PartID PART_TOPO = 1 << 0;
inline constexpr PartID PART_GEOM = 1 << 1;
/// The node transform: what a node tells its dependents when only its transform changed.
inline constexpr PartID PART_TM = 0x1000;

/// An object that holds references to targets. Each reference slot is stored by the class itself
/// (SetReference); the base remembers which targets it is registered with, so that links are
/// dropped even when the object is destroyed without releasing them.
class ReferenceMaker : public Animatable {
public:
    ~ReferenceMaker() override;

    virtual int NumRefs() { return 0; }
    virtual RefTargetHandle GetReference(int) { return nullptr; }
    /// Stores slot i; called by the reference machinery only.
    virtual void SetReference(int, RefTargetHandle) {}

    /// Makes slot `which` refer to `target`: registers as its dependent, stores it, and releases the
    /// former target, which deletes itself when `deleteOld` and nothing else really depends on it.
    /// A reference that would close a loop is refused (REF_FAIL).
    RefResult ReplaceReference(int which, RefTargetHandle target, BOOL deleteOld = TRUE);
    RefResult DeleteReference(int which);
    /// Releases every reference this object holds.
    RefResult DeleteAllRefsFromMe();
    /// Releases every reference this object holds and every reference held to it.
    virtual RefResult DeleteAllRefs();

    /// A target this object refers to has changed (or is going away).
    virtual RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) {
        return REF_DONTCARE;
    }
    /// False for references that must not keep the target alive.
    virtual BOOL IsRealDependency(ReferenceTarget*) { return TRUE; }
    virtual BOOL IsRefTarget() { return FALSE; }

    /// Passes the call on to every target this object refers to.
    void EnumAuxFiles(AssetEnumCallback& callback, DWORD flags) override;

    /// Runs `proc` over this object and, depth first, everything it refers to; each object is visited
    /// once per enumeration (see RefEnumProc::BeginEnumeration).
    void EnumRefHierarchy(class RefEnumProc& proc);

    virtual IOResult Save(ISave*) { return IO_OK; }
    virtual IOResult Load(ILoad*) { return IO_OK; }
    virtual int RenderBegin(TimeValue, ULONG = 0) { return 0; }
    virtual int RenderEnd(TimeValue) { return 0; }

private:
    friend class ReferenceTarget;
    void unlinkFrom(ReferenceTarget* target);
    std::vector<ReferenceTarget*> mTargets;
};

/// RenderBegin flag: the render is a material editor sample slot's preview.
inline constexpr ULONG RENDERBEGIN_IN_MEDIT = 1;

inline constexpr int REF_ENUM_CONTINUE = 0;
inline constexpr int REF_ENUM_HALT = 1;
inline constexpr int REF_ENUM_SKIP = 2;

/// Visits a reference hierarchy. Between BeginEnumeration and EndEnumeration each object is visited
/// once, however many hierarchies are enumerated; without an open enumeration each EnumRefHierarchy
/// call opens and closes its own.
class RefEnumProc {
public:
    virtual ~RefEnumProc() = default;
    /// REF_ENUM_CONTINUE goes on into the object's references, REF_ENUM_SKIP passes over them,
    /// REF_ENUM_HALT ends the enumeration.
    virtual int proc(ReferenceMaker* maker) = 0;
    /// True when the object was met before in this enumeration; marks it otherwise.
    virtual bool checkIfVisited(ReferenceMaker* maker);
    void BeginEnumeration(bool preventDuplicates = true);
    void EndEnumeration();
    bool isEnumerating() const { return mOpen; }

private:
    bool mOpen = false;
    bool mPreventDuplicates = true;
    /// Asked once per object visited: a hierarchy of 100,000 nodes must not cost their square.
    std::unordered_set<AnimHandle> mVisited;
};

/// Called for each dependent; answering non-zero stops the enumeration.
class DependentEnumProc {
public:
    virtual ~DependentEnumProc() = default;
    virtual int proc(ReferenceMaker* maker) = 0;
};

/// Keeps the copies made while cloning a reference hierarchy, so that shared targets are cloned once.
class RemapDir {
public:
    /// The clone of `target`: the one made earlier in this copy, else a new one.
    RefTargetHandle CloneRef(RefTargetHandle target);
    RefTargetHandle FindMapping(RefTargetHandle from) const;
    void AddEntry(RefTargetHandle from, RefTargetHandle to) { mClones[from] = to; }

private:
    std::map<RefTargetHandle, RefTargetHandle> mClones;
};

/// An object others can refer to. It tells its dependents about changes, and about its end.
class ReferenceTarget : public ReferenceMaker {
public:
    /// Tells the dependents (each dependent once per reference) and clears their slots.
    ~ReferenceTarget() override;

    BOOL IsRefTarget() override { return TRUE; }
    RefResult DeleteAllRefs() override;

    /// Sends `message` to every dependent whose super class matches `sclass` (NOTIFY_ALL: every one);
    /// with `propagate`, a dependent that is itself a target passes it on unless it answered REF_STOP.
    RefResult NotifyDependents(const Interval& changeInt, PartID partID, RefMessage message,
                               SClass_ID sclass = NOTIFY_ALL, BOOL propagate = TRUE, RefTargetHandle target = nullptr);
    virtual int DoEnumDependents(DependentEnumProc* proc);
    int NumDependents() const { return int(mDependents.size()); }
    bool HasRealDependents();
    /// Deletes the object when nothing really depends on it any more.
    void MaybeAutoDelete();

    virtual RefTargetHandle Clone(RemapDir&) { return nullptr; }
    /// Copies the base data of `from` into `to` after a Clone; classes extend it.
    virtual void BaseClone(ReferenceTarget* from, ReferenceTarget* to, RemapDir& remap);

private:
    friend class ReferenceMaker;
    friend bool MaxStandIn::wouldLoop(ReferenceMaker* maker, ReferenceTarget* target);
    MaxStandIn::DependentList mDependents;
};

/// Deep copy of a target and everything it refers to.
RefTargetHandle CloneRefHierarchy(RefTargetHandle target);

/// Holds one strong reference, for code that must keep a target alive without being an object of
/// the scene itself. Its owner creates and destroys it; DeleteThis does nothing.
class SingleRefMaker : public ReferenceMaker {
public:
    ~SingleRefMaker() override;
    void SetRef(RefTargetHandle target) { ReplaceReference(0, target); }
    RefTargetHandle GetRef() const { return mTarget; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? mTarget : nullptr; }
    void SetReference(int i, RefTargetHandle target) override {
        if (i == 0) {
            mTarget = target;
        }
    }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }
    void DeleteThis() override {}

private:
    RefTargetHandle mTarget = nullptr;
};

namespace MaxSDK {

/// Watches one target without keeping it alive. The reference is cleared when the target goes away;
/// every message is passed on to this object's own dependents. Its owner creates and destroys it.
class SingleWeakRefMaker : public ReferenceTarget {
public:
    ~SingleWeakRefMaker() override;
    /// Watches `target` instead; the former target is released without being deleted.
    void SetRef(RefTargetHandle target) { ReplaceReference(0, target, FALSE); }
    RefTargetHandle GetRef() const { return mTarget; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? mTarget : nullptr; }
    void SetReference(int i, RefTargetHandle target) override {
        if (i == 0) {
            mTarget = target;
        }
    }
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage message, BOOL) override;
    void GetClassName(MSTR& name) override { name = MSTR(L"MaxSDK.SingleWeakRefMaker"); }
    void DeleteThis() override {}

private:
    RefTargetHandle mTarget = nullptr;
};

} // namespace MaxSDK

namespace MaxStandIn {
/// True when `target` is `maker` or refers to it, directly or through other targets: making
/// `maker` refer to `target` would then close a loop, along which change messages never end.
bool wouldLoop(ReferenceMaker* maker, ReferenceTarget* target);
} // namespace MaxStandIn
