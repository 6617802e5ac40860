/*
 * Pins what CameraParser produces when the render parameters name a node to bake: a BAKE camera
 * holding the node's mesh as world-space triangles, each with edges, texture coordinates and
 * normals. The fixture sets up a quad, its node and the render parameters, then each test changes
 * the node or the bake list and parses. Part of the result arrives outside the camera, as bake
 * nodes set on the scene and as messages in the log.
 */
#include "VantorMax/tests/render/RenderFixture.h"
#include "VantorMax/tests/support/TestScenes.h"

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/CameraParser.h"

#include "maxsdk/INodeBake.h"
#include "maxsdk/ObjectTri.h"

namespace Tulmar::Vantor {

namespace {

/// A texture bake of a unit quad in the z = 0 plane, seen through a perspective viewport.
class BakeCameraTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Clears nodes left by an earlier test before this one creates its own; TearDown clears
        // them again before the base fixture shuts down.
        MaxStandIn::resetScene();
        mParams.renderer = &installRenderer();
        mParams.imageWidth = 64;
        mParams.imageHeight = 64;
        mParams.projType = PROJ_PERSPECTIVE;
        mParams.rendType = RENDTYPE_NORMAL;
        mParams.motionBlur.cameraBlur = false;
        box = CreateNewTriObject();
        TestSupport::buildQuad(box->GetMesh(), 0.f);
        node = GetCOREInterface()->CreateObjectNode(box);
        node->SetName(L"Box");
        mParams.bakeNode = node;
    }
    void TearDown() override {
        MaxStandIn::resetScene();
        RenderFixture::TearDown();
    }
    /// Texture coordinates that repeat the quad's x and y.
    void spreadUvs() {
        for (int v = 0; v < 4; ++v) {
            const Point3& p = box->GetMesh().getVert(v);
            // Writes map channel 1, which gives the quad a texture area. A test that skips this
            // step has no triangle worth baking.
            box->GetMesh().mapVerts(1)[v] = UVVert(p.x, p.y, 0.f);
        }
    }
    ParsedCamera parse() { return CameraParser::parse(mParams, mParams.getSettings(), mScene); }
    INodeBakeProperties& bake() {
        return *static_cast<INodeBakeProperties*>(node->GetInterface(NODE_BAKE_PROPERTIES_INTERFACE));
    }

    RenderParams mParams;
    IScene mScene;
    TriObject* box = nullptr;
    INode* node = nullptr;
};

TEST_F(BakeCameraTest, TheBakedMeshBecomesWorldSpaceTrianglesWithTheirTextureCoordinates) {
    spreadUvs();
    bake().SetNDilations(3);
    Matrix3 moved;
    // The translation shows up in the positions, at z = 5, while edges and texture coordinates
    // stay as they were.
    moved.SetTrans(Point3(0.f, 0.f, 5.f));
    node->SetNodeTM(0, moved);
    const ParsedCamera parsed = parse();
    const CameraData& camera = parsed.camera;
    EXPECT_EQ(camera.get(camera.type), CameraType::BAKE);
    EXPECT_FLOAT_EQ(camera.get(camera.bakeDilation), 3.f);
    const Stack<BakeTriangle> triangles = camera.get(camera.bakeTriangles);
    ASSERT_EQ(triangles.size(), 2);
    const BakeTriangle& first = triangles[0];
    EXPECT_EQ(first.position, Pos(0.f, 0.f, 5.f));
    EXPECT_EQ(first.edge1, Dir(1.f, 0.f, 0.f));
    // Edges run from the triangle's first vertex. With corners (0, 0), (1, 0) and (1, 1), the
    // second edge is the diagonal (1, 1, 0), not the side between the other two corners.
    EXPECT_EQ(first.edge2, Dir(1.f, 1.f, 0.f));
    EXPECT_EQ(first.uv, Vector2(0.f, 0.f));
    EXPECT_EQ(first.uvEdge1, Vector2(1.f, 0.f));
    EXPECT_EQ(first.uvEdge2, Vector2(1.f, 1.f));
    for (const Dir& normal : first.normals) {
        EXPECT_NEAR(normal.z, 1.f, 1e-6f);
    }
    EXPECT_TRUE(shownMessages().empty());
    EXPECT_TRUE(mScene.bakeNodes().empty());
}

TEST_F(BakeCameraTest, AMirroringTransformSwapsTheSecondAndThirdVertex) {
    spreadUvs();
    Matrix3 mirrored;
    // Negating x turns the corners into (0, 0), (-1, 0) and (-1, 1), which reverses the winding.
    // With the last two swapped, the edges (-1, 1, 0) and (-1, 0, 0) have a cross product along +z
    // again. The texture edges must swap along with them.
    mirrored.SetRow(0, Point3(-1.f, 0.f, 0.f));
    node->SetNodeTM(0, mirrored);
    const Stack<BakeTriangle> triangles = parse().camera.get(parse().camera.bakeTriangles);
    ASSERT_EQ(triangles.size(), 2);
    EXPECT_EQ(triangles[0].edge1, Dir(-1.f, 1.f, 0.f)) << "the edge to the old third vertex comes first";
    EXPECT_EQ(triangles[0].edge2, Dir(-1.f, 0.f, 0.f));
    EXPECT_EQ(triangles[0].uvEdge1, Vector2(1.f, 1.f));
    EXPECT_NEAR(triangles[0].normals[0].z, 1.f, 1e-6f) << "the swap keeps the normal on the face's front";
}

TEST_F(BakeCameraTest, AMeshWithoutTextureAreaBakesNothingAndSaysSo) {
    // The quad's own texture coordinates lie on one line.
    const ParsedCamera parsed = parse();
    // Triangles with no texture area are dropped, and an empty result must be explained by message
    // 45.
    EXPECT_TRUE(parsed.camera.get(parsed.camera.bakeTriangles).empty());
    const LogMessage* const message = findMessage(45);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, u"The baked object Box has no valid triangles. Nothing will be rendered");
}

TEST_F(BakeCameraTest, FurtherBakeNodesGoToTheSceneOnceEachAndTurnDilationOff) {
    spreadUvs();
    INode* const a = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
    INode* const b = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
    // b is listed twice and out of order on purpose: the scene must receive each node once.
    mParams.furtherBakeNodes = std::vector<INode*>{b, a, b};
    const ParsedCamera parsed = parse();
    EXPECT_FLOAT_EQ(parsed.camera.get(parsed.camera.bakeDilation), 0.f);
    // The expected order follows the animatable handles, not the list, so the test works out which
    // node has the lower handle.
    const bool aFirst = Animatable::GetHandleByAnim(a) < Animatable::GetHandleByAnim(b);
    EXPECT_EQ(mScene.bakeNodes(), aFirst ? (Stack<OpaqueHandle>{OpaqueHandle::of(a), OpaqueHandle::of(b)})
                                          : (Stack<OpaqueHandle>{OpaqueHandle::of(b), OpaqueHandle::of(a)}));

    mParams.furtherBakeNodes = std::vector<INode*>{};
    // Removes the nodes handed over by the first parse, so the emptiness checked below is the
    // second parse's doing.
    mScene.setBakeNodes({});
    const ParsedCamera alone = parse();
    EXPECT_TRUE(mScene.bakeNodes().empty()) << "an empty list hands the scene nothing";
    EXPECT_FLOAT_EQ(alone.camera.get(alone.camera.bakeDilation), 0.f) << "but a list is there";
}

} // namespace

} // namespace Tulmar::Vantor
