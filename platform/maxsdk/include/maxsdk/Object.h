#pragma once

// Scene objects: what a node shows, and the state an evaluation gives.

#include "maxsdk/Matrix3.h"
#include "maxsdk/Reference.h"

class ClassDesc;
class CreateMouseCallBack;
class INode;
class Mesh;
class Object;
struct SnapInfo;
class View;
class ViewExp;

// Class ids of the built-in object types.
inline const Class_ID triObjectClassID(0x0009, 0);
inline const Class_ID splineShapeClassID(0x0000000a, 0);
inline const Class_ID defObjectClassID(0x0000ffff, 0);
inline const Class_ID polyObjectClassID(0x5d21369a, 0x4ba5c64b);
inline const Class_ID mapObjectClassID(0x0000fffe, 0);
inline const Class_ID derivObjClassID(0x0000ffff, 0x2);

// Super classes of objects that are not in Ids.h.
inline constexpr SClass_ID SHAPE_CLASS_ID = 0x40;
inline constexpr SClass_ID WSM_CLASS_ID = 0x800;
inline constexpr SClass_ID WSM_OBJECT_CLASS_ID = 0x900;

/// What evaluating a node gives: the object at the end of its pipeline and, when the object is to be
/// placed other than by the node's object transform, that transform with its validity.
class ObjectState {
public:
    Object* obj = nullptr;

    ObjectState() = default;
    explicit ObjectState(Object* object)
        : obj(object) {}

    /// Null clears the transform (the object is then at identity).
    void SetTM(Matrix3* mat, Interval valid);
    /// Null when no transform was set.
    Matrix3* GetTM() { return mHasTM ? &mTM : nullptr; }
    BOOL TMIsIdentity() const { return !mHasTM || mTM.IsIdentity(); }
    Interval tmValid() const { return mTMValid; }
    /// The object's validity at t, narrowed by the transform's.
    Interval Validity(TimeValue t) const;

private:
    Matrix3 mTM;
    bool mHasTM = false;
    Interval mTMValid = FOREVER;
};

/// A hit-test flag: stop at the first hit.
inline constexpr int HIT_ABORTONHIT = 1 << 3;

/// What objects and modifiers share: how the user creates one in a viewport.
class BaseObject : public ReferenceTarget {
public:
    /// The callback that builds the object from the user's mouse (PickMode.h); null when the
    /// object is not created by mouse.
    virtual CreateMouseCallBack* GetCreateMouseCallBack() { return nullptr; }
    /// Draws the object in a legacy viewport (through vpt's graphics window); 0 when done.
    virtual int Display(TimeValue, INode*, ViewExp*, int) { return 0; }
    /// Whether the object lies in the hit region `p` of a legacy viewport; 0 for no hit.
    virtual int HitTest(TimeValue, INode*, int, int, int, IPoint2*, ViewExp*) { return 0; }
    /// Offers the object's snap points near the cursor to `snap` (nothing unless the object has some).
    virtual void Snap(TimeValue, INode*, SnapInfo*, IPoint2*, ViewExp*) {}
    /// The name the command panel shows for the object.
    virtual const MCHAR* GetObjectName() { return L""; }
    /// Tells every dependent that all of the object changed over `i`.
    virtual void ForceNotify(Interval& i) { NotifyDependents(i, PART_ALL, REFMSG_CHANGE); }
};

/// The base of every object a node can refer to.
class Object : public BaseObject {
public:
    /// Evaluates the object at t. Objects that are their own result return themselves.
    virtual ObjectState Eval(TimeValue) { return ObjectState(this); }
    /// The interval around t over which the object stays as it is at t.
    virtual Interval ObjectValidity(TimeValue) { return FOREVER; }
    virtual int IsRenderable() { return 0; }
    virtual BOOL IsWorldSpaceObject() { return FALSE; }
    virtual BOOL IsParticleSystem() { return FALSE; }
    virtual int IsShapeObject() { return FALSE; }
    /// Whether the object carries texture coordinates (those of map channel 1).
    virtual BOOL HasUVW() { return FALSE; }
    /// Whether the object carries the coordinates of `mapChannel`; objects that know only channel 1 keep this.
    virtual BOOL HasUVW(int mapChannel) { return mapChannel == 1 ? HasUVW() : FALSE; }

    /// True when ConvertToType can make an object of class `obtype`; every object converts to itself.
    virtual int CanConvertToType(Class_ID obtype) { return obtype == ClassID(); }
    /// An object of class `obtype` at t: this object when it already is one, else a new object the
    /// caller owns; null when it cannot convert.
    virtual Object* ConvertToType(TimeValue, Class_ID obtype) { return obtype == ClassID() ? this : nullptr; }
    /// The object at the bottom of the pipeline (a derived object answers its base).
    virtual Object* FindBaseObject() { return this; }
    virtual void GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) { box.Init(); }
    virtual void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box);
    virtual void GetDeformBBox(TimeValue t, Box3& box, Matrix3* = nullptr, BOOL = FALSE) {
        GetLocalBoundBox(t, nullptr, nullptr, box);
    }

    /// Makes a copy that a modifier may change; the caller owns it. Null when the object cannot copy.
    virtual Object* MakeShallowCopy(ULONG channels);

    /// The name a new node of the object gets (made unique by the host).
    virtual void InitNodeName(MSTR& name) { name = MSTR(L"Object"); }
    /// The face and vertex counts the viewport statistics show; TRUE when they are known.
    virtual BOOL PolygonCount(TimeValue, int& numFaces, int& numVerts) {
        numFaces = 0;
        numVerts = 0;
        return TRUE;
    }

    /// The delegate chain of a scripted plug-in: non-null when this object is a scripted wrapper.
    virtual Object* GetScriptedDelegate() { return nullptr; }

    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }
};

/// An object with surfaces that can be rendered as a triangle mesh.
class GeomObject : public Object {
public:
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    int IsRenderable() override { return 1; }
    /// The mesh to render at t. When `needDelete` is set on return the caller deletes the mesh;
    /// null when the object has no mesh.
    virtual Mesh* GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete);
    /// How many meshes GetMultipleRenderMesh gives; 0 for objects that give one (GetRenderMesh).
    virtual int NumberOfRenderMeshes() { return 0; }
};

/// A non-rendering object (dummies, points, grids).
class HelperObject : public Object {
public:
    SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
};
