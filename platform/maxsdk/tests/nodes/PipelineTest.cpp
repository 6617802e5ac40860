/*
 * Evaluates small object stacks and checks what comes out of them: the order of modifiers,
 * validity intervals, conversion between object types, render meshes and the lines of shapes. Most
 * tests put one known triangle below modifiers that move or scale it, so each expected vertex can
 * be worked out by hand. Objects placed in a node are left to the scene reset of the fixture,
 * while those built outside the scene are deleted by the test itself.
 */
#include "NodesTestSupport.h"

#include <maxsdk/Interface.h>
#include <maxsdk/ObjectShape.h>
#include <maxsdk/RendParams.h>

namespace {

using namespace NodesTest;

class PipelineTest : public SceneFixture {};

TEST_F(PipelineTest, WorldStateRunsTheStackBottomFirstAndLeavesTheBaseObjectAlone) {
    TriObject* base = triangle();
    IDerivedObject* derived = CreateDerivedObject(base);
    auto* scale = new MoveModifier();
    scale->scale = 2.f;
    auto* move = new MoveModifier();
    move->offset = Point3(10.f, 0.f, 0.f);
    derived->AddModifier(scale);
    // Added on top: applied after the scale.
    derived->AddModifier(move);
    ASSERT_EQ(derived->NumModifiers(), 2);
    // Index 0 is the top of the stack, the modifier applied last, so the scale sits at index 1.
    EXPECT_EQ(derived->GetModifier(0), move);
    EXPECT_EQ(derived->GetObjRef(), base);
    EXPECT_EQ(derived->FindBaseObject(), base);

    INode* node = GetCOREInterface()->CreateObjectNode(derived);
    Matrix3 placed = TransMatrix(Point3(0.f, 0.f, 5.f));
    node->SetNodeTM(0, placed);
    const ObjectState& os = node->EvalWorldState(0);
    auto* result = dynamic_cast<TriObject*>(os.obj);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result, base);
    // The base vertex (1,0,0) is doubled to 2 and then moved by 10, giving 12. Run top first, the
    // stack would give (1 + 10) × 2 = 22.
    EXPECT_EQ(result->mesh.verts[1], Point3(12.f, 0.f, 0.f));
    EXPECT_EQ(base->mesh.verts[1], Point3(1.f, 0.f, 0.f));
    ASSERT_NE(const_cast<ObjectState&>(os).GetTM(), nullptr);
    // The modifiers work in object space; the node's own placement stays out of the vertices and
    // travels beside them in the state's matrix.
    EXPECT_EQ(const_cast<ObjectState&>(os).GetTM()->GetTrans(), Point3(0.f, 0.f, 5.f));

    move->DisableMod();
    EXPECT_EQ(static_cast<TriObject*>(node->EvalWorldState(0).obj)->mesh.verts[1], Point3(2.f, 0.f, 0.f));
    // Removes the scale by its index. The move is still in the stack but disabled, so the vertex
    // falls back to the base value of 1.
    derived->DeleteModifier(1);
    EXPECT_EQ(derived->NumModifiers(), 1);
    EXPECT_EQ(static_cast<TriObject*>(node->EvalWorldState(0).obj)->mesh.verts[1], Point3(1.f, 0.f, 0.f));
}

TEST_F(PipelineTest, ValidityIsNarrowedByEveryEnabledModifier) {
    IDerivedObject* derived = CreateDerivedObject(triangle());
    auto* first = new MoveModifier();
    first->validity = Interval(0, 100);
    auto* second = new MoveModifier();
    second->validity = Interval(50, 200);
    derived->AddModifier(first);
    derived->AddModifier(second);
    // The overlap of 0 to 100 and 50 to 200 is 50 to 100. Time 60 lies inside both, so neither
    // modifier drops out of the answer.
    EXPECT_EQ(derived->ObjectValidity(60), Interval(50, 100));
    EXPECT_EQ(derived->Eval(60).Validity(60), Interval(50, 100));
    second->DisableMod();
    EXPECT_EQ(derived->ObjectValidity(60), Interval(0, 100));
    // No node was made for this stack, so the test has to delete it.
    derived->DeleteThis();
}

TEST_F(PipelineTest, ConvertToTypeGivesTheCallerAMeshOfTheModifiedObject) {
    IDerivedObject* derived = CreateDerivedObject(triangle());
    auto* move = new MoveModifier();
    move->offset = Point3(0.f, 0.f, 1.f);
    derived->AddModifier(move);
    ASSERT_TRUE(derived->CanConvertToType(triObjectClassID));
    Object* converted = derived->ConvertToType(0, triObjectClassID);
    ASSERT_NE(converted, nullptr);
    ASSERT_NE(converted, derived);
    EXPECT_EQ(static_cast<TriObject*>(converted)->mesh.verts[0], Point3(0.f, 0.f, 1.f));
    // The caller owns it: a new evaluation does not take it away.
    derived->Eval(0);
    EXPECT_EQ(static_cast<TriObject*>(converted)->mesh.getNumVerts(), 3);
    converted->DeleteThis();
    // A mesh stack has no way to a spline shape, and the refusal is a null result rather than an
    // object of another type.
    EXPECT_EQ(derived->ConvertToType(0, splineShapeClassID), nullptr);
    derived->DeleteThis();
}

TEST_F(PipelineTest, MeshAndPolyObjectsConvertIntoEachOther) {
    TriObject* tri = triangle();
    // Converting to the type it already has answers the object itself, not a copy, so a caller
    // must compare the pointers before deleting the result.
    EXPECT_EQ(tri->ConvertToType(0, triObjectClassID), tri);
    Object* poly = tri->ConvertToType(0, polyObjectClassID);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->ClassID(), polyObjectClassID);
    Object* back = poly->ConvertToType(0, triObjectClassID);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<TriObject*>(back)->mesh.verts, tri->mesh.verts);
    EXPECT_FALSE(tri->CanConvertToType(splineShapeClassID));
    // The cast gives the list a single element type, Object*, which the deduction of the loop's
    // range requires.
    for (Object* made : {back, poly, static_cast<Object*>(tri)}) {
        made->DeleteThis();
    }
}

TEST_F(PipelineTest, RenderMeshOfAMeshObjectIsItsOwnMesh) {
    TriObject* tri = triangle();
    // Starts as TRUE so that the check below shows the call itself cleared it. FALSE means the
    // mesh stays with the object and must not be deleted by the caller.
    BOOL needDelete = TRUE;
    NullView view;
    Mesh* mesh = tri->GetRenderMesh(0, nullptr, view, needDelete);
    EXPECT_EQ(mesh, &tri->mesh);
    EXPECT_FALSE(needDelete);
    tri->DeleteThis();
}

TEST_F(PipelineTest, ShapesGiveTheirLinesAndABoxAroundThem) {
    auto* shape = new SplineShape();
    PolyLine& line = shape->shape.NewLine();
    line.Append(PolyPt(Point3(0.f, 0.f, 0.f)));
    line.Append(PolyPt(Point3(2.f, 3.f, 0.f)));
    line.Close();
    PolyShape out;
    shape->MakePolyShape(0, out, 4, TRUE);
    ASSERT_EQ(out.numLines(), 1);
    EXPECT_TRUE(out[0].IsClosed());
    // Closing sets a flag and adds no repeated first point, so two points stay two.
    EXPECT_EQ(out[0].numPts(), 2);
    Box3 box;
    shape->GetLocalBoundBox(0, nullptr, nullptr, box);
    EXPECT_EQ(box.pmax, Point3(2.f, 3.f, 0.f));
    EXPECT_FALSE(shape->IsRenderable());
    shape->DeleteThis();
}

} // namespace
