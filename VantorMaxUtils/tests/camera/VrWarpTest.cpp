// The VR warp: the cameras its target and list accept, the panorama a picked camera names, its creation by mouse and
// its icon.

#include "TestClassDesc.h"

#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Camera/CameraClassDesc.h"
#include "VantorMaxUtils/Camera/CameraParams.h"
#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/VrWarp/VrWarpObject.h"

#include "maxsdk/Nitrous.h"

#include <gtest/gtest.h>

using namespace Tulmar::Vantor;

namespace {

// Gives each test an emptied scene holding one warp on a node, with its first parameter block at
// hand. The tests work mostly through that block, as the user interface would.
class VrWarpTest : public testing::Test {
protected:
    // The scene is shared between tests, so it is reset before anything is created. The object has
    // to exist before its node and its block can be fetched.
    void SetUp() override {
        MaxStandIn::resetScene();
        warp = static_cast<VrWarpObject*>(vrWarpClassDesc().Create(FALSE));
        warpNode = GetCOREInterface()->CreateObjectNode(warp);
        block = warp->GetParamBlock(0);
    }
    void TearDown() override { MaxStandIn::resetScene(); }
    // The camera is made untargeted before it gets its node. The node's name matters to callers:
    // picking the camera copies it into WARP_TARGET.
    INode* addCamera(const wchar_t* name) {
        auto* const camera = static_cast<Camera*>(cameraClassDesc().Create(FALSE));
        camera->GetParamBlock(0)->SetValue(CAM_TARGETED, 0, 0);
        INode* const node = GetCOREInterface()->CreateObjectNode(camera);
        node->SetName(name);
        return node;
    }
    // Starts from null, so an empty pick and a refused one both read as null.
    INode* picked() {
        INode* node = nullptr;
        Interval valid = FOREVER;
        block->GetValue(WARP_PICK_CAMERA, 0, node, valid);
        return node;
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so the registration
    // covers the whole life of the scene.
    TestClasses::TargetClassRegistration targetClass;
    VrWarpObject* warp = nullptr;
    INode* warpNode = nullptr;
    IParamBlock2* block = nullptr;
};

// The nodes to be refused are tried first, while nothing is picked yet, so a null pick afterwards
// shows the refusal.
TEST_F(VrWarpTest, AcceptsOnlyCamerasThatAreNeitherItsTargetNorListed) {
    INode* const first = addCamera(L"Hall");
    INode* const second = addCamera(L"Garden");
    INode* const listed = addCamera(L"Roof");
    INode* const mesh = GetCOREInterface()->CreateObjectNode(new TestClasses::TargetObject);
    // The list needs its length before slot 0 can be written. In the list form of SetValue the
    // last argument is the slot, not the time.
    block->SetCount(WARP_CAMERA_LIST, 1);
    block->SetValue(WARP_CAMERA_LIST, 0, listed, 0);
    ASSERT_EQ(block->Count(WARP_CAMERA_LIST), 1);

    block->SetValue(WARP_PICK_CAMERA, 0, mesh);
    EXPECT_EQ(picked(), nullptr) << "no camera";
    block->SetValue(WARP_PICK_CAMERA, 0, listed);
    EXPECT_EQ(picked(), nullptr) << "on the list";
    block->SetValue(WARP_PICK_CAMERA, 0, first);
    EXPECT_EQ(picked(), first);
    EXPECT_EQ(std::wstring(block->GetStr(WARP_TARGET)), L"Hall") << "the picked camera names the target panorama";
    // Picking the current target a second time must leave it in place rather than turn the pick to
    // null.
    block->SetValue(WARP_PICK_CAMERA, 0, first);
    EXPECT_EQ(picked(), first);
    block->SetValue(WARP_PICK_CAMERA, 0, second);
    EXPECT_EQ(picked(), second) << "another camera";
    EXPECT_EQ(std::wstring(block->GetStr(WARP_TARGET)), L"Garden");
}

// The limits are read from the parameter definitions, while the depth comes from the block of a
// fresh warp, so 2.3 is the default and lies inside 0.5 to 40.
TEST_F(VrWarpTest, KeepsItsSizesInRange) {
    const ParamDef& size = block->GetDesc()->GetParamDef(WARP_SIZE);
    const ParamDef& depth = block->GetDesc()->GetParamDef(WARP_DEPTH);
    EXPECT_FLOAT_EQ(size.range_low.f, 0.5f);
    EXPECT_FLOAT_EQ(size.range_high.f, 2.f);
    EXPECT_FLOAT_EQ(depth.range_low.f, 0.5f);
    EXPECT_FLOAT_EQ(depth.range_high.f, 40.f);
    EXPECT_FLOAT_EQ(block->GetFloat(WARP_DEPTH), 2.3f);
}

// Plays the creation clicks by hand: point 0 starts the warp and point 1 ends it. The first half
// releases on the same pixel, the second moves before reading the size.
TEST_F(VrWarpTest, AClickMakesATinyWarpAndADragSizesItsIcon) {
    CreateMouseCallBack* const callback = warp->GetCreateMouseCallBack();
    ViewExp view;
    Matrix3 mat;
    IPoint2 snapped;
    EXPECT_EQ(callback->proc(&view, MOUSE_POINT, 0, 0, IPoint2(100, 100), mat), CREATE_CONTINUE);
    EXPECT_EQ(callback->proc(&view, MOUSE_POINT, 1, 0, IPoint2(100, 100), mat), CREATE_STOP);
    // A click without a drag must leave a tiny size instead of zero.
    EXPECT_FLOAT_EQ(block->GetFloat(WARP_VIEWPORT_SIZE), 0.0001f);
    EXPECT_TRUE(mat.GetRow(0) == Point3(1.f, 0.f, 0.f)) << "no creation scale is left";

    const Point3 start = view.SnapPoint(IPoint2(100, 100), snapped);
    int x = 100;
    // Searches for the first pixel that lies 50 units from the start, which keeps the test
    // independent of the view's scale. The last step can overshoot by up to one pixel's width,
    // hence the tolerance of 1 on the dragged size.
    while (Length(view.SnapPoint(IPoint2(x, 100), snapped) - start) < 50.f) {
        ++x;
    }
    callback->proc(&view, MOUSE_POINT, 0, 0, IPoint2(100, 100), mat);
    callback->proc(&view, MOUSE_MOVE, 1, 0, IPoint2(x, 100), mat);
    const float dragged = block->GetFloat(WARP_VIEWPORT_SIZE);
    EXPECT_NEAR(dragged, 50.f, 1.f);
    // Replaces the approximate dragged size with exactly 50, so that the icon's corners can be
    // compared without tolerance. With a WARP_SIZE of 2 the cube reaches 50 * 2 = 100 from the
    // centre.
    block->SetValue(WARP_VIEWPORT_SIZE, 0, 50.f);
    block->SetValue(WARP_SIZE, 0, 2.f);
    const std::vector<WarpIconLine> lines = VrWarpObject::iconLines(warp->iconSize(0));
    // Two squares, four sides and three axis lines, in that order; the indices below depend on it.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_TRUE(lines[0].closed);
    EXPECT_TRUE(lines[0].points[2] == Point3(100.f, 100.f, 100.f));
    EXPECT_TRUE(lines[1].points[0] == Point3(-100.f, -100.f, -100.f));
    EXPECT_FALSE(lines[2].closed);
    // The axis lines keep the viewport size of 50 and do not grow with WARP_SIZE.
    EXPECT_TRUE(lines[6].points[0] == Point3(-50.f, 0.f, 0.f));
    EXPECT_TRUE(lines[8].points[1] == Point3(0.f, 0.f, 50.f));
    Box3 box;
    warp->GetLocalBoundBox(0, warpNode, &view, box);
    // The bounding box follows the cube at 100, not the shorter axis lines.
    EXPECT_FLOAT_EQ(box.pmax.x, 100.f);
    EXPECT_FLOAT_EQ(box.pmin.z, -100.f);
    EXPECT_EQ(warp->Display(0, warpNode, &view, 0), 0);
    EXPECT_EQ(view.getGW()->records().size(), 9u) << "one polyline per line";
}

TEST_F(VrWarpTest, TheRolloutSummarisesTheCameraListAndEnablesTheDepthWithItsOverride) {
    INode* const listed = addCamera(L"Roof");
    INode* const target = addCamera(L"Hall");
    block->SetCount(WARP_CAMERA_LIST, 1);
    block->SetValue(WARP_CAMERA_LIST, 0, listed, 0);
    block->SetValue(WARP_PICK_CAMERA, 0, target);
    const ParamBlockRollout* const rollout = block->GetDesc()->GetRollout(0);
    ASSERT_NE(rollout, nullptr);
    // Builds the map from the dialog id and procedure in the block's own description, so the test
    // runs the rollout the descriptor declares.
    IParamMap2* const map = CreateCPParamMap2(0, block, GetCOREInterface(), moduleInstance,
                                              MAKEINTRESOURCEW(rollout->dialogId), L"VR Warp", 0, rollout->dlgProc);
    ASSERT_NE(map, nullptr);
    HWND const dialog = map->GetHWnd();
    // Brings the dialog up to date with the values set above before its controls are read.
    map->Invalidate();
    ICustButton* const button = GetICustButton(GetDlgItem(dialog, 6359));
    wchar_t text[64] = {};
    button->GetText(text, 64);
    ReleaseICustButton(button);
    // Only the listed camera counts; the target is a second camera in the scene and leaves the
    // text in the singular.
    EXPECT_EQ(std::wstring(text), L"1 camera excluded...");
    const auto enabled = [&](const int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; };
    EXPECT_FALSE(enabled(6367));
    EXPECT_FALSE(enabled(6368));
    block->SetValue(WARP_DEPTH_OVERRIDE, 0, 1);
    // The controls are read again only after this refresh, which has to carry the new override
    // into their enabled state.
    map->Invalidate();
    EXPECT_TRUE(enabled(6367));
    EXPECT_TRUE(enabled(6368));
    // With the selection emptied first, the target can only be selected by the click below.
    // SendMessage returns after the dialog has handled the click, so the result can be checked at
    // once.
    GetCOREInterface()->ClearNodeSelection();
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(6358, BN_CLICKED), LPARAM(GetDlgItem(dialog, 6358)));
    EXPECT_TRUE(target->Selected()) << "the target camera is selected in the viewport";
    DestroyCPParamMap2(map);
}

#if VANTOR_MAX_VERSION >= 2015

using namespace MaxSDK::Graphics;

// The render items are built once and then drawn in three states. Whether the line to the camera
// appears therefore has to be decided while drawing, not while the items are built.
TEST_F(VrWarpTest, NitrousDrawsTheIconAndTheSelectedWarpsLineToItsCamera) {
    auto* const display = static_cast<IObjectDisplay2*>(warp->GetInterface(IOBJECT_DISPLAY2_INTERFACE_ID));
    ASSERT_NE(display, nullptr);
    block->SetValue(WARP_VIEWPORT_SIZE, 0, 50.f);
    block->SetValue(WARP_SIZE, 0, 2.f);
    INode* const camera = addCamera(L"Hall");
    Matrix3 at;
    // The warp's node stays at the origin, so the camera's position is also the expected end of
    // the line in the drawn points.
    at.SetTrans(Point3(10.f, 20.f, 30.f));
    camera->SetNodeTM(0, at);
    block->SetValue(WARP_PICK_CAMERA, 0, camera);

    UpdateDisplayContext context;
    UpdateNodeContext nodeContext;
    nodeContext.node = warpNode;
    IRenderItemContainer items;
    ASSERT_TRUE(display->UpdatePerNodeItems(context, nodeContext, items));
    ASSERT_EQ(items.GetNumberOfRenderItems(), 1u);
    EXPECT_EQ(items.GetRenderItem(0).GetVisibilityGroup(), RenderItemVisible_Gizmo);
    EXPECT_EQ(items.GetRenderItem(0).consolidationData().Strategy,
              &Utilities::SplineConsolidationStrategy::GetInstance());
    // A new device for each call keeps earlier draws out of the result. The lambda returns the
    // draws by value, so they outlive the device.
    const auto draw = [&] {
        VirtualDevice device;
        DrawContext dc(device);
        dc.SetCurrentNode(warpNode);
        MaxStandIn::displayRenderItems(items, dc, warpNode->GetObjectTM(0));
        return device.draws();
    };
    // Two closed squares of four edges, four side edges and three axis lines.
    const std::vector<VirtualDevice::Draw> unselected = draw();
    ASSERT_EQ(unselected.size(), 1u);
    // Each edge is drawn as its own pair of points: 8 + 4 + 3 = 15 edges make 30 points.
    EXPECT_EQ(unselected[0].points.size(), 2u * 15u);
    EXPECT_TRUE(unselected[0].points[1] == Point3(-100.f, 100.f, 100.f)) << "the top square comes first";

    GetCOREInterface()->SelectNode(warpNode);
    const std::vector<VirtualDevice::Draw> selected = draw();
    ASSERT_EQ(selected.size(), 1u);
    // One more edge, 32 points in all, and still a single draw call.
    ASSERT_EQ(selected[0].points.size(), 2u * 16u);
    EXPECT_TRUE(selected[0].points[0] == Point3(0.f, 0.f, 0.f));
    EXPECT_TRUE(selected[0].points[1] == Point3(10.f, 20.f, 30.f)) << "the line to the camera comes first";

    // The warp is still selected and the items are the same, so only the missing camera can take
    // the line away.
    GetCOREInterface()->DeleteNode(camera, FALSE);
    EXPECT_EQ(draw()[0].points.size(), 2u * 15u) << "no camera, no line";
}

#endif

} // namespace
