#include "maxsdk/Reference.h"

#include "maxsdk/Assets.h"
#include "maxsdk/MainThread.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace {

/// A maker's targets are in no order that means anything: the last of them is taken, so that targets released in the
/// order they were taken (after the list was turned round, see DeleteAllRefsFromMe) come off the end at no cost.
template <typename T> void eraseLastOne(std::vector<T>& items, const T& item) {
    if (const auto found = std::find(items.rbegin(), items.rend(), item); found != items.rend()) {
        items.erase(std::next(found).base());
    }
}

/// Each maker once, in the order it first became a dependent.
std::vector<ReferenceMaker*> uniqueInOrder(const MaxStandIn::DependentList& makers) {
    std::vector<ReferenceMaker*> out;
    // A material of many nodes has as many dependents: looked up in a hash set, not in the list so far.
    std::unordered_set<ReferenceMaker*> seen;
    for (ReferenceMaker* maker : makers) {
        if (seen.insert(maker).second) {
            out.push_back(maker);
        }
    }
    return out;
}

} // namespace

ReferenceMaker::~ReferenceMaker() {
    const std::vector<ReferenceTarget*> targets = mTargets;
    // Deleting one former target can delete others of the list, so each is looked up by its handle
    // before it is asked to go.
    std::set<AnimHandle> handles;
    for (auto target = targets.rbegin(); target != targets.rend(); ++target) {
        unlinkFrom(*target);
        handles.insert(GetHandleByAnim(*target));
    }
    for (const AnimHandle handle : handles) {
        if (auto* target = dynamic_cast<ReferenceTarget*>(GetAnimByHandle(handle))) {
            target->MaybeAutoDelete();
        }
    }
}

void ReferenceMaker::unlinkFrom(ReferenceTarget* target) {
    eraseLastOne(mTargets, target);
    target->mDependents.removeOne(this);
}

RefResult ReferenceMaker::ReplaceReference(const int which, RefTargetHandle target, const BOOL deleteOld) {
    MaxStandIn::requireMainThread("ReplaceReference");
    if (which < 0 || which >= NumRefs()) {
        return REF_FAIL;
    }
    RefTargetHandle old = GetReference(which);
    if (old == target) {
        return REF_SUCCEED;
    }
    if (MaxStandIn::wouldLoop(this, target)) {
        return REF_FAIL;
    }
    if (target) {
        target->mDependents.add(this);
        mTargets.push_back(target);
    }
    SetReference(which, target);
    if (old) {
        unlinkFrom(old);
        if (deleteOld) {
            old->MaybeAutoDelete();
        }
    }
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteReference(const int which) {
    return ReplaceReference(which, nullptr, TRUE);
}

RefResult ReferenceMaker::DeleteAllRefsFromMe() {
    // Released slot by slot, mostly in the order they were taken: turned round, each comes off the end of the list.
    std::reverse(mTargets.begin(), mTargets.end());
    for (int i = 0; i < NumRefs(); ++i) {
        if (GetReference(i)) {
            DeleteReference(i);
        }
    }
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteAllRefs() {
    return DeleteAllRefsFromMe();
}

void ReferenceMaker::EnumAuxFiles(AssetEnumCallback& callback, const DWORD flags) {
    if (!enumAuxFilesOnce(flags) || (flags & FILE_ENUM_DONT_RECURSE) != 0) {
        return;
    }
    for (int i = 0; i < NumRefs(); ++i) {
        if (ReferenceTarget* target = GetReference(i)) {
            target->EnumAuxFiles(callback, flags);
        }
    }
}

void ReferenceMaker::EnumRefHierarchy(RefEnumProc& proc) {
    const bool ownEnumeration = !proc.isEnumerating();
    if (ownEnumeration) {
        proc.BeginEnumeration();
    }
    std::vector<ReferenceMaker*> pending{this};
    while (!pending.empty()) {
        ReferenceMaker* maker = pending.back();
        pending.pop_back();
        if (proc.checkIfVisited(maker)) {
            continue;
        }
        const int answer = proc.proc(maker);
        if (answer == REF_ENUM_HALT) {
            break;
        }
        if (answer == REF_ENUM_SKIP) {
            continue;
        }
        // Pushed in reverse so that references are visited in slot order.
        for (int i = maker->NumRefs() - 1; i >= 0; --i) {
            if (ReferenceTarget* target = maker->GetReference(i)) {
                pending.push_back(target);
            }
        }
    }
    if (ownEnumeration) {
        proc.EndEnumeration();
    }
}

bool RefEnumProc::checkIfVisited(ReferenceMaker* maker) {
    if (!mPreventDuplicates) {
        return false;
    }
    return !mVisited.insert(Animatable::GetHandleByAnim(maker)).second;
}

void RefEnumProc::BeginEnumeration(const bool preventDuplicates) {
    mOpen = true;
    mPreventDuplicates = preventDuplicates;
    mVisited.clear();
}

void RefEnumProc::EndEnumeration() {
    mOpen = false;
    mVisited.clear();
}

SingleRefMaker::~SingleRefMaker() {
    DeleteAllRefsFromMe();
}

MaxSDK::SingleWeakRefMaker::~SingleWeakRefMaker() {
    ReplaceReference(0, nullptr, FALSE);
}

RefResult MaxSDK::SingleWeakRefMaker::NotifyRefChanged(const Interval&, RefTargetHandle, PartID&,
                                                       const RefMessage message, BOOL) {
    if (message == REFMSG_TARGET_DELETED) {
        mTarget = nullptr;
    }
    return REF_SUCCEED;
}

RefTargetHandle RemapDir::CloneRef(RefTargetHandle target) {
    if (!target) {
        return nullptr;
    }
    if (RefTargetHandle done = FindMapping(target)) {
        return done;
    }
    RefTargetHandle clone = target->Clone(*this);
    if (clone) {
        AddEntry(target, clone);
    }
    return clone;
}

RefTargetHandle RemapDir::FindMapping(RefTargetHandle from) const {
    const auto found = mClones.find(from);
    return found == mClones.end() ? nullptr : found->second;
}

ReferenceTarget::~ReferenceTarget() {
    const std::vector<ReferenceMaker*> dependents = uniqueInOrder(mDependents);
    for (ReferenceMaker* maker : dependents) {
        PartID part = PART_ALL;
        maker->NotifyRefChanged(FOREVER, this, part, REFMSG_TARGET_DELETED, TRUE);
    }
    for (ReferenceMaker* maker : dependents) {
        for (int i = 0; i < maker->NumRefs(); ++i) {
            if (maker->GetReference(i) == this) {
                maker->SetReference(i, nullptr);
            }
        }
    }
    // Whatever links remain (references not held in a slot) are dropped from the makers' side.
    for (ReferenceMaker* maker : mDependents) {
        eraseLastOne(maker->mTargets, static_cast<ReferenceTarget*>(this));
    }
    mDependents.clear();
}

RefResult ReferenceTarget::DeleteAllRefs() {
    for (ReferenceMaker* maker : uniqueInOrder(mDependents)) {
        for (int i = 0; i < maker->NumRefs(); ++i) {
            if (maker->GetReference(i) == this) {
                maker->ReplaceReference(i, nullptr, FALSE);
            }
        }
    }
    return ReferenceMaker::DeleteAllRefs();
}

RefResult ReferenceTarget::NotifyDependents(const Interval& changeInt, const PartID partID, const RefMessage message,
                                            const SClass_ID sclass, const BOOL propagate, RefTargetHandle target) {
    MaxStandIn::requireMainThread("NotifyDependents");
    for (ReferenceMaker* maker : uniqueInOrder(mDependents)) {
        // A dependent released by an earlier one in this round is not told any more.
        if (!mDependents.contains(maker)) {
            continue;
        }
        if (sclass != NOTIFY_ALL && maker->SuperClassID() != sclass) {
            continue;
        }
        PartID part = partID;
        const RefResult answer = maker->NotifyRefChanged(changeInt, target ? target : this, part, message, propagate);
        if (answer != REF_STOP && propagate && maker->IsRefTarget()) {
            static_cast<ReferenceTarget*>(maker)->NotifyDependents(changeInt, part, message, sclass, propagate);
        }
    }
    return REF_SUCCEED;
}

int ReferenceTarget::DoEnumDependents(DependentEnumProc* proc) {
    std::set<ReferenceMaker*> seen;
    std::vector<ReferenceMaker*> pending = uniqueInOrder(mDependents);
    for (size_t i = 0; i < pending.size(); ++i) {
        ReferenceMaker* maker = pending[i];
        if (!seen.insert(maker).second) {
            continue;
        }
        // 0: go on into the dependent's own dependents, 1: stop, 2: skip them.
        const int answer = proc->proc(maker);
        if (answer == 1) {
            return 1;
        }
        if (answer == 0 && maker->IsRefTarget()) {
            for (ReferenceMaker* next : uniqueInOrder(static_cast<ReferenceTarget*>(maker)->mDependents)) {
                pending.push_back(next);
            }
        }
    }
    return 0;
}

bool ReferenceTarget::HasRealDependents() {
    return std::any_of(mDependents.begin(), mDependents.end(),
                       [this](ReferenceMaker* maker) { return maker->IsRealDependency(this) != FALSE; });
}

void ReferenceTarget::MaybeAutoDelete() {
    if (HasRealDependents()) {
        return;
    }
    // Deleting a target releases its references, whose targets may then go in turn: a chain of 100,000 nodes would
    // nest as many destructors. Targets left without dependents while one is being deleted wait here, by handle
    // (something else may delete one meanwhile), and go once it is gone. They go in the order nested deletes would
    // start them: each one's own orphans, in the order it released them, before the next one waiting. A scene's
    // node is so deleted with its controllers, in one pass over the memory they share, not in one pass per level.
    thread_local std::vector<AnimHandle>* pending = nullptr;
    if (pending != nullptr) {
        pending->push_back(GetHandleByAnim(this));
        return;
    }
    std::vector<AnimHandle> orphans;
    pending = &orphans;
    struct Reset {
        ~Reset() { pending = nullptr; }
    } reset;
    // The next to go is at the back.
    std::vector<AnimHandle> waiting;
    const auto deleteAndCollect = [&orphans, &waiting](ReferenceTarget* target) {
        target->DeleteThis();
        waiting.insert(waiting.end(), orphans.rbegin(), orphans.rend());
        orphans.clear();
    };
    deleteAndCollect(this);
    while (!waiting.empty()) {
        auto* target = dynamic_cast<ReferenceTarget*>(GetAnimByHandle(waiting.back()));
        waiting.pop_back();
        if (target != nullptr && !target->HasRealDependents()) {
            deleteAndCollect(target);
        }
    }
}

void ReferenceTarget::BaseClone(ReferenceTarget* from, ReferenceTarget* to, RemapDir& remap) {
    if (from && to) {
        remap.AddEntry(from, to);
    }
}

bool MaxStandIn::wouldLoop(ReferenceMaker* maker, ReferenceTarget* target) {
    if (!target) {
        return false;
    }
    // A loop needs `maker` among what `target` refers to, directly or not; the same is `target` among the makers that
    // depend on `maker`, directly or not. Both searches go a step at a time, and the first to run out answers: a node
    // linked to the end of a deep chain costs the short side, not the whole chain.
    std::vector<ReferenceMaker*> down{target};
    std::set<ReferenceMaker*> seenDown{target};
    std::vector<ReferenceTarget*> up;
    std::set<ReferenceMaker*> seenUp;
    if (maker->IsRefTarget()) {
        up.push_back(static_cast<ReferenceTarget*>(maker));
        seenUp.insert(maker);
    } else {
        // Nothing can refer to a maker that is no target.
        return false;
    }
    while (!down.empty() && !up.empty()) {
        ReferenceMaker* next = down.back();
        down.pop_back();
        if (next == maker) {
            return true;
        }
        for (int i = 0; i < next->NumRefs(); ++i) {
            if (ReferenceTarget* ref = next->GetReference(i); ref && seenDown.insert(ref).second) {
                down.push_back(ref);
            }
        }
        ReferenceTarget* above = up.back();
        up.pop_back();
        for (ReferenceMaker* dependent : above->mDependents) {
            if (dependent == target) {
                return true;
            }
            if (dependent->IsRefTarget() && seenUp.insert(dependent).second) {
                up.push_back(static_cast<ReferenceTarget*>(dependent));
            }
        }
    }
    return false;
}

RefTargetHandle CloneRefHierarchy(RefTargetHandle target) {
    RemapDir remap;
    return remap.CloneRef(target);
}
