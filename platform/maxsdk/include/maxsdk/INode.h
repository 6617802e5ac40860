#pragma once

// Scene nodes: where an object is, what it looks like and how it renders.

#include "maxsdk/Assets.h"
#include "maxsdk/ControlValues.h"
#include "maxsdk/GraphicsWindow.h"
#include "maxsdk/Object.h"

#include <memory>
#include <vector>

class FPInterface;

class ClassDirectory;
class INodeBakeProperties;
class INodeBakeProjProperties;
class MaxBakeElement;
class Control;
class Mtl;
namespace MaxStandIn::Detail {
class NodeNames;
} // namespace MaxStandIn::Detail

inline const Class_ID BASENODE_CLASS_ID(1, 0);
/// Bake settings of a node (INode::GetInterface, see INodeBake.h).
inline const Interface_ID NODE_BAKE_PROPERTIES_INTERFACE(0x3e5d0f38, 0x37e500ac);
/// Bake projection settings of a node (INodeBakeProjProperties, INodeBake.h).
inline const Interface_ID NODE_BAKE_PROJ_PROPERTIES_INTERFACE(0x59d919b5, 0x1ebd3f6c);
inline constexpr SClass_ID BASENODE_SUPER_CLASS_ID = 0x0001;

/// A node of the scene. References: 0 the transform controller, 1 the object, 2 the material, then
/// one per child, then one per XRef scene tree. The root node is made by the core interface and has
/// no object.
///
/// Transforms are functions of time: GetNodeTM gives the world transform (the parent's world
/// transform turned by the node's controller); the object transform adds the object offset.
/// Every query narrows the `valid` interval it is given to the time over which its answer holds.
class INode : public ReferenceTarget {
public:
    INode();
    ~INode() override;

    // Identity.
    virtual const MCHAR* GetName() { return mName.data(); }
    virtual void SetName(const MCHAR* name);
    /// Unique among live nodes; never reused.
    virtual ULONG GetHandle() { return mHandle; }
    Class_ID ClassID() override { return BASENODE_CLASS_ID; }
    SClass_ID SuperClassID() override { return BASENODE_SUPER_CLASS_ID; }
    void GetClassName(MSTR& name) override { name = MSTR(L"Node"); }

    // Hierarchy.
    virtual int IsRootNode() { return mIsRoot; }
    virtual INode* GetParentNode() { return mParent; }
    virtual int NumberOfChildren();
    virtual INode* GetChildNode(int i);
    /// Makes `child` a child of this node (detaching it from its former parent); with `keepTM` its
    /// world transform stays as it was.
    virtual void AttachChild(INode* child, int keepTM = 1);
    /// Makes this node a child of the root (of no node when it has no root).
    virtual void Detach(TimeValue t, int keepTM = 1);

    // Groups.
    virtual BOOL IsGroupHead() { return mGroupHead; }
    virtual BOOL IsGroupMember() { return mGroupMember; }
    /// A member of an open group.
    virtual BOOL IsOpenGroupMember() { return mGroupMember && mGroupOpen; }
    virtual BOOL IsOpenGroupHead() { return mGroupHead && mGroupOpen; }
    virtual void SetGroupHead(const BOOL on) { mGroupHead = on; }
    virtual void SetGroupMember(const BOOL on) { mGroupMember = on; }
    virtual void SetGroupHeadOpen(const BOOL on) { mGroupOpen = on; }
    virtual void SetGroupMemberOpen(const BOOL on) { mGroupOpen = on; }

    // Object.
    virtual Object* GetObjectRef() { return mObject; }
    virtual void SetObjectRef(Object* object);
    /// Evaluates the object's pipeline at t; the state's transform is the object transform after
    /// space warps. With `evalHidden` off a hidden node gives an empty state.
    virtual const ObjectState& EvalWorldState(TimeValue t, BOOL evalHidden = TRUE);

    // Transforms.
    virtual Matrix3 GetNodeTM(TimeValue t, Interval* valid = nullptr);
    /// Makes the node's world transform `tm` at t (through its controller).
    virtual void SetNodeTM(TimeValue t, Matrix3& tm);
    /// The object offset followed by the node transform.
    virtual Matrix3 GetObjectTM(TimeValue t, Interval* valid = nullptr);
    virtual Matrix3 GetObjTMBeforeWSM(TimeValue t, Interval* valid = nullptr) { return GetObjectTM(t, valid); }
    /// The object transform, preceded by the transform that the evaluated state of a camera or light carries:
    /// such objects are not deformed but placed by their state's transform (a camera's tilt and shift).
    virtual Matrix3 GetObjTMAfterWSM(TimeValue t, Interval* valid = nullptr);
    virtual Matrix3 GetParentTM(TimeValue t);
    virtual Point3 GetObjOffsetPos() { return mOffsetPos; }
    virtual void SetObjOffsetPos(const Point3& p) { mOffsetPos = p; }
    virtual Quat GetObjOffsetRot() { return mOffsetRot; }
    virtual void SetObjOffsetRot(const Quat& q) { mOffsetRot = q; }
    virtual ScaleValue GetObjOffsetScale() { return mOffsetScale; }
    virtual void SetObjOffsetScale(const ScaleValue& s) { mOffsetScale = s; }
    virtual Control* GetTMController() { return mTMControl; }
    /// Replaces the transform controller; false for a controller that is not a transform controller.
    virtual BOOL SetTMController(Control* control);
    /// Tell dependents that the transform changed (they re-query; nothing is cached here).
    virtual void InvalidateTreeTM();
    virtual void InvalidateTM() { InvalidateTreeTM(); }
    virtual void InvalidateWS();

    // Targets (the target of a camera or light).
    virtual INode* GetTarget();
    virtual INode* GetLookatNode() { return GetTarget(); }
    virtual BOOL IsTarget() { return mIsTarget; }
    virtual void SetIsTarget(const BOOL on) { mIsTarget = on; }
    /// Set by an object's hit test when the hit should take the node and its target together (a
    /// hit on the line between them); the viewport clears it before each hit test.
    virtual void SetTargetNodePair(const int onOff) { mTargetNodePair = onOff; }
    virtual int GetTargetNodePair() { return mTargetNodePair; }

    // Appearance.
    virtual Mtl* GetMtl() { return mMtl; }
    /// Sets the material, held as reference 2.
    virtual void SetMtl(Mtl* mtl);
    virtual DWORD GetWireColor() { return mWireColor; }
    virtual void SetWireColor(const DWORD color) { mWireColor = color; }
    /// The viewport materials the legacy display draws the node with (the stand-in keeps one): its material's
    /// ambient, diffuse, specular, shininess and opacity, or the wire colour as a diffuse colour without one.
    virtual Material* Mtls();
    virtual int NumMtls() { return 1; }
    virtual ULONG GetGBufID() { return mGBufID; }
    virtual void SetGBufID(const ULONG id) { mGBufID = id; }
    virtual void GetUserPropBuffer(MSTR& buffer) { buffer = mUserProps; }
    virtual void SetUserPropBuffer(const MSTR& buffer) { mUserProps = buffer; }

    // Rendering and display state.
    virtual int Renderable() { return mRenderable; }
    virtual void SetRenderable(const BOOL on) { mRenderable = on; }
    virtual int CastShadows() { return mCastShadows; }
    virtual void SetCastShadows(const BOOL on) { mCastShadows = on; }
    virtual int RcvShadows() { return mRcvShadows; }
    virtual void SetRcvShadows(const BOOL on) { mRcvShadows = on; }
    virtual BOOL GetPrimaryVisibility() { return mPrimaryVisibility; }
    virtual void SetPrimaryVisibility(const BOOL on) { mPrimaryVisibility = on; }
    virtual BOOL GetSecondaryVisibility() { return mSecondaryVisibility; }
    virtual void SetSecondaryVisibility(const BOOL on) { mSecondaryVisibility = on; }
    /// Render visibility at t (1 = fully visible); narrowed `valid`.
    virtual float GetVisibility(TimeValue t, Interval* valid = nullptr);
    virtual void SetVisibility(TimeValue, const float visibility) { mVisibility = visibility; }
    virtual int IsHidden(DWORD = 0, BOOL = FALSE) { return mHidden; }
    /// Hidden itself, or (for the renderer) inside a closed group whose head is hidden.
    virtual int IsNodeHidden(BOOL forRenderer = FALSE);
    virtual void Hide(const BOOL on) { mHidden = on; }
    virtual int IsFrozen() { return mFrozen; }
    virtual void Freeze(const BOOL on) { mFrozen = on; }
    virtual int Selected() { return mSelected; }
    /// Used by the core interface's selection; plug-ins select through Interface::SelectNode.
    void setSelected(const bool on) { mSelected = on; }
    /// True for nodes that only exist to be referred to (XRef tree members).
    virtual BOOL IsDependent() { return mDependent; }
    void setDependent(const bool on) { mDependent = on; }

    // XRef scenes (on the root node): each entry is a file and the tree of nodes read from it.
    virtual int GetXRefFileCount() { return int(mXRefs.size()); }
    virtual INode* GetXRefTree(int i);
    virtual MSTR GetXRefFileName(int i);
    /// Adds an XRef scene entry whose nodes are under `tree` (a node made for it when null).
    virtual void AddNewXRefFile(const MSTR& file, INode* tree = nullptr);
    virtual void SetXRefFileName(int i, const MSTR& file, BOOL reload = TRUE);
    /// The XRef scene file as an asset of the asset manager (the null asset outside the entries).
    MaxSDK::AssetManagement::AssetUser GetXRefFile(const int i) {
        return MaxSDK::AssetManagement::IAssetManager::GetInstance()->GetAsset(GetXRefFileName(i),
                                                                               MaxSDK::AssetManagement::kXRefAsset);
    }
    void SetXRefFile(const int i, const MaxSDK::AssetManagement::AssetUser& file, const BOOL reload = TRUE) {
        SetXRefFileName(i, file.GetFileName(), reload);
    }
    /// Marks the entry for reloading; false for an index outside the list.
    virtual BOOL ReloadXRef(int i);
    virtual void DeleteXRefFile(int i);
    int xrefReloadCount(int i) const;

    /// A new node with this node's name, settings, object offset, material and a copy of its
    /// transform controller; the object is copied, or shared when `shareObject`. No parent, no
    /// children.
    INode* cloneNode(bool shareObject);

    /// The node a wrapper stands for (itself for a real node).
    virtual INode* GetActualINode() { return this; }

    // References.
    /// 0 transform controller, 1 object, 2 material, then the children, the XRef scene trees and the
    /// bake elements.
    int NumRefs() override { return 3 + int(mChildren.size() + mXRefs.size() + mBakeElements.size()); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override;
    int NumSubs() override { return 2; }
    Animatable* SubAnim(int i) override;
    MSTR SubAnimName(int i) override;

    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    using ReferenceTarget::GetInterface;
    /// NODE_BAKE_PROPERTIES_INTERFACE gives the node's INodeBakeProperties, NODE_BAKE_PROJ_PROPERTIES_INTERFACE its
    /// INodeBakeProjProperties (each made on first use).
    BaseInterface* GetInterface(Interface_ID id) override;

    /// Makes this node a root node; done by the core interface.
    void makeRoot() { mIsRoot = true; }

protected:
    /// What the last EvalWorldState gave.
    ObjectState mState;

private:
    friend class INodeBakeProperties;
    friend class MaxStandIn::Detail::NodeNames;
    void detachFromParent();
    /// Sets the name and keeps the scene's name index up to date.
    void rename(const MSTR& name);
    INodeBakeProperties& bake();
    int firstBakeSlot() const { return 3 + int(mChildren.size() + mXRefs.size()); }
    struct XRefEntry {
        MSTR file;
        INode* tree = nullptr;
        int reloads = 0;
    };

    MSTR mName;
    ULONG mHandle;
    bool mIsRoot = false;
    INode* mParent = nullptr;
    std::vector<INode*> mChildren;
    /// The empty slots of mChildren (children deleted while held), so that a scene without any answers its child
    /// queries at once.
    int mEmptyChildSlots = 0;
    Control* mTMControl = nullptr;
    Object* mObject = nullptr;
    Mtl* mMtl = nullptr;

    Point3 mOffsetPos;
    Quat mOffsetRot;
    ScaleValue mOffsetScale;

    BOOL mGroupHead = FALSE;
    BOOL mGroupMember = FALSE;
    BOOL mGroupOpen = FALSE;
    BOOL mIsTarget = FALSE;
    int mTargetNodePair = 0;
    DWORD mWireColor = 0x00808080;
    Material mViewportMaterial;
    ULONG mGBufID = 0;
    MSTR mUserProps;
    BOOL mRenderable = TRUE;
    BOOL mCastShadows = TRUE;
    BOOL mRcvShadows = TRUE;
    BOOL mPrimaryVisibility = TRUE;
    BOOL mSecondaryVisibility = TRUE;
    float mVisibility = 1.f;
    BOOL mHidden = FALSE;
    BOOL mFrozen = FALSE;
    BOOL mSelected = FALSE;
    bool mDependent = false;
    std::vector<XRefEntry> mXRefs;
    std::unique_ptr<INodeBakeProperties> mBake;
    std::unique_ptr<INodeBakeProjProperties> mBakeProjection;
    std::vector<MaxBakeElement*> mBakeElements;
};

/// A node seen with an extra transform: a wrapper that answers for `node` but places it by `tm`
/// after its own transform. `nodeKey` tells wrappers of the same node apart.
class INodeTransformed : public INode {
public:
    INode* node;
    Matrix3 tm;
    int nodeKey;

    INodeTransformed(INode* n, const Matrix3& extra, int key = 0)
        : node(n)
        , tm(extra)
        , nodeKey(key) {}
    void GetClassName(MSTR& name) override { name = MSTR(L"INodeTransformed"); }
    INode* GetActualINode() override { return node->GetActualINode(); }
    const MCHAR* GetName() override { return node->GetName(); }
    ULONG GetHandle() override { return node->GetHandle(); }
    Object* GetObjectRef() override { return node->GetObjectRef(); }
    Mtl* GetMtl() override { return node->GetMtl(); }
    Matrix3 GetNodeTM(TimeValue t, Interval* valid = nullptr) override { return node->GetNodeTM(t, valid) * tm; }
    Matrix3 GetObjectTM(TimeValue t, Interval* valid = nullptr) override { return node->GetObjectTM(t, valid) * tm; }
    Matrix3 GetObjTMAfterWSM(TimeValue t, Interval* valid = nullptr) override {
        return node->GetObjTMAfterWSM(t, valid) * tm;
    }
    const ObjectState& EvalWorldState(TimeValue t, BOOL evalHidden = TRUE) override;
    int Renderable() override { return node->Renderable(); }
    DWORD GetWireColor() override { return node->GetWireColor(); }
    Material* Mtls() override { return node->Mtls(); }
    int NumMtls() override { return node->NumMtls(); }
    ULONG GetGBufID() override { return node->GetGBufID(); }
    int IsNodeHidden(BOOL forRenderer = FALSE) override { return node->IsNodeHidden(forRenderer); }
};

ClassDesc* GetNodeDescriptor();

namespace MaxStandIn {

/// The scene's current time (Interface::GetTime).
TimeValue sceneTime();
/// Makes `root` (a root node, e.g. one read from a scene file) the core interface's root node; the
/// former root and its nodes are released. The selection is cleared.
void adoptRootNode(INode* root);
/// Starts a new, empty scene: a new root, no selection, time 0, the default animation range.
void resetScene();
/// Registers the classes the host itself provides (nodes, mesh, poly and spline objects, derived
/// objects, transform and keyed controllers, standard cameras and lights, the Hair and Fur
/// modifier) in `classes`, so that scene files holding them load. Classes already registered are
/// left as they are.
void registerSceneClasses(ClassDirectory& classes);
/// The Hair and Fur plug-in's core interface (HAIR_FP_INTERFACE_ID), listed while the returned
/// object lives: its function 15 writes the strands of the scene's enabled Hair and Fur modifiers.
std::unique_ptr<FPInterface> makeHairAndFurExporter();

} // namespace MaxStandIn
