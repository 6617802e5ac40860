/*
 * Checks how the graphics window and the views turn world positions into pixels and back, and how
 * drawing becomes either records or hits. Geometry passes through the current transform and then
 * the view; with GW_PICK set it is tested against a hit region and leaves no record. Mesh drawing
 * and selection are checked on top of that window. The last tests use the shared views and the
 * registry of view windows, which outlive a single test.
 */
#include <maxsdk/Mesh.h>
#include <maxsdk/ViewExp.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// A 200 × 100 window looking down at the xy plane, 10 pixels per unit: world (0, 0) is pixel (100, 50).
class GraphicsWindowTest : public ::testing::Test {
protected:
    void SetUp() override { gw.setView(Matrix3(), 10.f, 200, 100); }
    GraphicsWindow gw;
};

TEST_F(GraphicsWindowTest, RecordsWhatIsDrawnInWorldSpaceWithItsColours) {
    // Records hold world positions: the shift by 1 in x turns the point (0, 2, 0) into (1, 2, 0).
    gw.setTransform(TransMatrix(Point3(1.f, 0.f, 0.f)));
    gw.setColor(LINE_COLOR, 1.f, 0.f, 0.f);
    Point3 line[] = {{0.f, 0.f, 0.f}, {0.f, 2.f, 0.f}, {3.f, 2.f, 0.f}};
    Point3 colors[] = {{1.f, 1.f, 1.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}};
    int edges[] = {GW_EDGE_VIS, GW_EDGE_INVIS, GW_EDGE_VIS};
    gw.polyline(3, line, colors, TRUE, edges);
    // Changing the colour now must not alter the polyline already recorded, which stays red while
    // the marker turns blue.
    gw.setColor(LINE_COLOR, Point3(0.f, 0.f, 1.f));
    gw.startMarkers();
    gw.marker(&line[1], DOT2_MRKR);
    gw.endMarkers();
    gw.polyline(0, line, nullptr, FALSE, nullptr); // nothing to draw

    const auto& records = gw.records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, GraphicsWindow::Record::POLYLINE);
    EXPECT_EQ(records[0].points, (std::vector<Point3>{{1.f, 0.f, 0.f}, {1.f, 2.f, 0.f}, {4.f, 2.f, 0.f}}));
    EXPECT_EQ(records[0].colors.size(), 3u);
    EXPECT_EQ(records[0].color, Point3(1.f, 0.f, 0.f));
    EXPECT_TRUE(records[0].closed);
    EXPECT_EQ(records[0].edgeFlags.size(), 3u) << "a closed line has one edge per point";
    EXPECT_EQ(records[1].kind, GraphicsWindow::Record::MARKER);
    EXPECT_EQ(records[1].marker, DOT2_MRKR);
    EXPECT_EQ(records[1].color, Point3(0.f, 0.f, 1.f));
}

TEST_F(GraphicsWindowTest, PickModeTestsInsteadOfRecording) {
    Point3 line[] = {{-2.f, 0.f, 0.f}, {2.f, 0.f, 0.f}}; // pixels (80, 50) to (120, 50)
    struct Case {
        const char* name;
        int type;
        int crossing;
        IPoint2 at;
        int size;
        bool hit;
        DWORD distance;
    };
    // The line spans pixels 80 to 120. Pixel 126 is 6 past its end, more than the size of 4, so it
    // misses. The circle at (90, 60) is exactly 10 from the line, and a distance equal to the
    // radius still hits. The two boxes differ only in the crossing flag: the line's end at 120 is
    // inside but its start at 80 is not, which is enough for crossing and too little for a window
    // selection.
    const Case cases[] = {
        {"on the line", POINT_RGN, TRUE, {100, 50}, 2, true, 0},
        {"near the line", POINT_RGN, TRUE, {100, 53}, 4, true, 3},
        {"past the end", POINT_RGN, TRUE, {126, 50}, 4, false, 0},
        {"circle reaches", CIRCLE_RGN, TRUE, {90, 60}, 10, true, 10},
        {"crossing box", RECT_RGN, TRUE, {120, 50}, 5, true, 0},
        {"window box needs all", RECT_RGN, FALSE, {120, 50}, 5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HitRegion region;
        // The cases are const, so a local copy supplies the modifiable point whose address is
        // passed on.
        IPoint2 at = c.at;
        MakeHitRegion(region, c.type, c.crossing, c.size, &at);
        // Adds pick mode to the limits already set instead of replacing them.
        gw.setRndLimits(gw.getRndLimits() | GW_PICK);
        gw.setHitRegion(&region);
        // Without clearing, a hit from the case before would be read as a hit of this one.
        gw.clearHitCode();
        gw.polyline(2, line, nullptr, FALSE, nullptr);
        EXPECT_EQ(bool(gw.checkHitCode()), c.hit);
        // For a miss the distance in the table is only a filler and is not compared.
        if (c.hit) {
            EXPECT_EQ(gw.getHitDistance(), c.distance);
        }
    }
    EXPECT_TRUE(gw.records().empty());
}

TEST(MeshDrawTest, RenderDrawsTheVisibleFacesAndSelectHitTestsThem) {
    Mesh mesh;
    mesh.setNumVerts(4);
    mesh.setVert(0, -1.f, -1.f, 0.f);
    mesh.setVert(1, 1.f, -1.f, 0.f);
    mesh.setVert(2, 1.f, 1.f, 0.f);
    mesh.setVert(3, -1.f, 1.f, 0.f);
    mesh.setNumFaces(2);
    // The two triangles share the diagonal from vertex 0 to vertex 2 and together form a 2 × 2
    // square around the origin.
    mesh.faces[0].setVerts(0, 1, 2);
    mesh.faces[1].setVerts(0, 2, 3);
    mesh.faces[1].Hide();
    GraphicsWindow gw;
    mesh.render(&gw, nullptr, nullptr, 0);
    ASSERT_EQ(gw.records().size(), 1u) << "the hidden face is left out";
    EXPECT_TRUE(gw.records()[0].closed);
    EXPECT_EQ(gw.records()[0].points.size(), 3u);

    // Each record keeps the limits and the material it was drawn with.
    gw.clearRecords();
    Material translucent;
    translucent.opacity = 0.1f;
    gw.setRndLimits(GW_Z_BUFFER | GW_TRANSPARENCY);
    mesh.render(&gw, &translucent, nullptr, 0);
    ASSERT_EQ(gw.records().size(), 1u);
    EXPECT_EQ(gw.records()[0].limits, GW_Z_BUFFER | GW_TRANSPARENCY);
    EXPECT_EQ(gw.records()[0].material.opacity, 0.1f);
    // Puts opaque wireframe limits back before the hit tests; the records checked above keep their
    // own copy.
    gw.setRndLimits(GW_WIREFRAME | GW_Z_BUFFER);

    gw.clearRecords();
    HitRegion onIt;
    // The middle of the window falls on the shared diagonal through the origin, which belongs to
    // the visible face.
    IPoint2 centre(gw.getWinSizeX() / 2, gw.getWinSizeY() / 2);
    MakeHitRegion(onIt, POINT_RGN, TRUE, 4, &centre);
    EXPECT_TRUE(mesh.select(&gw, nullptr, &onIt));
    HitRegion far;
    IPoint2 corner(0, 0);
    MakeHitRegion(far, POINT_RGN, TRUE, 2, &corner);
    EXPECT_FALSE(mesh.select(&gw, nullptr, &far));
    EXPECT_EQ(gw.getRndLimits() & GW_PICK, 0u) << "the window leaves pick mode again";
}

TEST_F(GraphicsWindowTest, TransformsPointsToWindowPixels) {
    // The transform lifts the point to world (1, 1), so x is 100 + 10 and y is 50 - 10.
    // wTransPoint takes its input as world space and skips the transform, which leaves y at 50.
    gw.setTransform(TransMatrix(Point3(0.f, 1.f, 0.f)));
    Point3 in(1.f, 0.f, 0.f);
    Point3 out;
    gw.transPoint(&in, &out);
    EXPECT_EQ(out, Point3(110.f, 40.f, 0.f)) << "y grows downwards in the window";
    gw.wTransPoint(&in, &out);
    EXPECT_EQ(out, Point3(110.f, 50.f, 0.f));
}

TEST(ViewExpTest, SnapsOntoTheConstructionPlaneAndMeasuresMouseMoves) {
    ViewExp view;
    // Looking from above, moved so that world (5, 0, 0) is the window centre.
    view.setView(TransMatrix(Point3(-5.f, 0.f, -10.f)), 10.f, 200, 100);
    IPoint2 out;
    // Pixel 120 is 20 right of the centre, or 2 units, and the centre is at x = 5, which gives 7.
    // Pixel 40 is 10 above the centre, which gives y = 1. The result lies on the plane z = 0
    // although the view is moved by 10 in depth.
    const Point3 p = view.SnapPoint(IPoint2(120, 40), out);
    EXPECT_EQ(out, IPoint2(120, 40));
    EXPECT_NEAR(p.x, 7.f, 1e-5f);
    EXPECT_NEAR(p.y, 1.f, 1e-5f);
    EXPECT_NEAR(p.z, 0.f, 1e-5f);

    // The mouse goes 30 pixels right and 20 down. At 10 pixels per unit the part along x is 3, and
    // the vertical part is ignored.
    EXPECT_FLOAT_EQ(view.GetCPDisp(Point3(5.f, 0.f, 0.f), Point3(1.f, 0.f, 0.f), IPoint2(100, 50), IPoint2(130, 70)),
                    3.f)
        << "only the part of the move along the direction counts";
    EXPECT_FLOAT_EQ(view.GetCPDisp(Point3(), Point3(0.f, 0.f, 1.f), IPoint2(0, 0), IPoint2(10, 10)), 0.f)
        << "a direction into the screen gets no displacement";
    // 200 pixels at 10 per unit make 20 units.
    EXPECT_FLOAT_EQ(view.GetVPWorldWidth(Point3()), 20.f);

    view.LogHit(nullptr, nullptr, 5, 1);
    EXPECT_EQ(view.HitCount(), 1);
    EXPECT_EQ(view.GetHit(0)->distance, 5u);
    EXPECT_EQ(view.GetHit(1), nullptr);
}

TEST(ViewExpTest, TheLaterInterfaceAnswersItsCommandAndKeepsRegions) {
    ViewExp13& view = *MaxStandIn::viewAt(0);
    // The command is answered with the address of the view itself, any other number tried here
    // with 0.
    EXPECT_EQ(view.Execute(ViewExp13::kEXECUTE_GET_VIEWEXP_13), INT_PTR(&view));
    EXPECT_EQ(view.Execute(7), 0);
    Box2D region;
    EXPECT_FALSE(view.GetActiveRenderRegion(region));
    view.SetActiveRenderRegion(TRUE, Box2D{{0.25f, 0.25f}, {0.75f, 0.5f}});
    EXPECT_TRUE(view.GetActiveRenderRegion(region));
    EXPECT_EQ(region.pmax, Point2(0.75f, 0.5f));

    EXPECT_EQ(MaxStandIn::viewCount(), 4);
    // The four views have the indices 0 to 3, so 4 is refused.
    EXPECT_FALSE(MaxStandIn::setActiveView(4));
    EXPECT_TRUE(MaxStandIn::setActiveView(0));
    EXPECT_EQ(&MaxStandIn::activeView(), &view);
    EXPECT_EQ(MaxStandIn::viewAt(-1), nullptr);
    // The active view is shared state that outlasts the test; view 3 is the one left active.
    MaxStandIn::setActiveView(3);
}

// The least a view window must implement; it creates no real window, as the registry test needs
// only its address.
class DockedView : public ViewWindow {
public:
    const MCHAR* GetName() override { return L"Vantor Interactive"; }
    HWND CreateViewWindow(HWND, int, int, int, int) override { return nullptr; }
    int DestroyViewWindow(HWND) override { return 0; }
};

TEST(ViewExpTest, ViewWindowsAreRegisteredOnce) {
    DockedView view;
    // Counting from the present number keeps the test independent of windows registered earlier. A
    // new one is added at the end, so this count is also its index.
    const int before = MaxStandIn::viewWindowCount();
    EXPECT_TRUE(MaxStandIn::registerViewWindow(&view));
    EXPECT_FALSE(MaxStandIn::registerViewWindow(&view));
    EXPECT_FALSE(MaxStandIn::registerViewWindow(nullptr));
    EXPECT_EQ(MaxStandIn::viewWindow(before), &view);
    EXPECT_TRUE(MaxStandIn::unregisterViewWindow(&view));
    EXPECT_FALSE(MaxStandIn::unregisterViewWindow(&view));
    EXPECT_EQ(MaxStandIn::viewWindowCount(), before);
}

} // namespace
