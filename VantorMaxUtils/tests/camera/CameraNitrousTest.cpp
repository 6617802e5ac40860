// The camera's Nitrous display: preparing its meshes, the items per node for each of the cone and range settings,
// their colours per selection state, the icon left out of the camera's own view and hit as its box.

#include "TestClassDesc.h"

#include "VantorMaxShared/NodeColors.h"
#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Camera/CameraClassDesc.h"
#include "VantorMaxUtils/Camera/CameraParams.h"

#include "maxsdk/Nitrous.h"
#include "tulmar/thread/MainThread.h"

#include <gtest/gtest.h>

#if VANTOR_MAX_VERSION >= 2015

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace MaxSDK::Graphics;

namespace {

/// A mesh display that counts its preparations.
class CountingMeshDisplay : public IMeshDisplay2 {
public:
    // Counts the call and reports success without building any geometry, so a test can tell from
    // the counts which of the camera's meshes were prepared and how often.
    bool PrepareDisplay(GenerateMeshRenderItemsContext&) override {
        ++prepared;
        return true;
    }
    int prepared = 0;
};

class CameraNitrousTest : public testing::Test {
protected:
    // CAM_TARGETED is set before the node is made, so the node gets its target on arrival and the
    // cone has something to reach to. In both range pairs near stays below far, which keeps the
    // block from moving the other end of the pair.
    void SetUp() override {
        MaxStandIn::resetScene();
        GetCOREInterface()->SetTime(0, FALSE);
        camera = static_cast<Camera*>(cameraClassDesc().Create(FALSE));
        camera->GetParamBlock(0)->SetValue(CAM_TARGETED, 0, 1);
        node = GetCOREInterface()->CreateObjectNode(camera);
        block()->SetValue(CAM_ENVIRO_NEAR, 0, 10.f);
        block()->SetValue(CAM_ENVIRO_FAR, 0, 50.f);
        block()->SetValue(CAM_CLIPPING_NEAR, 0, 5.f);
        block()->SetValue(CAM_CLIPPING_FAR, 0, 80.f);
    }
    // The meshes hold plain pointers to the fixture's displays, which die with the test. They are
    // detached first, while the camera is still there to ask for its meshes, and only then is the
    // scene reset.
    void TearDown() override {
        for (::Mesh* mesh : camera->displayMeshes()) {
            mesh->setDisplayInterfaceForTests(nullptr);
        }
        MaxStandIn::resetScene();
    }
    IParamBlock2* block() { return camera->GetParamBlock(0); }
    IObjectDisplay2* display() {
        return static_cast<IObjectDisplay2*>(camera->GetInterface(IOBJECT_DISPLAY2_INTERFACE_ID));
    }
    // Mesh i gets display i, so the counters follow the order of displayMeshes(): 0 the icon, 1
    // the cone quad, 2 and 3 the environment quads, 4 and 5 the clipping quads. The camera must
    // have at least six meshes.
    void attachDisplays() {
        for (size_t i = 0; i < displays.size(); ++i) {
            camera->displayMeshes()[i]->setDisplayInterfaceForTests(&displays[i]);
        }
    }
    /// Prepares and updates the node's items at time 0.
    void update() {
        // The two calls keep the display's order, preparation first and then the items of the
        // node. The same container goes in each time, and the tests compare it whole, so an update
        // has to replace the former items and not append to them. An ASSERT that fails here leaves
        // only this helper, not the test that called it.
        UpdateDisplayContext context;
        ASSERT_TRUE(display()->PrepareDisplay(context));
        UpdateNodeContext nodeContext;
        nodeContext.node = node;
        ASSERT_TRUE(display()->UpdatePerNodeItems(context, nodeContext, items));
    }
    std::vector<int> groups() const {
        std::vector<int> found;
        for (size_t i = 0; i < items.GetNumberOfRenderItems(); ++i) {
            found.push_back(items.GetRenderItem(i).GetVisibilityGroup());
        }
        return found;
    }
    /// What item `i` draws, in a view through `viewNode`.
    std::vector<VirtualDevice::Draw> draw(const size_t i, INode* viewNode = nullptr) {
        // The item is copied into a container of its own, so the draws recorded by the fresh
        // device come from this item alone. The view node decides whether the view counts as one
        // through the camera; null stands for an ordinary view.
        IRenderItemContainer one;
        one.AddRenderItem(items.GetRenderItem(i));
        VirtualDevice device;
        DrawContext dc(device);
        dc.SetCurrentNode(node);
        dc.SetViewNode(viewNode);
        MaxStandIn::displayRenderItems(one, dc, node->GetObjectTM(0));
        return device.draws();
    }
    // For the cone, 0 shows it whatever the selection and 2 hides it even on a selected node. The
    // clipping range needs both its show switch and clipping itself enabled, so the two are set
    // together.
    void show(const bool cone, const bool enviro, const bool clip) {
        block()->SetValue(CAM_SHOW_CONE, 0, cone ? 0 : 2);
        block()->SetValue(CAM_SHOW_ENVIRO_RANGES, 0, enviro ? 1 : 0);
        block()->SetValue(CAM_SHOW_CLIP_RANGE, 0, clip ? 1 : 0);
        block()->SetValue(CAM_ENABLE_CLIPPING, 0, clip ? 1 : 0);
    }

    TestClasses::TargetClassRegistration targetClass;
    MainThreadBinding mainThread;
    Camera* camera = nullptr;
    INode* node = nullptr;
    std::array<CountingMeshDisplay, 6> displays;
    IRenderItemContainer items;
};

TEST_F(CameraNitrousTest, PreparesTheIconAndTheQuadsThatShow) {
    UpdateDisplayContext context;
    // The failed attempt adds nothing to the counts, because no display is attached yet. The exact
    // ones and zeros expected below depend on that.
    EXPECT_FALSE(display()->PrepareDisplay(context)) << "no mesh display on the icon";
    attachDisplays();
    show(false, false, false);
    EXPECT_TRUE(display()->PrepareDisplay(context));
    // Icon, cone quad (the node has a target), environment pair, clipping pair.
    EXPECT_EQ((std::array<int, 6>{displays[0].prepared, displays[1].prepared, displays[2].prepared,
                                  displays[3].prepared, displays[4].prepared, displays[5].prepared}),
              (std::array<int, 6>{1, 1, 0, 0, 0, 0}));
    // The sum of 4 means one preparation for each of the four range quads. They were hidden during
    // the earlier call and so start from zero.
    show(false, true, true);
    EXPECT_TRUE(display()->PrepareDisplay(context));
    EXPECT_EQ(displays[2].prepared + displays[3].prepared + displays[4].prepared + displays[5].prepared, 4);
    // Mesh 5 belongs to the clipping pair, which the last show() left visible. One visible quad
    // without an interface is enough to make the whole preparation fail, even though the other
    // five have theirs.
    camera->displayMeshes()[5]->setDisplayInterfaceForTests(nullptr);
    EXPECT_FALSE(display()->PrepareDisplay(context)) << "a shown quad without a mesh display";
}

TEST_F(CameraNitrousTest, AddsTheItemsOfTheConeAndTheRangesThatShow) {
    attachDisplays();
    constexpr int G = RenderItemVisible_Gizmo;
    constexpr int S = RenderItemVisible_Shaded;
    // The groups are listed in item order, so a case checks order as well as number. With
    // everything on there are 2 + 2 + 3 + 3 = 10 items: icon and target line, the cone's two, then
    // three for each range pair.
    struct Case {
        bool cone;
        bool enviro;
        bool clip;
        std::vector<int> groups;
    };
    // Icon and target line, then the cone's lines and quad, then per range pair its two quads and its lines.
    for (const Case& c :
         {Case{false, false, false, {G, G}}, Case{true, false, false, {G, G, G, S}},
          Case{false, true, false, {G, G, S, S, G}}, Case{true, true, true, {G, G, G, S, S, S, G, S, S, G}}}) {
        show(c.cone, c.enviro, c.clip);
        update();
        EXPECT_EQ(groups(), c.groups) << c.cone << c.enviro << c.clip;
        for (size_t i = 0; i < items.GetNumberOfRenderItems(); ++i) {
            const RenderItemHandle handle = items.GetRenderItem(i);
            const SolidColorMaterialHandle* material = handle.customMaterial();
            // Only the shaded quads carry a custom material. Here it holds white at half opacity
            // for cone and ranges alike; the colours and opacities really used appear at the draw,
            // as the next test checks.
            EXPECT_EQ(material != nullptr, c.groups[i] == S) << i;
            if (material) {
                EXPECT_EQ(material->GetColor(), AColor(1.f, 1.f, 1.f, 0.5f));
            }
        }
    }
    // Switching targeting off deletes the target, and with it the cone goes although its setting
    // asks for it. The first two items remain.
    block()->SetValue(CAM_TARGETED, 0, 0);
    ASSERT_EQ(node->GetTarget(), nullptr);
    show(true, false, false);
    update();
    EXPECT_EQ(groups(), (std::vector<int>{G, G})) << "no cone without a target";
    // A camera that is not displayed still has to succeed in both calls, since update() asserts
    // them; it just yields an empty container.
    camera->setDisplayed(false);
    update();
    EXPECT_TRUE(groups().empty()) << "nothing between the two clicks of a creation";
}

TEST_F(CameraNitrousTest, TheConeQuadFollowsTheNodeAndTheRangeQuadsKeepTheirColour) {
    attachDisplays();
    show(true, true, false);
    for (const bool selected : {false, true}) {
        if (selected) {
            GetCOREInterface()->SelectNode(node);
        } else {
            GetCOREInterface()->ClearNodeSelection(FALSE);
        }
        update();
        const Color nodeColor = selected ? Color(GetUIColor(COLOR_SELECTION)) : nodeDisplayColor(node);
        // With cone and environment range on and clipping off, the items are 0 icon, 1 target
        // line, 2 cone lines, 3 cone quad, 4 and 5 range quads, 6 range lines. The indices used
        // below rest on this layout.
        const std::vector<VirtualDevice::Draw> cone = draw(3);
        ASSERT_EQ(cone.size(), 1u);
        EXPECT_EQ(cone[0].type, PrimitiveTriangleList);
        // Six points are the two triangles of one quad.
        EXPECT_EQ(cone[0].points.size(), 6u);
        EXPECT_EQ(cone[0].materialColor, AColor(nodeColor.r, nodeColor.g, nodeColor.b, 0.1f)) << selected;
        const std::array<Point3, 4> corners = camera->getConeCorners(node, 0);
        // The four corners share one depth, so comparing with the first is enough to place each
        // point on the far rectangle.
        for (const Point3& point : cone[0].points) {
            EXPECT_NEAR(point.z, corners[0].z, 1e-3f) << "the far rectangle";
        }
        for (const size_t quad : {size_t(4), size_t(5)}) {
            const std::vector<VirtualDevice::Draw> range = draw(quad);
            ASSERT_EQ(range.size(), 1u);
            EXPECT_EQ(range[0].materialColor,
                      AColor(ENVIRONMENT_RANGE_COLOR.r, ENVIRONMENT_RANGE_COLOR.g, ENVIRONMENT_RANGE_COLOR.b, 0.05f))
                << selected;
        }
        const std::vector<VirtualDevice::Draw> planes = draw(6);
        ASSERT_EQ(planes.size(), 1u);
        // Two rectangles of four segments with two ends each make 2 * 4 * 2 = 16 points.
        EXPECT_EQ(planes[0].points.size(), 16u) << "two closed rectangles";
    }
}

TEST_F(CameraNitrousTest, TheIconIsLeftOutOfTheCamerasOwnViewAndIsHitAsItsBox) {
    attachDisplays();
    show(false, false, false);
    update();
    const std::vector<VirtualDevice::Draw> icon = draw(0);
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ(icon[0].type, PrimitiveLineList);
    EXPECT_GT(icon[0].points.size(), 100u);
    EXPECT_EQ(icon[0].materialColor, AColor(nodeDisplayColor(node)));
    // The selection changes with no call to update(), so the colour has to be looked up from the
    // context's current node while drawing. A colour stored in the item would still be the old
    // one.
    GetCOREInterface()->SelectNode(node);
    const Color selection(GetUIColor(COLOR_SELECTION));
    EXPECT_EQ(draw(0)[0].materialColor, AColor(selection)) << "recoloured at the draw, without an update";
    EXPECT_TRUE(draw(0, node).empty()) << "a view through the camera";
    EXPECT_EQ(draw(1, node).size(), 1u) << "the target line still shows there";

    VirtualDevice device;
    DrawContext dc(device);
    dc.SetCurrentNode(node);
    HitTestContext hit;
    // The hit test draws into the same kind of device as a display does. It offers twelve solid
    // triangles, 12 * 3 = 36 points, so a click between the icon's thin lines counts too.
    items.GetRenderItem(0).GetCustomImplementation()->HitTest(hit, dc);
    ASSERT_EQ(device.draws().size(), 1u);
    EXPECT_EQ(device.draws()[0].points.size(), 36u) << "the box's twelve triangles";
    const Box3 bounds = camera->displayMeshes()[0]->getBoundingBox();
    // The points are in the mesh's own space, so they can be compared exactly with its bounding
    // box. Each x has to lie on one of the two x faces.
    for (const Point3& point : device.draws()[0].points) {
        EXPECT_TRUE(point.x == bounds.pmin.x || point.x == bounds.pmax.x);
    }
}

} // namespace

#endif
