#include "VantorMax/parsers/MeshNormalsCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace Tulmar::Vantor {

namespace {

/// Undoes the packed form: |z| = 1 − (a² + (|b| − 2)²), d = 1 / √(1 + |z|), x = a / d, y = (|b| − 2) / d.
Point3 decode(const Dir& e) {
    const f32 yd = std::abs(e.y) - 2.f;
    const f32 absZ = 1.f - (e.x * e.x + yd * yd);
    const f32 invD = std::sqrt(1.f + absZ);
    return Point3(e.x * invD, yd * invD, e.y < 0.f ? -absZ : absZ);
}

void expectNear(const Point3& actual, const Point3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

/// A flat fan of `faces` triangles in the z = 0 plane around the apex, vertex 0; face f gets `groupOfFace(f)`.
template <typename GroupOfFace> void fan(::Mesh& mesh, const i32 faces, GroupOfFace groupOfFace) {
    mesh.setNumVerts(faces + 2);
    mesh.setVert(0, 0, 0, 0);
    for (i32 i = 0; i <= faces; ++i) {
        const f32 a = f32(i) * 6.f / f32(faces);
        mesh.setVert(i + 1, std::cos(a), std::sin(a), 0);
    }
    mesh.setNumFaces(faces);
    for (i32 f = 0; f < faces; ++f) {
        mesh.faces[size_t(f)].setVerts(0, f + 1, f + 2);
        mesh.faces[size_t(f)].setSmGroup(groupOfFace(f));
    }
}

/// The unit cube, each side two triangles wound outwards; side k gets `groupOfSide(k)`.
template <typename GroupOfSide>::Mesh cube(GroupOfSide groupOfSide) {
    ::Mesh mesh;
    mesh.setNumVerts(8);
    for (i32 v = 0; v < 8; ++v) {
        mesh.setVert(v, f32(v & 1), f32((v >> 1) & 1), f32((v >> 2) & 1));
    }
    const i32 sides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    mesh.setNumFaces(12);
    for (i32 side = 0; side < 6; ++side) {
        const i32* q = sides[side];
        mesh.faces[size_t(side * 2)].setVerts(q[0], q[1], q[2]);
        mesh.faces[size_t(side * 2 + 1)].setVerts(q[0], q[2], q[3]);
        mesh.faces[size_t(side * 2)].setSmGroup(groupOfSide(side));
        mesh.faces[size_t(side * 2 + 1)].setSmGroup(groupOfSide(side));
    }
    return mesh;
}

const Point3 SIDE_NORMALS[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};

TEST(MeshNormalsCalculatorTest, EncodesUnitNormals) {
    const struct {
        Point3 normal;
        Dir encoded;
    } cases[] = {
        {{1, 0, 0}, {1, 2, 0}},   {{0, 1, 0}, {0, 3, 0}}, {{0, 0, 1}, {0, 2, 0}},
        {{0, 0, -1}, {0, -2, 0}}, {{0, 0, 0}, {1, 2, 0}},
    };
    for (const auto& c : cases) {
        const Dir e = MeshNormalsCalculator::encodeNormal(c.normal);
        EXPECT_NEAR(e.x, c.encoded.x, 1e-6f);
        EXPECT_NEAR(e.y, c.encoded.y, 1e-6f);
        EXPECT_EQ(e.z, 0.f);
    }
    expectNear(decode(MeshNormalsCalculator::encodeNormal(Point3(0.6f, -0.48f, -0.64f))), Point3(0.6f, -0.48f, -0.64f));
}

TEST(MeshNormalsCalculatorTest, OwnGroupPerSideGivesThreeFlatSlotsPerVertex) {
    ::Mesh mesh = cube([](const i32 side) { return DWORD(1u << side); });
    MeshNormalsCalculator calculator(mesh);
    Stack<Dir> normals;
    calculator.calculateNormals(normals);
    ASSERT_EQ(normals.size(), 24);
    for (i32 face = 0; face < 12; ++face) {
        for (i32 corner = 0; corner < 3; ++corner) {
            EXPECT_EQ(calculator.faceTable()[face * 6 + corner], i32(mesh.faces[size_t(face)].v[corner]));
            expectNear(decode(normals[calculator.cornerSlot(face, corner)]), SIDE_NORMALS[face / 2]);
        }
    }
}

TEST(MeshNormalsCalculatorTest, OneGroupAveragesByCornerAngle) {
    // Each vertex meets one side in one triangle and the others in two: only angle weights make all three count
    // the same.
    ::Mesh mesh = cube([](i32) { return DWORD(1); });
    MeshNormalsCalculator calculator(mesh);
    Stack<Dir> normals;
    calculator.calculateNormals(normals);
    ASSERT_EQ(normals.size(), 8);
    for (i32 face = 0; face < 12; ++face) {
        for (i32 corner = 0; corner < 3; ++corner) {
            const i32 v = i32(mesh.faces[size_t(face)].v[corner]);
            EXPECT_EQ(calculator.cornerSlot(face, corner), v);
            const Point3 outwards = (mesh.verts[size_t(v)] - Point3(0.5f, 0.5f, 0.5f)).Normalize();
            expectNear(decode(normals[v]), outwards);
        }
    }
}

TEST(MeshNormalsCalculatorTest, AFaceAddsToEverySlotSharingABitWithItsGroup) {
    // Vertex 0 meets the sides -z, -y and -x with groups 1, 3 and 2, which overlap; vertex 7 meets +z, +y and +x
    // with groups 8, 16 and 32, which do not.
    const DWORD groups[6] = {1, 8, 3, 16, 2, 32};
    ::Mesh mesh = cube([&](const i32 side) { return groups[side]; });
    MeshNormalsCalculator calculator(mesh);
    Stack<Dir> normals;
    calculator.calculateNormals(normals);
    const f32 r2 = std::sqrt(0.5f), r3 = std::sqrt(1.f / 3.f);
    const Point3 atVertex0[6] = {{0.f, -r2, -r2}, {}, {-r3, -r3, -r3}, {}, {-r2, -r2, 0.f}, {}};
    for (i32 face = 0; face < 12; ++face) {
        for (i32 corner = 0; corner < 3; ++corner) {
            const DWORD v = mesh.faces[size_t(face)].v[corner];
            if (v == 0) {
                expectNear(decode(normals[calculator.cornerSlot(face, corner)]), atVertex0[face / 2]);
            } else if (v == 7) {
                expectNear(decode(normals[calculator.cornerSlot(face, corner)]), SIDE_NORMALS[face / 2]);
            }
        }
    }
}

TEST(MeshNormalsCalculatorTest, GroupZeroAndDegenerateFaces) {
    ::Mesh mesh;
    mesh.setNumVerts(5);
    mesh.setVert(0, 0, 0, 0);
    mesh.setVert(1, 1, 0, 0);
    mesh.setVert(2, 0, 1, 0);
    mesh.setVert(3, 0, 0, 1);
    mesh.setVert(4, 2, 0, 0);
    mesh.setNumFaces(3);
    mesh.faces[0].setVerts(0, 1, 2); // group 0, normal +z
    mesh.faces[1].setVerts(0, 3, 1); // group 0, normal +y
    mesh.faces[2].setVerts(0, 1, 4); // zero area, group 2
    mesh.faces[2].setSmGroup(2);
    MeshNormalsCalculator calculator(mesh);
    Stack<Dir> normals;
    calculator.calculateNormals(normals);
    // Vertex 0 and 1: two own slots and one group slot; 2, 3: one own slot; 4: one group slot.
    ASSERT_EQ(normals.size(), 3 + 3 + 1 + 1 + 1);
    for (i32 corner = 0; corner < 3; ++corner) {
        expectNear(decode(normals[calculator.cornerSlot(0, corner)]), Point3(0, 0, 1));
        expectNear(decode(normals[calculator.cornerSlot(1, corner)]), Point3(0, 1, 0));
        const Dir untouched = normals[calculator.cornerSlot(2, corner)];
        EXPECT_FLOAT_EQ(untouched.x, 1.f);
        EXPECT_FLOAT_EQ(untouched.y, 2.f);
    }
    EXPECT_NE(calculator.cornerSlot(0, 0), calculator.cornerSlot(1, 0));
}

TEST(MeshNormalsCalculatorTest, FanApexBeyondSixteenBitsKeepsOwnSlots) {
    constexpr i32 FACES = 70000;
    ::Mesh mesh;
    fan(mesh, FACES, [](i32) { return DWORD(0); });
    MeshNormalsCalculator calculator(mesh);
    Stack<Dir> normals;
    calculator.calculateNormals(normals);
    ASSERT_EQ(normals.size(), 3 * FACES);
    // The apex's run comes first; each face has its own slot in it.
    for (const i32 f : {0, 65535, 65536, FACES - 1}) {
        EXPECT_EQ(calculator.cornerSlot(f, 0), f);
        expectNear(decode(normals[calculator.cornerSlot(f, 0)]), Point3(0, 0, 1));
    }
}

TEST(MeshNormalsCalculatorTest, ApexWithManyGroupsKeepsOneSlotPerGroup) {
    // Eleven groups meet at the apex, more than a vertex holds without its overflow chunks.
    constexpr i32 GROUPS = 11;
    constexpr i32 FACES = 2 * GROUPS;
    ::Mesh mesh;
    fan(mesh, FACES, [](const i32 f) { return DWORD(1u << (f % GROUPS)); });
    MeshNormalsCalculator calculator(mesh);
    Stack<Dir> normals;
    calculator.calculateNormals(normals);
    // The apex's run comes first, its slots in the order the groups first appear.
    for (i32 f = 0; f < FACES; ++f) {
        EXPECT_EQ(calculator.cornerSlot(f, 0), f % GROUPS) << f;
        expectNear(decode(normals[calculator.cornerSlot(f, 0)]), Point3(0, 0, 1));
    }
}

TEST(MeshNormalsCalculatorTest, ApexSlotsSumTheFacesWhoseGroupsShareABit) {
    // A cone of faces around a raised apex (vertex 0, corner 0 of each face), every face its own normal. The apex's
    // slots take each group in the order it first appears; the rows put the one overlapping pair at every pair of
    // the slots a vertex holds in place and past them, and mix in group 0 and a zero-area face.
    constexpr DWORD ZERO_AREA = ~0u;
    const struct {
        const char* name;
        std::vector<DWORD> groups;
    } cases[] = {
        {"disjoint", {1, 2, 4, 8, 1, 2, 4, 8}},
        {"places 0 and 1", {3, 2, 4, 8, 3, 2, 4, 8}},
        {"places 0 and 2", {3, 4, 2, 8, 3, 4, 2, 8}},
        {"places 0 and 3", {3, 4, 8, 2, 3, 4, 8, 2}},
        {"places 1 and 2", {1, 6, 4, 8, 1, 6, 4, 8}},
        {"places 1 and 3", {1, 6, 8, 4, 1, 6, 8, 4}},
        {"places 2 and 3", {1, 2, 12, 8, 1, 2, 12, 8}},
        {"places 1 and 5", {1, 2, 4, 8, 16, 34, 1, 2, 4, 8, 16, 34}},
        {"places 4 and 5", {1, 2, 4, 8, 16, 48, 1, 2, 4, 8, 16, 48}},
        {"group 0 between", {1, 0, 3, 0, 2, 1, 0, 3}},
        {"zero area", {1, 2, ZERO_AREA, 3, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const i32 faces = i32(c.groups.size());
        ::Mesh mesh;
        mesh.setNumVerts(faces + 2);
        mesh.setVert(0, 0, 0, 1);
        for (i32 i = 0; i <= faces; ++i) {
            const f32 a = f32(i) * 5.f / f32(faces);
            mesh.setVert(i + 1, std::cos(a), std::sin(a), 0.3f * f32(i % 3));
        }
        mesh.setNumFaces(faces);
        for (i32 f = 0; f < faces; ++f) {
            const bool zeroArea = c.groups[size_t(f)] == ZERO_AREA;
            mesh.faces[size_t(f)].setVerts(0, f + 1, zeroArea ? 0 : f + 2);
            mesh.faces[size_t(f)].setSmGroup(zeroArea ? 1 : c.groups[size_t(f)]);
        }
        MeshNormalsCalculator calculator(mesh);
        Stack<Dir> normals;
        calculator.calculateNormals(normals);
        // The rule at the apex, in doubles: a face's corner angle times its normal goes to every slot whose group
        // shares a bit with the face's; a group-0 face has its own slot with its normal.
        const auto faceNormal = [&](const i32 f) {
            const Point3 e0 = mesh.verts[size_t(f + 1)] - mesh.verts[0];
            const Point3 e2 = mesh.verts[size_t(f + 2)] - mesh.verts[0];
            return (e0 ^ e2).Normalize();
        };
        const auto apexAngle = [&](const i32 f) {
            const Point3 e0 = (mesh.verts[size_t(f + 1)] - mesh.verts[0]).Normalize();
            const Point3 e2 = (mesh.verts[size_t(f + 2)] - mesh.verts[0]).Normalize();
            return std::acos(f64(e0 % e2));
        };
        for (i32 f = 0; f < faces; ++f) {
            const DWORD group = c.groups[size_t(f)];
            if (group == ZERO_AREA) {
                continue;
            }
            Point3 expected = faceNormal(f);
            if (group != 0) {
                f64 sum[3] = {0., 0., 0.};
                for (i32 other = 0; other < faces; ++other) {
                    const DWORD otherGroup = c.groups[size_t(other)];
                    if (otherGroup != ZERO_AREA && (otherGroup & group) != 0) {
                        const Point3 n = faceNormal(other);
                        const f64 angle = apexAngle(other);
                        sum[0] += angle * n.x;
                        sum[1] += angle * n.y;
                        sum[2] += angle * n.z;
                    }
                }
                expected = Point3(f32(sum[0]), f32(sum[1]), f32(sum[2])).Normalize();
            }
            SCOPED_TRACE(f);
            expectNear(decode(normals[calculator.cornerSlot(f, 0)]), expected);
        }
    }
}

TEST(MeshNormalsCalculatorTest, RenderNormalsGiveTheSameSlots) {
    ::Mesh fromGroups = cube([](const i32 side) { return DWORD(1u << side); });
    ::Mesh fromMesh = fromGroups;
    fromMesh.buildNormals();
    MeshNormalsCalculator a(fromGroups);
    MeshNormalsCalculator b(fromMesh);
    Stack<Dir> normalsA;
    Stack<Dir> normalsB;
    a.calculateNormals(normalsA);
    b.calculateNormals(normalsB);
    ASSERT_EQ(normalsA.size(), normalsB.size());
    EXPECT_EQ(a.faceTable(), b.faceTable());
    for (i32 slot = 0; slot < normalsA.size(); ++slot) {
        expectNear(decode(normalsB[slot]), decode(normalsA[slot]));
    }
}

TEST(MeshNormalsCalculatorTest, FourAndEightLaneFacePassesGiveTheSameBits) {
    // Face counts around the blocks of four and eight and the batches of 64; degenerate faces (a repeated vertex,
    // coincident vertices) and group 0 among them.
    for (const i32 faces : {1, 3, 4, 5, 7, 8, 9, 63, 64, 65, 70, 1000}) {
        SCOPED_TRACE(faces);
        std::mt19937 random{u32(faces)};
        std::uniform_real_distribution<f32> coordinate(-10.f, 10.f);
        ::Mesh mesh;
        const i32 vertices = 3 + faces / 2;
        mesh.setNumVerts(vertices);
        for (i32 v = 0; v < vertices; ++v) {
            mesh.setVert(v, v % 9 == 8 ? mesh.verts[size_t(v - 1)] : Point3(coordinate(random), coordinate(random),
                                                                            coordinate(random)));
        }
        mesh.setNumFaces(faces);
        for (i32 f = 0; f < faces; ++f) {
            const i32 a = i32(random() % u32(vertices));
            const i32 b = f % 11 == 10 ? a : i32(random() % u32(vertices));
            mesh.faces[size_t(f)].setVerts(a, b, i32(random() % u32(vertices)));
            mesh.faces[size_t(f)].setSmGroup(f % 5 == 4 ? 0u : DWORD(1u << (random() % 3)));
        }
        Stack<Dir> normals[2];
        Stack<i32> tables[2];
        for (const bool eight : {false, true}) {
            MeshNormalsCalculator::allowEightLanes(eight);
            MeshNormalsCalculator calculator(mesh);
            calculator.calculateNormals(normals[eight]);
            tables[eight] = calculator.faceTable();
        }
        EXPECT_EQ(tables[0], tables[1]);
        ASSERT_EQ(normals[0].size(), normals[1].size());
        EXPECT_EQ(std::memcmp(normals[0].data(), normals[1].data(), sizeof(Dir) * size_t(normals[0].size())), 0);
    }
}

} // namespace

} // namespace Tulmar::Vantor
