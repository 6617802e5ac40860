// The normals calculator built with the alignment check (see the CMake file): a load that the points' 4-byte
// alignment does not allow ends the program, where the processor itself would accept it silently.

#include "VantorMax/parsers/MeshNormalsCalculator.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Tulmar::Vantor {

namespace {

TEST(MeshPointLoadsTest, PointsOffTheDoubleAlignmentGiveTheirNormals) {
    // A square of two triangles in the z = 0 plane, seen from +z.
    ::Mesh mesh;
    mesh.setNumVerts(4);
    mesh.setVert(0, 0.f, 0.f, 0.f);
    mesh.setVert(1, 1.f, 0.f, 0.f);
    mesh.setVert(2, 1.f, 1.f, 0.f);
    mesh.setVert(3, 0.f, 1.f, 0.f);
    mesh.setNumFaces(2);
    mesh.faces[0].setVerts(0, 1, 2);
    mesh.faces[1].setVerts(0, 2, 3);
    mesh.faces[0].setSmGroup(1);
    mesh.faces[1].setSmGroup(1);
    // Points are 12 bytes: every other one starts off an 8-byte boundary.
    i32 offBoundary = 0;
    for (i32 v = 0; v < 4; ++v) {
        offBoundary += reinterpret_cast<std::uintptr_t>(&mesh.getVert(v).x) % alignof(double) != 0 ? 1 : 0;
    }
    ASSERT_EQ(offBoundary, 2);

    MeshNormalsCalculator calculator(mesh);
    Stack<Dir> normals;
    calculator.calculateNormals(normals);
    ASSERT_EQ(normals.size(), 4);
    const Dir up = MeshNormalsCalculator::encodeNormal(Point3(0.f, 0.f, 1.f));
    for (i32 face = 0; face < 2; ++face) {
        for (i32 corner = 0; corner < 3; ++corner) {
            const Dir& n = normals[calculator.cornerSlot(face, corner)];
            EXPECT_NEAR(n.x, up.x, 1e-6f);
            EXPECT_NEAR(n.y, up.y, 1e-6f);
            EXPECT_EQ(n.z, up.z);
        }
    }
}

} // namespace

} // namespace Tulmar::Vantor
