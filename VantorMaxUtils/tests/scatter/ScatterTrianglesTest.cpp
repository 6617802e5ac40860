// The triangle records of a distribution mesh: corners, normals, the tangent frame and every map channel.

#include "VantorMaxUtils/Scatter/DistributionTriangles.h"

#include "max.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;

// Checks how a mesh becomes triangle records with corners, normals, tangents, material ids and map
// coordinates. A helper builds a one-face mesh whose channel 1 is properly mapped, collapsed to a
// point or absent, and the first test compares the resulting tangent frames. The other tests cover
// a mesh without faces, an input that must stay unchanged and a mesh large enough to be filled in
// blocks. Map coordinates lie in one flat list, with the channels of a face next to each other.
enum class Uvs { PART_EXAMPLE, ALL_EQUAL, UNMAPPED };

/// The triangle (0, 0, 0), (1, 0, 0), (0, 1, 0) with channel 0 unmapped and channel 1 as asked.
Mesh triangle(const Uvs uvs) {
    Mesh mesh;
    mesh.setNumVerts(3);
    mesh.setVert(0, 0.f, 0.f, 0.f);
    mesh.setVert(1, 1.f, 0.f, 0.f);
    mesh.setVert(2, 0.f, 1.f, 0.f);
    mesh.setNumFaces(1);
    mesh.faces[0].setVerts(0, 1, 2);
    mesh.faces[0].setMatID(4);
    if (uvs == Uvs::UNMAPPED) {
        // A mesh always has channels 0 and 1; without map data both take the corners' places in the box.
        mesh.setNumMaps(0);
        return mesh;
    }
    mesh.setNumMaps(2);
    // Channel 0 exists but carries no map data, so channel 1 is the first mapped one.
    mesh.setMapSupport(0, FALSE);
    mesh.setNumMapVerts(1, 3);
    mesh.setNumMapFaces(1, 1);
    // Three equal coordinates span no area, so no direction of growing u follows from them and the
    // tangent needs its fallback.
    const bool equal = uvs == Uvs::ALL_EQUAL;
    mesh.mapVerts(1)[0] = Point3(0.f, 0.f, 0.f);
    mesh.mapVerts(1)[1] = equal ? Point3(0.f, 0.f, 0.f) : Point3(1.f, 0.f, 0.f);
    mesh.mapVerts(1)[2] = equal ? Point3(0.f, 0.f, 0.f) : Point3(0.f, 1.f, 0.f);
    mesh.mapFaces(1)[0].setTVerts(0, 1, 2);
    return mesh;
}

void expectDir(const Dir& got, const Dir& expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-5f);
    EXPECT_NEAR(got.y, expected.y, 1e-5f);
    EXPECT_NEAR(got.z, expected.z, 1e-5f);
}

TEST(DistributionTriangles, TangentsFollowTheFirstMappedChannelElseTheEdgeSum) {
    // The fallback expected here is (1, -1, 0) at unit length, which is the edge from corner 0 to
    // 1 plus the edge from corner 2 to 0. Its length is the root of 2, so each component is about
    // 0.7071.
    const float h = std::sqrt(0.5f);
    struct Case {
        Uvs uvs;
        Dir tangent;
        i32 channels;
    };
    // The unmapped mesh expects the same tangent as the mapped one, because a corner's place in
    // the box also makes u grow along x.
    for (const Case& c : {Case{Uvs::PART_EXAMPLE, Dir(1.f, 0.f, 0.f), 2}, Case{Uvs::ALL_EQUAL, Dir(h, -h, 0.f), 2},
                          Case{Uvs::UNMAPPED, Dir(1.f, 0.f, 0.f), 2}}) {
        SCOPED_TRACE(int(c.uvs));
        const Mesh mesh = triangle(c.uvs);
        Scatter::DistributionSurface surface;
        fillDistributionTriangles(mesh, surface);
        ASSERT_EQ(surface.triangles.size(), 1);
        const Scatter::Triangle& t = surface.triangles[0];
        EXPECT_EQ(t.corners[1], Pos(1.f, 0.f, 0.f));
        EXPECT_EQ(t.materialId, 4);
        for (int corner = 0; corner < 3; ++corner) {
            expectDir(t.normals[corner], Dir(0.f, 0.f, 1.f));
            expectDir(t.tangents[corner], c.tangent);
        }
        EXPECT_EQ(surface.mapChannelCount, c.channels);
        // With a single face, the flat list holds exactly one entry per channel.
        ASSERT_EQ(surface.uvws.size(), c.channels);
        if (c.channels == 2) {
            // Channel 0 has no map: each corner's place in the mesh's box (flat along z).
            EXPECT_FLOAT_EQ(surface.uvws[0].uvw[1].x, 1.f);
            EXPECT_FLOAT_EQ(surface.uvws[0].uvw[2].y, 1.f);
            EXPECT_FLOAT_EQ(surface.uvws[1].uvw[2].y, c.uvs == Uvs::ALL_EQUAL ? 0.f : 1.f);
        }
        // The function that returns only the frames has to agree with the full fill on the
        // tangent.
        const Stack<Scatter::Triangle> frames = distributionTriangleFrames(mesh);
        ASSERT_EQ(frames.size(), 1);
        expectDir(frames[0].tangents[0], c.tangent);
    }
}

TEST(DistributionTriangles, AMeshWithoutFacesGivesNoneAndTheInputStaysAsItWas) {
    Mesh empty;
    Scatter::DistributionSurface surface;
    fillDistributionTriangles(empty, surface);
    EXPECT_TRUE(surface.triangles.empty());
    EXPECT_TRUE(distributionTriangleFrames(empty).empty());
    Mesh mesh = triangle(Uvs::PART_EXAMPLE);
    fillDistributionTriangles(mesh, surface);
    EXPECT_EQ(mesh.GetSpecifiedNormals(), nullptr) << "the normals were specified on a copy";
    EXPECT_EQ(mesh.getNumFaces(), 1);
}

TEST(DistributionTriangles, EveryFaceOfALargeMeshKeepsItsPlace) {
    // Enough faces to be filled in several blocks, the last one short; each face and its map face carry their index.
    constexpr int FACES = 50001;
    Mesh mesh;
    // No vertex is shared, so the position of each corner tells which face it belongs to.
    mesh.setNumVerts(3 * FACES);
    mesh.setNumFaces(FACES);
    mesh.setNumMaps(2);
    mesh.setMapSupport(0, FALSE);
    mesh.setNumMapVerts(1, 3 * FACES);
    mesh.setNumMapFaces(1, FACES);
    for (int i = 0; i < FACES; ++i) {
        // A float holds whole numbers exactly up to 2^24, so indices up to 50000 survive and can
        // be compared without a tolerance below.
        const float x = float(i);
        mesh.setVert(3 * i, x, 0.f, 0.f);
        mesh.setVert(3 * i + 1, x + 1.f, 0.f, 0.f);
        mesh.setVert(3 * i + 2, x, 1.f, 0.f);
        mesh.faces[size_t(i)].setVerts(3 * i, 3 * i + 1, 3 * i + 2);
        mesh.faces[size_t(i)].setMatID(MtlID(i % 7));
        for (int j = 0; j < 3; ++j) {
            // u carries the face index and v the corner number, so swapped corners show up as well
            // as swapped faces.
            mesh.mapVerts(1)[3 * i + j] = Point3(x, float(j), 0.f);
        }
        mesh.mapFaces(1)[i].setTVerts(3 * i, 3 * i + 1, 3 * i + 2);
    }
    Scatter::DistributionSurface surface;
    fillDistributionTriangles(mesh, surface);
    ASSERT_EQ(surface.triangles.size(), FACES);
    ASSERT_EQ(surface.uvws.size(), 2 * FACES);
    // Mismatches are counted and checked once, so a broken fill reports one failure instead of
    // thousands.
    int misplaced = 0;
    for (int i = 0; i < FACES; ++i) {
        const Scatter::Triangle& t = surface.triangles[i];
        // Two channels per face put channel 1 of face i at 2 * i + 1; for face 3 that is entry 7.
        const Scatter::UvwTriangle& uvw = surface.uvws[2 * i + 1];
        misplaced += t.corners[0] != Pos(float(i), 0.f, 0.f) || t.materialId != i % 7 ||
                     uvw.uvw[2] != Pos(float(i), 2.f, 0.f);
    }
    EXPECT_EQ(misplaced, 0);
}

} // namespace
