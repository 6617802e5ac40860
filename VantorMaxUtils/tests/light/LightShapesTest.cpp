// The four emitter shapes: meshes, rebuilds, gizmo rays and the creation by mouse.

#include "LightFixture.h"

#include <cmath>

namespace LightTest {
namespace {

using namespace Tulmar::Vantor;
using LightShapesTest = LightFixture;

// Checks the geometry of the four emitter shapes, from mesh and gizmo rays to the sizes set by
// dragging. Most tests change a shape parameter and ask the light again, which has to rebuild what
// depends on it. Face normals are taken from the winding order of the vertices, so a flipped
// triangle shows up as a normal pointing up. The creation tests feed clicks and moves to the
// light's mouse callback and read the size from the parameters and the position from the matrix.
Point3 faceNormal(const ::Mesh& mesh, const int f) {
    const Face& face = mesh.faces[size_t(f)];
    return Normalize(
        CrossProd(mesh.verts[face.v[1]] - mesh.verts[face.v[0]], mesh.verts[face.v[2]] - mesh.verts[face.v[0]]));
}

TEST_F(LightShapesTest, MeshesOfTheFourShapes) {
    addLight(LightShape::RECTANGLE);
    const ::Mesh& rectangle = light().shapeObject().mesh(0);
    ASSERT_EQ(rectangle.getNumVerts(), 4);
    ASSERT_EQ(rectangle.getNumFaces(), 2);
    for (int f = 0; f < 2; ++f) {
        EXPECT_NEAR(faceNormal(rectangle, f).z, -1.f, 1e-6f) << f;
    }
    // The rectangle is centred on the origin and its width is the full edge, so a size of 10 x 10
    // puts this corner at (5, 5).
    EXPECT_EQ(rectangle.verts[2], Point3(5.f, 5.f, 0.f));

    block()->SetValue(LIGHT_SHAPE, 0, int(LightShape::DISK));
    const ::Mesh& disk = light().shapeObject().mesh(0);
    // One centre vertex and 16 on the rim, joined by one triangle per segment.
    ASSERT_EQ(disk.getNumVerts(), 17);
    ASSERT_EQ(disk.getNumFaces(), 16);
    for (int f = 0; f < 16; ++f) {
        const Face& face = disk.faces[size_t(f)];
        // Edges 0 and 2 are the spokes to the centre and stay hidden; edge 1 lies on the rim, so
        // the wireframe shows a plain circle.
        EXPECT_EQ(face.getEdgeVis(0), EDGE_INVIS) << f;
        EXPECT_EQ(face.getEdgeVis(1), EDGE_VIS) << f;
        EXPECT_EQ(face.getEdgeVis(2), EDGE_INVIS) << f;
        EXPECT_NEAR(faceNormal(disk, f).z, -1.f, 1e-5f) << f;
    }

    block()->SetValue(LIGHT_SHAPE, 0, int(LightShape::CYLINDER));
    block()->SetValue(LIGHT_SEGMENTS, 0, 8);
    const ::Mesh& cylinder = light().shapeObject().mesh(0);
    // Two rings of 8 vertices and two triangles per side; there are no caps, which would add
    // faces.
    ASSERT_EQ(cylinder.getNumVerts(), 16);
    ASSERT_EQ(cylinder.getNumFaces(), 16);
    for (int i = 0; i < 8; ++i) {
        // The texture runs over half the range around the side: vertex 4 of 8 sits at 0.25 and not
        // at 0.5.
        EXPECT_FLOAT_EQ(cylinder.tVerts[size_t(i)].x, float(i) / 16.f) << i;
        EXPECT_FLOAT_EQ(cylinder.verts[size_t(8 + i)].z, 10.f) << i;
    }

    block()->SetValue(LIGHT_SHAPE, 0, int(LightShape::SPHERE));
    int faces = 0;
    int verts = 0;
    EXPECT_TRUE(light().PolygonCount(0, faces, verts));
    EXPECT_GT(faces, 0);
    // For the sphere the width parameter is the radius, so the bounds reach 10 and not 5.
    EXPECT_FLOAT_EQ(light().shapeObject().localBounds().pmax.x, 10.f);
}

TEST_F(LightShapesTest, SegmentsRebuildRoundShapesButNotTheRectangle) {
    const struct {
        LightShape shape;
        bool rebuilt;
    } cases[] = {{LightShape::SPHERE, true},
                 {LightShape::RECTANGLE, false},
                 {LightShape::DISK, true},
                 {LightShape::CYLINDER, true}};
    for (const auto& c : cases) {
        block()->SetValue(LIGHT_SHAPE, 0, int(c.shape));
        // Set back to 16 for each shape, since the previous round left 24 and the change below
        // would then be none.
        block()->SetValue(LIGHT_SEGMENTS, 0, 16);
        const int before = light().shapeObject().mesh(0).getNumVerts();
        block()->SetValue(LIGHT_SEGMENTS, 0, 24);
        // The vertex count serves as the sign of a rebuild. A rectangle has four vertices whatever
        // the segments are.
        EXPECT_EQ(light().shapeObject().mesh(0).getNumVerts() != before, c.rebuilt) << int(c.shape);
    }
}

TEST_F(LightShapesTest, AZeroSizedRectangleStillHasAMesh) {
    addLight(LightShape::RECTANGLE);
    block()->SetValue(LIGHT_WIDTH, 0, 0.f);
    const ::Mesh& mesh = light().shapeObject().mesh(0);
    // The width is held at a minimum of 1e-6 in the mesh, which keeps its triangles from
    // collapsing to a line.
    EXPECT_FLOAT_EQ(mesh.verts[1].x - mesh.verts[0].x, 1e-6f);
}

TEST_F(LightShapesTest, GizmoRayCountsPerShapeAndSides) {
    const struct {
        LightShape shape;
        size_t oneSided;
        size_t twoSided;
    } cases[] = {{LightShape::SPHERE, 72, 72},
                 {LightShape::RECTANGLE, 25, 50},
                 {LightShape::DISK, 36, 72},
                 {LightShape::CYLINDER, 60, 60}};
    // Two-sided emission doubles the rays of the flat shapes, 25 to 50 and 36 to 72. Sphere and
    // cylinder already send rays outwards all round, so the switch changes nothing there.
    for (const auto& c : cases) {
        block()->SetValue(LIGHT_SHAPE, 0, int(c.shape));
        block()->SetValue(LIGHT_TWOSIDED, 0, 0);
        EXPECT_EQ(light().gizmoRays(0).size(), c.oneSided) << int(c.shape);
        block()->SetValue(LIGHT_TWOSIDED, 0, 1);
        EXPECT_EQ(light().gizmoRays(0).size(), c.twoSided) << int(c.shape);
    }
}

TEST_F(LightShapesTest, RaysLengthenWithTheIntensityUpToTheirCap) {
    // A millimetre scene: P = 3e-6 x 1 x A x 1 x I.
    GetCOREInterface()->SetMasterUnitInfo(UNITS_MILLIMETERS, 1.f);
    addLight(LightShape::SPHERE);
    // The ray length uses the stored area, so it has to be computed before the first ray is
    // measured.
    light().updateArea(0, Matrix3());
    const float area = light().area();
    const auto rayLength = [&] {
        const GizmoRay ray = light().gizmoRays(0).front();
        return Length(ray.second - ray.first);
    };
    block()->SetValue(LIGHT_INTENSITY, 0, 1000.f);
    const float single = rayLength();
    // With an area of 1000, for example, the expected length would be 3e-6 x 1000 x 1000 = 3
    // units.
    EXPECT_NEAR(single, 3e-6f * area * 1000.f, single * 1e-3f);
    block()->SetValue(LIGHT_INTENSITY, 0, 2000.f);
    EXPECT_NEAR(rayLength(), 2.f * single, single * 1e-3f);
    block()->SetValue(LIGHT_INTENSITY, 0, 999999.f);
    block()->SetValue(LIGHT_GIZMO_SIZE, 0, 2.f);
    // The formula would give far more at this intensity, so the length is now set by the cap, 500
    // at a gizmo size of 2.
    EXPECT_NEAR(rayLength(), 500.f, 1e-2f);
}

/// Runs the scripted mouse messages through the light's creation callback in a 640 x 480 view of one unit per
/// pixel looking down at the z = 0 plane, screen (320, 240) over the origin.
class MouseScript {
public:
    explicit MouseScript(Light& light)
        : callback(light.GetCreateMouseCallBack()) {
        view.setView(Matrix3(), 1.f, 640, 480);
    }
    int send(const int msg, const int point, const float x, const float y) {
        // Screen y grows downwards, so the world's y is subtracted: (-4, 6) becomes pixel (316,
        // 234). Fractions of a pixel are cut off, so the scripts use whole units.
        return callback->proc(&view, msg, point, 0, IPoint2(int(320.f + x), int(240.f - y)), mat);
    }

    CreateMouseCallBack* callback;
    ViewExp view;
    Matrix3 mat;
};

TEST_F(LightShapesTest, ARectangleIsDraggedFromCornerToCorner) {
    addLight(LightShape::RECTANGLE);
    MouseScript mouse(light());
    EXPECT_EQ(mouse.send(MOUSE_POINT, 0, 0.f, 0.f), CREATE_CONTINUE);
    EXPECT_EQ(mouse.send(MOUSE_MOVE, 1, -2.f, 1.f), CREATE_CONTINUE);
    EXPECT_EQ(mouse.send(MOUSE_POINT, 1, -4.f, 6.f), CREATE_STOP);
    // The drag runs from (0, 0) to (-4, 6). The sizes are the absolute differences, 4 and 6, and
    // the matrix moves the light to the midpoint (-2, 3).
    EXPECT_FLOAT_EQ(block()->GetFloat(LIGHT_WIDTH, 0), 4.f);
    EXPECT_FLOAT_EQ(block()->GetFloat(LIGHT_HEIGHT, 0), 6.f);
    EXPECT_EQ(mouse.mat.GetTrans(), Point3(-2.f, 3.f, 0.f));

    // Zero width with a height is still a light.
    EXPECT_EQ(mouse.send(MOUSE_POINT, 0, 0.f, 0.f), CREATE_CONTINUE);
    // The same callback starts over with point 0. One zero side is accepted here, while a drag
    // with both sides zero is refused.
    EXPECT_EQ(mouse.send(MOUSE_POINT, 1, 0.f, 6.f), CREATE_STOP);
    EXPECT_EQ(mouse.send(MOUSE_ABORT, 0, 0.f, 0.f), CREATE_ABORT);
}

TEST_F(LightShapesTest, AZeroDragAbortsRoundAndFlatShapes) {
    // The cylinder is left out because its second click sets just the radius and the creation goes
    // on.
    for (const LightShape shape : {LightShape::SPHERE, LightShape::DISK, LightShape::RECTANGLE}) {
        addLight(shape);
        MouseScript mouse(light());
        EXPECT_EQ(mouse.send(MOUSE_POINT, 0, 3.f, 3.f), CREATE_CONTINUE) << int(shape);
        EXPECT_EQ(mouse.send(MOUSE_POINT, 1, 3.f, 3.f), CREATE_ABORT) << int(shape);
    }
    addLight(LightShape::SPHERE);
    MouseScript mouse(light());
    mouse.send(MOUSE_POINT, 0, 0.f, 0.f);
    // The radius is the distance between the clicks, the root of 3 x 3 + 4 x 4 = 5, and it is
    // written to both width and height.
    EXPECT_EQ(mouse.send(MOUSE_POINT, 1, 3.f, 4.f), CREATE_STOP);
    EXPECT_FLOAT_EQ(block()->GetFloat(LIGHT_WIDTH, 0), 5.f);
    EXPECT_FLOAT_EQ(block()->GetFloat(LIGHT_HEIGHT, 0), 5.f);
}

TEST_F(LightShapesTest, ACylinderTakesItsHeightEvenAfterAZeroRadius) {
    addLight(LightShape::CYLINDER);
    MouseScript mouse(light());
    mouse.send(MOUSE_POINT, 0, 0.f, 0.f);
    // The second click continues where the other shapes stop or abort, because the height is still
    // to come.
    EXPECT_EQ(mouse.send(MOUSE_POINT, 1, 0.f, 0.f), CREATE_CONTINUE);
    EXPECT_FLOAT_EQ(block()->GetFloat(LIGHT_WIDTH, 0), 0.f);
    EXPECT_EQ(mouse.send(MOUSE_MOVE, 2, 0.f, 0.f), CREATE_CONTINUE);
    // The third click ends the creation even though radius and height are both zero.
    EXPECT_EQ(mouse.send(MOUSE_POINT, 2, 0.f, 0.f), CREATE_STOP);
}

} // namespace
} // namespace LightTest
