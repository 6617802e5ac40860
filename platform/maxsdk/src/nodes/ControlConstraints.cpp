/*
 * Implements controllers that depend on other nodes (link, path, attachment) and controllers that
 * pass their work to other controllers (list, wrapper). Link and path keep their nodes in
 * NodeTargets, in slots that run parallel to a vector of times or weights, so slot i and element i
 * must be added and removed together. References change through ReplaceReference, which comes back
 * through SetReference, and that ignores an index without a slot; so a slot is made before it is
 * filled. Saving writes the count first, because loading sizes the slots and vectors from it.
 */
#include "maxsdk/ControlConstraints.h"

#include "maxsdk/INode.h"
#include "maxsdk/Persist.h"

#include "BuiltInClass.h"

#include <algorithm>

namespace {

// These ids are stored in saved data, so changing one makes earlier data unreadable. The node
// targets and the transform list both use COUNT_CHUNK, each in its own controller's data.
constexpr USHORT COUNT_CHUNK = 0x0200;
constexpr USHORT TIMES_CHUNK = 0x0210;
constexpr USHORT WEIGHTS_CHUNK = 0x0220;
constexpr USHORT ACTIVE_CHUNK = 0x0230;
constexpr USHORT OFFSET_CHUNK = 0x0240;

// Writes the values as raw memory, so T must be a type that can be copied byte by byte. Three
// float weights make a chunk of 12 bytes.
template <typename T> void writeChunk(ISave* isave, const USHORT id, const T* data, const size_t n) {
    ULONG written = 0;
    isave->BeginChunk(id);
    isave->Write(data, ULONG(sizeof(T) * n), &written);
    isave->EndChunk();
}

/// Reads a chunk of `n` values of T; IO_ERROR when the chunk is shorter.
template <typename T> IOResult readChunk(ILoad* iload, T* data, const size_t n) {
    ULONG read = 0;
    // With no values nothing is read, as the data pointer of an empty vector may be null.
    return n == 0 ? IO_OK : iload->Read(data, ULONG(sizeof(T) * n), &read);
}

/// Reads the chunks of a loaded controller, handing each to `handle` (which answers FALSE for a
/// chunk it does not know, which is skipped).
template <typename Handle> IOResult loadChunks(ILoad* iload, Handle handle) {
    IOResult result;
    while ((result = iload->OpenChunk()) == IO_OK) {
        IOResult chunk = IO_OK;
        // The outcome comes back through `chunk`. An id the handler does not know leaves it at
        // IO_OK, and closing the chunk then skips its content.
        handle(iload->CurChunkID(), chunk);
        if (chunk != IO_OK) {
            return IO_ERROR;
        }
        iload->CloseChunk();
    }
    // Running out of chunks also ends the loop with something other than IO_OK, and that is the
    // normal end, so only IO_ERROR counts as failure.
    return result == IO_ERROR ? IO_ERROR : IO_OK;
}

/// A clone's target: the node's copy when the same copy made one, else the node itself.
RefTargetHandle mapped(RemapDir& remap, INode* node) {
    RefTargetHandle copy = remap.FindMapping(node);
    return copy ? copy : node;
}

} // namespace

namespace MaxStandIn::Detail {

// Moves the later targets down by one, then drops the last slot. Removing slot 0 of A, B, C gives
// B, C, C, then B, C, null, then B, C. The index must be valid, and the caller removes the
// matching time or weight itself.
void NodeTargets::removeTarget(ReferenceMaker& owner, const int i) {
    for (int k = i; k + 1 < count(); ++k) {
        owner.ReplaceReference(k, at(k + 1));
    }
    // Cleared through the reference system before the slot goes; erasing the slot alone would
    // leave the node still referenced by the owner.
    owner.ReplaceReference(count() - 1, nullptr);
    removeSlot(count() - 1);
}

// The second argument must be the targets of the first: ReplaceReference on the copy ends up in
// that copy's own slots, which is why they are sized beforehand.
void NodeTargets::cloneInto(ReferenceMaker& copy, NodeTargets& copyTargets, RemapDir& remap) const {
    copyTargets.resize(count());
    for (int i = 0; i < count(); ++i) {
        copy.ReplaceReference(i, mapped(remap, at(i)));
    }
}

bool NodeTargets::set(const int i, RefTargetHandle target) {
    if (i < 0 || i >= count()) {
        return false;
    }
    // Anything that is not a node, null included, leaves the slot empty.
    mNodes[size_t(i)] = dynamic_cast<INode*>(target);
    return true;
}

// Returns the index of a new empty slot, which the caller then fills with ReplaceReference.
int NodeTargets::addSlot() {
    mNodes.push_back(nullptr);
    return count() - 1;
}

void NodeTargets::removeSlot(const int i) {
    if (i >= 0 && i < count()) {
        mNodes.erase(mNodes.begin() + i);
    }
}

// Only the number of slots is written here, not the nodes themselves.
IOResult NodeTargets::save(ISave* isave) const {
    const int n = count();
    writeChunk(isave, COUNT_CHUNK, &n, 1);
    return IO_OK;
}

// Returns whether the current chunk was the count, even if reading it failed; the result is set
// only in that case. Owners use the answer to decide whether to look at the chunk themselves.
bool NodeTargets::load(ILoad* iload, IOResult& result) {
    if (iload->CurChunkID() != COUNT_CHUNK) {
        return false;
    }
    int n = 0;
    result = readChunk(iload, &n, 1);
    // A damaged count must not make the loader attach thousands of references.
    if (result == IO_OK && (n < 0 || n > 4096)) {
        result = IO_ERROR;
    }
    if (result == IO_OK) {
        // The empty slots must exist before references are attached, since set refuses an index
        // past the count.
        resize(n);
    }
    return true;
}

} // namespace MaxStandIn::Detail

// Link.

LinkControl::~LinkControl() {
    // Must happen in this destructor: once it has finished, virtual calls no longer reach this
    // class's GetReference and SetReference, and so not its slots.
    DeleteAllRefsFromMe();
}

// Expects the parent transform in `value` and follows the last link that starts at or before t.
// With links at 0 and 100, time 50 uses link 0, and the result is valid from 0 to 99 at most; the
// target's own transform can narrow that further.
void LinkControl::GetValue(const TimeValue t, void* value, Interval& valid, GetSetMethod) {
    auto* tm = static_cast<Matrix3*>(value);
    const auto after = std::upper_bound(mTimes.begin(), mTimes.end(), t);
    if (after != mTimes.end()) {
        valid &= Interval(TIME_NegInfinity, *after - 1);
    }
    // Before the first link, or with no links, the offset is applied to the incoming transform.
    if (after == mTimes.begin()) {
        *tm = mOffset * *tm;
        return;
    }
    // Where several links share a time, this picks the last of them, which is the one added last.
    const int link = int(after - mTimes.begin()) - 1;
    valid &= Interval(mTimes[size_t(link)], TIME_PosInfinity);
    // A live target replaces the incoming transform altogether; an emptied slot falls back to it.
    INode* target = mTargets.at(link);
    *tm = target ? mOffset * target->GetNodeTM(t, &valid) : mOffset * *tm;
}

// The matrix becomes the offset as given, one for all links and all times.
void LinkControl::SetValue(TimeValue, void* value, int, GetSetMethod) {
    mOffset = *static_cast<Matrix3*>(value);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

TimeValue LinkControl::GetLinkTime(const int i) {
    return i >= 0 && i < int(mTimes.size()) ? mTimes[size_t(i)] : TIME_NegInfinity;
}

BOOL LinkControl::AddNewLink(INode* node, const TimeValue t) {
    if (!node) {
        return FALSE;
    }
    // Kept in time order: the new link goes after the links at the same time or earlier, and the
    // slots after it move up by one, references included.
    const int at = int(std::upper_bound(mTimes.begin(), mTimes.end(), t) - mTimes.begin());
    // The later targets are noted first, because the loop below overwrites their slots.
    std::vector<INode*> later;
    for (int i = at; i < mTargets.count(); ++i) {
        later.push_back(mTargets.at(i));
    }
    mTargets.addSlot();
    mTimes.insert(mTimes.begin() + at, t);
    // With links A, B, C at 0, 50 and 100, a new one at 60 gets at = 2 and later = {C}. Slot 3
    // receives later[0], which is C, and slot 2 is then free for the new node.
    for (int i = mTargets.count() - 1; i > at; --i) {
        ReplaceReference(i, later[size_t(i - at - 1)]);
    }
    ReplaceReference(at, node);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return TRUE;
}

BOOL LinkControl::DeleteTarget(const int i) {
    if (i < 0 || i >= mTargets.count()) {
        return FALSE;
    }
    mTargets.removeTarget(*this, i);
    // Removed along with the slot, so that each remaining time still belongs to its target.
    mTimes.erase(mTimes.begin() + i);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return TRUE;
}

RefTargetHandle LinkControl::GetReference(const int i) {
    return mTargets.at(i);
}

void LinkControl::SetReference(const int i, RefTargetHandle target) {
    mTargets.set(i, target);
}

RefTargetHandle LinkControl::Clone(RemapDir& remap) {
    auto* copy = new LinkControl();
    copy->mOffset = mOffset;
    copy->mTimes = mTimes;
    mTargets.cloneInto(*copy, copy->mTargets, remap);
    BaseClone(this, copy, remap);
    return copy;
}

// The count has to come first: Load gives mTimes its length from it and then reads exactly that
// many times.
IOResult LinkControl::Save(ISave* isave) {
    mTargets.save(isave);
    writeChunk(isave, TIMES_CHUNK, mTimes.data(), mTimes.size());
    writeChunk(isave, OFFSET_CHUNK, &mOffset, 1);
    return IO_OK;
}

IOResult LinkControl::Load(ILoad* iload) {
    const IOResult result = loadChunks(iload, [this, iload](const USHORT id, IOResult& chunk) {
        if (mTargets.load(iload, chunk)) {
            mTimes.resize(size_t(mTargets.count()));
        } else if (id == TIMES_CHUNK) {
            chunk = readChunk(iload, mTimes.data(), mTimes.size());
        } else if (id == OFFSET_CHUNK) {
            chunk = readChunk(iload, &mOffset, 1);
        }
    });
    // GetValue and AddNewLink search with upper_bound, which needs ascending times.
    std::sort(mTimes.begin(), mTimes.end());
    return result;
}

// Path.

PathPosition::~PathPosition() {
    DeleteAllRefsFromMe();
}

BOOL PathPosition::AppendTarget(INode* node, const float weight) {
    if (!node) {
        return FALSE;
    }
    // The slot is created while the argument is evaluated, so it exists by the time the reference
    // is set.
    ReplaceReference(mTargets.addSlot(), node);
    mWeights.push_back(weight);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return TRUE;
}

float PathPosition::GetTargetWeight(const int i) {
    return i >= 0 && i < int(mWeights.size()) ? mWeights[size_t(i)] : 0.f;
}

BOOL PathPosition::DeleteTarget(const int i) {
    if (i < 0 || i >= mTargets.count()) {
        return FALSE;
    }
    mTargets.removeTarget(*this, i);
    // Keeps the weights in step with the slots.
    mWeights.erase(mWeights.begin() + i);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return TRUE;
}

RefTargetHandle PathPosition::GetReference(const int i) {
    return mTargets.at(i);
}

void PathPosition::SetReference(const int i, RefTargetHandle target) {
    mTargets.set(i, target);
}

RefTargetHandle PathPosition::Clone(RemapDir& remap) {
    auto* copy = new PathPosition();
    copy->mWeights = mWeights;
    mTargets.cloneInto(*copy, copy->mTargets, remap);
    BaseClone(this, copy, remap);
    return copy;
}

IOResult PathPosition::Save(ISave* isave) {
    mTargets.save(isave);
    writeChunk(isave, WEIGHTS_CHUNK, mWeights.data(), mWeights.size());
    return IO_OK;
}

IOResult PathPosition::Load(ILoad* iload) {
    return loadChunks(iload, [this, iload](const USHORT id, IOResult& chunk) {
        if (mTargets.load(iload, chunk)) {
            // Slots start with a weight of 50, which stays if no weights chunk follows.
            mWeights.resize(size_t(mTargets.count()), 50.f);
        } else if (id == WEIGHTS_CHUNK) {
            chunk = readChunk(iload, mWeights.data(), mWeights.size());
        }
    });
}

// Attachment.

AttachControl::~AttachControl() {
    DeleteAllRefsFromMe();
}

// A null node is accepted and detaches the controller.
BOOL AttachControl::SetObject(INode* node) {
    ReplaceReference(0, node);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return TRUE;
}

RefTargetHandle AttachControl::GetReference(const int i) {
    return i == 0 ? mNode : nullptr;
}

void AttachControl::SetReference(const int i, RefTargetHandle target) {
    if (i == 0) {
        mNode = dynamic_cast<INode*>(target);
    }
}

RefTargetHandle AttachControl::Clone(RemapDir& remap) {
    auto* copy = new AttachControl();
    // The node is a reference to the scene, so the clone points at the node's copy or at the same
    // node; it makes no new one.
    copy->ReplaceReference(0, mapped(remap, mNode));
    BaseClone(this, copy, remap);
    return copy;
}

// List.

TMListControl::~TMListControl() {
    DeleteAllRefsFromMe();
}

BaseInterface* TMListControl::GetInterface(const Interface_ID id) {
    // The cast picks out the IListControl part of this object, whose address may differ from that
    // of the object itself.
    return id == LIST_CONTROLLER_INTERFACE ? static_cast<IListControl*>(this) : TMControl::GetInterface(id);
}

// Each controller works on the value the one before it left, so order matters: two PRS controllers
// give second * first * parent, while a link with a live target discards what came before it. Each
// can narrow the interval further.
void TMListControl::GetValue(const TimeValue t, void* value, Interval& valid, const GetSetMethod method) {
    for (Control* sub : mSubs) {
        if (sub) {
            sub->GetValue(t, value, valid, method);
        }
    }
}

void TMListControl::SetValue(const TimeValue t, void* value, const int commit, const GetSetMethod method) {
    // Only the active controller receives the value. An active index without a controller changes
    // nothing.
    if (Control* active = GetSubCtrl(mActive)) {
        active->SetValue(t, value, commit, method);
    }
}

Control* TMListControl::GetSubCtrl(const int i) {
    return i >= 0 && i < GetListCount() ? mSubs[size_t(i)] : nullptr;
}

BOOL TMListControl::SetActive(const int i) {
    if (i < 0 || i >= GetListCount()) {
        return FALSE;
    }
    mActive = i;
    return TRUE;
}

BOOL TMListControl::Append(Control* control) {
    // Entries are handed a Matrix3 by GetValue and SetValue, so a controller of another kind, such
    // as a position controller, must not get in.
    if (!control || control->SuperClassID() != CTRL_MATRIX3_CLASS_ID) {
        return FALSE;
    }
    mSubs.push_back(nullptr);
    ReplaceReference(GetListCount() - 1, control);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return TRUE;
}

void TMListControl::SetReference(const int i, RefTargetHandle target) {
    if (i >= 0 && i < GetListCount()) {
        mSubs[size_t(i)] = dynamic_cast<Control*>(target);
    }
}

RefTargetHandle TMListControl::Clone(RemapDir& remap) {
    auto* copy = new TMListControl();
    copy->mSubs.resize(mSubs.size(), nullptr);
    for (int i = 0; i < GetListCount(); ++i) {
        // Controllers in the list are cloned, unlike the target nodes of the constraints, so
        // editing the copy leaves the source alone.
        copy->ReplaceReference(i, remap.CloneRef(mSubs[size_t(i)]));
    }
    copy->mActive = mActive;
    BaseClone(this, copy, remap);
    return copy;
}

IOResult TMListControl::Save(ISave* isave) {
    const int n = GetListCount();
    writeChunk(isave, COUNT_CHUNK, &n, 1);
    writeChunk(isave, ACTIVE_CHUNK, &mActive, 1);
    return IO_OK;
}

IOResult TMListControl::Load(ILoad* iload) {
    return loadChunks(iload, [this, iload](const USHORT id, IOResult& chunk) {
        int n = 0;
        if (id == COUNT_CHUNK) {
            chunk = readChunk(iload, &n, 1);
            if (chunk == IO_OK && (n < 0 || n > 4096)) {
                chunk = IO_ERROR;
            }
            if (chunk == IO_OK) {
                // Empty slots for the references to land in. The same limit as for node targets
                // keeps a damaged count from allocating a huge list.
                mSubs.assign(size_t(n), nullptr);
            }
        } else if (id == ACTIVE_CHUNK) {
            chunk = readChunk(iload, &mActive, 1);
        }
    });
}

// Wrapper.

WrapperControl::~WrapperControl() {
    DeleteAllRefsFromMe();
}

void* WrapperControl::GetInterface(const ULONG id) {
    return id == I_WRAPPER_CONTROL ? static_cast<IWrapperControl*>(this) : TMControl::GetInterface(id);
}

// Without a wrapped controller the incoming value passes through unchanged.
void WrapperControl::GetValue(const TimeValue t, void* value, Interval& valid, const GetSetMethod method) {
    if (mInner) {
        mInner->GetValue(t, value, valid, method);
    }
}

void WrapperControl::SetValue(const TimeValue t, void* value, const int commit, const GetSetMethod method) {
    if (mInner) {
        mInner->SetValue(t, value, commit, method);
    }
}

// Null is refused, so this call can replace the wrapped controller but not remove it.
BOOL WrapperControl::SetWrappedControl(Control* control) {
    if (!control) {
        return FALSE;
    }
    ReplaceReference(0, control);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return TRUE;
}

void WrapperControl::SetReference(const int i, RefTargetHandle target) {
    if (i == 0) {
        mInner = dynamic_cast<Control*>(target);
    }
}

RefTargetHandle WrapperControl::Clone(RemapDir& remap) {
    // The constructor argument carries over what this wrapper was made with; the inner controller
    // is then cloned, not shared.
    auto* copy = new WrapperControl(mWrapping);
    copy->ReplaceReference(0, remap.CloneRef(mInner));
    BaseClone(this, copy, remap);
    return copy;
}

// Descriptors.

ClassDesc* GetLinkControlDescriptor() {
    // The maker captures nothing, which is what lets it convert to the plain function pointer the
    // descriptor stores.
    static MaxStandIn::Detail::BuiltInClass desc(L"Link Constraint", CTRL_MATRIX3_CLASS_ID, LINKCTRL_CLASSID, L"",
                                                 []() -> Animatable* { return new LinkControl(); });
    return &desc;
}

ClassDesc* GetPathPositionDescriptor() {
    // Registered as a position controller, whereas the link constraint is a full transform
    // controller and can therefore go into a transform list.
    static MaxStandIn::Detail::BuiltInClass desc(L"Path Constraint", CTRL_POSITION_CLASS_ID, PATH_CONSTRAINT_CLASS_ID,
                                                 L"", []() -> Animatable* { return new PathPosition(); });
    return &desc;
}

ClassDesc* GetAttachControlDescriptor() {
    static MaxStandIn::Detail::BuiltInClass desc(L"Attachment", CTRL_POSITION_CLASS_ID, ATTACH_CONTROL_CLASS_ID, L"",
                                                 []() -> Animatable* { return new AttachControl(); });
    return &desc;
}

ClassDesc* GetTMListControlDescriptor() {
    static MaxStandIn::Detail::BuiltInClass desc(L"Transform List", CTRL_MATRIX3_CLASS_ID, TM_LIST_CONTROL_CLASS_ID,
                                                 L"", []() -> Animatable* { return new TMListControl(); });
    return &desc;
}
