#pragma once

// Mesh-holding objects: the triangle object and the editable poly object.

#include "maxsdk/Mesh.h"
#include "maxsdk/Object.h"

class ClassDesc;

/// An object that holds a triangle mesh; what a modifier stack works on.
class TriObject : public GeomObject {
public:
    Mesh mesh;

    Class_ID ClassID() override { return triObjectClassID; }
    void GetClassName(MSTR& name) override { name = MSTR(L"Editable Mesh"); }
    Interval ObjectValidity(TimeValue) override { return mValid; }
    /// Sets the interval over which the mesh holds (modifiers narrow it).
    void SetValidity(const Interval& valid) { mValid = valid; }
    void UpdateValidity(int channel, Interval valid);

    Mesh& GetMesh() { return mesh; }
    /// Whether the mesh has texture vertices.
    BOOL HasUVW() override { return mesh.getNumTVerts() > 0 ? TRUE : FALSE; }
    int CanConvertToType(Class_ID obtype) override;
    /// Converts to an editable poly object (a new object holding a copy of the mesh).
    Object* ConvertToType(TimeValue t, Class_ID obtype) override;
    /// The object's own mesh; never to be deleted by the caller.
    Mesh* GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    Object* MakeShallowCopy(ULONG channels) override;

    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    Interval mValid = FOREVER;
};

/// An editable poly object; the stand-in keeps its polygons as a triangle mesh.
class PolyObject : public GeomObject {
public:
    Mesh mesh;

    Class_ID ClassID() override { return polyObjectClassID; }
    void GetClassName(MSTR& name) override { name = MSTR(L"Editable Poly"); }
    int CanConvertToType(Class_ID obtype) override;
    /// Converts to a triangle object (a new object holding a copy of the mesh).
    Object* ConvertToType(TimeValue t, Class_ID obtype) override;
    Mesh* GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    Object* MakeShallowCopy(ULONG channels) override;

    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
};

TriObject* CreateNewTriObject();
ClassDesc* GetTriObjDescriptor();
ClassDesc* GetPolyObjDescriptor();
