/*
 * Checks how a pick in a render becomes a scene node and how a picked focus distance gets back to
 * the camera. The tests build nodes in the fixture's scene, put the camera's handle into the
 * shared `render` value and hand that value to the look-ups, which take it as a weak reference. A
 * test ends the render by resetting the value. The pick tests read the returned node, error and
 * index; the focus tests read the camera and its parameter blocks.
 */
#include "VantorMax/tests/render/ParserFixture.h"
#include "VantorMax/tests/support/PluginCamera.h"

#include "VantorMax/parsers/SceneLookups.h"

#include "VantorMaxUtils/Camera/CameraParams.h"
#include "VantorMaxUtils/CameraMod/CameraModParams.h"

#include "maxsdk/Camera.h"
#include "maxsdk/ObjectTri.h"

namespace Tulmar::Vantor {

namespace {

/// The look-ups of a render whose camera handle `render` is, over the fixture's scene.
class SceneLookupsTest : public ParserFixture {
protected:
    void SetUp() override {
        ParserFixture::SetUp();
        // A fatal failure here makes googletest skip the test body, so no test runs on
        // unregistered plugin classes.
        ASSERT_TRUE(TestSupport::registerPluginClasses());
    }
    /// A render that looked through `camera`.
    void renderThrough(INode* camera) { *render = u64(Animatable::GetHandleByAnim(camera)); }

    SharedPtr<u64> render = makeShared<u64>(0);
};

TEST_F(SceneLookupsTest, APickFindsItsNodeInTheSceneOrSaysWhyNot) {
    INode* const head = addNode(L"Group", CreateNewTriObject());
    // Created without `addNode`, so the member hangs below the group head and the search has to go
    // down the hierarchy to reach it.
    INode* const member = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
    head->AttachChild(member);
    head->SetGroupHead(TRUE);
    member->SetGroupMember(TRUE);
    renderThrough(head);

    const PickLookup found = findPickedNode(render, PickRecord{member, 5});
    EXPECT_EQ(found.node, member) << "group members are found";
    EXPECT_TRUE(found.error.isEmpty());
    EXPECT_EQ(found.elementIndex, Optional<i32>(5));

    const PickLookup background = findPickedNode(render, PickRecord{nullptr, 5});
    EXPECT_EQ(background.node, nullptr);
    EXPECT_EQ(background.error, u"No object associated with this geometry");

    INode* const deleted = addNode(L"Deleted", CreateNewTriObject());
    GetCOREInterface()->DeleteNode(deleted);
    // The record carries a non-null pointer to a node that has left the scene, which must give
    // another error than the null node above. `NONE` as element comes back as an empty optional,
    // not as a number.
    const PickLookup missing = findPickedNode(render, PickRecord{deleted, NONE});
    EXPECT_EQ(missing.node, nullptr);
    EXPECT_EQ(missing.error, u"Object is missing");
    EXPECT_FALSE(missing.elementIndex.has_value());

    render.reset();
    // `member` is still in the scene, so the empty index is due to the empty weak reference alone.
    EXPECT_FALSE(findPickedNode(WeakPtr<u64>(), PickRecord{member, 5}).elementIndex.has_value())
        << "the index only while the render's data lives";
}

TEST_F(SceneLookupsTest, TheWindowsLookUpGoesThroughTheSameSearch) {
    INode* const node = addNode(L"Box", CreateNewTriObject());
    SceneLookup lookup(render);
    PickObjectResult pick;
    pick.hit = true;
    pick.node = OpaqueHandle::of(node);
    pick.distance = 12.f;
    const PickedNode found = lookup.findPickedNode(pick);
    EXPECT_EQ(found.node, node);
    EXPECT_EQ(found.focusDistance, Optional<f32>(12.f));
    // The node handle stays set, so this shows that `hit` decides and a leftover node is ignored.
    pick.hit = false;
    EXPECT_EQ(lookup.findPickedNode(pick).error, u"No object associated with this geometry");
}

TEST_F(SceneLookupsTest, TheFocusGoesToTheModifiersOverrideTheCamerasOwnOrItsTargetDistance) {
    GetCOREInterface()->SetTime(160);
    struct Case {
        const char* name;
        bool modifier;
        bool modifierOverride;
        bool ownCamera;
        bool ownOverride;
        // The one place that must receive the 42. The first row has both overrides on and expects
        // the modifier, which sets the precedence.
        const char* changed;
    };
    const Case cases[] = {
        {"modifier override on", true, true, true, true, "modifier"},
        {"modifier override off", true, false, false, false, "target distance"},
        {"own camera override on", false, false, true, true, "own override"},
        {"own camera override off", false, false, true, false, "target distance"},
        {"other camera", false, false, false, false, "target distance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraObject* const camera = c.ownCamera ? static_cast<CameraObject*>(TestSupport::newPluginCamera())
                                                 : new StdCamera(FREE_CAMERA);
        camera->SetTDist(160, 1.f);
        Modifier* modifier = nullptr;
        INode* node = nullptr;
        if (c.modifier) {
            // The node refers to the derived object, not to the camera, so the look-up has to go
            // through the stack to find both modifier and camera.
            IDerivedObject* const stack = CreateDerivedObject(camera);
            modifier = TestSupport::newPluginModifier(VANTOR_CAMERA_MOD_CLASS_ID);
            stack->AddModifier(modifier);
            modifier->GetParamBlock(0)->SetValue(CAMMOD_USE_OVERRIDE_FOCUS, 160, c.modifierOverride ? 1 : 0);
            node = addNode(L"Camera", stack);
        } else {
            node = addNode(L"Camera", camera);
        }
        IParamBlock2* const own = c.ownCamera ? camera->GetParamBlock(0) : nullptr;
        if (own != nullptr) {
            own->SetValue(CAM_OVERRIDE_FOCUS_DISTANCE, 160, c.ownOverride ? 1 : 0);
            // Starts at 1 because a pick that goes to the own override must switch the source to
            // 0; in the other rows the 1 has to survive.
            own->SetValue(CAM_DOF_OVERRIDE_SOURCE, 0, 1);
        }
        renderThrough(node);
        // Taken after the scene is built, so the difference below counts redraws of the focus call
        // alone.
        const int redraws = GetCOREInterface()->redrawCount();
        setCameraFocusFromPick(render, 42.f);

        const std::string changed = c.changed;
        EXPECT_FLOAT_EQ(camera->GetTDist(160), changed == "target distance" ? 42.f : 1.f);
        EXPECT_EQ(GetCOREInterface()->redrawCount() - redraws, changed == "target distance" ? 1 : 0);
        if (modifier != nullptr) {
            // Comparing two booleans covers both directions: the value is 42 when the modifier is
            // the target and anything else when it is not.
            EXPECT_EQ(modifier->GetParamBlock(0)->GetFloat(CAMMOD_OVERRIDE_FOCUS_DISTANCE, 0) == 42.f,
                      changed == "modifier");
        }
        if (own != nullptr) {
            EXPECT_EQ(own->GetFloat(CAM_DOF_OVERRIDE_FOCUS_DISTANCE, 0) == 42.f, changed == "own override");
            EXPECT_EQ(own->GetInt(CAM_DOF_OVERRIDE_SOURCE, 0), changed == "own override" ? 0 : 1);
        }
    }
}

TEST_F(SceneLookupsTest, AFocusPickAfterTheRenderIsGoneChangesNothing) {
    auto* const camera = new StdCamera(FREE_CAMERA);
    camera->SetTDist(0, 1.f);
    renderThrough(addNode(L"Camera", camera));
    const WeakPtr<u64> reference = render;
    render.reset();
    setCameraFocusFromPick(reference, 42.f);
    // The camera itself still exists, so the kept distance of 1 comes from the expired reference.
    EXPECT_FLOAT_EQ(camera->GetTDist(0), 1.f);
}

} // namespace

} // namespace Tulmar::Vantor
