#pragma once

// Procedural objects: a parameter block that a mesh is built from, and the standard primitives
// (box, sphere, cylinder, plane) that scenes are made of.

#include "maxsdk/Mesh.h"
#include "maxsdk/Object.h"

class ClassDesc;
class IParamBlock2;

inline constexpr ULONG BOXOBJ_CLASS_ID = 0x00000010;
inline constexpr ULONG SPHERE_CLASS_ID = 0x00000011;
inline constexpr ULONG CYLINDER_CLASS_ID = 0x00000012;
inline const Class_ID PLANE_CLASS_ID(0x081f1dfc, 0x77566f65);

/// An object whose mesh is built from its parameter block (reference 0) at a time. The mesh is kept
/// until a parameter changes or another time is asked for where the parameters are animated.
class SimpleObject2 : public GeomObject {
public:
    IParamBlock2* pblock2 = nullptr;
    Mesh mesh;
    /// Where the built mesh holds; empty when it must be built again.
    Interval ivalid = NEVER;

    ~SimpleObject2() override;

    /// Builds `mesh` from the parameters at t, and sets `ivalid`.
    virtual void BuildMesh(TimeValue t) = 0;
    /// Builds the mesh when it does not hold at t.
    void UpdateMesh(TimeValue t);

    int IsRenderable() override { return 1; }
    Interval ObjectValidity(TimeValue t) override;
    int CanConvertToType(Class_ID obtype) override;
    /// A new triangle object holding the mesh at t (the caller deletes it).
    Object* ConvertToType(TimeValue t, Class_ID obtype) override;
    /// The object's own mesh at t; never to be deleted by the caller.
    Mesh* GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    BOOL PolygonCount(TimeValue t, int& numFaces, int& numVerts) override;

    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int i) override;
    IParamBlock2* GetParamBlockByID(BlockID id) override;
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    /// A change of a parameter drops the built mesh and is passed on to the dependents.
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle target, PartID& partID, RefMessage message,
                               BOOL propagate) override;
};

/// Standard primitive parameter ids (the order of each block).
enum BoxParams { box_length, box_width, box_height, box_wsegs, box_lsegs, box_hsegs, box_mapcoords };
enum SphereParams { sphere_radius, sphere_segs, sphere_smooth, sphere_mapcoords };
enum CylinderParams { cyl_radius, cyl_height, cyl_hsegs, cyl_capsegs, cyl_sides, cyl_smooth, cyl_mapcoords };
enum PlaneParams { plane_length, plane_width, plane_lsegs, plane_wsegs, plane_mapcoords };

/// "Box": width along x, length along y, centred on the pivot in x and y; height along z from the
/// pivot. Each side has its own vertices and smoothing group.
ClassDesc* GetBoxobjDesc();
/// "Sphere": centred on the pivot; `segs` round the equator, half as many from pole to pole.
ClassDesc* GetSphereDesc();
/// "Cylinder": round the z axis, from the pivot up to `height`; `sides` round, caps in rings.
ClassDesc* GetCylinderDesc();
/// "Plane": in the plane z = 0, centred on the pivot, its face up.
ClassDesc* GetPlaneDesc();
