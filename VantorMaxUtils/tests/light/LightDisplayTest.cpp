// The light's viewport display: the IES web, the gizmo and line colours, the visibility rule, the box, the selection
// of the target through its line, and the Nitrous items per node and per view with their consolidation.

#include "LightFixture.h"

#include "VantorMaxUtils/Light/LightIes.h"

#include "maxsdk/PickMode.h"

#include <cmath>

namespace LightTest {
namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;

class LightDisplayTest : public LightFixture {
protected:
    void SetUp() override {
        LightFixture::SetUp();
        view.setView(Matrix3(), 1.f, 640, 480);
    }
    // This is the view's live list, not a copy, and it grows with each display. A test that wants
    // the records of one display alone needs a fresh ViewExp.
    const std::vector<GraphicsWindow::Record>& drawn() { return view.getGW()->records(); }

    ViewExp view;
};

// Each of the 12 azimuths has 40 points, one per vertical angle, and is split after 32. The second
// piece starts again with the last point of the first, so it has 40 - 32 + 1 = 9 points; without
// the repeat a gap would show between them. After these 24 lines come 40 rings, one per vertical
// angle, which makes 64 lines.
TEST(LightIesWebTest, AzimuthsGoInConnectedPiecesOf32ThenRings) {
    Stack<f32> vertical;
    for (int i = 0; i < 40; ++i) {
        vertical.push(f32(i) * 180.f / 39.f);
    }
    const Stack<f32> horizontal{0.f};
    Stack<f32> candela;
    for (int i = 0; i < 40; ++i) {
        candela.push(100.f);
    }
    const Vantor::Io::IesLight profile(vertical, horizontal, candela);
    const std::vector<DisplayLine> lines = iesWebLines(profile, 2.f, 1.f);
    ASSERT_EQ(lines.size(), size_t(12 * 2 + 40));
    for (int k = 0; k < 12; ++k) {
        const DisplayLine& first = lines[size_t(2 * k)];
        const DisplayLine& second = lines[size_t(2 * k + 1)];
        ASSERT_EQ(first.points.size(), 32u);
        ASSERT_EQ(second.points.size(), 9u);
        EXPECT_EQ(first.points.back(), second.points.front()) << "the pieces share their joint";
        EXPECT_FALSE(first.closed);
    }
    for (size_t i = 24; i < lines.size(); ++i) {
        // A ring has one point per azimuth. The closed flag joins the last point to the first, so
        // the first is not repeated as a thirteenth.
        EXPECT_EQ(lines[i].points.size(), 12u);
        EXPECT_TRUE(lines[i].closed);
    }
    // A uniform profile: every point at the diagonal × gizmo size / 2; vertical 0 points down.
    EXPECT_NEAR(Length(lines[0].points[0]), 1.f, 1e-5f);
    EXPECT_NEAR(lines[0].points[0].z, -1.f, 1e-5f);
    EXPECT_TRUE(iesWebLines(Vantor::Io::IesLight(), 2.f, 1.f).empty());
}

TEST_F(LightDisplayTest, TheGizmoIsYellowWhenOnAndBlackWhenOff) {
    block()->SetValue(LIGHT_WIDTH, 0, 1.f);
    light().Display(0, mNode, &view, 0);
    ASSERT_FALSE(drawn().empty());
    EXPECT_GT(drawn().size(), light().gizmoLines(0).size()) << "the mesh, then the gizmo";
    EXPECT_EQ(drawn().back().color, Point3(1.f, 1.f, 0.f));

    block()->SetValue(LIGHT_ON, 0, FALSE);
    // The first view still holds the yellow records, so the light that is off is drawn into a view
    // of its own. The gizmo comes last in a display, which is why the last record has its colour.
    ViewExp off;
    off.setView(Matrix3(), 1.f, 640, 480);
    light().Display(0, mNode, &off, 0);
    ASSERT_FALSE(off.getGW()->records().empty());
    EXPECT_EQ(off.getGW()->records().back().color, Point3(0.f, 0.f, 0.f));
}

// One side of 0 is enough to leave the rectangle without area. It must then be neither drawn nor
// hit, even in the middle of the window; otherwise a light that cannot be seen could still be
// picked.
TEST_F(LightDisplayTest, NothingIsDrawnWithoutASize) {
    addLight(LightShape::RECTANGLE);
    block()->SetValue(LIGHT_WIDTH, 0, 1.f);
    block()->SetValue(LIGHT_HEIGHT, 0, 0.f);
    light().Display(0, mNode, &view, 0);
    EXPECT_TRUE(drawn().empty());
    IPoint2 at(320, 240);
    EXPECT_EQ(light().HitTest(0, mNode, POINT_RGN, 0, 0, &at, &view), 0);
}

TEST_F(LightDisplayTest, TheLocalBoxHoldsTheShapeAndTheGizmo) {
    block()->SetValue(LIGHT_WIDTH, 0, 1.f);
    light().gizmoLines(0);
    Box3 box;
    light().GetLocalBoundBox(0, mNode, &view, box);
    EXPECT_LE(box.pmin.x, -1.f);
    EXPECT_GE(box.pmax.x, 1.f);
    for (const DisplayLine& line : light().gizmoLines(0)) {
        for (const Point3& point : line.points) {
            EXPECT_TRUE(box.Contains(point));
        }
    }
}

/// Puts the light at the origin looking along +x at its target 100 away, with short rays.
void aimAlongX(IParamBlock2* block, INode* node) {
    block->SetValue(LIGHT_WIDTH, 0, 1.f);
    // Long gizmo rays could reach the part of the target line where a test clicks and confuse the
    // hit.
    block->SetValue(LIGHT_GIZMO_SIZE, 0, 0.01f);
    // Switching the parameter on is what creates the target node, so the target can be moved only
    // afterwards. Moving it turns the light, whose -Z then points along the world's +x.
    block->SetValue(LIGHT_TARGETED, 0, 1);
    ASSERT_NE(node->GetTarget(), nullptr);
    Matrix3 at;
    at.SetTrans(Point3(100.f, 0.f, 0.f));
    node->GetTarget()->SetNodeTM(0, at);
}

IPoint2 windowPoint(ViewExp& view, const Point3& world) {
    Point3 window;
    view.getGW()->wTransPoint(&world, &window);
    return IPoint2(int(window.x), int(window.y));
}

TEST_F(LightDisplayTest, TheLocalBoxReachesTheTarget) {
    aimAlongX(block(), mNode);
    Box3 box;
    light().GetLocalBoundBox(0, mNode, &view, box);
    EXPECT_NEAR(box.pmin.z, -100.f, 1e-3f) << "the target lies 100 along the light's -Z";
    // The same target point is checked in both frames: it is at z = -100 in the light's own space
    // and at x = 100 in the world.
    Box3 world;
    light().GetWorldBoundBox(0, mNode, &view, world);
    EXPECT_NEAR(world.pmax.x, 100.f, 1e-3f);
}

// A hit leaves on the node whether it took the target line, 1, or the emitter, 0, and the target
// is selected along with the light only for the line. The value stays on the node, so a hit on the
// emitter has to set it back; otherwise the click at the origin, coming after the one on the line,
// would take the pair again.
TEST_F(LightDisplayTest, AHitOnTheTargetLineSelectsTheLightWithItsTarget) {
    aimAlongX(block(), mNode);
    INode* target = mNode->GetTarget();
    IPoint2 onLine = windowPoint(view, Point3(60.f, 0.f, 0.f));
    EXPECT_EQ(light().HitTest(0, mNode, POINT_RGN, FALSE, 0, &onLine, &view), 1);
    EXPECT_EQ(mNode->GetTargetNodePair(), 1);

    EXPECT_EQ(MaxStandIn::selectByClick(view, onLine, 0), mNode);
    EXPECT_TRUE(mNode->Selected());
    EXPECT_TRUE(target->Selected()) << "the line takes the pair";

    // The emitter itself is hit before the line: the light alone.
    EXPECT_EQ(MaxStandIn::selectByClick(view, windowPoint(view, Point3(0.f, 0.f, 0.f)), 0), mNode);
    EXPECT_EQ(mNode->GetTargetNodePair(), 0);
    EXPECT_TRUE(mNode->Selected());
    EXPECT_FALSE(target->Selected());

    EXPECT_EQ(MaxStandIn::selectByClick(view, windowPoint(view, Point3(60.f, 50.f, 0.f)), 0), nullptr);
    EXPECT_EQ(GetCOREInterface()->GetSelNodeCount(), 0);
}

#if VANTOR_MAX_VERSION >= 2015
using namespace MaxSDK::Graphics;

class LightNitrousTest : public LightDisplayTest {
protected:
    void SetUp() override {
        LightDisplayTest::SetUp();
        block()->SetValue(LIGHT_WIDTH, 0, 1.f);
        view.setWire(false);
    }
    IObjectDisplay2* display(Light& l) {
        return static_cast<IObjectDisplay2*>(l.GetInterface(IOBJECT_DISPLAY2_INTERFACE_ID));
    }
    /// The node's items after an update at time 0.
    void update() {
        // nodeItems lives as long as the test, so an update meets the items of the one before and
        // has to replace them, not append to them.
        UpdateDisplayContext context;
        UpdateNodeContext node;
        node.node = mNode;
        ASSERT_TRUE(display(light())->UpdatePerNodeItems(context, node, nodeItems));
    }
    /// The view's items for `shown` after the node's update.
    void updateView(ViewExp* shown) {
        UpdateDisplayContext context;
        UpdateNodeContext node;
        node.node = mNode;
        UpdateViewContext viewContext;
        viewContext.view = shown;
        ASSERT_TRUE(display(light())->UpdatePerViewItems(context, node, viewContext, viewItems));
    }
    std::vector<VirtualDevice::Draw> draw(IRenderItemContainer& items) {
        VirtualDevice device;
        DrawContext dc(device);
        dc.SetCurrentNode(mNode);
        MaxStandIn::displayRenderItems(items, dc, mNode->GetObjectTM(0));
        return device.draws();
    }
    std::vector<int> groups(const IRenderItemContainer& items) {
        std::vector<int> found;
        for (size_t i = 0; i < items.GetNumberOfRenderItems(); ++i) {
            found.push_back(items.GetRenderItem(i).GetVisibilityGroup());
        }
        return found;
    }

    IRenderItemContainer nodeItems;
    IRenderItemContainer viewItems;
};

// The mesh depends on the view, hence the items per view besides those per node. A wireframe view
// leaves the node's groups as they are, while the light's own wireframe switch moves the edges to
// the wireframe group and drops the mesh even in a shaded view. The first case leaves one view
// item, so the 0 expected next also proves that an update removes it.
TEST_F(LightNitrousTest, TheSolidMeshGoesOnlyToShadedViewsOutsideWireframe) {
    struct Case {
        bool viewportWireframe;
        bool wireView;
        bool withView;
        std::vector<int> nodeGroups;
        size_t viewItems;
    };
    // Edges, gizmo and target line (which draws nothing without a target).
    const std::vector<int> shaded{RenderItemVisible_Shaded, RenderItemVisible_Gizmo, RenderItemVisible_Gizmo};
    const std::vector<int> wireframe{RenderItemVisible_Wireframe, RenderItemVisible_Gizmo, RenderItemVisible_Gizmo};
    for (const Case& c : {Case{false, false, true, shaded, 1}, Case{false, true, true, shaded, 0},
                          Case{false, false, false, shaded, 0}, Case{true, false, true, wireframe, 0}}) {
        block()->SetValue(LIGHT_VIEWPORT_WIREFRAME, 0, c.viewportWireframe ? TRUE : FALSE);
        view.setWire(c.wireView);
        update();
        updateView(c.withView ? &view : nullptr);
        EXPECT_EQ(groups(nodeItems), c.nodeGroups) << c.viewportWireframe << c.wireView << c.withView;
        ASSERT_EQ(viewItems.GetNumberOfRenderItems(), c.viewItems) << c.viewportWireframe << c.wireView << c.withView;
        if (c.viewItems) {
            EXPECT_EQ(viewItems.GetRenderItem(0).GetVisibilityGroup(), RenderItemVisible_Gizmo);
            const std::vector<VirtualDevice::Draw> drawn = draw(viewItems);
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0].type, PrimitiveTriangleList);
            EXPECT_EQ(drawn[0].points.size(), size_t(light().shapeObject().mesh(0).getNumFaces()) * 3);
        }
    }
}

// Being selected or frozen overrides the yellow or black of the lines. The mesh follows other
// rules: a selected light keeps its own colour there even when it is off, and freezing colours the
// mesh only while the light is off. Black is left for a light that is off and neither selected nor
// frozen.
TEST_F(LightNitrousTest, ColoursFollowTheSwitchAndTheNodeState) {
    const Color selected(GetUIColor(COLOR_SELECTION));
    const Color frozen(GetUIColor(COLOR_FREEZE));
    const Point3 own = light().displayColor(0);
    const Color lightColor(own.x, own.y, own.z);
    const Color black(0.f, 0.f, 0.f);
    struct Case {
        bool on;
        bool isSelected;
        bool isFrozen;
        Color lines;
        Color mesh;
    };
    for (const Case& c :
         {Case{true, false, false, Color(1.f, 1.f, 0.f), lightColor}, Case{false, false, false, black, black},
          Case{false, true, false, selected, lightColor}, Case{true, true, false, selected, lightColor},
          Case{true, false, true, frozen, lightColor}, Case{false, false, true, frozen, frozen}}) {
        block()->SetValue(LIGHT_ON, 0, c.on ? TRUE : FALSE);
        if (c.isSelected) {
            GetCOREInterface()->SelectNode(mNode);
        } else {
            // Selection and freezing carry over from one case to the next, so each case has to set
            // or clear both.
            GetCOREInterface()->ClearNodeSelection(FALSE);
        }
        mNode->Freeze(c.isFrozen);
        update();
        updateView(&view);
        const std::vector<VirtualDevice::Draw> lines = draw(nodeItems);
        ASSERT_EQ(lines.size(), 2u) << "the edges, then the gizmo";
        // UI colours have 8 bits per channel, so a difference of one step, 1 / 255, is let
        // through.
        const auto near = [](const float a, const float b) { return std::abs(a - b) <= 1.f / 255.f; };
        const auto same = [&](const AColor& a, const Color& b) {
            return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
        };
        EXPECT_TRUE(same(lines[0].materialColor, c.lines)) << c.on << c.isSelected << c.isFrozen;
        // The edges take their colour from the material, but the gizmo carries it in its vertices,
        // so the two are read from different places. An empty list would let the loop below pass
        // unnoticed.
        ASSERT_FALSE(lines[1].colors.empty());
        for (const AColor& vertex : lines[1].colors) {
            EXPECT_TRUE(same(vertex, c.lines)) << c.on << c.isSelected << c.isFrozen;
        }
        const std::vector<VirtualDevice::Draw> mesh = draw(viewItems);
        ASSERT_EQ(mesh.size(), 1u);
        EXPECT_TRUE(same(mesh[0].materialColor, c.mesh)) << c.on << c.isSelected << c.isFrozen;
    }
}

// Items with equal keys can be merged into one draw, so the keys follow three rules: the edges and
// the gizmo of one light differ, each key stays equal from update to update, and two lights
// differ. A key that changed with each update would undo the merging, and a shared one would mix
// the lines of separate lights.
TEST_F(LightNitrousTest, LineItemsAreConsolidatedUnderTheLightsOwnTwoEntries) {
    aimAlongX(block(), mNode);
    update();
    ASSERT_EQ(nodeItems.GetNumberOfRenderItems(), 3u) << "edges, gizmo, target line";
    const ConsolidationData edges = nodeItems.GetRenderItem(0).consolidationData();
    const ConsolidationData gizmo = nodeItems.GetRenderItem(1).consolidationData();
    EXPECT_EQ(edges.Strategy, &Utilities::MeshEdgeConsolidationStrategy::GetInstance());
    EXPECT_EQ(gizmo.Strategy, &Utilities::SplineConsolidationStrategy::GetInstance());
    ASSERT_NE(edges.Key, nullptr);
    ASSERT_NE(gizmo.Key, nullptr);
    EXPECT_FALSE(edges.Key->Equals(*gizmo.Key));
    EXPECT_EQ(nodeItems.GetRenderItem(2).consolidationData().Strategy, nullptr) << "the target line stands alone";

    update();
    EXPECT_TRUE(nodeItems.GetRenderItem(0).consolidationData().Key->Equals(*edges.Key)) << "the same entry each time";
    EXPECT_TRUE(nodeItems.GetRenderItem(1).consolidationData().Key->Equals(*gizmo.Key));

    // addLight moves the fixture on to a new light and node. The last check, that mNode has
    // changed, makes sure the two comparisons were between different lights.
    INode* first = mNode;
    addLight(LightShape::SPHERE);
    block()->SetValue(LIGHT_WIDTH, 0, 1.f);
    update();
    EXPECT_FALSE(nodeItems.GetRenderItem(0).consolidationData().Key->Equals(*edges.Key)) << "another light's entry";
    EXPECT_FALSE(nodeItems.GetRenderItem(1).consolidationData().Key->Equals(*gizmo.Key));
    EXPECT_NE(first, mNode);
}

TEST_F(LightNitrousTest, AnEdgeItemKeptPastAShapeChangeDrawsTheShapeItWasMadeFor) {
    // The viewport may draw the items it holds once more before it asks for new ones.
    update();
    IRenderItemContainer edges;
    edges.AddRenderItem(nodeItems.GetRenderItem(0));
    const std::vector<VirtualDevice::Draw> before = draw(edges);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_FALSE(before[0].points.empty());
    block()->SetValue(LIGHT_SEGMENTS, 0, 5);
    // Asking for the mesh makes the shape bring it up to date, first with new segments in the same
    // shape, then as a different shape. No update() follows, so an item that merely pointed at the
    // light's current mesh would now draw the new geometry or read memory already freed.
    light().shapeObject().mesh(0);
    block()->SetValue(LIGHT_SHAPE, 0, int(LightShape::RECTANGLE));
    light().shapeObject().mesh(0);
    const std::vector<VirtualDevice::Draw> after = draw(edges);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].points, before[0].points);
}

TEST_F(LightNitrousTest, ALightWithoutSizeShowsNothing) {
    update();
    updateView(&view);
    ASSERT_EQ(viewItems.GetNumberOfRenderItems(), 1u);
    // The items of the first update must go. An update that returned early for a width of 0
    // without clearing the containers would leave the light's last mesh on the screen.
    block()->SetValue(LIGHT_WIDTH, 0, 0.f);
    update();
    updateView(&view);
    EXPECT_EQ(nodeItems.GetNumberOfRenderItems(), 0u);
    EXPECT_EQ(viewItems.GetNumberOfRenderItems(), 0u) << "the earlier mesh is gone";
}
#endif

} // namespace
} // namespace LightTest
