/*
 * Builds small meshes for rectangle, disc and box lights, and passes a mesh light's geometry
 * through with its texture mirrored. The plain shapes fill their mesh once in the constructor and
 * afterwards lend it out, so callers must not delete it. The mesh light instead asks its geometry
 * on each call and may hand over a mesh that the caller must delete.
 */
#include "VantorMax/parsers/OrvoLightShapes.h"

#include "tulmar/core/Exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tulmar::Vantor {

namespace {

constexpr f32 MIN_SIZE = 1e-6f;
constexpr i32 DISK_SEGMENTS = 16;
constexpr f32 BOX_HALF_SIZE = 10.f;

} // namespace

RefTargetHandle OrvoLightObject::Clone(RemapDir&) {
    ::Tulmar::Detail::throwStopException("VantorMax\\parsers\\NodeParser", 488);
}

CreateMouseCallBack* OrvoLightObject::GetCreateMouseCallBack() {
    ::Tulmar::Detail::throwStopException("VantorMax\\parsers\\NodeParser", 506);
}

BOOL OrvoLightObject::PolygonCount(TimeValue, int& numFaces, int& numVerts) {
    numFaces = 1;
    numVerts = 1;
    return TRUE;
}

::Mesh* OrvoLightObject::GetRenderMesh(TimeValue, INode*, View&, BOOL& needDelete) {
    needDelete = FALSE;
    return &mMesh;
}

// The corners run counter-clockwise seen from +z, so both triangles face +z. A width of 4 and a
// length of 2 give corners at x = -2 and 2, y = -1 and 1.
RectangleLightGeomObject::RectangleLightGeomObject(const f32 width, const f32 length) {
    const f32 x = std::max(width, MIN_SIZE) * 0.5f;
    const f32 y = std::max(length, MIN_SIZE) * 0.5f;
    mMesh.setNumVerts(4);
    mMesh.setVert(0, -x, -y, 0.f);
    mMesh.setVert(1, x, -y, 0.f);
    mMesh.setVert(2, x, y, 0.f);
    mMesh.setVert(3, -x, y, 0.f);
    mMesh.setNumFaces(2);
    mMesh.faces[0].setVerts(0, 1, 2);
    mMesh.faces[1].setVerts(0, 2, 3);
}

DiskLightGeomObject::DiskLightGeomObject(const f32 radius) {
    const f32 r = std::max(radius, MIN_SIZE);
    mMesh.setNumVerts(DISK_SEGMENTS + 1);
    mMesh.setVert(0, 0.f, 0.f, 0.f);
    for (i32 i = 0; i < DISK_SEGMENTS; ++i) {
        const f32 angle = 2.f * std::numbers::pi_v<f32> * f32(i) / f32(DISK_SEGMENTS);
        mMesh.setVert(i + 1, r * std::cos(angle), r * std::sin(angle), 0.f);
    }
    mMesh.setNumFaces(DISK_SEGMENTS);
    for (i32 i = 0; i < DISK_SEGMENTS; ++i) {
        // The modulo closes the fan: for i = 15 the triangle is 0, 16, 1, back at the first rim
        // vertex.
        mMesh.faces[size_t(i)].setVerts(0, i + 1, (i + 1) % DISK_SEGMENTS + 1);
    }
}

::Mesh* MeshLightGeomObject::GetRenderMesh(const TimeValue t, INode* node, View& view, BOOL& needDelete) {
    ::Mesh* const mesh = mGeometry.GetRenderMesh(t, node, view, needDelete);
    if (mesh == nullptr || mesh->getNumTVerts() == 0) {
        return mesh;
    }
    ::Mesh* const flipped = needDelete ? mesh : new ::Mesh(*mesh);
    // Either way the caller now owns the result: a mesh the geometry had already handed over is
    // edited in place, while one it keeps was copied first.
    needDelete = TRUE;
    for (UVVert& uv : flipped->tVerts) {
        uv.x = 1.f - uv.x;
    }
    return flipped;
}

BoxLightGeomObject::BoxLightGeomObject() {
    const f32 h = BOX_HALF_SIZE;
    mMesh.setNumVerts(8);
    for (i32 i = 0; i < 8; ++i) {
        // The bits of the index choose the signs of x, y and z: vertex 5, binary 101, is (10, -10,
        // 10).
        mMesh.setVert(i, (i & 1) != 0 ? h : -h, (i & 2) != 0 ? h : -h, (i & 4) != 0 ? h : -h);
    }
    // Two triangles per side, each side's corners in order around it.
    const i32 sides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    mMesh.setNumFaces(12);
    // Each side a, b, c, d splits into a, b, c and a, c, d. The corner order in the table makes
    // every triangle face outwards; swapping two corners would turn a face inwards.
    for (i32 s = 0; s < 6; ++s) {
        mMesh.faces[size_t(2 * s)].setVerts(sides[s][0], sides[s][1], sides[s][2]);
        mMesh.faces[size_t(2 * s + 1)].setVerts(sides[s][0], sides[s][2], sides[s][3]);
    }
}

namespace Orvo {

AutoPtr<OrvoLightObject> createRectangleLight(const f32 width, const f32 length) {
    return AutoPtr<OrvoLightObject>(new RectangleLightGeomObject(width, length));
}

AutoPtr<OrvoLightObject> createDiskLight(const f32 radius) {
    return AutoPtr<OrvoLightObject>(new DiskLightGeomObject(radius));
}

AutoPtr<OrvoLightObject> createMeshLight(GeomObject* geometry) {
    if (geometry == nullptr) {
        return AutoPtr<OrvoLightObject>(new BoxLightGeomObject());
    }
    // The light only refers to the geometry and does not own it, so the geometry must outlive the
    // light.
    return AutoPtr<OrvoLightObject>(new MeshLightGeomObject(*geometry));
}

} // namespace Orvo

} // namespace Tulmar::Vantor
