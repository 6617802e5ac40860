/*
 * Implements the scene node: its place in the tree, its transforms, the evaluation of its object,
 * and saving, loading and cloning. What a node holds is numbered as references: 0 the transform
 * controller, 1 the object, 2 the material, from 3 the child slots, then the xref trees, then the
 * bake elements. Adding or removing a slot therefore shifts the numbers behind it. World
 * transforms are worked out on request by following the parent links. Load only makes empty slots,
 * which SetReference fills afterwards. Renames and changes of membership are reported to the
 * scene's shared name table.
 */
#include "maxsdk/INode.h"

#include "maxsdk/ControlTransform.h"
#include "maxsdk/INodeBake.h"
#include "maxsdk/Mtl.h"
#include "maxsdk/RenderElements.h"

#include "BuiltInClass.h"
#include "LoadedNodes.h"
#include "NodeChunks.h"
#include "SceneState.h"

#include <algorithm>
#include <vector>
#include <string>

namespace {

// Save writes these chunks and Load picks them out by ID, in whatever order they come, skipping
// IDs it does not know. A changed value would make Load pass over that data in files already
// saved.
constexpr USHORT NAME_CHUNK = 0x4400;
constexpr USHORT FLAGS_CHUNK = 0x4410;
constexpr USHORT OFFSET_CHUNK = 0x4420;
constexpr USHORT PROPS_CHUNK = 0x4430;
constexpr USHORT COUNTS_CHUNK = 0x4440;
constexpr USHORT XREF_CHUNK = 0x4450;
constexpr USHORT BAKE_CHUNK = 0x4460;
constexpr USHORT HANDLE_CHUNK = 0x4470;

/// The node's switches and numbers as saved.
struct NodeRecord {
    // Save fills this record by position, so the order of the fields here must match its
    // initialiser list. Two neighbours of the same type would swap without an error.
    std::int32_t isRoot, groupHead, groupMember, groupOpen, isTarget;
    std::uint32_t wireColor, gbufId;
    std::int32_t renderable, castShadows, rcvShadows, primary, secondary;
    float visibility;
    std::int32_t hidden, frozen;
};

// The object's offset from the node. The two scale fields are the parts of a ScaleValue: the
// factors and the quaternion for their axes.
struct OffsetRecord {
    Point3 pos;
    Quat rot;
    Point3 scale;
    Quat scaleAxes;
};

// Tells Load how many child and xref slots to make before the references themselves are restored.
struct CountsRecord {
    std::int32_t children, xrefs;
};

// The bake settings, with the number of element slots. The elements themselves are references and
// are not part of this record.
struct BakeRecord {
    BOOL enabled;
    std::int32_t channel, dilations, elements;
};

// The first handle is 1. A loaded node keeps the handle it was constructed with, and Load merely
// notes the saved one against it.
ULONG nextHandle() {
    static ULONG next = 0;
    return ++next;
}

// The chunk is closed even when writing the text failed, so that the chunks stay properly nested.
IOResult writeText(ISave* isave, const USHORT id, const MSTR& text) {
    isave->BeginChunk(id);
    const IOResult result = isave->WriteWString(text.data());
    isave->EndChunk();
    return result;
}

} // namespace

INode::INode()
    : mHandle(nextHandle()) {}

INode::~INode() {
    MaxStandIn::Detail::NodeNames& names = MaxStandIn::Detail::sceneState().names;
    // Done first, while the name is still there to look the node up by.
    names.removed(this, mName.str());
    if (!mChildren.empty()) {
        names.membershipChanged();
    }
    // The parent's slot is emptied while this is still a node: emptied from the reference target's destructor, the
    // parent would read this node's parent link after the node part has ended.
    if (mParent) {
        // The slot is emptied, not erased, so the reference numbers of the siblings and of
        // everything behind them stay as they are. The counter lets NumberOfChildren and
        // GetChildNode leave the gap out.
        for (INode*& slot : mParent->mChildren) {
            if (slot == this) {
                slot = nullptr;
                ++mParent->mEmptyChildSlots;
            }
        }
        mParent = nullptr;
    }
    // Children that live on (held elsewhere) no longer have this parent.
    for (INode* child : mChildren) {
        if (child && child->mParent == this) {
            child->mParent = nullptr;
        }
    }
    // Released one by one: a released target may take others of ours with it (a camera's look-at
    // controller its target node), and those then leave their slots empty instead of dangling.
    DeleteAllRefsFromMe();
}

// Besides renaming, this tells the dependents. Load and cloneNode call rename directly and send no
// such message.
void INode::SetName(const MCHAR* name) {
    rename(MSTR(name));
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// Counts filled slots only. With the slots A, empty, B, child 1 is B although it sits in slot 2.
// The walk is needed only while there are gaps; otherwise the index is the slot.
INode* INode::GetChildNode(const int i) {
    if (mEmptyChildSlots == 0) {
        return i >= 0 && size_t(i) < mChildren.size() ? mChildren[size_t(i)] : nullptr;
    }
    int seen = 0;
    for (INode* child : mChildren) {
        if (child && seen++ == i) {
            return child;
        }
    }
    return nullptr;
}

// The range for GetChildNode. Reference numbers are based on mChildren.size() instead, which
// includes the empty slots.
int INode::NumberOfChildren() {
    return int(mChildren.size()) - mEmptyChildSlots;
}

void INode::detachFromParent() {
    INode* parent = mParent;
    // Cleared before the slot is emptied, so SetReference sees a child that no longer names this
    // parent and does not report a membership change. AttachChild makes that report itself where
    // it is needed.
    mParent = nullptr;
    if (!parent) {
        return;
    }
    const auto at = std::find(parent->mChildren.begin(), parent->mChildren.end(), this);
    if (at == parent->mChildren.end()) {
        return;
    }
    const auto index = at - parent->mChildren.begin();
    // Released without deleting: whoever detaches the node decides what becomes of it.
    parent->ReplaceReference(3 + int(index), nullptr, FALSE);
    // SetReference counted the slot as empty when it released the child. The slot itself is erased
    // next, so it must leave the count too.
    if (!parent->mChildren[size_t(index)]) {
        --parent->mEmptyChildSlots;
    }
    // Everything behind the slot moves down one reference number: later children, xref trees and
    // bake elements.
    parent->mChildren.erase(parent->mChildren.begin() + index);
}

// Moves the child here from wherever it was. With keepTM it stays where it is in the world at the
// current scene time; otherwise its local transform is kept and it follows its new parent.
void INode::AttachChild(INode* child, const int keepTM) {
    if (!child || child == this || child->mParent == this) {
        return;
    }
    // A node cannot become a child of its own descendant.
    for (INode* up = this; up; up = up->mParent) {
        if (up == child) {
            return;
        }
    }
    const TimeValue t = MaxStandIn::sceneTime();
    // Taken before the move, because afterwards the child's transform is worked out through its
    // new parent.
    Matrix3 world = child->GetNodeTM(t);
    // Held here first, so that releasing it from its former parent never deletes it. Holding it
    // makes this its parent, so the former one is taken before.
    INode* former = child->mParent;
    // The new slot is counted as empty at first, because SetReference takes one off the count when
    // it fills it. With two children already there, the slot is number 2 and the reference is 3 +
    // 3 - 1 = 5.
    mChildren.push_back(nullptr);
    ++mEmptyChildSlots;
    ReplaceReference(3 + int(mChildren.size()) - 1, child);
    // SetReference has just pointed the child here. The former parent is put back for a moment so
    // that detachFromParent removes the child from the right list.
    child->mParent = former;
    child->detachFromParent();
    child->mParent = this;
    if (keepTM) {
        child->SetNodeTM(t, world);
    }
    if (this != MaxStandIn::Detail::sceneState().rootIfAny() && !MaxStandIn::Detail::inScene(this)) {
        // The child may have come out of the scene.
        MaxStandIn::Detail::sceneState().names.membershipChanged();
    }
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// The name table is told both names, so the former one is copied before it is overwritten.
void INode::rename(const MSTR& name) {
    const std::wstring former = mName.str();
    mName = name;
    MaxStandIn::Detail::sceneState().names.renamed(this, former, mName.str());
}

// Moves the node directly under the scene root. Nothing happens if it is there already, has no
// parent, or belongs to a tree whose top is not a root node.
void INode::Detach(const TimeValue t, const int keepTM) {
    INode* parent = mParent;
    if (!parent || parent->IsRootNode()) {
        return;
    }
    INode* root = parent;
    while (root->mParent) {
        root = root->mParent;
    }
    if (root->IsRootNode()) {
        Matrix3 world = GetNodeTM(t);
        // Attached without keeping the transform, because AttachChild would hold it at the current
        // scene time and not at t. The world matrix taken above is put back at t instead.
        root->AttachChild(this, FALSE);
        if (keepTM) {
            SetNodeTM(t, world);
        }
    }
}

void INode::SetObjectRef(Object* object) {
    ReplaceReference(1, object);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// The result refers to this node's own mState, which the next call overwrites, so callers that
// need it longer must copy it. Without an object, or when hidden nodes are not wanted and this one
// is hidden, the state is empty.
const ObjectState& INode::EvalWorldState(const TimeValue t, const BOOL evalHidden) {
    if ((!evalHidden && IsNodeHidden()) || !mObject) {
        mState = ObjectState();
        return mState;
    }
    ObjectState os = mObject->Eval(t);
    Interval valid = FOREVER;
    Matrix3 tm = GetObjectTM(t, &valid);
    // A matrix that the object brings along applies before the node's. Points are row vectors
    // here, so the matrix on the left acts first. The validity shrinks to the time both hold.
    if (Matrix3* own = os.GetTM()) {
        tm = *own * tm;
        valid &= os.tmValid();
    }
    os.SetTM(&tm, valid);
    mState = os;
    return mState;
}

Matrix3 INode::GetParentTM(const TimeValue t) {
    return mParent ? mParent->GetNodeTM(t) : Matrix3();
}

Matrix3 INode::GetNodeTM(const TimeValue t, Interval* valid) {
    // Each controller applies its local transform to its parent's world transform: composed from the top of the
    // hierarchy down with a list of its own, so that a chain 100,000 nodes deep does not nest as many calls.
    std::vector<INode*> chain;
    // Collected from this node up to the top, then run through backwards. Each controller finds
    // its parent's world transform in tm and leaves its own there; a node without a controller
    // passes its parent's on.
    for (INode* node = this; node; node = node->mParent) {
        chain.push_back(node);
    }
    Interval local = FOREVER;
    Matrix3 tm;
    for (auto node = chain.rbegin(); node != chain.rend(); ++node) {
        if ((*node)->mTMControl) {
            (*node)->mTMControl->GetValue(t, &tm, local, CTRL_RELATIVE);
        }
    }
    // The caller's interval is narrowed, not set, so it must hold a meaningful value such as
    // FOREVER beforehand.
    if (valid) {
        *valid &= local;
    }
    return tm;
}

// Takes a world transform and stores what remains after removing the parent's. With the parent
// moved to x = 10 and a wanted position of x = 15, the controller gets x = 5. A node without a
// controller is given the default one first.
void INode::SetNodeTM(const TimeValue t, Matrix3& tm) {
    if (!mTMControl) {
        SetTMController(NewDefaultMatrix3Controller());
    }
    Matrix3 local = tm * GetParentTM(t).Inverse();
    mTMControl->SetValue(t, &local, 1, CTRL_ABSOLUTE);
    InvalidateTreeTM();
}

Matrix3 INode::GetObjectTM(const TimeValue t, Interval* valid) {
    Matrix3 offset;
    mOffsetRot.MakeMatrix(offset);
    // Scale first, then rotation, then position, then the node's own transform. With scale 2, no
    // rotation and position (0,0,5), the point (1,0,0) becomes (2,0,5) before the node's transform
    // applies.
    offset = ScaleMatrix(mOffsetScale.s) * offset * TransMatrix(mOffsetPos);
    return offset * GetNodeTM(t, valid);
}

// Differs from GetObjectTM for cameras and lights only, where the matrix of the base object below
// the modifiers is applied first.
Matrix3 INode::GetObjTMAfterWSM(const TimeValue t, Interval* valid) {
    Matrix3 tm = GetObjectTM(t, valid);
    Object* const base = mObject ? mObject->FindBaseObject() : nullptr;
    if (!base || (base->SuperClassID() != CAMERA_CLASS_ID && base->SuperClassID() != LIGHT_CLASS_ID)) {
        return tm;
    }
    ObjectState os = base->Eval(t);
    if (Matrix3* own = os.GetTM()) {
        tm = *own * tm;
        if (valid) {
            *valid &= os.tmValid();
        }
    }
    return tm;
}

BOOL INode::SetTMController(Control* control) {
    // The cast also fails for null, so a controller can be replaced here but not removed.
    if (!dynamic_cast<TMControl*>(control)) {
        return FALSE;
    }
    ReplaceReference(0, control);
    InvalidateTreeTM();
    return TRUE;
}

// No matrix is stored in the node, as GetNodeTM asks the controllers anew on each call. Telling
// the dependents is therefore all there is to do.
void INode::InvalidateTreeTM() {
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

void INode::InvalidateWS() {
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// Rebuilds the viewport material on each call and returns a pointer to the node's own copy, which
// the caller must not delete and which the next call overwrites. Opacity is the reverse of
// transparency: 0.25 transparent gives 0.75.
Material* INode::Mtls() {
    Material viewport;
    if (mMtl) {
        const Color ambient = mMtl->GetAmbient();
        const Color diffuse = mMtl->GetDiffuse();
        const Color specular = mMtl->GetSpecular();
        viewport.Ka = Point3(ambient.r, ambient.g, ambient.b);
        viewport.Kd = Point3(diffuse.r, diffuse.g, diffuse.b);
        viewport.Ks = Point3(specular.r, specular.g, specular.b);
        viewport.shininess = mMtl->GetShininess();
        viewport.opacity = 1.f - mMtl->GetXParency();
    } else {
        // Without a material, the wire colour serves as the diffuse colour and the other values
        // keep their defaults.
        const Color wire(mWireColor);
        viewport.Kd = Point3(wire.r, wire.g, wire.b);
    }
    mViewportMaterial = viewport;
    return &mViewportMaterial;
}

INode* INode::GetTarget() {
    auto* control = dynamic_cast<TMControl*>(mTMControl);
    return control ? control->GetTarget() : nullptr;
}

void INode::SetMtl(Mtl* mtl) {
    ReplaceReference(2, mtl);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// The stored value holds for all times; neither the time nor the interval is used.
float INode::GetVisibility(TimeValue, Interval*) {
    return mVisibility;
}

int INode::IsNodeHidden(const BOOL forRenderer) {
    if (mHidden) {
        return TRUE;
    }
    if (forRenderer && mGroupMember && !mGroupOpen) {
        // Members of a closed group go with their head.
        for (INode* up = mParent; up; up = up->mParent) {
            if (up->mGroupHead) {
                // The nearest head decides, and the question is passed on in full. If that head is
                // itself a member of a closed outer group, it asks the next head in turn.
                return up->IsNodeHidden(forRenderer);
            }
        }
    }
    return FALSE;
}

INode* INode::GetXRefTree(const int i) {
    return i >= 0 && i < GetXRefFileCount() ? mXRefs[size_t(i)].tree : nullptr;
}

MSTR INode::GetXRefFileName(const int i) {
    return i >= 0 && i < GetXRefFileCount() ? mXRefs[size_t(i)].file : MSTR();
}

void INode::AddNewXRefFile(const MSTR& file, INode* tree) {
    // The entry must exist before the reference is set, since SetReference finds it by number.
    // With two children and no earlier xref the number is 3 + (2 + 1) - 1 = 5, the first one
    // behind the children. Bake elements move up by one.
    mXRefs.push_back(XRefEntry{file, nullptr, 0});
    INode* held = tree ? tree : new INode();
    held->setDependent(true);
    ReplaceReference(3 + int(mChildren.size() + mXRefs.size()) - 1, held);
}

void INode::SetXRefFileName(const int i, const MSTR& file, const BOOL reload) {
    if (i < 0 || i >= GetXRefFileCount()) {
        return;
    }
    mXRefs[size_t(i)].file = file;
    if (reload) {
        ReloadXRef(i);
    }
}

BOOL INode::ReloadXRef(const int i) {
    if (i < 0 || i >= GetXRefFileCount()) {
        return FALSE;
    }
    // The reload is recorded in the counter that xrefReloadCount returns and announced to the
    // dependents; the held tree is left as it is.
    ++mXRefs[size_t(i)].reloads;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return TRUE;
}

void INode::DeleteXRefFile(const int i) {
    if (i < 0 || i >= GetXRefFileCount()) {
        return;
    }
    // The tree is released while its entry still exists, because erasing first would make this
    // number mean the next xref or a bake element.
    DeleteReference(3 + int(mChildren.size()) + i);
    mXRefs.erase(mXRefs.begin() + i);
}

int INode::xrefReloadCount(const int i) const {
    return i >= 0 && i < int(mXRefs.size()) ? mXRefs[size_t(i)].reloads : 0;
}

// With two children and one xref, references 3 and 4 are the children, 5 is the xref tree and 6
// the first bake element. Empty slots and numbers past the end give null.
RefTargetHandle INode::GetReference(const int i) {
    switch (i) {
    case 0:
        return mTMControl;
    case 1:
        return mObject;
    case 2:
        return mMtl;
    default:
        break;
    }
    // A negative i wraps to a huge number here, but the check below returns before k is used.
    const size_t k = size_t(i - 3);
    if (i < 3) {
        return nullptr;
    }
    if (k < mChildren.size()) {
        return mChildren[k];
    }
    if (k - mChildren.size() < mXRefs.size()) {
        return mXRefs[k - mChildren.size()].tree;
    }
    const size_t b = k - mChildren.size() - mXRefs.size();
    return b < mBakeElements.size() ? mBakeElements[b] : nullptr;
}

void INode::SetReference(const int i, RefTargetHandle target) {
    switch (i) {
    case 0:
        mTMControl = dynamic_cast<Control*>(target);
        return;
    case 1:
        mObject = dynamic_cast<Object*>(target);
        return;
    case 2:
        // Only materials are held here; anything else a damaged file names is left out.
        mMtl = target && target->SuperClassID() == MATERIAL_CLASS_ID ? static_cast<Mtl*>(target) : nullptr;
        return;
    default:
        break;
    }
    if (i < 3) {
        return;
    }
    const size_t k = size_t(i - 3);
    auto* node = dynamic_cast<INode*>(target);
    if (k < mChildren.size()) {
        // A child that is being replaced loses its parent link only if it still points here.
        // AttachChild and detachFromParent change that link first when they move a child.
        if (mChildren[k] && mChildren[k]->mParent == this && mChildren[k] != node) {
            mChildren[k]->mParent = nullptr;
            MaxStandIn::Detail::sceneState().names.membershipChanged();
        }
        // Keeps the count of gaps right in all four cases: filling an empty slot gives -1,
        // emptying a filled one +1, and swapping one child for another or putting null into an
        // empty slot 0.
        mEmptyChildSlots += (mChildren[k] ? 0 : -1) + (node ? 0 : 1);
        mChildren[k] = node;
        if (node) {
            // Holding a child makes this its parent, which is also how the tree is linked again
            // after loading. The xref trees below get no such link, so their transforms start from
            // their own top node.
            node->mParent = this;
        }
    } else if (k - mChildren.size() < mXRefs.size()) {
        mXRefs[k - mChildren.size()].tree = node;
    } else if (const size_t b = k - mChildren.size() - mXRefs.size(); b < mBakeElements.size()) {
        // Only bake elements are held here; anything else a damaged file names is left out.
        mBakeElements[b] =
            target && target->SuperClassID() == BAKE_ELEMENT_CLASS_ID ? static_cast<MaxBakeElement*>(target) : nullptr;
    }
}

RefResult INode::NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, const RefMessage message, BOOL) {
    if (message == REFMSG_TARGET_DELETED) {
        // The stored state may point to an object that is being deleted, so it is dropped;
        // EvalWorldState builds it again.
        mState = ObjectState();
    }
    return REF_SUCCEED;
}

// Only the controller and the object are offered, under the same numbers as in SubAnimName. The
// casts give both pointers one type, which the conditional expression needs.
Animatable* INode::SubAnim(const int i) {
    return i == 0 ? static_cast<Animatable*>(mTMControl) : i == 1 ? static_cast<Animatable*>(mObject) : nullptr;
}

MSTR INode::SubAnimName(const int i) {
    return MSTR(i == 0 ? L"Transform" : i == 1 ? L"Object" : L"");
}

// Writes the node's own data but not what it refers to. After the first failure nothing more is
// written, and that error is returned.
IOResult INode::Save(ISave* isave) {
    using namespace MaxStandIn::Detail;
    IOResult result = writeText(isave, NAME_CHUNK, mName);
    if (result == IO_OK) {
        result = writeChunk(isave, HANDLE_CHUNK, std::uint32_t(GetHandle()));
    }
    const NodeRecord record{
        mIsRoot,     mGroupHead,  mGroupMember, mGroupOpen,  mIsTarget,          mWireColor,
        mGBufID,     mRenderable, mCastShadows, mRcvShadows, mPrimaryVisibility, mSecondaryVisibility,
        mVisibility, mHidden,     mFrozen};
    if (result == IO_OK) {
        result = writeChunk(isave, FLAGS_CHUNK, record);
    }
    if (result == IO_OK) {
        result = writeChunk(isave, OFFSET_CHUNK, OffsetRecord{mOffsetPos, mOffsetRot, mOffsetScale.s, mOffsetScale.q});
    }
    if (result == IO_OK) {
        result = writeText(isave, PROPS_CHUNK, mUserProps);
    }
    if (result == IO_OK) {
        result =
            writeChunk(isave, COUNTS_CHUNK, CountsRecord{std::int32_t(mChildren.size()), std::int32_t(mXRefs.size())});
    }
    // One chunk per file name, in slot order. Load pairs the names with the slots by that order
    // and rejects a node whose number of names differs from the saved count.
    for (const XRefEntry& entry : mXRefs) {
        if (result == IO_OK) {
            result = writeText(isave, XREF_CHUNK, entry.file);
        }
    }
    if (result == IO_OK && mBake) {
        result = writeChunk(
            isave, BAKE_CHUNK,
            BakeRecord{mBake->mEnabled, mBake->mChannel, mBake->mDilations, std::int32_t(mBakeElements.size())});
    }
    return result;
}

// Reads all chunks first and creates the slots only after the counts have been checked. The
// references come later, through SetReference.
IOResult INode::Load(ILoad* iload) {
    using namespace MaxStandIn::Detail;
    IOResult result = IO_OK;
    CountsRecord counts{0, 0};
    std::vector<MSTR> xrefFiles;
    // These values apply when the node has no bake chunk; the 0 then gives it no element slots.
    BakeRecord baked{FALSE, 1, 2, 0};
    bool hasBake = false;
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        std::wstring text;
        switch (iload->CurChunkID()) {
        case NAME_CHUNK:
            result = iload->ReadWStringChunk(text);
            rename(MSTR(text));
            break;
        case FLAGS_CHUNK: {
            NodeRecord r{};
            result = readValue(iload, r);
            mIsRoot = r.isRoot != 0;
            mGroupHead = r.groupHead;
            mGroupMember = r.groupMember;
            mGroupOpen = r.groupOpen;
            mIsTarget = r.isTarget;
            mWireColor = r.wireColor;
            mGBufID = r.gbufId;
            mRenderable = r.renderable;
            mCastShadows = r.castShadows;
            mRcvShadows = r.rcvShadows;
            mPrimaryVisibility = r.primary;
            mSecondaryVisibility = r.secondary;
            mVisibility = r.visibility;
            mHidden = r.hidden;
            mFrozen = r.frozen;
            break;
        }
        case OFFSET_CHUNK: {
            OffsetRecord r{};
            result = readValue(iload, r);
            mOffsetPos = r.pos;
            mOffsetRot = r.rot;
            mOffsetScale = ScaleValue(r.scale, r.scaleAxes);
            break;
        }
        case PROPS_CHUNK:
            result = iload->ReadWStringChunk(text);
            mUserProps = MSTR(text);
            break;
        case COUNTS_CHUNK:
            result = readValue(iload, counts);
            break;
        case XREF_CHUNK:
            result = iload->ReadWStringChunk(text);
            xrefFiles.push_back(MSTR(text));
            break;
        case BAKE_CHUNK:
            result = readValue(iload, baked);
            hasBake = true;
            break;
        case HANDLE_CHUNK: {
            std::uint32_t saved = 0;
            result = readValue(iload, saved);
            if (result == IO_OK) {
                noteLoadedNode(iload, saved, this);
            }
            break;
        }
        default:
            break;
        }
        iload->CloseChunk();
    }
    // Each child is one reference number of this node's, saved after its data: a count that the rest of the file
    // cannot hold is damage, found before anything is reserved for it.
    if (result != IO_OK || counts.children < 0 ||
        size_t(counts.children) > MaxStandIn::bytesLeftInInput(*iload) / sizeof(std::int32_t) || counts.xrefs < 0 ||
        size_t(counts.xrefs) != xrefFiles.size() || baked.elements < 0 || baked.elements > 4096) {
        // The slots have not been touched at this point, but the name, flags and offset read so
        // far stay set. For the child count, 40 bytes left in the input allow at most 10 children.
        return IO_ERROR;
    }
    if (hasBake) {
        INodeBakeProperties& props = bake();
        props.mEnabled = baked.enabled;
        props.mChannel = baked.channel;
        props.SetNDilations(baked.dilations);
    }
    mBakeElements.assign(size_t(baked.elements), nullptr);
    // The slots are filled when the scene restores the references.
    mChildren.assign(size_t(counts.children), nullptr);
    // Every slot starts as a gap. Each child that SetReference restores takes one off, and a child
    // that cannot be restored remains counted, so GetChildNode skips it.
    mEmptyChildSlots = counts.children;
    mXRefs.clear();
    for (const MSTR& file : xrefFiles) {
        mXRefs.push_back(XRefEntry{file, nullptr, 0});
    }
    return IO_OK;
}

// Created on first use and owned by the node. Save writes a bake chunk only if this exists, so
// nodes nobody asked for bake settings save none.
INodeBakeProperties& INode::bake() {
    if (!mBake) {
        mBake = std::make_unique<INodeBakeProperties>(this);
    }
    return *mBake;
}

// Asking for either bake interface creates it. The pointer belongs to the node and is valid as
// long as the node is.
BaseInterface* INode::GetInterface(const Interface_ID id) {
    if (id == NODE_BAKE_PROPERTIES_INTERFACE) {
        return &bake();
    }
    if (id == NODE_BAKE_PROJ_PROPERTIES_INTERFACE) {
        if (!mBakeProjection) {
            mBakeProjection = std::make_unique<INodeBakeProjProperties>();
        }
        return mBakeProjection.get();
    }
    return ReferenceTarget::GetInterface(id);
}

// The copy has no parent, children, xref trees or bake settings, and is not a root even if this
// node is. The caller has to attach it. With shareObject both nodes refer to one object, so a
// change to it shows in both; otherwise the object is cloned.
INode* INode::cloneNode(const bool shareObject) {
    auto* copy = new INode();
    copy->rename(mName);
    copy->mOffsetPos = mOffsetPos;
    copy->mOffsetRot = mOffsetRot;
    copy->mOffsetScale = mOffsetScale;
    copy->mGroupHead = mGroupHead;
    copy->mGroupMember = mGroupMember;
    copy->mGroupOpen = mGroupOpen;
    copy->mIsTarget = mIsTarget;
    copy->mWireColor = mWireColor;
    copy->mGBufID = mGBufID;
    copy->mUserProps = mUserProps;
    copy->mRenderable = mRenderable;
    copy->mCastShadows = mCastShadows;
    copy->mRcvShadows = mRcvShadows;
    copy->mPrimaryVisibility = mPrimaryVisibility;
    copy->mSecondaryVisibility = mSecondaryVisibility;
    copy->mVisibility = mVisibility;
    copy->mHidden = mHidden;
    copy->mFrozen = mFrozen;
    // One directory serves both clones, so a target that the controller and the object share is
    // cloned once and stays shared in the copy.
    RemapDir remap;
    if (mTMControl) {
        copy->ReplaceReference(0, remap.CloneRef(mTMControl));
    }
    if (mObject) {
        copy->ReplaceReference(1, shareObject ? mObject : remap.CloneRef(mObject));
    }
    // The material is shared with the original in either case.
    copy->ReplaceReference(2, mMtl);
    return copy;
}

// Evaluates the wrapped node and then applies the extra matrix tm to its world placement. The
// result is kept in this object's own mState, so the state stored in the wrapped node is not
// altered.
const ObjectState& INodeTransformed::EvalWorldState(const TimeValue t, const BOOL evalHidden) {
    ObjectState os = node->EvalWorldState(t, evalHidden);
    if (Matrix3* own = os.GetTM()) {
        Matrix3 placed = *own * tm;
        os.SetTM(&placed, os.tmValid());
    }
    mState = os;
    return mState;
}

// The descriptor is a static object, made on the first call and shared by all callers, who must
// not delete it.
ClassDesc* GetNodeDescriptor() {
    static MaxStandIn::Detail::BuiltInClass desc(L"Node", BASENODE_SUPER_CLASS_ID, BASENODE_CLASS_ID, L"",
                                                 []() -> Animatable* { return new INode(); });
    return &desc;
}
