/*
 * Implements the two editable mesh objects, triangle and poly, which both keep their geometry in a
 * Mesh member. Converting between them copies that mesh into a new object, and both save and load
 * it through the same chunk helpers, so their data has one format. Clone() builds on
 * MakeShallowCopy() and then lets BaseClone() handle what the base classes carry.
 */
#include "maxsdk/ObjectTri.h"

#include "BuiltInClass.h"
#include "MeshIo.h"

namespace {

constexpr USHORT MESH_CHUNK = 0x4000;

IOResult saveMeshChunk(ISave* isave, Mesh& mesh) {
    isave->BeginChunk(MESH_CHUNK);
    // The result is held back until the chunk is closed, so a failed save still leaves the chunks
    // balanced.
    const IOResult result = MaxStandIn::Detail::saveMesh(isave, mesh);
    isave->EndChunk();
    return result;
}

IOResult loadMeshChunk(ILoad* iload, Mesh& mesh) {
    IOResult result = IO_OK;
    // Chunks with another ID are closed unread, and a stream without a mesh chunk returns IO_OK
    // with the mesh as it was.
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        if (iload->CurChunkID() == MESH_CHUNK) {
            result = MaxStandIn::Detail::loadMesh(iload, mesh);
        }
        iload->CloseChunk();
    }
    return result;
}

void meshBox(Mesh& mesh, Box3& box) {
    box = mesh.getBoundingBox();
}

} // namespace

void TriObject::UpdateValidity(int, const Interval valid) {
    // An intersection can only narrow: 0 to 100 combined with 50 to 200 leaves 50 to 100.
    mValid &= valid;
}

int TriObject::CanConvertToType(const Class_ID obtype) {
    return obtype == triObjectClassID || obtype == polyObjectClassID;
}

Object* TriObject::ConvertToType(TimeValue, const Class_ID obtype) {
    if (obtype == triObjectClassID) {
        // Returning the object itself means that nothing was made. A caller has to compare the
        // result with the source before deleting it, because the other branch returns a new
        // object.
        return this;
    }
    if (obtype == polyObjectClassID) {
        auto* poly = new PolyObject();
        poly->mesh = mesh;
        return poly;
    }
    return nullptr;
}

Mesh* TriObject::GetRenderMesh(TimeValue, INode*, View&, BOOL& needDelete) {
    // The mesh is a member of this object, so the caller must not delete it, and the pointer lasts
    // no longer than the object.
    needDelete = FALSE;
    return &mesh;
}

void TriObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) {
    meshBox(mesh, box);
}

Object* TriObject::MakeShallowCopy(ULONG) {
    TriObject* copy = CreateNewTriObject();
    copy->mesh = mesh;
    // The validity travels with the mesh, so the copy claims no more time than its source.
    copy->mValid = mValid;
    return copy;
}

RefTargetHandle TriObject::Clone(RemapDir& remap) {
    // The cast relies on MakeShallowCopy() returning a TriObject; an override in a derived class
    // has to keep to that.
    auto* copy = static_cast<TriObject*>(MakeShallowCopy(0));
    BaseClone(this, copy, remap);
    return copy;
}

IOResult TriObject::Save(ISave* isave) {
    return saveMeshChunk(isave, mesh);
}

IOResult TriObject::Load(ILoad* iload) {
    return loadMeshChunk(iload, mesh);
}

int PolyObject::CanConvertToType(const Class_ID obtype) {
    return obtype == polyObjectClassID || obtype == triObjectClassID;
}

Object* PolyObject::ConvertToType(TimeValue, const Class_ID obtype) {
    if (obtype == polyObjectClassID) {
        return this;
    }
    if (obtype == triObjectClassID) {
        // The mesh goes over as it is, since both types hold the same kind of mesh.
        TriObject* tri = CreateNewTriObject();
        tri->mesh = mesh;
        return tri;
    }
    return nullptr;
}

Mesh* PolyObject::GetRenderMesh(TimeValue, INode*, View&, BOOL& needDelete) {
    needDelete = FALSE;
    return &mesh;
}

void PolyObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) {
    meshBox(mesh, box);
}

Object* PolyObject::MakeShallowCopy(ULONG) {
    auto* copy = new PolyObject();
    copy->mesh = mesh;
    return copy;
}

RefTargetHandle PolyObject::Clone(RemapDir& remap) {
    // As in TriObject, the cast holds as long as MakeShallowCopy() makes a PolyObject.
    auto* copy = static_cast<PolyObject*>(MakeShallowCopy(0));
    BaseClone(this, copy, remap);
    return copy;
}

IOResult PolyObject::Save(ISave* isave) {
    return saveMeshChunk(isave, mesh);
}

IOResult PolyObject::Load(ILoad* iload) {
    return loadMeshChunk(iload, mesh);
}

TriObject* CreateNewTriObject() {
    return new TriObject();
}

ClassDesc* GetTriObjDescriptor() {
    static MaxStandIn::Detail::BuiltInClass desc(L"Editable Mesh", GEOMOBJECT_CLASS_ID, triObjectClassID, L"",
                                                 []() -> Animatable* { return new TriObject(); });
    return &desc;
}

ClassDesc* GetPolyObjDescriptor() {
    static MaxStandIn::Detail::BuiltInClass desc(L"Editable Poly", GEOMOBJECT_CLASS_ID, polyObjectClassID, L"",
                                                 []() -> Animatable* { return new PolyObject(); });
    return &desc;
}
