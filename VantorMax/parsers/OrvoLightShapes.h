#pragma once

#include "max.h"

#include "tulmar/core/AutoPtr.h"
#include "tulmar/core/Types.h"

namespace Tulmar::Vantor {

/// The shape of one of the other renderer's lights as a geometry object of its own, so that the light-geometry
/// export reads it like any mesh. Lives for one conversion.
class OrvoLightObject : public GeomObject {
public:
    void GetClassName(MSTR& name) override { name = MSTR(OBJECT_NAME); }
    const MCHAR* GetObjectName() override { return OBJECT_NAME; }
    /// A shape lives for one conversion and belongs to it: 3ds Max never copies one or creates one by mouse.
    RefTargetHandle Clone(RemapDir& remap) override;
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    /// One face and one vertex, whatever the shape: it is counted as a light, not as scene geometry.
    BOOL PolygonCount(TimeValue t, int& numFaces, int& numVerts) override;
    ObjectState Eval(TimeValue) override { return ObjectState(this); }
    Interval ObjectValidity(TimeValue) override { return FOREVER; }
    int IsRenderable() override { return 1; }
    /// The shape's own mesh; the caller does not delete it.
    ::Mesh* GetRenderMesh(TimeValue t, INode* node, View& view, BOOL& needDelete) override;

protected:
    static constexpr const MCHAR* OBJECT_NAME = L"Object";
    ::Mesh mMesh;
};

/// A rectangle of `width` by `length` (each at least 1e-6) in the xy plane, centred on the origin.
class RectangleLightGeomObject final : public OrvoLightObject {
public:
    RectangleLightGeomObject(f32 width, f32 length);
};

/// A disc of `radius` (at least 1e-6) in the xy plane, of 16 segments.
class DiskLightGeomObject final : public OrvoLightObject {
public:
    explicit DiskLightGeomObject(f32 radius);
};

/// The geometry object a mesh light emits from; its meshes are that object's, mapped mirrored in u as the other
/// renderer maps a mesh light's texture.
class MeshLightGeomObject final : public OrvoLightObject {
public:
    explicit MeshLightGeomObject(GeomObject& geometry)
        : mGeometry(geometry) {}
    /// The geometry's mesh with every texture vertex's u replaced by 1 - u: a copy the caller deletes when the
    /// geometry's mesh has texture vertices (the geometry's own mesh is left as it is), else the geometry's answer.
    ::Mesh* GetRenderMesh(TimeValue t, INode* node, View& view, BOOL& needDelete) override;
    Interval ObjectValidity(TimeValue t) override { return mGeometry.ObjectValidity(t); }
    BOOL HasUVW() override { return mGeometry.HasUVW(); }

private:
    GeomObject& mGeometry;
};

/// The cube from (-10, -10, -10) to (10, 10, 10) of a mesh light without geometry.
class BoxLightGeomObject final : public OrvoLightObject {
public:
    BoxLightGeomObject();
};

namespace Orvo {
AutoPtr<OrvoLightObject> createRectangleLight(f32 width, f32 length);
AutoPtr<OrvoLightObject> createDiskLight(f32 radius);
/// The mesh light of `geometry`; the box without one.
AutoPtr<OrvoLightObject> createMeshLight(GeomObject* geometry);
} // namespace Orvo

} // namespace Tulmar::Vantor
