/*
 * Builds the standard box, cylinder, plane and sphere through their class descriptors, sets their
 * parameters and checks the resulting meshes. Vertex and face counts are compared with sums worked
 * out from the segment counts, and the enclosed volume shows at once whether a surface is closed
 * and faces outwards. Further tests cover segment counts far above the limits, rebuilding after a
 * parameter change, and conversion to a mesh object. The meshes belong to their primitives, so
 * each primitive must stay alive while its mesh is read.
 */
#include <maxsdk/ObjectTri.h>
#include <maxsdk/ParamBlock.h>
#include <maxsdk/RendParams.h>
#include <maxsdk/SimpleObject.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

// Ends the object through DeleteThis, the SDK's own way to dispose of an object, instead of a
// plain delete.
struct ObjectDeleter {
    void operator()(SimpleObject2* object) const { object->DeleteThis(); }
};
using Primitive = std::unique_ptr<SimpleObject2, ObjectDeleter>;

// Create answers a void pointer, which has to be cast to Animatable first, the type it was made
// from; only then can the dynamic cast find the real class. An object of another class gives an
// empty pointer.
Primitive make(ClassDesc* desc) {
    return Primitive(dynamic_cast<SimpleObject2*>(static_cast<Animatable*>(desc->Create(FALSE))));
}

/// Volume enclosed by the faces (divergence theorem): right only for a closed surface whose faces
/// all face outwards.
float enclosedVolume(Mesh& mesh) {
    double volume = 0;
    for (const Face& f : mesh.faces) {
        const Point3& a = mesh.verts[f.v[0]];
        const Point3& b = mesh.verts[f.v[1]];
        const Point3& c = mesh.verts[f.v[2]];
        // Signed volume of the tetrahedron between the origin and the face. Faces turned away from
        // the origin add, faces turned towards it subtract, so the sum does not depend on where
        // the origin lies.
        volume += DotProd(a, CrossProd(b, c)) / 6.0;
    }
    return float(volume);
}

constexpr float PI = std::numbers::pi_v<float>;

// One primitive with its parameters and the mesh expected from them. Parameters that `set` leaves
// alone keep their defaults.
struct Case {
    const char* name;
    ClassDesc* (*desc)();
    std::function<void(IParamBlock2*)> set;
    int verts;
    int faces;
    Box3 box;
    float volume; ///< 0 for an open surface, which must face up instead
};

TEST(PrimitivesTest, BuildClosedOutwardFacingMeshesOfTheirParameters) {
    // A box is width × length × height; an n-sided cylinder holds the inscribed polygon's area × height.
    const float hexagon = 6 * 0.5f * 4.f * std::sin(2 * PI / 6);
    const Case cases[] = {
        {"box", GetBoxobjDesc,
         [](IParamBlock2* pb) {
             pb->SetValue(box_width, 0, 4.f);
             pb->SetValue(box_length, 0, 6.f);
             pb->SetValue(box_height, 0, 2.f);
             // Three height segments make four rows of vertices. The two ends have 4 vertices each
             // and the four sides 2 × 4 each, 40 in all; the faces are 4 on the ends and 4 × 2 × 3
             // = 24 on the sides, 28 in all.
             pb->SetValue(box_hsegs, 0, 3);
         },
         2 * 4 + 2 * 4 * 4, 2 * 2 + 4 * 2 * 3, Box3(Point3(-2, -3, 0), Point3(2, 3, 2)), 48.f},
        {"cylinder", GetCylinderDesc,
         [](IParamBlock2* pb) {
             pb->SetValue(cyl_radius, 0, 2.f);
             pb->SetValue(cyl_height, 0, 5.f);
             pb->SetValue(cyl_sides, 0, 6);
             pb->SetValue(cyl_hsegs, 0, 2);
             // Three rows of 6 on the side and a centre with two rings of 6 on each cap make 18 +
             // 26 = 44 vertices. A cap is a fan of 6 triangles and a ring of 6 quads, so the faces
             // are 24 + 2 × 18 = 60. Corners lie at x = ±2, which leaves y at 2 × sin 60°, about
             // 1.73.
             pb->SetValue(cyl_capsegs, 0, 2);
         },
         3 * 6 + 2 * (1 + 2 * 6), 2 * 6 * 2 + 2 * (6 + 2 * 6), Box3(Point3(-2.f, -2 * std::sin(PI / 3), 0.f), Point3(2.f, 2 * std::sin(PI / 3), 5.f)),
         hexagon * 5.f},
        {"plane", GetPlaneDesc,
         [](IParamBlock2* pb) {
             pb->SetValue(plane_width, 0, 10.f);
             pb->SetValue(plane_length, 0, 4.f);
             pb->SetValue(plane_wsegs, 0, 2);
             // Two segments by one need 3 × 2 vertices and give two quads, or 4 triangles.
             pb->SetValue(plane_lsegs, 0, 1);
         },
         3 * 2, 2 * 2, Box3(Point3(-5, -2, 0), Point3(5, 2, 0)), 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Primitive object = make(c.desc());
        ASSERT_TRUE(object);
        c.set(object->GetParamBlock(0));
        BOOL needDelete = TRUE;
        NullView view;
        Mesh* mesh = object->GetRenderMesh(0, nullptr, view, needDelete);
        EXPECT_FALSE(needDelete);
        EXPECT_EQ(mesh->getNumVerts(), c.verts);
        EXPECT_EQ(mesh->getNumFaces(), c.faces);
        const Box3 box = mesh->getBoundingBox();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(box.pmin[k], c.box.pmin[k], 1e-4f);
            EXPECT_NEAR(box.pmax[k], c.box.pmax[k], 1e-4f);
        }
        // The tolerance grows with the volume but never falls below 0.001: it is 0.048 for the box
        // of 48 and 0.001 for the plane.
        EXPECT_NEAR(enclosedVolume(*mesh), c.volume, 1e-3f * std::max(1.f, c.volume));
        // The plane lies in z = 0 and its volume is zero whichever way it faces, so the normals
        // have to be checked one by one.
        if (c.volume == 0.f) {
            mesh->buildNormals();
            for (int f = 0; f < mesh->getNumFaces(); ++f) {
                EXPECT_GT(mesh->getFaceNormal(f).z, 0.99f);
            }
        }
        // Mapping faces run parallel to the mesh faces, one for each.
        EXPECT_EQ(mesh->tvFace.size(), mesh->faces.size());
        for (const UVVert& uv : mesh->tVerts) {
            EXPECT_TRUE(uv.x >= -1e-6f && uv.x <= 1 + 1e-6f && uv.y >= -1e-6f && uv.y <= 1 + 1e-6f);
        }
    }
}

TEST(PrimitivesTest, SphereApproachesItsVolumeAndFacesUpAtThePole) {
    Primitive sphere = make(GetSphereDesc());
    IParamBlock2* pb = sphere->GetParamBlock(0);
    pb->SetValue(sphere_radius, 0, 3.f);
    pb->SetValue(sphere_segs, 0, 64);
    BOOL needDelete = FALSE;
    NullView view;
    Mesh* mesh = sphere->GetRenderMesh(0, nullptr, view, needDelete);
    // Poles shared: 31 rings of 64 and two poles; 64 triangles at each pole and 30 bands of quads.
    EXPECT_EQ(mesh->getNumVerts(), 31 * 64 + 2);
    EXPECT_EQ(mesh->getNumFaces(), 2 * 64 + 30 * 64 * 2);
    const float exact = 4.f / 3.f * PI * 27.f;
    // The corners lie on the sphere and the flat faces cut inside it, so the mesh holds less than
    // the exact 113.1 but more than 98 percent of it.
    EXPECT_LT(enclosedVolume(*mesh), exact);
    EXPECT_GT(enclosedVolume(*mesh), 0.98f * exact);
    mesh->buildNormals();
    EXPECT_GT(mesh->getFaceNormal(0).z, 0.9f);
    EXPECT_EQ(mesh->faces[0].getSmGroup(), 1u);
}

TEST(PrimitivesTest, SegmentCountsBeyondThe3dsMaxLimitsBuildAtTheLimit) {
    // 65,536 sphere segments would overflow the vertex count, 100,000 box segments take gigabytes: 3ds Max builds
    // them at 200 segments (a box's 200 × 200 on each face, a sphere's 100 rings of 200).
    BOOL needDelete = FALSE;
    NullView view;
    Primitive sphere = make(GetSphereDesc());
    sphere->GetParamBlock(0)->SetValue(sphere_segs, 0, 65536);
    // The 200 segments give 100 rows from pole to pole. The first and last are fans of 200
    // triangles and the 98 between are quads, so 400 + 39,200 = 39,600 faces.
    EXPECT_EQ(sphere->GetRenderMesh(0, nullptr, view, needDelete)->getNumFaces(), 2 * 200 + 98 * 200 * 2);
    Primitive box = make(GetBoxobjDesc());
    for (const ParamID id : {box_wsegs, box_lsegs, box_hsegs}) {
        box->GetParamBlock(0)->SetValue(id, 0, 100000);
    }
    EXPECT_EQ(box->GetRenderMesh(0, nullptr, view, needDelete)->getNumFaces(), 6 * 200 * 200 * 2);
    Primitive cylinder = make(GetCylinderDesc());
    IParamBlock2* pb = cylinder->GetParamBlock(0);
    pb->SetValue(cyl_hsegs, 0, 1);
    pb->SetValue(cyl_capsegs, 0, 100000);
    pb->SetValue(cyl_sides, 0, 100000);
    // One band of 200 sides, and on each cap a fan of 200 and 99 rings of quads.
    EXPECT_EQ(cylinder->GetRenderMesh(0, nullptr, view, needDelete)->getNumFaces(), 200 * 2 + 2 * (200 + 99 * 200 * 2));
    Primitive plane = make(GetPlaneDesc());
    // The plane's limit differs from the others: 1000 segments, here in a single column of 1000
    // quads.
    plane->GetParamBlock(0)->SetValue(plane_lsegs, 0, 100000);
    plane->GetParamBlock(0)->SetValue(plane_wsegs, 0, 1);
    EXPECT_EQ(plane->GetRenderMesh(0, nullptr, view, needDelete)->getNumFaces(), 1000 * 2);
}

TEST(PrimitivesTest, AChangedParameterRebuildsAndConversionCopiesTheMesh) {
    Primitive box = make(GetBoxobjDesc());
    IParamBlock2* pb = box->GetParamBlock(0);
    pb->SetValue(box_mapcoords, 0, FALSE);
    Object* tri = box->ConvertToType(0, triObjectClassID);
    ASSERT_NE(tri, box.get());
    ASSERT_EQ(tri->ClassID(), triObjectClassID);
    EXPECT_EQ(static_cast<TriObject*>(tri)->mesh.getNumFaces(), 12);
    EXPECT_TRUE(static_cast<TriObject*>(tri)->mesh.tVerts.empty());
    // The converted object is separate from the box, so it can go while the box is used further.
    tri->DeleteThis();

    // No parameter is animated, so what holds at time 0 also holds at 100.
    EXPECT_TRUE(box->ObjectValidity(0).InInterval(100));
    pb->SetValue(box_wsegs, 0, 2);
    int faces = 0;
    int verts = 0;
    ASSERT_TRUE(box->PolygonCount(0, faces, verts));
    // A second width segment splits four of the six sides: 4 × 4 + 2 × 2 = 20 triangles. No
    // evaluation was asked for in between, so the count itself has to take up the new value.
    EXPECT_EQ(faces, 20);
    EXPECT_EQ(box->ConvertToType(0, polyObjectClassID), nullptr);
    EXPECT_TRUE(box->CanConvertToType(triObjectClassID));
}

} // namespace
