// The light's legacy viewport display: the IES web, the gizmo and line colours, the visibility rule and the box.

#include "LightFixture.h"

#include "VantorMaxUtils/Light/LightIes.h"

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
    const std::vector<GraphicsWindow::Record>& drawn() { return view.getGW()->records(); }

    ViewExp view;
};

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
    ViewExp off;
    off.setView(Matrix3(), 1.f, 640, 480);
    light().Display(0, mNode, &off, 0);
    ASSERT_FALSE(off.getGW()->records().empty());
    EXPECT_EQ(off.getGW()->records().back().color, Point3(0.f, 0.f, 0.f));
}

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

#if VANTOR_MAX_VERSION >= 2015
TEST_F(LightDisplayTest, NitrousDrawsTheSolidMeshOnlyOutsideWireframe) {
    using namespace MaxSDK::Graphics;
    block()->SetValue(LIGHT_WIDTH, 0, 1.f);
    const auto groups = [&] {
        UpdateDisplayContext context;
        UpdateNodeContext node;
        node.node = mNode;
        IRenderItemContainer items;
        EXPECT_TRUE(light().UpdatePerNodeItems(context, node, items));
        std::vector<int> found;
        for (size_t i = 0; i < items.GetNumberOfRenderItems(); ++i) {
            found.push_back(items.GetRenderItem(i).GetVisibilityGroup());
        }
        return found;
    };
    // Edges, gizmo, mesh (no target, so no target line item).
    const std::vector<int> shaded = groups();
    ASSERT_GE(shaded.size(), 3u);
    EXPECT_EQ(shaded.front(), RenderItemVisible_Shaded);
    block()->SetValue(LIGHT_VIEWPORT_WIREFRAME, 0, TRUE);
    const std::vector<int> wireframe = groups();
    EXPECT_EQ(wireframe.size(), shaded.size() - 1) << "no solid mesh";
    EXPECT_EQ(wireframe.front(), RenderItemVisible_Wireframe);
}
#endif

} // namespace
} // namespace LightTest
