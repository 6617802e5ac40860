/*
 * Stores a parameter block's values as one table per parameter, in the order of the descriptor,
 * and presents the targets and controllers in them as one flat run of references. Lookups by id go
 * through paramIndex, which first lets sync add rows for parameters the descriptor has gained.
 * Changes that can be undone pass through commit or commitElement, which put a ValueRestore while
 * the hold is open, store the values with assign or assignElement, and then announce them with
 * changed. Storing moves references out of and into the slots with ReplaceReference, which comes
 * back through SetReference to fill the value.
 */
#include "maxsdk/ParamBlock.h"

#include "maxsdk/Controller.h"
#include "maxsdk/Hold.h"

#include <algorithm>
#include <set>

namespace {

// Animatable types count as well: each of their elements has a reference slot for a controller,
// even while it has none.
bool holdsRefs(const ParamDef& def) {
    return is_ref_type(def.type) || is_animatable_type(def.type);
}

/// The target an element holds as a reference: its value for reference types, else its controller.
ReferenceTarget* heldTarget(const PB2Value& value) {
    return value.r ? value.r : static_cast<ReferenceTarget*>(value.control);
}

/// Keeps the targets an undo record may put back alive for as long as the record exists.
class RefKeeper : public ReferenceMaker {
public:
    explicit RefKeeper(const std::set<ReferenceTarget*>& targets) {
        // The slots must exist first, as ReplaceReference stores each target through SetReference.
        mRefs.resize(targets.size(), nullptr);
        int i = 0;
        for (ReferenceTarget* target : targets) {
            ReplaceReference(i++, target);
        }
    }
    // Lets the targets go while mRefs and the overrides that serve it still exist.
    ~RefKeeper() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return int(mRefs.size()); }
    RefTargetHandle GetReference(const int i) override { return mRefs[size_t(i)]; }
    void SetReference(const int i, RefTargetHandle target) override { mRefs[size_t(i)] = target; }
    // Compares addresses only and does not follow the pointer it is asked about.
    bool holds(ReferenceTarget* target) const { return std::find(mRefs.begin(), mRefs.end(), target) != mRefs.end(); }

private:
    std::vector<RefTargetHandle> mRefs;
};

// A set, so a target found in both tables, or in several elements, takes a single slot in the
// keeper.
std::set<ReferenceTarget*> targetsOf(const Tab<PB2Value>& a, const Tab<PB2Value>& b) {
    std::set<ReferenceTarget*> targets;
    for (const Tab<PB2Value>* values : {&a, &b}) {
        for (const PB2Value& value : *values) {
            if (ReferenceTarget* target = heldTarget(value)) {
                targets.insert(target);
            }
        }
    }
    return targets;
}

} // namespace

/// Undo of a change to one parameter's values, or to its element `tab` alone (then `before` and `after` hold that
/// element only). Targets that were deleted in the meantime by other means come back as empty values.
class IParamBlock2::ValueRestore : public RestoreObj {
public:
    ValueRestore(IParamBlock2* block, const ParamID id, const int tab, Tab<PB2Value> before, Tab<PB2Value> after)
        : mBlock(Animatable::GetHandleByAnim(block))
        , mId(id)
        , mTab(tab)
        , mBefore(std::move(before))
        , mAfter(std::move(after))
        , mKeeper(targetsOf(mBefore, mAfter)) {}
    void Restore(int) override { apply(mBefore); }
    void Redo() override { apply(mAfter); }
    MSTR Description() override { return MSTR(L"Parameter Changed"); }

private:
    // Works on its own copy of the values, so emptying an element here leaves the record intact
    // for the next undo or redo.
    void apply(Tab<PB2Value> values) {
        auto* block = dynamic_cast<IParamBlock2*>(Animatable::GetAnimByHandle(mBlock));
        // The index is looked up from the id each time; it is -1 if the block is gone or the id is
        // unknown.
        const int index = block ? block->paramIndex(mId) : -1;
        if (index < 0) {
            return;
        }
        for (PB2Value& value : values) {
            if (value.r && !mKeeper.holds(value.r)) {
                value.r = nullptr;
            }
            // The animated flag goes with the controller, so that the element falls back to a
            // plain constant.
            if (value.control && !mKeeper.holds(value.control)) {
                value.control = nullptr;
                value.flags &= BYTE(~P_VALUE_ANIMATED);
            }
        }
        // With a tab, values has one element, at position 0. The table may have become shorter
        // since, hence the check on its count.
        if (mTab < 0) {
            block->assign(index, values);
        } else if (mTab < block->mValues[size_t(index)].Count()) {
            block->assignElement(index, mTab, values[0]);
        }
        block->changed(mId, mTab);
    }

    AnimHandle mBlock;
    ParamID mId;
    int mTab;
    Tab<PB2Value> mBefore;
    Tab<PB2Value> mAfter;
    // Must stay declared after mBefore and mAfter: members are initialised in declaration order,
    // and this one is built from both.
    RefKeeper mKeeper;
};

IParamBlock2::IParamBlock2(ParamBlockDesc2* desc, ReferenceMaker* owner)
    : mDesc(desc)
    , mOwner(owner) {
    sync();
}

// Only appends, so row i of mValues keeps matching index i of the descriptor and values already
// set stay untouched.
void IParamBlock2::sync() {
    while (int(mValues.size()) < mDesc->Count()) {
        mValues.push_back(defaults(int(mValues.size())));
    }
}

int IParamBlock2::paramIndex(const ParamID id) {
    sync();
    return mDesc->IDtoIndex(id);
}

IParamBlock2::~IParamBlock2() = default;

Class_ID IParamBlock2::ClassID() {
    return Class_ID(PARAMETER_BLOCK2_CLASS_ID, 0);
}

SClass_ID IParamBlock2::SuperClassID() {
    return PARAMETER_BLOCK2_CLASS_ID;
}

// The post-load info is null until Load has read the block to its end.
BaseInterface* IParamBlock2::GetInterface(const Interface_ID id) {
    if (id == IPARAMBLOCK2POSTLOADINFO_ID) {
        return mPostLoad.get();
    }
    return ReferenceTarget::GetInterface(id);
}

// A table starts with tab_size copies of the start value, and any other parameter with one
// element.
Tab<PB2Value> IParamBlock2::defaults(const int index) {
    const ParamDef& def = mDesc->GetParamDefByIndex(index);
    const PB2Value value = def.StartValue();
    Tab<PB2Value> values;
    const int count = def.IsTable() ? def.tab_size : 1;
    for (int i = 0; i < count; ++i) {
        values.Append(1, &value);
    }
    return values;
}

ParamType2 IParamBlock2::GetParameterType(const ParamID id) {
    const int index = paramIndex(id);
    return index < 0 ? ParamType2(-1) : mDesc->GetParamDefByIndex(index).type;
}

int IParamBlock2::IDtoIndex(const ParamID id) {
    return paramIndex(id);
}

ParamID IParamBlock2::IndextoID(const int index) {
    return mDesc->IndextoID(index);
}

// Counts the descriptor, which can be ahead of mValues until sync has run.
int IParamBlock2::NumParams() {
    return mDesc->Count();
}

ParamDef& IParamBlock2::GetParamDef(const ParamID id) {
    return mDesc->GetParamDef(id);
}

IParamMap2* IParamBlock2::GetMap(const MapID mapId) {
    const auto found = mMaps.find(mapId);
    return found == mMaps.end() ? nullptr : found->second;
}

void IParamBlock2::SetMap(IParamMap2* map, const MapID mapId) {
    mMaps[mapId] = map;
}

// References.

const std::vector<int>& IParamBlock2::refStarts() {
    // Entry i is the first reference of parameter i, and one extra entry at the end holds the
    // total. Element counts of 2, 0 and 3 give 0, 2, 2, 5. The list is rebuilt when sync has added
    // rows, which changes the expected size, or when assign has cleared it.
    if (mRefStarts.size() != mValues.size() + 1) {
        mRefStarts.assign(1, 0);
        for (size_t i = 0; i < mValues.size(); ++i) {
            const int count = holdsRefs(mDesc->GetParamDefByIndex(int(i))) ? mValues[i].Count() : 0;
            mRefStarts.push_back(mRefStarts.back() + count);
        }
    }
    return mRefStarts;
}

int IParamBlock2::firstRef(const int index) {
    return refStarts()[size_t(index)];
}

// With starts 0, 2, 2, 5, reference 2 finds the entry 5 at position 3 and steps back to index 2,
// tab 0; parameter 1, which has no references, is passed over.
bool IParamBlock2::findRef(const int ref, int& index, int& tab) {
    const std::vector<int>& starts = refStarts();
    if (ref < 0 || ref >= starts.back()) {
        return false;
    }
    // The last parameter starting at or before `ref`: parameters without references start where the next does.
    index = int(std::upper_bound(starts.begin(), starts.end(), ref) - starts.begin()) - 1;
    tab = ref - starts[size_t(index)];
    return true;
}

// Uses the extra last entry of the starts, which is the total.
int IParamBlock2::NumRefs() {
    return firstRef(int(mValues.size()));
}

RefTargetHandle IParamBlock2::GetReference(const int i) {
    int index = 0;
    int tab = 0;
    return findRef(i, index, tab) ? heldTarget(mValues[size_t(index)][tab]) : nullptr;
}

void IParamBlock2::SetReference(const int i, RefTargetHandle target) {
    int index = 0;
    int tab = 0;
    if (!findRef(i, index, tab)) {
        return;
    }
    PB2Value& value = mValues[size_t(index)][tab];
    // A reference type keeps the target itself; for the others the slot belongs to the controller.
    if (is_ref_type(mDesc->GetParamDefByIndex(index).type)) {
        value.r = target;
        return;
    }
    // A target that is not a Control leaves the slot empty, and the flag follows what was stored.
    value.control = dynamic_cast<Control*>(target);
    if (value.control) {
        value.flags |= P_VALUE_ANIMATED;
    } else {
        value.flags &= BYTE(~P_VALUE_ANIMATED);
    }
}

RefResult IParamBlock2::NotifyRefChanged(const Interval&, RefTargetHandle target, PartID&, const RefMessage message,
                                         BOOL) {
    if (message == REFMSG_CHANGE) {
        // The search does not stop at a match, so a target held by several elements is reported
        // for the last of them.
        for (int i = 0; i < int(mValues.size()); ++i) {
            const Tab<PB2Value>& values = mValues[size_t(i)];
            for (int tab = 0; tab < values.Count(); ++tab) {
                if (target && heldTarget(values[tab]) == target) {
                    mLastNotifyId = mDesc->IndextoID(i);
                    mLastNotifyTab = tab;
                }
            }
        }
    }
    return REF_SUCCEED;
}

void IParamBlock2::assign(const int index, const Tab<PB2Value>& next) {
    Tab<PB2Value>& values = mValues[size_t(index)];
    const bool refs = holdsRefs(mDesc->GetParamDefByIndex(index));
    // Depends only on the parameters before this one, so it still holds after this table changes
    // its length.
    const int first = firstRef(index);
    std::set<ReferenceTarget*> released;
    if (refs) {
        for (int tab = 0; tab < values.Count(); ++tab) {
            if (ReferenceTarget* target = heldTarget(values[tab])) {
                released.insert(target);
                // FALSE keeps the target from being deleted here, since next may hold it again.
                // Deletion is decided at the end, once the new references are in place.
                ReplaceReference(first + tab, nullptr, FALSE);
            }
        }
    }
    values = next;
    // Cleared only now: the releases above still had to find their slots by the old counts, while
    // the references made below need the new ones.
    mRefStarts.clear();
    if (refs) {
        for (int tab = 0; tab < values.Count(); ++tab) {
            PB2Value& value = values[tab];
            // The target is taken out and the slot emptied, so that ReplaceReference meets a slot
            // with no old target and makes a real reference instead of finding the pointer already
            // there.
            ReferenceTarget* target = heldTarget(value);
            value.r = nullptr;
            value.control = nullptr;
            if (target) {
                ReplaceReference(first + tab, target);
            }
        }
    }
    // Targets that nothing holds any more go, as with ReplaceReference; one deleted while being
    // released (through its dependents) is no longer listed by its handle.
    std::vector<AnimHandle> handles;
    for (ReferenceTarget* target : released) {
        handles.push_back(Animatable::GetHandleByAnim(target));
    }
    for (const AnimHandle handle : handles) {
        if (auto* target = dynamic_cast<ReferenceTarget*>(Animatable::GetAnimByHandle(handle))) {
            // Deletes the target only if nothing refers to it, so one that is also in next, or is
            // held by an undo record, stays.
            target->MaybeAutoDelete();
        }
    }
}

void IParamBlock2::commit(const int index, const Tab<PB2Value>& next, const int tab) {
    const ParamID id = mDesc->IndextoID(index);
    if (theHold.Holding()) {
        // Put before assign: the record copies the old table, and its keeper refers to the old
        // targets, which would otherwise be deleted on release. The -1 records the whole table
        // even when tab names one element; tab only tells dependents what changed.
        theHold.Put(new ValueRestore(this, id, -1, mValues[size_t(index)], next));
    }
    assign(index, next);
    changed(id, tab);
}

// Takes the value by copy because its pointers are cleared before it is stored. The element count
// stays the same, so the reference starts remain valid.
void IParamBlock2::assignElement(const int index, const int tab, PB2Value value) {
    if (!holdsRefs(mDesc->GetParamDefByIndex(index))) {
        mValues[size_t(index)][tab] = value;
        return;
    }
    // Both targets are read before the slot and the value are emptied; afterwards neither could be
    // found there.
    ReferenceTarget* const old = heldTarget(mValues[size_t(index)][tab]);
    ReferenceTarget* const target = heldTarget(value);
    const int ref = firstRef(index) + tab;
    if (old) {
        ReplaceReference(ref, nullptr, FALSE);
    }
    // The reference puts the target back into the value.
    value.r = nullptr;
    value.control = nullptr;
    mValues[size_t(index)][tab] = value;
    if (target) {
        ReplaceReference(ref, target);
    }
    // Nothing held it while it was out of its slot, so it is still there to go as ReplaceReference lets it go.
    if (old && old != target) {
        old->MaybeAutoDelete();
    }
}

void IParamBlock2::commitElement(const int index, const int tab, const PB2Value& value) {
    const ParamID id = mDesc->IndextoID(index);
    if (theHold.Holding()) {
        Tab<PB2Value> before;
        before.Append(1, &mValues[size_t(index)][tab]);
        Tab<PB2Value> after;
        after.Append(1, &value);
        // Records this element alone, so that a change in a long table does not copy all of it
        // twice.
        theHold.Put(new ValueRestore(this, id, tab, std::move(before), std::move(after)));
    }
    assignElement(index, tab, value);
    changed(id, tab);
}

// The id and tab are stored before the message goes out, so a dependent that asks during the
// notification learns what changed.
void IParamBlock2::changed(const ParamID id, const int tab) {
    mLastNotifyId = id;
    mLastNotifyTab = tab;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// Animation.

void IParamBlock2::GetValidity(const TimeValue t, Interval& valid) {
    for (const Tab<PB2Value>& values : mValues) {
        for (const PB2Value& value : values) {
            if (value.control) {
                // The value is thrown away; the calls are made for the way they narrow valid. A
                // Point4 has room for each kind KeyedControl writes.
                Point4 scratch;
                value.control->GetValue(t, &scratch, valid);
            }
        }
    }
}

// The reference points into the stored table and must not be kept across a change that replaces
// it. Writing through it makes no undo record and sends no message.
PB2Value& IParamBlock2::GetPB2Value(const ParamID id, const int tab) {
    const int index = paramIndex(id);
    if (index < 0 || tab < 0 || tab >= mValues[size_t(index)].Count()) {
        throw MaxSDK::Util::OutOfRangeException(L"No such parameter value in the IParamBlock2");
    }
    return mValues[size_t(index)][tab];
}

Control* IParamBlock2::GetController(const ParamID id, const int tab) {
    const int index = paramIndex(id);
    if (index < 0 || tab < 0 || tab >= mValues[size_t(index)].Count()) {
        return nullptr;
    }
    return mValues[size_t(index)][tab].control;
}

// Needs a key at exactly t; an element without a controller has none.
BOOL IParamBlock2::KeyFrameAtTime(const ParamID id, const TimeValue t, const int tab) {
    Control* const control = GetController(id, tab);
    if (control == nullptr) {
        return FALSE;
    }
    for (int i = 0; i < control->NumKeys(); ++i) {
        if (control->GetKeyTime(i) == t) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL IParamBlock2::SetController(const ParamID id, const int tab, Control* control) {
    const int index = paramIndex(id);
    if (index < 0 || !is_animatable_type(mDesc->GetParamDefByIndex(index).type) || tab < 0 ||
        tab >= mValues[size_t(index)].Count()) {
        return FALSE;
    }
    // Edits a copy, so that commit still finds the old table in mValues for its undo record.
    Tab<PB2Value> next = mValues[size_t(index)];
    PB2Value& value = next[tab];
    if (!control && value.control) {
        // The value the controller gave at time 0 stays as the constant.
        Interval ignored = FOREVER;
        evaluate(index, tab, 0, ignored, value);
    }
    value.control = control;
    value.flags = control ? BYTE(value.flags | P_VALUE_ANIMATED) : BYTE(value.flags & ~P_VALUE_ANIMATED);
    commit(index, next, tab);
    return TRUE;
}

// Defaults.

void IParamBlock2::ResetAll(const BOOL updateUI, const BOOL callSetHandlers) {
    for (int i = 0; i < NumParams(); ++i) {
        // The UI update is held back here and done once after the loop.
        Reset(IndextoID(i), -1, FALSE, callSetHandlers);
    }
    if (updateUI) {
        mDesc->InvalidateUI();
    }
}

void IParamBlock2::Reset(const ParamID id, const int tab, const BOOL updateUI, const BOOL callSetHandlers) {
    const int index = paramIndex(id);
    if (index < 0) {
        return;
    }
    // A reset of the whole table also brings back its starting length: with tab_size 2, a table
    // grown to 5 returns to 2 elements. With a tab, only that element changes and the length
    // stays.
    Tab<PB2Value> next = defaults(index);
    if (tab >= 0) {
        if (tab >= mValues[size_t(index)].Count()) {
            return;
        }
        next = mValues[size_t(index)];
        next[tab] = mDesc->GetParamDefByIndex(index).StartValue();
    }
    commit(index, next, tab);
    // Comes after commit, so the accessor is told of the values now stored.
    if (callSetHandlers) {
        CallSet(id, tab);
    }
    if (updateUI) {
        mDesc->InvalidateUI(id);
    }
}

void IParamBlock2::CallSets() {
    for (int i = 0; i < NumParams(); ++i) {
        CallSet(IndextoID(i));
    }
}

void IParamBlock2::CallSet(const ParamID id, const int tab) {
    const int index = paramIndex(id);
    if (index < 0) {
        return;
    }
    PBAccessor* accessor = mDesc->GetParamDefByIndex(index).accessor;
    if (!accessor) {
        return;
    }
    const int count = mValues[size_t(index)].Count();
    // A negative tab runs over all elements. With 3 elements, tab 1 handles only element 1, and
    // tab 5 handles none because the end is capped at 3.
    for (int k = tab < 0 ? 0 : tab; k < (tab < 0 ? count : std::min(tab + 1, count)); ++k) {
        Interval ignored = FOREVER;
        // The accessor gets this local copy, so what it does to it does not reach the table.
        PB2Value value;
        evaluate(index, k, 0, ignored, value);
        accessor->Set(value, mOwner, id, k, 0);
    }
}

// Copies.

RefTargetHandle IParamBlock2::Clone(RemapDir& remap) {
    auto* owner = dynamic_cast<ReferenceTarget*>(mOwner);
    // The clone belongs to the clone of this block's owner, as far as remap knows it. An owner
    // that is not a ReferenceTarget gives the clone a null owner.
    RefTargetHandle ownerClone = owner ? remap.FindMapping(owner) : nullptr;
    auto* clone = new IParamBlock2(mDesc, ownerClone);
    BaseClone(this, clone, remap);
    for (int i = 0; i < int(mValues.size()); ++i) {
        Tab<PB2Value> values = mValues[size_t(i)];
        // Nodes are scene members: a copy refers to the same node.
        const bool shareTargets = base_type(mDesc->GetParamDefByIndex(i).type) == TYPE_INODE;
        for (PB2Value& value : values) {
            if (value.r && !shareTargets) {
                // CloneRef returns the copy already made if remap has one, so targets shared
                // within the original stay shared within the clone.
                value.r = remap.CloneRef(value.r);
            }
            if (value.control) {
                value.control = dynamic_cast<Control*>(remap.CloneRef(value.control));
            }
        }
        // The constructor has given the clone a row for each parameter, so index i exists. A new
        // block needs neither an undo record nor a message, hence assign and not commit.
        clone->assign(i, values);
    }
    return clone;
}

// Without a descriptor there is no block: the result is null.
IParamBlock2* CreateParameterBlock2(ParamBlockDesc2* desc, ReferenceMaker* owner) {
    return desc ? new IParamBlock2(desc, owner) : nullptr;
}
