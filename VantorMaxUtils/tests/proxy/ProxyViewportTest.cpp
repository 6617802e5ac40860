// What the proxy draws in the legacy viewports and hands the Nitrous display.

#include "ProxyFixture.h"
#include "TestMeshSource.h"

#include "VantorMaxShared/CustomMarkerRenderItem.h"

namespace ProxyTest {
namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace MaxSDK::Graphics;

/// A triangle with a grid of 100 x 100 points stored as the file's cloud, or with no stored cloud.
class CloudSource : public TestMeshSource {
public:
    // The flag is the one difference between the two kinds of source, so a test can tell points
    // read from the file from points the proxy makes itself.
    explicit CloudSource(const bool storesCloud)
        : TestMeshSource(1)
        , mStoresCloud(storesCloud) {}
    // The sample index is ignored, so each sample holds the same triangle.
    Tulmar::Vantor::Io::MeshSnapshot sample(i32) const override { return triangleSample(0.f); }
    Stack<Pos> cloud(i32) const override {
        Stack<Pos> points;
        // The flag sits in the loop condition: without a stored cloud the loop ends at once and
        // the stack stays empty.
        for (i32 i = 0; mStoresCloud && i < 10000; ++i) {
            // The integer division gives the row and the remainder the column. Point 205 lies in
            // row 2, column 5, so at (0.05, 0.02, 0), and point 0 lies at the origin, which the
            // tests below use as the first drawn position.
            points.push(Pos(f32(i % 100) * 0.01f, f32(i / 100) * 0.01f, 0.f));
        }
        return points;
    }

private:
    bool mStoresCloud;
};

// Runs the same proxy through the legacy window and the Nitrous container, so that a test can
// compare what each of them gets.
class ProxyViewportTest : public ProxyFixture {
protected:
    void SetUp() override {
        ProxyFixture::SetUp();
        // The shift of 10 in x makes local and world positions differ. A point expected at 10 - 2
        // = 8 can then only match if the node's transform was applied.
        Matrix3 tm = TransMatrix(Point3(10.f, 0.f, 0.f));
        mProxyNode->SetNodeTM(0, tm);
    }
    // The file is written before its name enters the block, so the name points at a finished file.
    // A failed assertion leaves this helper alone, not the calling test.
    void load(const bool storesCloud) {
        CloudSource source(storesCloud);
        const Tulmar::Io::Path path = at("cloud.vgeo");
        ASSERT_TRUE(writeProxyFile(source, path));
        block()->SetValue(PROXY_FILENAME, 0, path.genericStr().toWide().c_str());
    }
    /// The legacy drawing of the proxy's node.
    std::vector<GraphicsWindow::Record> legacy() {
        // A new view for each call keeps the records of earlier drawings out of the result. The
        // records are returned by value, because the view ends with this method.
        ViewExp view;
        proxy().Display(0, mProxyNode, &view, 0);
        return view.getGW()->records();
    }
    /// The Nitrous items of the proxy's node.
    void nitrous(IRenderItemContainer& items) {
#if VANTOR_MAX_VERSION >= 2015
        // From 2015 on the items are asked for per node; the branch below reads them from the
        // proxy's own container instead. Both fill the caller's container, so the tests need no
        // second version of their item checks.
        UpdateDisplayContext context;
        UpdateNodeContext node;
        node.node = mProxyNode;
        proxy().UpdatePerNodeItems(context, node, items);
#else
        // The display has to be updated before the proxy's own container is read, since the loop
        // copies what it holds at that moment.
        proxy().UpdateDisplay(0, UpdateDisplayContext());
        for (size_t i = 0; i < proxy().GetRenderItems().GetNumberOfRenderItems(); ++i) {
            items.AddRenderItem(proxy().GetRenderItems().GetRenderItem(i));
        }
#endif
    }
};

TEST_F(ProxyViewportTest, WithoutAFileTheIconIsDrawnEvenForANegativeSize) {
    // No file name is set here. The sign of the size is dropped: -2 gives the same corners and box
    // as 2.
    block()->SetValue(PROXY_ICON_SIZE, 0, -2.f);
    const std::vector<GraphicsWindow::Record> records = legacy();
    ASSERT_EQ(records.size(), 3u);
    // The outline is flagged as closed, so its four points are the corners without a repeated
    // first one.
    EXPECT_TRUE(records[0].closed);
    EXPECT_EQ(records[0].points.size(), 4u);
    EXPECT_EQ(records[0].points[0], Point3(10.f - 2.f, -2.f, 0.f)) << "through the node's transform";
    // The inner outline starts at 0.8 of the size: 0.8 * 2 = 1.6.
    EXPECT_EQ(records[1].points[0], Point3(10.f - 1.6f, -1.6f, 0.f));
    Box3 box;
    proxy().GetLocalBoundBox(0, mProxyNode, nullptr, box);
    // The local box is in object space, so the node's shift of 10 does not show in it, unlike in
    // the drawn points above.
    EXPECT_EQ(box.pmin, Point3(-2.f, -2.f, -0.4f));
    EXPECT_EQ(box.pmax, Point3(2.f, 2.f, 0.f));
}

TEST_F(ProxyViewportTest, TheWireBoxHasTwelveEdges) {
    load(true);
    block()->SetValue(PROXY_PREVIZ_TYPE, 0, 1);
    const std::vector<GraphicsWindow::Record> records = legacy();
    ASSERT_EQ(records.size(), 1u);
    // Each of a box's eight corners joins three edges, so one unbroken line has to retrace three
    // of them: 12 + 3 = 15 segments, which take 16 points.
    EXPECT_EQ(records[0].points.size(), 16u) << "the 12 edges as one polyline";
}

TEST_F(ProxyViewportTest, APointCloudShowsItsDensitysShareInBothDisplays) {
    load(true);
    block()->SetValue(PROXY_PREVIZ_TYPE, 0, 2);
    const std::vector<GraphicsWindow::Record> records = legacy();
    // The test sets no density, so the share comes from the block's default: 0.05 * 10000 = 500.
    ASSERT_EQ(records.size(), 500u) << "10000 points at 5 %";
    EXPECT_EQ(records[0].kind, GraphicsWindow::Record::MARKER);
    EXPECT_EQ(records[0].marker, DOT_MRKR);
    // The first marker is the cloud's first point, the origin, moved by the node.
    EXPECT_EQ(records[0].points[0], Point3(10.f, 0.f, 0.f));
    // Both counts start at -1, so a call that leaves them untouched fails the checks. The vertex
    // count follows the points shown, not the 10000 stored.
    int faces = -1;
    int verts = -1;
    proxy().PolygonCount(0, faces, verts);
    EXPECT_EQ(faces, 0);
    EXPECT_EQ(verts, 500);

    IRenderItemContainer items;
    nitrous(items);
#if VANTOR_MAX_VERSION >= 2015
    ASSERT_EQ(items.GetNumberOfRenderItems(), 1u);
    EXPECT_EQ(items.GetRenderItem(0).GetVisibilityGroup(), RenderItemVisible_Gizmo);
    // The cast gives null for an item of another implementation, so the assertion below also
    // proves which class draws the cloud.
    auto* const cloud = dynamic_cast<CustomMarkerRenderItem*>(items.GetRenderItem(0).GetCustomImplementation());
    ASSERT_NE(cloud, nullptr);
    VirtualDevice device;
    DrawContext dc(device);
    // The item takes its place from the node set on the context; the matrix passed to the display
    // call below is a default one.
    dc.SetCurrentNode(mProxyNode);
    MaxStandIn::displayRenderItems(items, dc, Matrix3());
    EXPECT_EQ(cloud->markerCount(), 500u);
    // The marker differs from the legacy drawing, which uses DOT_MRKR, while the number of points
    // is the same.
    EXPECT_EQ(cloud->GetMarkerType(), DOT2_MRKR);
    ASSERT_EQ(device.draws().size(), 1u);
    EXPECT_EQ(device.draws()[0].points[0], Point3(10.f, 0.f, 0.f)) << "through the node's transform";
#else
    EXPECT_EQ(items.GetNumberOfRenderItems(), 0u) << "the 2014 display leaves the cloud to the legacy drawing";
#endif

    // A density of 3 would ask for 30000 points; the result is capped at the 10000 stored.
    block()->SetValue(PROXY_POINTCLOUD_DENSITY, 0, 3.f);
    EXPECT_EQ(legacy().size(), 10000u) << "never more points than the cloud holds";
}

TEST_F(ProxyViewportTest, AFileWithoutACloudIsSampled) {
    load(false);
    block()->SetValue(PROXY_PREVIZ_TYPE, 0, 2);
    // The file holds no points here, so at full density the 10000 markers show how many the proxy
    // samples for itself.
    block()->SetValue(PROXY_POINTCLOUD_DENSITY, 0, 1.f);
    EXPECT_EQ(legacy().size(), 10000u);
}

TEST_F(ProxyViewportTest, SolidBoxAndFullMeshGiveMeshItems) {
    load(true);
    struct Case {
        int previz;
        bool items;
    };
    // Type 1, the wire box, gives items from 2015 on and none before. Type 2 is absent because the
    // cloud test above covers it. Each case uses a new container, so items of an earlier type
    // cannot count for a later one.
    for (const Case c : {Case{0, true}, Case{1, VANTOR_MAX_VERSION >= 2015}, Case{3, true}}) {
        block()->SetValue(PROXY_PREVIZ_TYPE, 0, c.previz);
        IRenderItemContainer items;
        nitrous(items);
        EXPECT_EQ(items.GetNumberOfRenderItems() > 0, c.items) << c.previz;
    }
}

/// A material of its own diffuse colour.
class TintedMaterial : public TestMaterial {
public:
    // Both arguments are ignored, so each lookup gives this colour.
    Color GetDiffuse(int, BOOL) override { return Color(0.2f, 0.4f, 0.6f); }
};

TEST_F(ProxyViewportTest, TheSolidBoxAndTheFullMeshDrawWithTheNodesMaterial) {
    load(true);
    mProxyNode->SetMtl(new TintedMaterial);
    for (const int previz : {0, 3}) {
        SCOPED_TRACE(previz);
        block()->SetValue(PROXY_PREVIZ_TYPE, 0, previz);
        const std::vector<GraphicsWindow::Record> records = legacy();
        // Guards the access to the first record: an empty drawing ends the test here instead of
        // reading past the end.
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records[0].material.Kd, Point3(0.2f, 0.4f, 0.6f));
    }
}

TEST_F(ProxyViewportTest, ADegradedDisplaySkipsTheSolidBoxButAHitTestStillFindsIt) {
    load(true);
    block()->SetValue(PROXY_PREVIZ_TYPE, 0, 0);
    ViewExp view;
    // With a scale of 10 pixels per unit, the proxy at x = 10 appears 10 * 10 = 100 pixels right
    // of the centre (320, 240), which gives the pick position below.
    view.setView(Matrix3(), 10.f, 640, 480);
    // The flag is added to the limits already set, so the rest of the window's state stays as it
    // was.
    view.getGW()->setRndLimits(view.getGW()->getRndLimits() | GW_BOX_MODE);
    proxy().Display(0, mProxyNode, &view, 0);
    EXPECT_TRUE(view.getGW()->records().empty());
    IPoint2 box(320 + 100, 240);
    // The pick runs on the same window, with the box mode still set: the mode suppresses the
    // drawing but must not make the object impossible to select.
    EXPECT_NE(proxy().HitTest(0, mProxyNode, POINT_RGN, TRUE, 0, &box, &view), 0);
}

#if VANTOR_MAX_VERSION >= 2015
TEST_F(ProxyViewportTest, ACloudItemKeepsItsPointsAfterTheProxyDropsItsCloud) {
    load(true);
    block()->SetValue(PROXY_PREVIZ_TYPE, 0, 2);
    IRenderItemContainer items;
    nitrous(items);
    ASSERT_EQ(items.GetNumberOfRenderItems(), 1u);
    auto* const cloud = dynamic_cast<CustomMarkerRenderItem*>(items.GetRenderItem(0).GetCustomImplementation());
    ASSERT_NE(cloud, nullptr);
    // The viewport may draw what it holds once more before it asks for new items.
    proxy().unload();
    VirtualDevice device;
    DrawContext dc(device);
    dc.SetCurrentNode(mProxyNode);
    MaxStandIn::displayRenderItems(items, dc, Matrix3());
    EXPECT_EQ(cloud->markerCount(), 500u);
}
#endif

} // namespace
} // namespace ProxyTest
