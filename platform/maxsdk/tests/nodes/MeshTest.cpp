/*
 * Checks the mesh type on its own data: face flags, map channels, built and explicit normals,
 * copying, bounds, resizing and saving. Apart from the face flag test, each test starts from
 * foldedQuad(), whose two faces share one edge and take their smoothing groups as arguments, so
 * the expected normals can be worked out by hand. Built normals are a cache over the vertices and
 * faces, while explicit normals live in a separate object that takes precedence for the corners it
 * specifies. The save tests pass a mesh through a chunk in memory from one TriObject to another.
 */
#include <maxsdk/Mesh.h>
#include <maxsdk/ObjectTri.h>
#include <maxsdk/Persist.h>

#include <gtest/gtest.h>

namespace {

/// Two triangles folded along the y axis: face 0 in the z = 0 plane, face 1 rising to z = 1.
Mesh foldedQuad(const DWORD sm0, const DWORD sm1) {
    Mesh mesh;
    mesh.setNumVerts(4);
    mesh.setVert(0, 0.f, 0.f, 0.f);
    mesh.setVert(1, 0.f, 1.f, 0.f);
    mesh.setVert(2, -1.f, 0.f, 0.f);
    mesh.setVert(3, 1.f, 0.f, 1.f);
    mesh.setNumFaces(2);
    // The faces run along the shared edge in opposite directions, 0 to 1 here and 1 to 0 in the
    // next, so both are wound consistently and their normals point to the same side of the sheet.
    mesh.faces[0].setVerts(0, 1, 2);
    mesh.faces[1].setVerts(0, 3, 1);
    mesh.faces[0].setSmGroup(sm0);
    mesh.faces[1].setSmGroup(sm1);
    return mesh;
}

// For results that went through a normalisation or a sum. Values that are merely stored are
// compared exactly elsewhere.
void expectNear(const Point3& expected, const Point3& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

TEST(MeshFaceTest, MaterialIdEdgeVisibilityAndHidingShareTheFlagsWithoutClobbering) {
    Face face;
    face.setEdgeVisFlags(EDGE_VIS, EDGE_INVIS, EDGE_VIS);
    // The id has its sixteenth bit set, so a signed 16-bit reading would come back negative. It
    // shares one word with the edge and hidden bits, and each setter must leave the others' bits
    // alone.
    face.setMatID(0xBEEF);
    face.Hide();
    EXPECT_EQ(face.getMatID(), 0xBEEF);
    EXPECT_EQ(face.getEdgeVis(0), EDGE_VIS);
    EXPECT_EQ(face.getEdgeVis(1), EDGE_INVIS);
    EXPECT_EQ(face.getEdgeVis(2), EDGE_VIS);
    EXPECT_TRUE(face.Hidden());
    EXPECT_EQ(face.flags >> FACE_MATID_SHIFT, 0xBEEFu);

    face.setEdgeVis(1, EDGE_VIS);
    face.setMatID(3);
    face.Show();
    // Comparing the whole word shows that nothing of the old id or of the hidden bit is left
    // behind.
    EXPECT_EQ(face.flags, (3u << FACE_MATID_SHIFT) | EDGE_ALL);
}

TEST(MeshMapTest, ChannelsZeroAndOneAreTheColourAndTextureArrays) {
    Mesh mesh = foldedQuad(1, 1);
    // Channels 0 and 1 are counted even while they hold nothing, so the count does not tell
    // whether a channel is supported.
    EXPECT_EQ(mesh.getNumMaps(), 2);
    EXPECT_FALSE(mesh.mapSupport(1));
    EXPECT_EQ(mesh.mapVerts(1), nullptr);

    // Written through the texture names and read through channel 1. The colour part below goes the
    // other way, writing through channel 0 and reading vertCol, so both names must reach the same
    // storage.
    mesh.setNumTVerts(3);
    mesh.setNumTVFaces(2);
    mesh.tvFace[1].setTVerts(2, 1, 0);
    EXPECT_TRUE(mesh.mapSupport(1));
    EXPECT_EQ(mesh.getNumMapVerts(1), 3);
    EXPECT_EQ(mesh.mapFaces(1)[1].t[0], 2u);

    mesh.setNumMapVerts(0, 1);
    mesh.mapVerts(0)[0] = Point3(1.f, 0.f, 0.f);
    EXPECT_EQ(mesh.vertCol.size(), 1u);
    EXPECT_EQ(mesh.vertCol[0], Point3(1.f, 0.f, 0.f));
}

TEST(MeshMapTest, SupportingAHighChannelGrowsTheChannelCountWithOneMapFacePerFace) {
    Mesh mesh = foldedQuad(1, 1);
    mesh.setMapSupport(5);
    // Channels run from 0 to the highest one supported, so channel 5 gives a count of 6. Those in
    // between exist but stay unsupported, with null vertices.
    EXPECT_EQ(mesh.getNumMaps(), 6);
    EXPECT_TRUE(mesh.mapSupport(5));
    EXPECT_FALSE(mesh.mapSupport(3));
    EXPECT_EQ(mesh.getNumMapFaces(5), 2);
    EXPECT_EQ(mesh.mapVerts(3), nullptr);

    // Dropping support releases the channel's map faces but does not shrink the channel count.
    mesh.setMapSupport(5, FALSE);
    EXPECT_FALSE(mesh.mapSupport(5));
    EXPECT_EQ(mesh.getNumMapFaces(5), 0);
    // Outside the possible channels nothing happens.
    mesh.setMapSupport(MAX_MESHMAPS);
    mesh.setMapSupport(-1);
    EXPECT_EQ(mesh.getNumMaps(), 6);
}

TEST(MeshNormalsTest, FaceNormalIsTheNormalisedCrossProductOfTheEdgesFromTheFirstVertex) {
    Mesh mesh = foldedQuad(0, 0);
    mesh.buildNormals();
    // (b - a) × (c - a) for face 0 = (0,1,0) × (-1,0,0) = (0,0,1).
    expectNear(Point3(0.f, 0.f, 1.f), mesh.getFaceNormal(0));
    // Face 1: (1,0,1) × (0,1,0) = (-1,0,1).
    expectNear(Point3(-1.f, 0.f, 1.f).Normalize(), mesh.getFaceNormal(1));
}

TEST(MeshNormalsTest, CornerNormalsFollowTheSmoothingGroups) {
    struct Case {
        const char* name;
        DWORD sm0, sm1;
        bool smoothed;
        // Normals stored at vertex 0: one when the faces share a group, two when their groups
        // differ, none when they have no group. In the last case the corner falls back to the face
        // normal.
        int normalsAtSharedVertex;
    };
    // Smoothing groups are bit masks, and faces are smoothed together when the masks overlap: 3 &
    // 2 = 2 smooths, 1 & 2 = 0 does not.
    const Case cases[] = {
        {"same group", 1, 1, true, 1},
        {"overlapping groups", 3, 2, true, 1},
        {"different groups", 1, 2, false, 2},
        {"no groups", 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh = foldedQuad(c.sm0, c.sm1);
        mesh.buildNormals();
        EXPECT_EQ(mesh.getRVert(0).NormalCount(), c.normalsAtSharedVertex);
        const Point3 n0 = mesh.getFaceNormal(0);
        const Point3 n1 = mesh.getFaceNormal(1);
        // The smoothed normal is the normalised sum of the unit face normals, here about (-0.38,
        // 0, 0.92).
        const Point3 expected0 = c.smoothed ? (n0 + n1).Normalize() : n0;
        const Point3 expected1 = c.smoothed ? (n0 + n1).Normalize() : n1;
        // Vertex 0 is corner 0 of both faces.
        expectNear(expected0, mesh.getCornerNormal(0, 0));
        expectNear(expected1, mesh.getCornerNormal(1, 0));
        // Vertex 2 belongs to face 0 only.
        expectNear(n0, mesh.getCornerNormal(0, 2));
    }
}

TEST(MeshNormalsTest, GeometryChangesDropTheBuiltNormals) {
    Mesh mesh = foldedQuad(1, 1);
    mesh.buildNormals();
    // Vertex 2 moves from x = -1 to x = 1, which turns face 0 over: (0,1,0) × (1,0,0) = (0,0,-1).
    mesh.setVert(2, 1.f, 0.f, 0.f);
    mesh.InvalidateGeomCache();
    // Checked before the next corner is read, because getCornerNormal has to work from the new
    // geometry without another call to buildNormals.
    EXPECT_FALSE(mesh.normalsBuilt());
    // Face 0 now winds the other way.
    expectNear(Point3(0.f, 0.f, -1.f), mesh.getCornerNormal(0, 2));
}

TEST(MeshNormalsTest, CheckNormalsGivesEveryUnspecifiedCornerTheBuiltNormal) {
    // The groups do not overlap, so the built normal of a corner is simply that of its face.
    Mesh mesh = foldedQuad(1, 2);
    MeshNormalSpec* spec = mesh.SpecifyNormals();
    ASSERT_EQ(mesh.GetSpecifiedNormals(), spec);
    spec->SetNumNormals(1);
    spec->Normal(0) = Point3(0.f, 1.f, 0.f);
    spec->SetNumFaces(2);
    spec->Face(1).SpecifyNormalID(2, 0);
    // An id outside the normals counts as unspecified.
    spec->Face(0).SetNormalID(1, 7);
    spec->CheckNormals();

    // One of the six corners is specified and keeps normal 0. Each of the other five gets a new
    // entry, even where values are equal: 1 + 5 = 6.
    EXPECT_EQ(spec->GetNumNormals(), 6);
    expectNear(Point3(0.f, 1.f, 0.f), mesh.getCornerNormal(1, 2));
    for (int f = 0; f < 2; ++f) {
        for (int c = 0; c < 3; ++c) {
            ASSERT_NE(spec->cornerNormal(f, c), nullptr) << f << "/" << c;
        }
    }
    // This corner carried the id 7 with a single normal present, and now has the normal of its
    // face.
    expectNear(mesh.getFaceNormal(0), *spec->cornerNormal(0, 1));
    expectNear(mesh.getFaceNormal(1), *spec->cornerNormal(1, 0));

    mesh.ClearSpecifiedNormals();
    EXPECT_EQ(mesh.GetSpecifiedNormals(), nullptr);
}

TEST(MeshTest, CopiesAreIndependentIncludingTheirExplicitNormals) {
    Mesh mesh = foldedQuad(1, 1);
    mesh.SpecifyNormals()->SetParent(&mesh);
    Mesh copy = mesh;
    copy.setVert(0, 5.f, 5.f, 5.f);
    EXPECT_EQ(mesh.verts[0], Point3(0.f, 0.f, 0.f));
    ASSERT_NE(copy.GetSpecifiedNormals(), nullptr);
    // CheckNormals needs the parent mesh to fill in corners. A copy that kept the old parent would
    // go on referring to the original mesh.
    EXPECT_EQ(copy.GetSpecifiedNormals()->GetParent(), &copy);
    copy.GetSpecifiedNormals()->CheckNormals();
    // Filling in the copy's normals must not add any to the original, so the explicit normals are
    // duplicated with the mesh and not shared.
    EXPECT_EQ(mesh.GetSpecifiedNormals()->GetNumNormals(), 0);
}

TEST(MeshTest, BoundingBoxIsBuiltFromTheVerticesAndTransformedOnRequest) {
    Mesh mesh = foldedQuad(1, 1);
    Box3 box = mesh.getBoundingBox();
    EXPECT_EQ(box.pmin, Point3(-1.f, 0.f, 0.f));
    EXPECT_EQ(box.pmax, Point3(1.f, 1.f, 1.f));
    Matrix3 shift = TransMatrix(Point3(10.f, 0.f, 0.f));
    box = mesh.getBoundingBox(&shift);
    EXPECT_EQ(box.pmin, Point3(9.f, 0.f, 0.f));
    mesh.Init();
    // The box was asked for before the mesh was emptied, so a cached one must not be returned.
    EXPECT_TRUE(mesh.getBoundingBox().IsEmpty());
}

TEST(MeshTest, ResizingWithoutKeepResetsTheEntries) {
    Mesh mesh = foldedQuad(1, 1);
    mesh.setNumVerts(5, TRUE);
    EXPECT_EQ(mesh.verts[1], Point3(0.f, 1.f, 0.f));
    // The size is already 5, but without the keep argument the call still resets the entries.
    mesh.setNumVerts(5);
    EXPECT_EQ(mesh.verts[1], Point3(0.f, 0.f, 0.f));
}

class MeshSaveTest : public ::testing::Test {
protected:
    /// The mesh written by a triangle object and read back by another.
    static IOResult roundTrip(TriObject& from, TriObject& to) {
        MaxStandIn::ChunkWriter out;
        out.BeginChunk(1);
        EXPECT_EQ(from.Save(&out), IO_OK);
        // The chunk has to be closed before its bytes are read back.
        out.EndChunk();
        MaxStandIn::ChunkReader in(out.bytes());
        EXPECT_EQ(in.OpenChunk(), IO_OK);
        // The result is returned and not checked here, because one test expects the load to fail.
        // Writing and opening the chunk must succeed either way.
        const IOResult result = to.Load(&in);
        in.CloseChunk();
        return result;
    }
};

TEST_F(MeshSaveTest, VerticesFacesChannelsAndExplicitNormalsSurvive) {
    TriObject from;
    from.mesh = foldedQuad(1, 2);
    from.mesh.faces[1].setMatID(4);
    from.mesh.setMapSupport(3);
    from.mesh.setNumMapVerts(3, 2);
    from.mesh.mapVerts(3)[1] = Point3(0.25f, 0.5f, 0.f);
    // Map faces index the channel's own two vertices, not the four of the mesh. They exist because
    // setMapSupport made one per face.
    from.mesh.mapFaces(3)[1].setTVerts(1, 0, 1);
    MeshNormalSpec* spec = from.mesh.SpecifyNormals();
    spec->SetNumNormals(1);
    spec->Normal(0) = Point3(0.f, 0.f, 1.f);
    spec->SetNumFaces(2);
    // One corner is specified and the rest are not, so the specified state has to be saved as well
    // as the normals.
    spec->Face(0).SpecifyNormalID(0, 0);

    TriObject to;
    ASSERT_EQ(roundTrip(from, to), IO_OK);
    EXPECT_EQ(to.mesh.verts, from.mesh.verts);
    ASSERT_EQ(to.mesh.getNumFaces(), 2);
    EXPECT_EQ(to.mesh.faces[1].getMatID(), 4);
    EXPECT_EQ(to.mesh.faces[1].getSmGroup(), 2u);
    EXPECT_TRUE(to.mesh.mapSupport(3));
    EXPECT_EQ(to.mesh.mapVerts(3)[1], Point3(0.25f, 0.5f, 0.f));
    EXPECT_EQ(to.mesh.mapFaces(3)[1].t[0], 1u);
    ASSERT_NE(to.mesh.GetSpecifiedNormals(), nullptr);
    EXPECT_TRUE(to.mesh.GetSpecifiedNormals()->Face(0).GetSpecified(0));
    EXPECT_EQ(to.mesh.getCornerNormal(0, 0), Point3(0.f, 0.f, 1.f));
}

TEST_F(MeshSaveTest, AFaceThatNamesAMissingVertexMakesTheLoadFail) {
    TriObject from;
    from.mesh = foldedQuad(1, 1);
    // The mesh has vertices 0 to 3. Neither setVerts nor Save objects to the 9, and the load is
    // where it is rejected.
    from.mesh.faces[1].setVerts(0, 9, 1);
    TriObject to;
    EXPECT_EQ(roundTrip(from, to), IO_ERROR);
}

} // namespace
