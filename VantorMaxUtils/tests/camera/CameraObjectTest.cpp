// The camera as an object of the scene: its node and target, its distances and shapes, the links its block keeps
// between parameters, its type, its view transform and its creation by mouse.

#include "AssetRecorder.h"
#include "TestClassDesc.h"

#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Camera/CameraAccessor.h"
#include "VantorMaxUtils/Camera/CameraClassDesc.h"
#include "VantorMaxUtils/Camera/CameraParams.h"
#include "VantorMaxUtils/Common/LegacyDisplayColor.h"

#include "maxsdk/Nitrous.h"
#include "maxsdk/PickMode.h"

#include "tulmar/thread/MainThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr float PI = 3.14159265f;
// Turns degrees into radians, the unit of the block's angles: 90 * DEGREES is about 1.5708.
constexpr float DEGREES = PI / 180.f;

class CameraObjectTest : public testing::Test {
protected:
    // The frame rate is shared by the whole program, so TearDown puts 30 back for the tests that
    // follow. At 25 frames a second one frame lasts 4800 / 25 = 192 ticks.
    void SetUp() override {
        MaxStandIn::resetScene();
        GetCOREInterface()->SetTime(0, FALSE);
        SetFrameRate(25);
    }
    void TearDown() override {
        MaxStandIn::resetScene();
        SetFrameRate(30);
    }
    /// A new camera, in a node of its own unless `inNode` is false.
    Camera* addCamera(const bool targeted = false, const bool inNode = true) {
        // Targeting is set before the node exists, because the node's arrival is what creates the
        // target. Each call that makes a node overwrites the fixture's `node`, which therefore
        // belongs to the latest camera. A camera that never gets a node has to be deleted by its
        // test.
        auto* const camera = static_cast<Camera*>(cameraClassDesc().Create(FALSE));
        camera->GetParamBlock(0)->SetValue(CAM_TARGETED, 0, targeted ? 1 : 0);
        if (inNode) {
            node = GetCOREInterface()->CreateObjectNode(camera);
        }
        return camera;
    }
    // Looks at the root's direct children only, which is where the cameras' targets are expected.
    // It counts the targets of the whole scene, not those of one camera.
    static int targetNodeCount() {
        int count = 0;
        INode* const root = GetCOREInterface()->GetRootNode();
        for (int i = 0; i < root->NumberOfChildren(); ++i) {
            count += root->GetChildNode(i)->IsTarget() ? 1 : 0;
        }
        return count;
    }
    /// Puts the node at `position`, looking down -Z (no rotation).
    static void place(INode* n, const Point3& position) {
        // The whole transform at time 0 is replaced, so an earlier rotation or scale of the node
        // is lost along with its position.
        Matrix3 tm;
        tm.SetTrans(position);
        n->SetNodeTM(0, tm);
    }

    TestClasses::TargetClassRegistration targetClass;
    MainThreadBinding mainThread;
    INode* node = nullptr;
};

TEST_F(CameraObjectTest, ANodeAddedByScriptGetsTheWireColourTheWatcherAndATargetWhenTargeted) {
    Camera* const camera = addCamera(true);
    // A wire colour keeps red in its lowest byte, then green, then blue. This one is red 87, green
    // 120, blue 204, and the target has to share it.
    EXPECT_EQ(node->GetWireColor(), DWORD(87 | 120 << 8 | 204 << 16));
    EXPECT_EQ(camera->watchedNode(), node);
    ASSERT_NE(node->GetTarget(), nullptr);
    EXPECT_EQ(targetNodeCount(), 1);
    EXPECT_EQ(node->GetTarget()->GetWireColor(), DWORD(87 | 120 << 8 | 204 << 16));

    camera->GetParamBlock(0)->SetValue(CAM_TARGETED, 0, 0);
    EXPECT_EQ(node->GetTarget(), nullptr) << "the block's switch removes the target";
    // The second camera comes without a target. The count of zero is taken over the scene, so it
    // also proves that the first camera's target was deleted and not just unlinked.
    addCamera(false);
    EXPECT_EQ(node->GetTarget(), nullptr);
    EXPECT_EQ(targetNodeCount(), 0);
}

/// The change messages a camera sends its dependents, with their intervals and parts.
class ChangeRecorder : public ReferenceMaker {
public:
    // Registering calls back into SetReference() below. The dynamic type is already ChangeRecorder
    // in this constructor, so the override is reached and mTarget is filled.
    explicit ChangeRecorder(ReferenceTarget* target) { ReplaceReference(0, target); }
    // The reference must be dropped here, while the overrides of this class still answer. In the
    // base destructor, calls to them would no longer arrive.
    ~ChangeRecorder() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mTarget; }
    void SetReference(int, RefTargetHandle target) override { mTarget = target; }
    // Notes each change message in order of arrival and lets it continue. Neither the part mask,
    // which comes by reference, nor the target is altered, so recording has no effect on what it
    // observes.
    RefResult NotifyRefChanged(const Interval& interval, RefTargetHandle, PartID& part, const RefMessage message,
                               BOOL) override {
        if (message == REFMSG_CHANGE) {
            changes.push_back({interval, part});
        }
        return REF_SUCCEED;
    }
    std::vector<std::pair<Interval, PartID>> changes;

private:
    RefTargetHandle mTarget = nullptr;
};

TEST_F(CameraObjectTest, MovingOnlyATargetedCamerasNodeMakesTheCameraNotifyForNow) {
    // A time other than 0 makes the expected interval telling: (160, 160) can come only from the
    // current time, not from a default.
    GetCOREInterface()->SetTime(160, FALSE);
    for (const bool targeted : {true, false}) {
        SCOPED_TRACE(targeted);
        Camera* const camera = addCamera(targeted);
        ASSERT_EQ(node->GetTarget() != nullptr, targeted);
        ChangeRecorder recorder(camera);
        // Recording is switched on so that the test can see it restored. The camera may suspend it
        // while it reacts to the move, but the user's setting has to be back afterwards.
        AnimateOn();
        // The node announces FOREVER with PART_TM, while the recorder listens to the camera and
        // expects the current instant with PART_ALL. The difference shows that the camera sent a
        // message of its own and did not pass on the node's.
        node->NotifyDependents(FOREVER, PART_TM, REFMSG_CHANGE);
        EXPECT_TRUE(Animating()) << "animation recording is back";
        AnimateOff();
        if (targeted) {
            ASSERT_EQ(recorder.changes.size(), 1u);
            EXPECT_EQ(recorder.changes[0].first, Interval(160, 160));
            EXPECT_EQ(recorder.changes[0].second, PART_ALL);
        } else {
            EXPECT_TRUE(recorder.changes.empty());
        }
        recorder.changes.clear();
        // A geometry change on the node must stay silent for both kinds of camera; only the
        // transform part can move the camera relative to its target.
        node->NotifyDependents(FOREVER, PART_GEOM, REFMSG_CHANGE);
        EXPECT_TRUE(recorder.changes.empty()) << "not for a change beyond the transform";
    }
}

TEST_F(CameraObjectTest, MouseCreationMakesOneTargetUnderTheSecondClick) {
    Camera* const camera = addCamera(true, false);
    // The callback is fetched before the node is made. The targeted camera's node then arrives
    // without a target, where a node added by script gets one at once. Otherwise the second click
    // would leave two targets.
    CreateMouseCallBack* const callback = camera->GetCreateMouseCallBack();
    node = GetCOREInterface()->CreateObjectNode(camera);
    EXPECT_EQ(node->GetTarget(), nullptr) << "the creation makes the target, not the node's arrival";
    ViewExp view;
    Matrix3 mat;
    EXPECT_EQ(callback->proc(&view, MOUSE_POINT, 0, 0, IPoint2(100, 100), mat), CREATE_CONTINUE);
    EXPECT_FALSE(camera->isDisplayed());
    // The first click only reports a position in `mat`. The test moves the node there itself, in
    // place of the creation manager.
    place(node, mat.GetTrans());
    // The first move displays the camera again, which the first click had hidden. It also reports
    // a different point from the final click, so the target has to follow the click at x = 300 and
    // not this one.
    EXPECT_EQ(callback->proc(&view, MOUSE_MOVE, 1, 0, IPoint2(200, 100), mat), CREATE_CONTINUE);
    EXPECT_TRUE(camera->isDisplayed());
    EXPECT_EQ(callback->proc(&view, MOUSE_POINT, 1, 0, IPoint2(300, 100), mat), CREATE_STOP);
    EXPECT_EQ(targetNodeCount(), 1);
    IPoint2 snapped;
    // Snapping the same window point again gives the world position the target should have,
    // without the test repeating the view's mapping.
    const Point3 under = view.SnapPoint(IPoint2(300, 100), snapped);
    INode* const target = node->GetTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_NEAR(Length(target->GetNodeTM(0).GetTrans() - under), 0.f, 1e-3f);
    // The stored distance and the one measured between the nodes have to agree once the creation
    // ends.
    EXPECT_NEAR(camera->GetTDist(0), camera->getTargetDistance(node, 0), 1e-3f);
    // An abort that comes after the creation has finished must not ask for more mouse input.
    EXPECT_NE(callback->proc(&view, MOUSE_ABORT, 1, 0, IPoint2(0, 0), mat), CREATE_CONTINUE);
}

TEST_F(CameraObjectTest, MeasuresTheTargetAlongTheZAxisScale) {
    Camera* const camera = addCamera(false);
    // The value 42 differs from the 80 measured later, so each expectation shows which of the two
    // sources answered.
    camera->SetTDist(0, 42.f);
    EXPECT_FLOAT_EQ(camera->getTargetDistance(node, 0), 42.f) << "no target: its own distance";
    camera->GetParamBlock(0)->SetValue(CAM_TARGETED, 0, 1);
    ASSERT_NE(node->GetTarget(), nullptr);
    place(node->GetTarget(), Point3(0.f, 0.f, -80.f));
    EXPECT_NEAR(camera->getTargetDistance(node, 0), 80.f, 1e-3f);
    // Before the target goes, the measured 80 is written to the camera's own distance, replacing
    // the 42. The view therefore does not jump when targeting is switched off.
    camera->GetParamBlock(0)->SetValue(CAM_TARGETED, 0, 0);
    EXPECT_FLOAT_EQ(camera->getTargetDistance(node, 0), 80.f) << "untargeting keeps the distance";
}

TEST_F(CameraObjectTest, FocusesOnItsValueOrTheDepthOfItsFocusNode) {
    Camera* const camera = addCamera(false);
    IParamBlock2* const block = camera->GetParamBlock(0);
    block->SetValue(CAM_DOF_OVERRIDE_FOCUS_DISTANCE, 0, 25.f);
    EXPECT_FLOAT_EQ(camera->getFocusDistance(node, 0), 25.f);
    // With source 1 the focus comes from a node, and the 25 set above no longer counts. While no
    // node is chosen, the target distance stands in.
    block->SetValue(CAM_DOF_OVERRIDE_SOURCE, 0, 1);
    camera->SetTDist(0, 60.f);
    EXPECT_FLOAT_EQ(camera->getFocusDistance(node, 0), 60.f) << "no focus node: the target distance";
    INode* const focus = GetCOREInterface()->CreateObjectNode(new TestClasses::TargetObject);
    block->SetValue(CAM_DOF_OVERRIDE_FOCUS_NODE, 0, focus);
    // The distance is the depth along the viewing axis and not the straight line. For (10, 5, -30)
    // it is 30, where the length would be about 32.02. A node behind the camera, at z = 30, gives
    // the small positive minimum 0.0001 instead of a negative depth.
    for (const auto& [position, distance] :
         {std::pair{Point3(10.f, 5.f, -30.f), 30.f}, {Point3(0.f, 0.f, 30.f), 0.0001f}}) {
        place(focus, position);
        EXPECT_NEAR(camera->getFocusDistance(node, 0), distance, 1e-4f);
    }
}

TEST_F(CameraObjectTest, TheConeAndRangePlanesSpanTheFieldOfViewAtTheirDistances) {
    Camera* const camera = addCamera(false);
    IParamBlock2* const block = camera->GetParamBlock(0);
    // At 90 degrees the tangent of the half angle is 1, so each half width equals its distance.
    // The angle is the horizontal one; the half height is the half width divided by the image
    // aspect.
    block->SetValue(CAM_FOV, 0, 90.f * DEGREES);
    camera->SetTDist(0, 100.f);
    const float aspect = GetCOREInterface()->GetRendImageAspect();
    // Corner 0 is at positive x and y, corner 2 diagonally opposite. The depth is negative because
    // the camera looks down its -Z axis.
    const std::array<Point3, 4> cone = camera->getConeCorners(node, 0);
    EXPECT_NEAR(cone[0].x, 100.f, 1e-3f);
    EXPECT_NEAR(cone[0].y, 100.f / aspect, 1e-3f);
    EXPECT_NEAR(cone[0].z, -100.f, 1e-3f);
    EXPECT_NEAR(cone[2].x, -100.f, 1e-3f);
    EXPECT_NEAR(cone[2].y, -100.f / aspect, 1e-3f);
    block->SetValue(CAM_ENVIRO_FAR, 0, 50.f);
    block->SetValue(CAM_ENVIRO_NEAR, 0, 10.f);
    // The eight corners hold both rectangles: index 1 lies on the near one at depth 10, index 7 on
    // the far one at depth 50. Each rectangle has the size that the field of view gives at its own
    // distance.
    const std::array<Point3, 8> range = camera->getRangeCorners(0, CAM_ENVIRO_NEAR, CAM_ENVIRO_FAR);
    EXPECT_NEAR(range[1].x, 10.f, 1e-3f);
    EXPECT_NEAR(range[1].z, -10.f, 1e-3f);
    EXPECT_NEAR(range[7].x, -50.f, 1e-3f);
    EXPECT_NEAR(range[7].y, 50.f / aspect, 1e-3f);
}

TEST_F(CameraObjectTest, TheWidenedFieldOfViewEqualsThePlainOneWithoutShiftAndFollowsIt) {
    Camera* const camera = addCamera(false);
    IParamBlock2* const block = camera->GetParamBlock(0);
    EXPECT_NEAR(camera->getTiltShiftProjection(0).fov, camera->GetFOV(0), 1e-5f);
    EXPECT_TRUE(camera->getTiltShiftProjection(0).shift.IsIdentity());
    // The angle of the shifted window's frustum at its own axis: it narrows as the window moves off centre.
    float previous = camera->GetFOV(0);
    // The shifts grow, so each angle has to be smaller than the last. After the loop `previous`
    // holds the angle for 0.6, which the camera state below must report.
    for (const float shift : {0.1f, 0.3f, 0.6f}) {
        block->SetValue(CAM_HORIZONTAL_SHIFT, 0, shift);
        const float widened = camera->getTiltShiftProjection(0).fov;
        EXPECT_LT(widened, previous) << shift;
        previous = widened;
    }
    // The shift is a fraction of the window's full width, which is 2 * tan(fov / 2) at unit
    // distance. For 90 degrees, a shift of 0.6 would put 1.2 into the row.
    EXPECT_NEAR(camera->getTiltShiftProjection(0).shift.GetRow(2).x, 2.f * 0.6f * std::tan(camera->GetFOV(0) / 2.f),
                1e-6f);
    CameraState state;
    Interval valid = FOREVER;
    camera->EvalCameraState(0, valid, &state);
    EXPECT_FLOAT_EQ(state.fov, previous);
    // The shift of 0.6 is still set, so only the choice of form brings the state back to the plain
    // field of view.
    block->SetValue(CAM_USE_LEGACY_TILT_SHIFT, 0, 1);
    camera->EvalCameraState(0, valid, &state);
    EXPECT_FLOAT_EQ(state.fov, camera->GetFOV(0)) << "the legacy form is not widened";
}

TEST_F(CameraObjectTest, KeepsItsTargetDistanceWithoutMovingTheTarget) {
    Camera* const camera = addCamera(true);
    INode* const target = node->GetTarget();
    ASSERT_NE(target, nullptr);
    // The difference is 0.005 in 100, or 5e-5, which is under the tolerance, so the stored 100 is
    // left alone. The comparison is tight enough to fail if 100.005 had been written.
    place(target, Point3(0.f, 0.f, -100.005f));
    camera->UpdateTargDistance(0, node);
    EXPECT_FLOAT_EQ(camera->GetTDist(0), 100.f) << "within a relative 1e-4";
    place(target, Point3(0.f, 0.f, -150.f));
    camera->UpdateTargDistance(0, node);
    EXPECT_NEAR(camera->GetTDist(0), 150.f, 1e-3f);
    // Writing a camera's distance could also move its target along the axis. Here the target is
    // the source of the value and has to stay put.
    EXPECT_NEAR(target->GetNodeTM(0).GetTrans().z, -150.f, 1e-3f) << "the target stays where it is";
    // The update must not leave an undo hold open behind it.
    EXPECT_FALSE(theHold.Holding());
}

// A type given to SetType() with the two block values it should produce.
struct TypeCase {
    int type;
    int targeted;
    int projection;
};

TEST_F(CameraObjectTest, SetTypeChoosesTargetingAndProjection) {
    Camera* const camera = addCamera(false, false);
    // Type 2 comes first and sets projection 0, so type 1 has to bring the projection back to 1
    // and not merely keep it. Type() must then recover each number from the two block values.
    for (const TypeCase c : {TypeCase{2, 0, 0}, {1, 1, 1}, {0, 0, 1}}) {
        camera->SetType(c.type);
        EXPECT_EQ(camera->GetParamBlock(0)->GetInt(CAM_TARGETED), c.targeted) << c.type;
        EXPECT_EQ(camera->GetParamBlock(0)->GetInt(CAM_PROJECTION), c.projection) << c.type;
        EXPECT_EQ(camera->Type(), c.type);
    }
    camera->SetConeState(FALSE);
    EXPECT_FALSE(camera->GetConeState());
    // Switching the cone on stores 1, the setting that shows it only while the node is selected,
    // and not 0, which shows it regardless.
    camera->SetConeState(TRUE);
    EXPECT_EQ(camera->GetParamBlock(0)->GetInt(CAM_SHOW_CONE), 1);
    camera->DeleteThis();
}

TEST_F(CameraObjectTest, AnswersTheGenericCameraProtocolFromItsBlock) {
    Camera* const camera = addCamera(false, false);
    // Calls go through the base class, as they do for a host that knows nothing of this camera's
    // own type.
    GenCamera& generic = *camera;
    // Type 0 keeps the block's default; any other type targets the new camera.
    auto* const fresh = static_cast<Camera*>(cameraClassDesc().Create(FALSE));
    // A plain new camera supplies the expected type for FREE_CAMERA, so the test does not depend
    // on which default the block has.
    for (const auto& [type, expected] : {std::pair{FREE_CAMERA, fresh->Type()}, {TARGETED_CAMERA, TARGETED_CAMERA}}) {
        GenCamera* const made = generic.NewCamera(type);
        ASSERT_NE(dynamic_cast<Camera*>(made), nullptr);
        EXPECT_EQ(made->ClassID(), camera->ClassID());
        EXPECT_EQ(made->Type(), expected) << type;
        made->DeleteThis();
    }
    fresh->DeleteThis();

    // Each setter is checked twice, in the block and through its own getter, so the two views of
    // the value cannot drift apart.
    generic.SetDOFEnable(0, TRUE);
    generic.SetDOFFStop(0, 2.8f);
    EXPECT_EQ(camera->GetParamBlock(0)->GetInt(CAM_ENABLE_DOF, 0), 1);
    EXPECT_TRUE(generic.GetDOFEnable(0));
    EXPECT_FLOAT_EQ(camera->GetParamBlock(0)->GetFloat(CAM_F_STOP, 0), 2.8f);
    EXPECT_FLOAT_EQ(generic.GetDOFFStop(0), 2.8f);
    generic.SetDOFEnable(0, FALSE);
    EXPECT_FALSE(generic.GetDOFEnable(0));

    // Another camera's animated field of view, installed here, drives this camera's.
    Camera* const source = addCamera(false, false);
    // Without animation the parameter has no controller. Setting two keys with recording on, at 0
    // and at 4800 ticks, which is one second, makes one on the source camera.
    EXPECT_EQ(generic.GetFOVControl(), nullptr);
    AnimateOn();
    source->GetParamBlock(0)->SetValue(CAM_FOV, 0, 40.f * DEGREES);
    source->GetParamBlock(0)->SetValue(CAM_FOV, 4800, 80.f * DEGREES);
    AnimateOff();
    Control* const fov = source->GetFOVControl();
    ASSERT_NE(fov, nullptr);
    // The controller is shared, not converted: the getter has to return the same pointer. At 4800
    // this camera then reads the source's 80 degrees.
    EXPECT_TRUE(generic.SetFOVControl(fov));
    EXPECT_EQ(generic.GetFOVControl(), fov);
    EXPECT_NEAR(generic.GetFOV(4800), 80.f * DEGREES, 1e-5f);
    // Null takes the controller off this camera while the source still holds it. Only then are the
    // two cameras deleted.
    EXPECT_TRUE(generic.SetFOVControl(nullptr));
    EXPECT_EQ(generic.GetFOVControl(), nullptr);
    source->DeleteThis();
    camera->DeleteThis();
}

TEST_F(CameraObjectTest, ReportsItsLutFileToTheAssetEnumeration) {
    namespace fs = std::filesystem;
    // The process number in the folder name keeps test runs that go on at the same time apart.
    const fs::path folder = fs::temp_directory_path() / ("vantor-camera-assets-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path lut = folder / "warm.cube";
    // The stream is a temporary, so the file is closed and complete on disk at the end of this
    // statement.
    std::ofstream(lut) << "LUT_3D_SIZE 2\n";
    Camera* const camera = addCamera(false, false);
    IParamBlock2& block = *camera->GetParamBlock(0);
    // Each row gives a name, the file, the flags, whether the camera is already marked as visited,
    // and the expected numbers of recorded and declared assets. With the accessor flag a file
    // counts as declared instead of recorded. "Missing only" reports a file just when it is not on
    // disk, and gone.cube is never created.
    const AssetEnumCase cases[] = {
        {"all files", lut, FILE_ENUM_ALL, false, 1, 0},
        {"no file", {}, FILE_ENUM_ALL, false, 0, 0},
        {"missing only, present", lut, FILE_ENUM_ALL | FILE_ENUM_MISSING_ONLY, false, 0, 0},
        {"missing only, missing", folder / "gone.cube", FILE_ENUM_ALL | FILE_ENUM_MISSING_ONLY, false, 1, 0},
        {"accessors", lut, FILE_ENUM_ALL | FILE_ENUM_ACCESSOR_INTERFACE, false, 0, 1},
        {"no file, accessors", {}, FILE_ENUM_ALL | FILE_ENUM_ACCESSOR_INTERFACE, false, 0, 0},
        {"already visited", lut, FILE_ENUM_ALL | FILE_ENUM_CHECK_AWORK1, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        block.SetValue(CAM_LUT_FILENAME, 0, c.file.wstring().c_str());
        // The mark is set or cleared for every row, so no row inherits it from the one before.
        c.visited ? camera->SetAFlag(A_WORK1) : camera->ClearAFlag(A_WORK1);
        expectEnumeratedAssets(*camera, c.flags, c.recorded, c.declared, MaxSDK::AssetManagement::kExternalLink);
    }
    camera->ClearAFlag(A_WORK1);

    // An accessor re-points the camera at the new file.
    block.SetValue(CAM_LUT_FILENAME, 0, lut.wstring().c_str());
    AssetRecorder retargeting;
    // The new file need not exist; the accessor hands over an asset name, and the enumeration has
    // to store it back into the block's parameter.
    retargeting.retarget = MaxSDK::AssetManagement::IAssetManager::GetInstance()->GetAsset(
        MSTR((folder / "cold.cube").wstring().c_str()), MaxSDK::AssetManagement::kExternalLink);
    camera->EnumAuxFiles(retargeting, FILE_ENUM_ALL | FILE_ENUM_ACCESSOR_INTERFACE);
    ASSERT_EQ(retargeting.declared.size(), 1u);
    EXPECT_EQ(String(block.GetStr(CAM_LUT_FILENAME, 0)), String((folder / "cold.cube").wstring().c_str()));
    camera->DeleteThis();
    fs::remove_all(folder);
}

TEST_F(CameraObjectTest, TheViewTransformTiltsInBothForms) {
    Camera* const camera = addCamera(false);
    IParamBlock2* const block = camera->GetParamBlock(0);
    // Both forms start from zero tilt, where the transform must be present and be the identity.
    // The same tilt of 0.5 then turns the X row opposite ways in depth: positive z in the legacy
    // form, negative in the other.
    for (const int legacy : {0, 1}) {
        block->SetValue(CAM_USE_LEGACY_TILT_SHIFT, 0, legacy);
        block->SetValue(CAM_HORIZONTAL_TILT, 0, 0.f);
        ObjectState state = camera->Eval(0);
        ASSERT_NE(state.GetTM(), nullptr);
        EXPECT_TRUE(state.GetTM()->IsIdentity()) << legacy;
        block->SetValue(CAM_HORIZONTAL_TILT, 0, 0.5f);
        state = camera->Eval(0);
        const float z = state.GetTM()->GetRow(0).z;
        EXPECT_TRUE(legacy ? z > 0.f : z < 0.f) << legacy << " " << z;
    }
    block->SetValue(CAM_USE_LEGACY_TILT_SHIFT, 0, 0);
    block->SetValue(CAM_HORIZONTAL_TILT, 0, 0.f);
    // The manual tilt of 3 should have no influence once the automatic one is on; the result may
    // depend only on how far the camera looks up.
    block->SetValue(CAM_VERTICAL_TILT, 0, 3.f);
    block->SetValue(CAM_AUTO_VERTICAL_TILT, 0, 1);
    const float raised = 0.3f;
    // Looking along (0, cos p, sin p): the camera's Z axis points the other way.
    Matrix3 tm(Point3(1.f, 0.f, 0.f), Point3(0.f, -std::sin(raised), std::cos(raised)),
               Point3(0.f, -std::cos(raised), -std::sin(raised)), Point3(0.f, 0.f, 0.f));
    node->SetNodeTM(0, tm);
    // The matrix is copied within this expression, while the temporary ObjectState that GetTM()
    // points into still lives.
    const Matrix3 view = *camera->Eval(0).GetTM();
    // v = tan p, the Y row's z is -v before normalising.
    const Point3 y = view.GetRow(1);
    // Dividing the row's z by its y cancels the normalising factor. For a pitch of 0.3 the
    // expected value is tan(0.3), about 0.3093.
    EXPECT_NEAR(-y.z / y.y, std::tan(raised), 1e-4f);
}

TEST_F(CameraObjectTest, ACameraLoadedBeforeItsNodeLinksToItOnTheMainThread) {
    Camera* const camera = addCamera(false, false);
    // There is no node to find yet, so the camera goes on watching nothing and the call does no
    // harm.
    camera->linkNode();
    EXPECT_EQ(camera->watchedNode(), nullptr);
    IDerivedObject* const derived = CreateDerivedObject(camera);
    INode* const later = GetCOREInterface()->CreateObjectNode(derived);
    EXPECT_EQ(camera->watchedNode(), nullptr) << "the node's object is the stack, not the camera";
    // The link is made only when the main thread's queue runs. By then the node can be found
    // through the object stack that wraps the camera.
    pumpMainThread();
    EXPECT_EQ(camera->watchedNode(), later);
}

TEST_F(CameraObjectTest, ACloneWatchesItsNodeAndASourceDeletedBeforeTheQueueRunsIsLeftAlone) {
    Camera* const source = addCamera(false, false);
    RemapDir remap;
    auto* const clone = static_cast<Camera*>(source->Clone(remap));
    INode* const cloneNode = GetCOREInterface()->CreateObjectNode(clone);
    // Clears the link that the node's arrival may have made, so that only the queued work can
    // restore it.
    clone->watchNode(nullptr);
    // The source is gone before the queue runs, so the pending work has to reach the clone without
    // touching the camera it was copied from.
    source->DeleteThis();
    pumpMainThread();
    EXPECT_EQ(clone->watchedNode(), cloneNode);
}

} // namespace

namespace {

class CameraAccessorTest : public testing::Test {
protected:
    void SetUp() override {
        // The expected shutter values in these tests are computed for 25 frames a second, a frame
        // of 0.04 seconds. The camera is never put in a node, so TearDown deletes it by hand.
        SetFrameRate(25);
        camera = static_cast<Camera*>(cameraClassDesc().Create(FALSE));
        block = camera->GetParamBlock(0);
    }
    void TearDown() override {
        SetFrameRate(30);
        // The limit belongs to the class's block description: leave it as the default projection has it.
        block->SetValue(CAM_FISHEYE_PROJECTION, 0, 0);
        camera->DeleteThis();
    }
    Camera* camera = nullptr;
    IParamBlock2* block = nullptr;
};

TEST_F(CameraAccessorTest, LinksTheFieldOfViewAndTheFocalLengthOnce) {
    // The focal length is half the sensor width over the tangent of the half angle: 18 / tan(45
    // degrees) = 18, for a sensor 36 wide. In the other direction, a length of 36 gives 2 *
    // atan(18 / 36), about 53.13 degrees.
    block->SetValue(CAM_FOV, 0, 90.f * DEGREES);
    EXPECT_NEAR(block->GetFloat(CAM_FOCAL_LENGTH), 18.f, 1e-4f);
    block->SetValue(CAM_FOCAL_LENGTH, 0, 36.f);
    EXPECT_NEAR(block->GetFloat(CAM_FOV), 2.f * std::atan(0.5f), 1e-5f);
    // With source 1, a new sensor width keeps the focal length and recomputes the angle: 2 *
    // atan(36 / 36) = 90 degrees.
    block->SetValue(CAM_FOV_SOURCE, 0, 1);
    block->SetValue(CAM_SENSOR_WIDTH, 0, 72.f);
    EXPECT_NEAR(block->GetFloat(CAM_FOV), 2.f * std::atan(1.f), 1e-5f) << "the focal length is the source";
    EXPECT_FLOAT_EQ(block->GetFloat(CAM_FOCAL_LENGTH), 36.f);
}

TEST_F(CameraAccessorTest, LinksTheThreeShutterParameters) {
    // A speed of 50 exposes for 1/50 second, half of a 0.04 second frame: duration 0.5 and half a
    // turn, PI.
    block->SetValue(CAM_SHUTTER_SPEED, 0, 50.f);
    EXPECT_NEAR(block->GetFloat(CAM_MBLUR_DURATION), 0.5f, 1e-6f);
    EXPECT_NEAR(block->GetFloat(CAM_SHUTTER_ANGLE), PI, 1e-5f);
    // A quarter turn is a quarter of the frame, 0.01 seconds, hence speed 100. A duration of 1
    // below is the whole frame: speed 25 and a full turn. Whichever of the three is written, the
    // other two follow.
    block->SetValue(CAM_SHUTTER_ANGLE, 0, PI / 2.f);
    EXPECT_NEAR(block->GetFloat(CAM_SHUTTER_SPEED), 100.f, 1e-3f);
    EXPECT_NEAR(block->GetFloat(CAM_MBLUR_DURATION), 0.25f, 1e-6f);
    block->SetValue(CAM_MBLUR_DURATION, 0, 1.f);
    EXPECT_NEAR(block->GetFloat(CAM_SHUTTER_SPEED), 25.f, 1e-4f);
    EXPECT_NEAR(block->GetFloat(CAM_SHUTTER_ANGLE), 2.f * PI, 1e-5f);
}

TEST_F(CameraAccessorTest, KeepsTheRangePairsInOrder) {
    // The value just written wins and the other end gives way. Near 500 over far 100 pushes far to
    // 500.05; far 200 under that near pulls near down to 199.98. Near 0 with far 1 is in order, so
    // neither is touched.
    for (const auto& [nearId, farId] :
         {std::pair{CAM_ENVIRO_NEAR, CAM_ENVIRO_FAR}, {CAM_CLIPPING_NEAR, CAM_CLIPPING_FAR}}) {
        block->SetValue(farId, 0, 100.f);
        block->SetValue(nearId, 0, 500.f);
        EXPECT_FLOAT_EQ(block->GetFloat(farId), 500.f + 0.05f) << nearId;
        block->SetValue(farId, 0, 200.f);
        EXPECT_FLOAT_EQ(block->GetFloat(nearId), 200.f - 0.02f) << farId;
        block->SetValue(nearId, 0, 0.f);
        block->SetValue(farId, 0, 1.f);
        EXPECT_FLOAT_EQ(block->GetFloat(nearId), 0.f) << "already in order";
    }
}

TEST_F(CameraAccessorTest, TheFisheyeProjectionLimitsTheFisheyeFieldOfView) {
    // Held by reference, so each new limit is seen here as soon as the projection changes it.
    const ParamDef& fov = block->GetDesc()->GetParamDef(CAM_FISHEYE_FOV);
    block->SetValue(CAM_FISHEYE_FOV, 0, 270.f * DEGREES);
    // Projection 2 comes first because it has the lowest limit and cuts the stored 270 degrees
    // down to 180. The later, wider limits do not bring the 270 back, so 180 is still there after
    // the loop.
    for (const auto& [projection, limit] : {std::pair{2, 180.f}, {3, 359.f}, {0, 360.f}, {1, 360.f}}) {
        block->SetValue(CAM_FISHEYE_PROJECTION, 0, projection);
        EXPECT_NEAR(fov.range_high.f, limit, 1e-3f) << projection;
    }
    EXPECT_NEAR(block->GetFloat(CAM_FISHEYE_FOV) / DEGREES, 180.f, 1e-3f) << "clamped by the orthographic fisheye";
}

} // namespace

namespace {

using CameraDisplayTest = CameraObjectTest;

// The length of the X row is the icon's scale whatever its rotation.
float iconScale(Camera& camera, INode* node, ViewExp& view) {
    return camera.iconTransform(0, node, &view).GetRow(0).Length();
}

TEST_F(CameraDisplayTest, TheIconKeepsItsScreenSizeWhileZoomingAndFollowsIconSize) {
    Camera* const camera = addCamera(false);
    ViewExp view;
    view.setView(Matrix3(), 1.f, 640, 480);
    const float base = iconScale(*camera, node, view);
    camera->GetParamBlock(0)->SetValue(CAM_ICON_SIZE, 0, 2.f);
    EXPECT_NEAR(iconScale(*camera, node, view), 2.f * base, 1e-5f);
    // At zoom 4 the icon's scale in the world has to fall to a quarter, so multiplying by 4
    // returns the value measured at zoom 1 with the same icon size.
    view.setView(Matrix3(), 4.f, 640, 480);
    EXPECT_NEAR(iconScale(*camera, node, view) * 4.f, 2.f * base, 1e-5f) << "a quarter of the world, as many pixels";
}

TEST_F(CameraDisplayTest, DrawsNoIconInAViewThroughItself) {
    addCamera(false);
    Camera* const camera = static_cast<Camera*>(node->GetObjectRef());
    ViewExp view;
    camera->Display(0, node, &view, 0);
    EXPECT_FALSE(view.getGW()->records().empty());
    // The records of the first draw are cleared so that the second check sees only what is drawn
    // in the view through the camera.
    view.getGW()->clearRecords();
    view.SetViewCamera(node);
    camera->Display(0, node, &view, 0);
    EXPECT_TRUE(view.getGW()->records().empty());
}

struct ConeCase {
    int projection;
    int showCone;
    bool selected;
    bool shown;
};

// Setting 0 shows the cone regardless of selection, 1 only while the node is selected, 2 not at
// all. Projections 2 to 5 have no cone, even with setting 0 on a selected node.
TEST_F(CameraDisplayTest, ShowsTheConeByProjectionSettingAndSelection) {
    Camera* const camera = addCamera(true);
    IParamBlock2* const block = camera->GetParamBlock(0);
    for (const ConeCase c : {ConeCase{1, 0, false, true},
                             {0, 0, false, true},
                             {1, 1, false, false},
                             {1, 1, true, true},
                             {1, 2, true, false},
                             {2, 0, true, false},
                             {3, 0, true, false},
                             {4, 0, true, false},
                             {5, 0, true, false}}) {
        block->SetValue(CAM_PROJECTION, 0, c.projection);
        block->SetValue(CAM_SHOW_CONE, 0, c.showCone);
        if (c.selected) {
            GetCOREInterface()->SelectNode(node);
        } else {
            GetCOREInterface()->ClearNodeSelection();
        }
        EXPECT_EQ(camera->isConeShown(node, 0), c.shown) << c.projection << " " << c.showCone << " " << c.selected;
    }
}

TEST_F(CameraDisplayTest, TheLocalBoxHoldsTheTargetAndTheConeAndTheTargetLineIsHit) {
    Camera* const camera = addCamera(true);
    INode* const target = node->GetTarget();
    ASSERT_NE(target, nullptr);
    place(target, Point3(100.f, 0.f, 0.f));
    camera->GetParamBlock(0)->SetValue(CAM_SHOW_CONE, 0, 0);
    ViewExp view;
    Box3 box;
    camera->GetLocalBoundBox(0, node, &view, box);
    // The target lies on the world's X axis, but the box is in the node's own space. The camera
    // turns towards its target, so the point is found 100 down the local -Z axis.
    EXPECT_LE(box.pmin.z, -100.f + 1e-3f) << "the target point";
    const std::array<Point3, 4> cone = camera->getConeCorners(node, 0);
    EXPECT_GE(box.pmax.x, cone[0].x - 1e-3f);
    EXPECT_GE(box.pmax.y, cone[0].y - 1e-3f);

    GraphicsWindow* const gw = view.getGW();
    // With an identity transform in the window, wTransPoint() takes world positions directly.
    gw->setTransform(Matrix3());
    Point3 window;
    const Point3 middle(50.f, 0.f, 0.f);
    gw->wTransPoint(&middle, &window);
    IPoint2 pick(int(window.x), int(window.y));
    EXPECT_EQ(camera->HitTest(0, node, POINT_RGN, FALSE, 0, &pick, &view), 1);
    // The same depth along the line but 60 units to the side has to miss, which shows that the hit
    // comes from the line itself.
    const Point3 away(50.f, 60.f, 0.f);
    gw->wTransPoint(&away, &window);
    pick = IPoint2(int(window.x), int(window.y));
    EXPECT_EQ(camera->HitTest(0, node, POINT_RGN, FALSE, 0, &pick, &view), 0);
}

TEST_F(CameraDisplayTest, AHitOnTheTargetLineTakesTheCameraWithItsTarget) {
    Camera* const camera = addCamera(true);
    INode* const target = node->GetTarget();
    ASSERT_NE(target, nullptr);
    place(target, Point3(100.f, 0.f, 0.f));
    ViewExp view;
    const auto windowPoint = [&](const Point3& world) {
        Point3 window;
        view.getGW()->wTransPoint(&world, &window);
        return IPoint2(int(window.x), int(window.y));
    };
    IPoint2 onLine = windowPoint(Point3(50.f, 0.f, 0.f));
    ASSERT_EQ(camera->HitTest(0, node, POINT_RGN, FALSE, 0, &onLine, &view), 1);
    // The hit test leaves this mark on the node when the target line was struck. The selection
    // that follows reads it and takes the target along.
    EXPECT_EQ(node->GetTargetNodePair(), 1);
    EXPECT_EQ(MaxStandIn::selectByClick(view, onLine, 0), node);
    EXPECT_TRUE(node->Selected());
    EXPECT_TRUE(target->Selected());

    // The icon is hit first: the camera alone.
    EXPECT_EQ(MaxStandIn::selectByClick(view, windowPoint(Point3(0.f, 0.f, 0.f)), 0), node);
    // A later hit on the icon has to reset the mark, or the target would go on being selected with
    // the camera.
    EXPECT_EQ(node->GetTargetNodePair(), 0);
    EXPECT_FALSE(target->Selected());
}

/// Whether a record of the legacy window is a translucent fill.
bool isFill(const GraphicsWindow::Record& record) {
    // All four flags have to be present, as the camera's lines may share some of them.
    constexpr DWORD FILL = GW_ILLUM | GW_TRANSPARENCY | GW_TRANSPARENT_PASS | GW_CONSTANT;
    return (record.limits & FILL) == FILL;
}

TEST_F(CameraDisplayTest, FillsTheConeInShadedRetainedViewsAndTheRangesInRetainedOnes) {
    Camera* const camera = addCamera(true);
    IParamBlock2* const block = camera->GetParamBlock(0);
    block->SetValue(CAM_ENVIRO_NEAR, 0, 10.f);
    block->SetValue(CAM_ENVIRO_FAR, 0, 50.f);
    block->SetValue(CAM_CLIPPING_NEAR, 0, 5.f);
    block->SetValue(CAM_CLIPPING_FAR, 0, 80.f);
    // Each row has the view's mode, what is switched on, and the triangles expected. The cone quad
    // gives 2, a range pair gives 2 quads * 2 triangles = 4, and both pairs give 8. A wire view
    // drops the cone's fill but keeps those of the ranges, and without retained mode nothing is
    // filled.
    struct Case {
        bool wireView;
        bool retained;
        bool cone;
        bool enviro;
        bool clip;
        bool enableClipping;
        size_t coneTriangles;
        size_t rangeTriangles;
    };
    for (const Case& c :
         {Case{false, true, true, false, false, false, 2, 0}, Case{true, true, true, false, false, false, 0, 0},
          Case{false, false, true, false, false, false, 0, 0}, Case{true, true, false, true, false, false, 0, 4},
          Case{false, true, false, true, true, true, 0, 8}, Case{false, true, false, false, true, false, 0, 0},
          Case{false, false, true, true, true, true, 0, 0}}) {
        block->SetValue(CAM_SHOW_CONE, 0, c.cone ? 0 : 2);
        block->SetValue(CAM_SHOW_ENVIRO_RANGES, 0, c.enviro ? 1 : 0);
        block->SetValue(CAM_SHOW_CLIP_RANGE, 0, c.clip ? 1 : 0);
        block->SetValue(CAM_ENABLE_CLIPPING, 0, c.enableClipping ? 1 : 0);
        // The mode belongs to the display manager, not to this view. It is put back right after
        // the draw and before the first ASSERT, so a failing row cannot leave it changed for other
        // tests.
        MaxSDK::Graphics::GetIDisplayManager()->setRetainedMode(c.retained);
        ViewExp view;
        view.setWire(c.wireView);
        GraphicsWindow* const gw = view.getGW();
        gw->setRndLimits(GW_WIREFRAME | GW_Z_BUFFER);
        // A copy, since getMaterial() points at the window's live material, which Display()
        // changes and has to restore.
        const Material before = *gw->getMaterial();
        camera->Display(0, node, &view, 0);
        MaxSDK::Graphics::GetIDisplayManager()->setRetainedMode(true);

        const std::string label = std::to_string(c.wireView) + std::to_string(c.retained) + std::to_string(c.cone) +
                                  std::to_string(c.enviro) + std::to_string(c.clip);
        EXPECT_EQ(gw->getRndLimits(), GW_WIREFRAME | GW_Z_BUFFER) << label;
        EXPECT_EQ(gw->getMaterial()->opacity, before.opacity) << label;
        // Fills are told apart by opacity alone: exactly 0.1 is the cone, anything else goes to
        // the ranges. The loop further down then demands 0.05 of each of those, so a fill with
        // another opacity is caught there.
        std::vector<const GraphicsWindow::Record*> cone;
        std::vector<const GraphicsWindow::Record*> ranges;
        for (const GraphicsWindow::Record& record : gw->records()) {
            if (!isFill(record)) {
                continue;
            }
            EXPECT_EQ(record.limits & ~DWORD(0x460002), GW_Z_BUFFER) << "the Z-buffer flag is kept; " << label;
            (record.material.opacity == 0.1f ? cone : ranges).push_back(&record);
        }
        ASSERT_EQ(cone.size(), c.coneTriangles) << label;
        ASSERT_EQ(ranges.size(), c.rangeTriangles) << label;
        if (!cone.empty()) {
            const std::array<Point3, 4> corners = camera->getConeCorners(node, 0);
            for (const GraphicsWindow::Record* triangle : cone) {
                for (const Point3& point : triangle->points) {
                    EXPECT_NEAR(std::abs(point.z), std::abs(corners[0].z), 1e-3f) << "on the far rectangle";
                }
            }
            const Color wire = legacyDisplayColor(node);
            EXPECT_EQ(cone[0]->material.Kd, Point3(wire.r, wire.g, wire.b));
        }
        for (const GraphicsWindow::Record* triangle : ranges) {
            EXPECT_EQ(triangle->material.opacity, 0.05f);
        }
        // In every row that fills ranges the environment pair is shown. It is drawn before the
        // clipping pair, so the first triangle has to carry the environment colour.
        if (!ranges.empty()) {
            EXPECT_EQ(ranges.front()->material.Kd,
                      Point3(ENVIRONMENT_RANGE_COLOR.r, ENVIRONMENT_RANGE_COLOR.g, ENVIRONMENT_RANGE_COLOR.b));
        }
    }
}

} // namespace
