/*
 * Pins down the exact output of the box and sphere builders, the box wireframe, the surface
 * sampler and the random number helpers. The builder tests check index order as well as geometry,
 * because smoothing groups, edge flags, material ids and texture faces are tied to faces by
 * position. The sampling tests take boxes from the box builder as input, so a change in its layout
 * can show up there too. The last test covers seeding, stepping and the conversion of bits to
 * floats without a mesh.
 */
#include "VantorMaxShared/MeshHelpers.h"
#include "VantorMaxShared/RandomState.h"

#include "HelpersFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// Three different half sizes make a swapped axis visible as a wrong coordinate.
const AxisBox unitishBox{Pos(-1.f, -2.f, -3.f), Pos(1.f, 2.f, 3.f)};

/// Twice the area of face f.
float doubleArea(Mesh& mesh, const int f) {
    const Face& face = mesh.faces[size_t(f)];
    const Point3 a = mesh.verts[face.v[0]];
    // The cross product of two edges is as long as the area of their parallelogram. It is zero for
    // a degenerate triangle, so a test for positive area needs no halving.
    return Length((mesh.verts[face.v[1]] - a) ^ (mesh.verts[face.v[2]] - a));
}

} // namespace

TEST(BuildBoxMeshTest, VerticesFacesGroupsAndEdgesFollowTheBoxLayout) {
    Mesh mesh;
    // The mesh starts with leftovers, so the checks below also show that an old vertex count and
    // old smooth flags are replaced.
    mesh.setNumVerts(30);
    mesh.setSmoothFlags(1);
    // Only growth of this counter is required later, not a particular number of invalidations per
    // build.
    const int stripsBefore = mesh.stripInvalidations();
    buildBoxMesh(unitishBox, mesh);

    ASSERT_EQ(mesh.getNumVerts(), 8);
    ASSERT_EQ(mesh.getNumFaces(), 12);
    EXPECT_EQ(mesh.getSmoothFlags(), 0);
    EXPECT_GT(mesh.stripInvalidations(), stripsBefore);
    // The vertex index is a bit pattern: bit 0 picks the low x, bit 1 the low y and bit 2 the low
    // z. Vertex 5 is binary 101, hence (-1, 2, -3).
    const Point3 vertices[8] = {{1.f, 2.f, 3.f},  {-1.f, 2.f, 3.f},  {1.f, -2.f, 3.f},  {-1.f, -2.f, 3.f},
                                {1.f, 2.f, -3.f}, {-1.f, 2.f, -3.f}, {1.f, -2.f, -3.f}, {-1.f, -2.f, -3.f}};
    for (int v = 0; v < 8; ++v) {
        EXPECT_EQ(mesh.verts[size_t(v)], vertices[v]) << "vertex " << v;
    }
    struct Expected {
        DWORD a, b, c, group;
    };
    // Two faces per side, in the order +y, -y, -x, +x, -z, +z. Each pair shares a smoothing group
    // that no other side has, with 0 for +z, so the box edges stay sharp. Both faces of a pair
    // begin with the side's diagonal, for example 4-1 and 1-4.
    const Expected faces[12] = {{4, 1, 0, 1}, {1, 4, 5, 1}, {3, 6, 2, 2},  {6, 3, 7, 2},  {5, 3, 1, 4}, {3, 5, 7, 4},
                                {2, 4, 0, 8}, {4, 2, 6, 8}, {6, 5, 4, 16}, {5, 6, 7, 16}, {1, 2, 0, 0}, {2, 1, 3, 0}};
    for (int f = 0; f < 12; ++f) {
        const Face& face = mesh.faces[size_t(f)];
        EXPECT_EQ(face.v[0], faces[f].a) << "face " << f;
        EXPECT_EQ(face.v[1], faces[f].b) << "face " << f;
        EXPECT_EQ(face.v[2], faces[f].c) << "face " << f;
        EXPECT_EQ(face.getSmGroup(), faces[f].group) << "face " << f;
        // Edge 0 runs from corner 0 to corner 1, which is the diagonal here. Hiding it leaves the
        // outline of the side.
        EXPECT_EQ(face.getEdgeVis(0), EDGE_INVIS) << "face " << f;
        EXPECT_EQ(face.getEdgeVis(1), EDGE_VIS) << "face " << f;
        EXPECT_EQ(face.getEdgeVis(2), EDGE_VIS) << "face " << f;
        EXPECT_EQ(face.getMatID(), 0) << "face " << f;
    }
}

TEST(BuildSphereMeshTest, OneRingOfFourSegmentsIsTwoCapsAroundTheEquator) {
    Mesh mesh;
    buildSphereMesh(mesh, 2.f, 4, 1, 1);
    ASSERT_EQ(mesh.getNumVerts(), 6);
    ASSERT_EQ(mesh.getNumFaces(), 8);
    // 14 is 2 poles (0 and 1), 4 ring vertices (2 to 5) and one copy of each pole per segment:
    // north in 6 to 9, south in 10 to 13.
    ASSERT_EQ(mesh.getNumTVerts(), 14);
    ASSERT_EQ(int(mesh.tvFace.size()), 8);
    EXPECT_EQ(mesh.verts[0], Point3(0.f, 0.f, 2.f));
    EXPECT_EQ(mesh.verts[1], Point3(0.f, 0.f, -2.f));
    for (int v = 2; v < 6; ++v) {
        EXPECT_NEAR(mesh.verts[size_t(v)].z, 0.f, 1e-6f) << "vertex " << v;
        EXPECT_NEAR(Length(mesh.verts[size_t(v)]), 2.f, 1e-5f) << "vertex " << v;
    }
    EXPECT_NEAR(mesh.verts[3].y, 2.f, 1e-5f); // a quarter turn
    // The south pole keeps its stated texture vertex although the direction formula gives (0, 0, 0).
    EXPECT_EQ(mesh.tVerts[0], Point3(0.f, 1.f, 0.f));
    EXPECT_EQ(mesh.tVerts[1], Point3(0.5f, 0.f, 0.5f));
    // Segment 1 of 4 lies a quarter of the way round, and the equator is halfway between the
    // poles.
    EXPECT_NEAR(mesh.tVerts[3].x, 0.25f, 1e-6f);
    EXPECT_NEAR(mesh.tVerts[3].y, 0.5f, 1e-6f);
    EXPECT_EQ(mesh.tVerts[6], Point3(0.f, 1.f, 0.f));      // north-pole copy of segment 0
    EXPECT_EQ(mesh.tVerts[11], Point3(0.25f, 0.f, 0.25f)); // south-pole copy of segment 1
    // Caps only: north then south per segment, all edges visible.
    EXPECT_EQ(mesh.faces[0].v[0], 0u);
    EXPECT_EQ(mesh.faces[0].v[1], 2u);
    EXPECT_EQ(mesh.faces[0].v[2], 3u);
    EXPECT_EQ(mesh.faces[1].v[0], 1u);
    // The south cap takes the two ring vertices in the opposite order to the north cap, because
    // the same order would wind the other way when seen from the other pole.
    EXPECT_EQ(mesh.faces[1].v[1], 3u);
    EXPECT_EQ(mesh.faces[1].v[2], 2u);
    EXPECT_EQ(mesh.tvFace[0].t[0], 6u);
    EXPECT_EQ(mesh.tvFace[1].t[0], 10u);
    // The last segment's caps use the pole copies of segment 0.
    EXPECT_EQ(mesh.tvFace[6].t[0], 6u);
    EXPECT_EQ(mesh.tvFace[7].t[0], 10u);
    for (const Face& face : mesh.faces) {
        EXPECT_EQ(face.getEdgeVis(0) + face.getEdgeVis(1) + face.getEdgeVis(2), 3);
        EXPECT_EQ(face.getSmGroup(), 1u);
        EXPECT_EQ(face.getMatID(), 0);
    }
}

TEST(BuildSphereMeshTest, SideQuadsAlternateEdgeVisibilityAndEveryIndexIsInRange) {
    Mesh mesh;
    const int a = 8;
    const int n = 5;
    buildSphereMesh(mesh, 1.f, a, n, 1);
    // For 8 segments and 5 rings this is 5 * 8 + 2 = 42 vertices, 2 * 8 * 5 = 80 faces and 8 * 7 +
    // 2 = 58 texture vertices.
    ASSERT_EQ(mesh.getNumVerts(), n * a + 2);
    ASSERT_EQ(mesh.getNumFaces(), 2 * a * n);
    ASSERT_EQ(mesh.getNumTVerts(), a * (n + 2) + 2);
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_LT(int(mesh.faces[size_t(f)].v[c]), mesh.getNumVerts()) << "face " << f;
            EXPECT_LT(int(mesh.tvFace[size_t(f)].t[c]), mesh.getNumTVerts()) << "face " << f;
        }
        EXPECT_GT(doubleArea(mesh, f), 0.f) << "face " << f;
    }
    // Five rings have four bands of quads between them, so 2 * 8 * 4 = 64 side faces come first
    // and the remaining 16 faces are caps.
    const int sideFaces = 2 * a * (n - 1);
    for (int f = 0; f < sideFaces; f += 2) {
        const Face& first = mesh.faces[size_t(f)];
        const Face& second = mesh.faces[size_t(f + 1)];
        EXPECT_EQ(first.getEdgeVis(0), EDGE_VIS);
        EXPECT_EQ(first.getEdgeVis(1), EDGE_INVIS);
        EXPECT_EQ(first.getEdgeVis(2), EDGE_VIS);
        // The second triangle of a quad shows no edge of its own; the visible lines come from the
        // first.
        EXPECT_EQ(second.getEdgeVis(0) + second.getEdgeVis(1) + second.getEdgeVis(2), 0);
    }
    // Texture vertices of ring vertices lie in [0, 1).
    for (int v = 2; v < mesh.getNumVerts(); ++v) {
        EXPECT_GE(mesh.tVerts[size_t(v)].x, 0.f);
        EXPECT_LT(mesh.tVerts[size_t(v)].x, 1.f);
    }
}

TEST(BuildSphereMeshTest, MaterialIdsCyclePerFacePairStartingAtOne) {
    Mesh mesh;
    buildSphereMesh(mesh, 1.f, 3, 2, 3);
    // 3 side quads, then 3 cap pairs: ids 1, 2, 0, 1, 2, 0, both faces of a pair alike.
    const MtlID expected[6] = {1, 2, 0, 1, 2, 0};
    ASSERT_EQ(mesh.getNumFaces(), 12);
    for (int pair = 0; pair < 6; ++pair) {
        // The id is (pair + 1) % 3: pair 2 wraps to 0, and the caps, starting at pair 3, carry the
        // cycle on with 1 instead of restarting it.
        EXPECT_EQ(mesh.faces[size_t(2 * pair)].getMatID(), expected[pair]) << "pair " << pair;
        EXPECT_EQ(mesh.faces[size_t(2 * pair + 1)].getMatID(), expected[pair]) << "pair " << pair;
    }
}

TEST(BuildSphereMeshTest, AMaterialIdCountOfZeroIsTakenAsOne) {
    Mesh mesh;
    // With a single id the cycle is (pair + 1) % 1, which stays at 0.
    buildSphereMesh(mesh, 1.f, 4, 2, 0);
    for (const Face& face : mesh.faces) {
        EXPECT_EQ(face.getMatID(), 0);
    }
}

TEST(DrawBoxWireframeTest, OneOpenPolylineOfSixteenPointsDrawsTheTwelveEdges) {
    GraphicsWindow gw;
    drawBoxWireframe(gw, AxisBox{Pos(0.f, 0.f, 0.f), Pos(1.f, 2.f, 3.f)});
    ASSERT_EQ(gw.records().size(), 1u);
    const GraphicsWindow::Record& line = gw.records().front();
    EXPECT_EQ(line.kind, GraphicsWindow::Record::POLYLINE);
    EXPECT_FALSE(line.closed);
    // 16 points make 15 segments. One unbroken line cannot pass along all 12 edges without going
    // over three of them again, and those three repeats are flagged invisible.
    ASSERT_EQ(line.points.size(), 16u);
    EXPECT_EQ(line.points[0], Point3(1.f, 0.f, 0.f));
    EXPECT_EQ(line.points[6], Point3(1.f, 2.f, 3.f));
    EXPECT_EQ(line.points[15], Point3(0.f, 0.f, 0.f));
    // One flag per segment of the open line (the sixteenth flag, for no segment, is not drawn).
    const std::vector<int> flags = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1};
    EXPECT_EQ(line.edgeFlags, flags);
    // The drawn segments are exactly the 12 distinct edges of the box.
    std::set<std::pair<std::vector<float>, std::vector<float>>> edges;
    for (size_t i = 0; i + 1 < line.points.size(); ++i) {
        if (flags[i]) {
            std::vector<float> a = {line.points[i].x, line.points[i].y, line.points[i].z};
            std::vector<float> b = {line.points[i + 1].x, line.points[i + 1].y, line.points[i + 1].z};
            // Ordering the two ends makes an edge equal to its reverse. As 12 segments are drawn,
            // 12 entries in the set mean that none is drawn twice.
            edges.insert(std::minmax(a, b));
        }
    }
    EXPECT_EQ(edges.size(), 12u);
}

TEST(SampleMeshSurfacePointsTest, TheSameMeshGivesTheSamePointsOnItsSurface) {
    Mesh mesh;
    buildBoxMesh(AxisBox{Pos(0.f, 0.f, 0.f), Pos(1.f, 1.f, 1.f)}, mesh);
    const Stack<Pos> first = sampleMeshSurfacePoints(mesh, 500);
    const Stack<Pos> second = sampleMeshSurfacePoints(mesh, 500);
    ASSERT_EQ(first.size(), 500);
    EXPECT_EQ(first, second);
    for (const Pos& p : first) {
        // On the surface of the unit cube: inside it and on at least one side.
        EXPECT_TRUE(p.x >= -1e-6f && p.x <= 1.f + 1e-6f && p.y >= -1e-6f && p.y <= 1.f + 1e-6f && p.z >= -1e-6f &&
                    p.z <= 1.f + 1e-6f);
        // The distance to the nearest of the six sides, which is zero for a point on the surface.
        const float toSide = std::min({p.x, p.y, p.z, 1.f - p.x, 1.f - p.y, 1.f - p.z});
        EXPECT_NEAR(toSide, 0.f, 1e-5f);
    }
}

TEST(SampleMeshSurfacePointsTest, PointsSpreadByAreaOverTheFaces) {
    // A big and a small triangle in the plane z = 0, areas 3 : 1, apart along x.
    Mesh mesh;
    mesh.setNumVerts(6);
    mesh.setVert(0, 0.f, 0.f, 0.f);
    mesh.setVert(1, 3.f, 0.f, 0.f);
    mesh.setVert(2, 0.f, 2.f, 0.f);
    mesh.setVert(3, 10.f, 0.f, 0.f);
    mesh.setVert(4, 11.f, 0.f, 0.f);
    mesh.setVert(5, 10.f, 2.f, 0.f);
    mesh.setNumFaces(2);
    mesh.faces[0].setVerts(0, 1, 2);
    mesh.faces[1].setVerts(3, 4, 5);
    const Stack<Pos> points = sampleMeshSurfacePoints(mesh, 4000);
    int onBig = 0;
    for (const Pos& p : points) {
        EXPECT_EQ(p.z, 0.f);
        // The big triangle ends at x = 3 and the small one starts at x = 10, so 5 separates them.
        if (p.x < 5.f) {
            ++onBig;
            // The sloping side is the line x / 3 + y / 2 = 1; a larger sum would lie outside the
            // triangle.
            EXPECT_LE(p.x / 3.f + p.y / 2.f, 1.f + 1e-5f);
        } else {
            EXPECT_LE((p.x - 10.f) + p.y / 2.f, 1.f + 1e-5f);
        }
    }
    // An area of 3 out of 4 gives 0.75, or about 3000 of the 4000 points, with 120 either way
    // allowed.
    EXPECT_NEAR(double(onBig) / 4000.0, 0.75, 0.03);
}

TEST(SampleMeshSurfacePointsTest, NoFacesOrNoCountGiveNoPoints) {
    Mesh empty;
    // Vertices without faces offer no area to sample.
    empty.setNumVerts(3);
    EXPECT_EQ(sampleMeshSurfacePoints(empty, 10).size(), 0);
    Mesh box;
    buildBoxMesh(unitishBox, box);
    EXPECT_EQ(sampleMeshSurfacePoints(box, 0).size(), 0);
    EXPECT_EQ(sampleMeshSurfacePoints(box, -3).size(), 0);
}

TEST(RandomStateTest, SeedsGiveFixedDistinctStatesAndFloatsStayBelowOne) {
    EXPECT_EQ(randomStateFromSeed(1337), randomStateFromSeed(1337));
    EXPECT_NE(randomStateFromSeed(1337), randomStateFromSeed(1338));
    EXPECT_NE(randomStateFromSeed(0), 0u); // a zero state would make xorshift answer zero for ever
    u64 a = randomStateFromSeed(123456789);
    u64 b = a;
    // The state goes in by reference and is advanced, so equal states must give the same number
    // and the same next state.
    EXPECT_EQ(nextRandom(a), nextRandom(b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(unitFloatFromBits(0, 9), 0.f);
    // The second argument is the lowest bit used. From bit 41 up there are 23 set bits, giving
    // (2^23 - 1) / 2^23, the largest possible result.
    EXPECT_EQ(unitFloatFromBits(~u64(0), 41), 1.f - std::ldexp(1.f, -23));
    EXPECT_EQ(unitFloatFromBits(u64(1) << 40, 41), 0.f); // below the 23 bits taken
    EXPECT_EQ(unitFloatFromBits(u64(1) << 31, 9), 0.5f); // the top bit of bits 9..31
}
