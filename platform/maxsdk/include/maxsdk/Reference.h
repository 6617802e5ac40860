#pragma once

#include "maxsdk/Animatable.h"
#include "maxsdk/Time.h"

#include <map>
#include <vector>

class ReferenceTarget;
class ISave;
class ILoad;
using RefTargetHandle = ReferenceTarget*;
using RefMakerHandle = class ReferenceMaker*;
using RefMessage = unsigned int;
using PartID = ULONG_PTR;

enum RefResult { REF_FAIL = 0, REF_SUCCEED = 1, REF_DONTCARE = 2, REF_STOP = 3, REF_INVALID = 4 };
enum IOResult { IO_OK = 0, IO_END = 1, IO_ERROR = 2 };

// Reference messages used by the stand-in itself.
inline constexpr RefMessage REFMSG_TARGET_DELETED = 0x20;
inline constexpr RefMessage REFMSG_CHANGE = 0x50;
inline constexpr PartID PART_ALL = 0x800037FF;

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

    virtual IOResult Save(ISave*) { return IO_OK; }
    virtual IOResult Load(ILoad*) { return IO_OK; }
    virtual int RenderBegin(TimeValue, ULONG = 0) { return 0; }
    virtual int RenderEnd(TimeValue) { return 0; }

private:
    friend class ReferenceTarget;
    void unlinkFrom(ReferenceTarget* target);
    std::vector<ReferenceTarget*> mTargets;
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
    std::vector<ReferenceMaker*> mDependents;
};

/// Deep copy of a target and everything it refers to.
RefTargetHandle CloneRefHierarchy(RefTargetHandle target);

namespace MaxStandIn {
/// True when `target` is `maker` or refers to it, directly or through other targets: making
/// `maker` refer to `target` would then close a loop, along which change messages never end.
bool wouldLoop(ReferenceMaker* maker, ReferenceTarget* target);
} // namespace MaxStandIn
