/*
 * Checks what the custom viewport items draw: lines, mesh edges, shaded meshes and point markers.
 * Most tests put an item into a container, run it through redraw, which plays the host's display
 * pass against a recording device, and then inspect the recorded draws. Colours depend on the
 * state of the owner node, so tests change that node between redraws and leave the item alone.
 * Markers are also tested through the legacy graphics window, which bypasses the container and the
 * device.
 */
#include "VantorMaxShared/CustomItemBase.h"
#include "VantorMaxShared/CustomMarkerRenderItem.h"
#include "VantorMaxShared/LinesRenderItem.h"
#include "VantorMaxShared/MeshEdgeItem.h"
#include "VantorMaxShared/MeshHelpers.h"
#include "VantorMaxShared/MeshRenderItem.h"
#include "VantorMaxShared/NodeColors.h"

#include "HelpersFixture.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace MaxSDK::Graphics;

namespace {

/// A viewport drawing one node's items through the recording device, as the host redraws.
class RenderItemsTest : public HelpersTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // White for selected, blue for frozen and a red wire colour differ from each other, so a
        // recorded colour tells which state was applied.
        MaxStandIn::setUIColor(COLOR_SELECTION, RGB(255, 255, 255));
        MaxStandIn::setUIColor(COLOR_FREEZE, RGB(0, 0, 255));
        owner = node(L"camera");
        owner->SetWireColor(RGB(255, 0, 0));
    }
    /// Realises and displays `items` for `owner` at `nodeTM`, seen through `viewNode`.
    const std::vector<VirtualDevice::Draw>& redraw(IRenderItemContainer& items, INode* viewNode = nullptr,
                                                   const Matrix3& nodeTM = Matrix3()) {
        // The device keeps its draws until they are cleared. The returned reference is to that
        // same list, so a result held from an earlier redraw changes with the next one.
        device.clearDraws();
        DrawContext dc(device);
        // The current node supplies the wire colour and the selected or frozen state; the view
        // node is the one looked through, or null for a view that belongs to no node.
        dc.SetCurrentNode(owner);
        dc.SetViewNode(viewNode);
        MaxStandIn::displayRenderItems(items, dc, nodeTM);
        return device.draws();
    }
    static LinesRenderItem* lines(const i32 flags = 0) {
        auto* item = new LinesRenderItem(flags);
        // An open strip of three points has two segments, which a line list stores as four
        // vertices. The grey passed below matches none of the colours the tests expect, so it
        // would show if it were not replaced.
        const Point3 points[3] = {Point3(0.f, 0.f, 0.f), Point3(1.f, 0.f, 0.f), Point3(1.f, 1.f, 0.f)};
        item->AddLineStrip(points, AColor(0.3f, 0.3f, 0.3f), 3, false);
        return item;
    }

    VirtualDevice device;
    INode* owner = nullptr;
};

} // namespace

TEST(PackItemColorTest, ChannelsRoundToBytesUnderAnOpaqueAlpha) {
    // 0.5 * 255 = 127.5 rounds up to 128, hexadecimal 80. The bytes stand in the order alpha, red,
    // green, blue.
    EXPECT_EQ(packItemColor(Color(1.f, 0.5f, 0.f)), 0xFFFF8000u);
    EXPECT_EQ(packItemColor(Color(0.f, 0.f, 0.f)), 0xFF000000u);
    // 0.998 * 255 = 254.49 rounds down to 254 (FE), and 0.001 * 255 = 0.255 rounds down to 0.
    EXPECT_EQ(packItemColor(Color(1.f / 255.f, 0.998f, 0.001f)), 0xFF01FE00u);
}

TEST_F(RenderItemsTest, LinesTakeTheFunctionsColourPackedIntoEveryVertex) {
    IRenderItemContainer items;
    LinesRenderItem* item = lines();
    item->setColorFunction([](INode*, TimeValue) { return Color(1.f, 0.5f, 0.f); });
    addCustomRenderItem(items, item);
    EXPECT_EQ(items.GetRenderItem(0).GetVisibilityGroup(), RenderItemVisible_Gizmo);
    const auto& draws = redraw(items);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].type, PrimitiveLineList);
    ASSERT_EQ(draws[0].colors.size(), 4u);
    for (const AColor& c : draws[0].colors) {
        EXPECT_EQ(c, AColor(1.f, 128.f / 255.f, 0.f, 1.f)); // 0xFFFF8000
    }
    EXPECT_EQ(item->GetFlags(), 1);
}

TEST_F(RenderItemsTest, ALineItemHidesOnlyInItsOwnersView) {
    IRenderItemContainer items;
    LinesRenderItem* item = lines();
    item->setOwner(owner);
    addCustomRenderItem(items, item);
    // Looking through the camera itself, its own lines would be in the way.
    EXPECT_TRUE(redraw(items, owner).empty());
    EXPECT_EQ(redraw(items, node(L"other camera")).size(), 1u);
    EXPECT_EQ(redraw(items, nullptr).size(), 1u);
}

TEST_F(RenderItemsTest, SelectionTurnsLinesToTheSelectionColourAndBack) {
    IRenderItemContainer items;
    LinesRenderItem* item = lines();
    addCustomRenderItem(items, item);
    EXPECT_EQ(redraw(items)[0].colors[0], AColor(1.f, 0.f, 0.f, 1.f)); // the wire colour
    owner->setSelected(true);
    // Nothing tells the item about the selection, so it has to read the node's state again on each
    // redraw.
    EXPECT_EQ(redraw(items)[0].colors[0], AColor(1.f, 1.f, 1.f, 1.f));
    owner->setSelected(false);
    EXPECT_EQ(redraw(items)[0].colors[0], AColor(1.f, 0.f, 0.f, 1.f));
    // Lines the owner rebuilds in another colour still show the node's colour.
    item->ClearLines();
    const Point3 points[2] = {Point3(0.f, 0.f, 0.f), Point3(0.f, 0.f, 1.f)};
    item->AddLineStrip(points, AColor(0.f, 1.f, 0.f), 2, false);
    EXPECT_EQ(redraw(items)[0].colors[1], AColor(1.f, 0.f, 0.f, 1.f));
}

TEST_F(RenderItemsTest, ANoScaleItemKeepsItsSizeOnAScaledNode) {
    IRenderItemContainer items;
    addCustomRenderItem(items, lines(LinesRenderItem::NO_SCALE));
    addCustomRenderItem(items, lines());
    Matrix3 scaled = ScaleMatrix(Point3(3.f, 3.f, 3.f));
    scaled.SetTrans(Point3(10.f, 0.f, 0.f));
    const auto& draws = redraw(items, nullptr, scaled);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].points[1], Point3(11.f, 0.f, 0.f)); // moved, not scaled
    // The scaled item ends at 1 * 3 + 10 = 13, the unscaled one at 1 + 10 = 11. Both follow the
    // node's position.
    EXPECT_EQ(draws[1].points[1], Point3(13.f, 0.f, 0.f));
}

TEST_F(RenderItemsTest, MeshEdgesFollowTheNodesColour) {
    Mesh box;
    buildBoxMesh(AxisBox{Pos(0.f, 0.f, 0.f), Pos(1.f, 1.f, 1.f)}, box);
    IRenderItemContainer items;
    addCustomRenderItem(items, new MeshEdgeItem(box));
    const auto& draws = redraw(items);
    ASSERT_EQ(draws.size(), 1u);
    // 12 faces with 2 visible edges give 24 segments of 2 points. Each box edge borders two faces
    // and is therefore drawn twice; duplicates are not merged.
    EXPECT_EQ(draws[0].points.size(), 2u * 24u); // two visible edges per face
    EXPECT_EQ(draws[0].materialColor, AColor(1.f, 0.f, 0.f, 1.f));
    owner->Freeze(TRUE);
    EXPECT_EQ(redraw(items)[0].materialColor, AColor(0.f, 0.f, 1.f, 1.f));
}

TEST_F(RenderItemsTest, AShadedMeshKeepsItsAlphaWhileItsColourFollowsTheSelection) {
    Mesh box;
    buildBoxMesh(AxisBox{Pos(0.f, 0.f, 0.f), Pos(1.f, 1.f, 1.f)}, box);
    IRenderItemContainer items;
    auto* item = new MeshRenderItem(box, AColor(0.2f, 0.4f, 0.6f, 0.1f), owner);
    addCustomRenderItem(items, item);
    box.Init(); // the item drew from its own copy
    const auto& draws = redraw(items);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].type, PrimitiveTriangleList);
    // 12 triangles with 3 points each: corners shared between faces are repeated.
    EXPECT_EQ(draws[0].points.size(), 36u);
    EXPECT_EQ(draws[0].points[0], Point3(1.f, 1.f, 0.f)); // face 0 starts at vertex 4
    // Unselected, the mesh shows the colour it was built with, not the node's red wire colour as
    // the edge item does.
    EXPECT_EQ(draws[0].materialColor, AColor(0.2f, 0.4f, 0.6f, 0.1f));
    EXPECT_EQ(item->GetPrimitiveCount(), 12u);
    owner->setSelected(true);
    // Red, green and blue come from the selection colour while the alpha of 0.1 stays, so a
    // selected mesh does not become opaque.
    EXPECT_EQ(redraw(items)[0].materialColor, AColor(1.f, 1.f, 1.f, 0.1f));
    EXPECT_TRUE(redraw(items, owner).empty());
    HitTestContext hit;
    DrawContext dc(device);
    device.clearDraws();
    item->HitTest(hit, dc);
    // This context was given no view node, so the rule that hides the item in its owner's view
    // does not apply, and the hit test issues one draw.
    EXPECT_EQ(device.draws().size(), 1u);
}

TEST_F(RenderItemsTest, AnEmptyMeshDrawsNothing) {
    IRenderItemContainer items;
    // Neither a mesh without faces nor a null owner is an error; no draw is issued, not even one
    // with zero points.
    addCustomRenderItem(items, new MeshRenderItem(Mesh(), AColor(1.f, 1.f, 1.f, 1.f), nullptr));
    EXPECT_TRUE(redraw(items).empty());
}

TEST_F(RenderItemsTest, MarkersDrawOneColourPerPointAndRefillOnlyAfterAChange) {
    IRenderItemContainer items;
    auto* item = new CustomMarkerRenderItem();
    item->addMarker(Point3(0.f, 0.f, 0.f), AColor(1.f, 0.f, 0.f));
    item->addMarker(Point3(0.f, 2.f, 0.f), AColor(0.f, 1.f, 0.f));
    addCustomRenderItem(items, item);
    const auto& draws = redraw(items);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].type, PrimitivePointList);
    EXPECT_EQ(draws[0].points, (std::vector<Point3>{Point3(0.f, 0.f, 0.f), Point3(0.f, 2.f, 0.f)}));
    // The colours are in the same order as the points, one per marker, with no colour taken from
    // the node.
    EXPECT_EQ(draws[0].colors, (std::vector<AColor>{AColor(1.f, 0.f, 0.f), AColor(0.f, 1.f, 0.f)}));
    item->clearMarkers();
    EXPECT_TRUE(redraw(items).empty());
    item->addMarker(Point3(5.f, 0.f, 0.f), AColor(0.f, 0.f, 1.f));
    // A new marker after clearing starts from an empty list, so there is one point and not three.
    EXPECT_EQ(redraw(items)[0].points.size(), 1u);

    GraphicsWindow gw;
    // The legacy window draws from the same marker list, so it sees just the blue marker added
    // after the clearing.
    item->drawMarkers(gw);
    ASSERT_EQ(gw.records().size(), 1u);
    EXPECT_EQ(gw.records()[0].marker, DOT_MRKR);
    EXPECT_EQ(gw.records()[0].color, Point3(0.f, 0.f, 1.f));
}

TEST_F(RenderItemsTest, MarkersHitInTheLegacyWindowWhereTheyAre) {
    CustomMarkerRenderItem item;
    item.addMarker(Point3(0.f, 0.f, 0.f), AColor(1.f, 1.f, 1.f));
    GraphicsWindow gw;
    // With an identity view the origin falls in the middle of the 100 by 100 window, at pixel (50,
    // 50).
    gw.setView(Matrix3(), 10.f, 100, 100);
    // Adds the pick bit to the current limits so that the other bits are kept.
    gw.setRndLimits(gw.getRndLimits() | GW_PICK);
    HitRegion region;
    IPoint2 centre(50, 50);
    MakeHitRegion(region, POINT_RGN, TRUE, 2, &centre);
    gw.setHitRegion(&region);
    EXPECT_TRUE(item.hitTestMarkers(gw));
    // 45 pixels from the marker on each axis, far beyond the 2 pixels the region allows.
    IPoint2 corner(5, 5);
    MakeHitRegion(region, POINT_RGN, TRUE, 2, &corner);
    gw.setHitRegion(&region);
    EXPECT_FALSE(item.hitTestMarkers(gw));
}

TEST(NitrousTest, ActiveWhileTheRetainedModeRuns) {
    EXPECT_TRUE(isNitrousActive());
    GetIDisplayManager()->setRetainedMode(false);
    EXPECT_FALSE(isNitrousActive());
    // The display manager is shared with the other tests in the process. The expectations above do
    // not abort the test, so this restore is reached even when one of them fails.
    GetIDisplayManager()->setRetainedMode(true);
}
