/*
 * Exercises cameras, lights and scripted lights, mostly by setting values on an object, evaluating
 * it into a state struct and comparing the fields. Tests that need only the object build it
 * directly, while those that depend on placement use the scene fixture and put the object on a
 * node. For light descriptions the order matters: the light creates one for a node, Update fills
 * it for a time, and only then is it moved into camera space. The scripted lights at the end are
 * resolved by walking their delegates.
 */
#include "NodesTestSupport.h"

#include <maxsdk/Camera.h>
#include <maxsdk/ControlTransform.h>
#include <maxsdk/Interface.h>
#include <maxsdk/Light.h>
#include <maxsdk/LightObjDesc.h>

namespace {

using namespace NodesTest;

// The numeric settings all differ, so two fields swapped on the way into the state would show up.
// Exact comparison is fine because the values are handed through without arithmetic.
TEST(CameraTest, TheCameraStateCarriesTheSettings) {
    StdCamera camera(FREE_CAMERA);
    camera.SetFOV(0, 1.1f);
    camera.SetTDist(0, 42.f);
    camera.SetManualClip(TRUE);
    camera.SetClipDist(0, CAM_HITHER_CLIP, 2.f);
    camera.SetClipDist(0, CAM_YON_CLIP, 900.f);
    camera.SetEnvRange(0, ENV_NEAR_RANGE, 5.f);
    camera.SetEnvRange(0, ENV_FAR_RANGE, 50.f);
    CameraState cs;
    // The interval is passed in and out: evaluation narrows what it is given, so it has to start
    // at FOREVER.
    Interval valid = FOREVER;
    EXPECT_EQ(camera.EvalCameraState(0, valid, &cs), REF_SUCCEED);
    EXPECT_EQ(cs.fov, 1.1f);
    EXPECT_EQ(cs.tdist, 42.f);
    EXPECT_TRUE(cs.manualClip);
    EXPECT_EQ(cs.hither, 2.f);
    EXPECT_EQ(cs.yon, 900.f);
    EXPECT_EQ(cs.nearRange, 5.f);
    EXPECT_EQ(cs.farRange, 50.f);
    EXPECT_EQ(camera.GetClipDist(0, CAM_YON_CLIP), 900.f);
    EXPECT_EQ(camera.GetEnvRange(0, ENV_NEAR_RANGE), 5.f);
    EXPECT_FALSE(cs.isOrtho);
}

// A free and a parallel camera share SIMPLE_CAM_CLASS_ID, so the class id cannot tell them apart;
// only the type or IsOrtho does.
TEST(CameraTest, TheTypeDecidesTheClassAndAParallelCameraIsOrthographic) {
    struct Case {
        int type;
        Class_ID id;
        BOOL ortho;
    };
    const Case cases[] = {
        {FREE_CAMERA, SIMPLE_CAM_CLASS_ID, FALSE},
        {TARGETED_CAMERA, LOOKAT_CAM_CLASS_ID, FALSE},
        {PARALLEL_CAMERA, SIMPLE_CAM_CLASS_ID, TRUE},
    };
    for (const Case& c : cases) {
        StdCamera camera;
        camera.SetType(c.type);
        EXPECT_EQ(camera.Type(), c.type);
        EXPECT_EQ(camera.ClassID(), c.id);
        EXPECT_EQ(camera.IsOrtho(), c.ortho);
    }
    StdCamera camera;
    // A number outside the known types is not stored: after SetType(7) the camera reports
    // FREE_CAMERA, not 7.
    camera.SetType(7);
    EXPECT_EQ(camera.Type(), FREE_CAMERA);
}

class CameraTargetTest : public SceneFixture {};

// The camera's node is left where it was created, at the origin, and the target goes to (3, 4, 0),
// so the distance is sqrt(9 + 16) = 5.
TEST_F(CameraTargetTest, TheTargetDistanceFollowsTheTargetNode) {
    Interface* ip = GetCOREInterface();
    auto* camera = new StdCamera(TARGETED_CAMERA);
    INode* node = ip->CreateObjectNode(camera);
    // The target serves only as a position, so its node needs no object.
    INode* target = ip->CreateObjectNode(nullptr);
    Matrix3 at = TransMatrix(Point3(3.f, 4.f, 0.f));
    target->SetNodeTM(0, at);
    // This controller is what ties the camera's node to the target, so it has to be in place
    // before UpdateTargDistance is asked for the distance.
    node->SetTMController(CreateLookatControl(target));
    camera->UpdateTargDistance(0, node);
    EXPECT_NEAR(camera->GetTDist(0), 5.f, 1e-5f);
}

/// A camera whose evaluated state carries its own transform, as a camera with a shifted lens does.
class ShearedCamera final : public StdCamera {
public:
    // Only the third row differs from the identity, so x and y shift in proportion to z: (2, -1,
    // 4) becomes (2 + 4 * 0.5, -1 - 4 * 0.25, 4) = (4, -2, 4).
    ObjectState Eval(TimeValue) override {
        ObjectState state(this);
        Matrix3 shear;
        shear.SetRow(2, Point3(0.5f, -0.25f, 1.f));
        state.SetTM(&shear, FOREVER);
        return state;
    }
};

TEST_F(CameraTargetTest, ACamerasStateTransformComesBeforeItsNodesInTheObjectTransform) {
    Interface* ip = GetCOREInterface();
    INode* node = ip->CreateObjectNode(new ShearedCamera());
    // Points are row vectors multiplied from the left, so the left factor acts first: the rotation
    // about z, then the move.
    Matrix3 placed = RotateZMatrix(0.5f) * TransMatrix(Point3(1.f, 2.f, 3.f));
    node->SetNodeTM(0, placed);
    Matrix3 shear;
    shear.SetRow(2, Point3(0.5f, -0.25f, 1.f));
    // A point is sheared first, then placed by the node; the world state and the object transform agree.
    const Matrix3 expected = shear * placed;
    const Point3 p(2.f, -1.f, 4.f);
    // The comparison is made on a transformed point and not on matrix entries, with a tolerance
    // for rounding. The sheared point (4, -2, 4) is rotated about z and moved by (1, 2, 3), so its
    // z ends at 7.
    EXPECT_LT(Length(p * node->GetObjTMAfterWSM(0) - p * expected), 1e-4f);
    // EvalWorldState gives a const state, and the cast is there to reach GetTM on it.
    EXPECT_LT(Length(p * *const_cast<ObjectState&>(node->EvalWorldState(0)).GetTM() - p * expected), 1e-4f);
    // Geometry is placed by its node alone.
    INode* mesh = ip->CreateObjectNode(CreateNewTriObject());
    mesh->SetNodeTM(0, placed);
    EXPECT_LT(Length(p * mesh->GetObjTMAfterWSM(0) - p * placed), 1e-4f);
}

// Class ids are finer than kinds: both spot types report SPOT_LGT and both directional types
// DIRECT_LGT, although the five class ids differ. The class descriptor for a type must agree with
// a light constructed with that type.
TEST(LightTest, EachTypeHasItsClassAndReportsItsKindInTheState) {
    struct Case {
        int type;
        Class_ID id;
        LightType kind;
        BOOL spot, dir;
    };
    const Case cases[] = {
        {OMNI_LIGHT, OMNI_LIGHT_CLASS_ID, OMNI_LGT, FALSE, FALSE},
        {TSPOT_LIGHT, SPOT_LIGHT_CLASS_ID, SPOT_LGT, TRUE, FALSE},
        {DIR_LIGHT, DIR_LIGHT_CLASS_ID, DIRECT_LGT, FALSE, TRUE},
        {FSPOT_LIGHT, FSPOT_LIGHT_CLASS_ID, SPOT_LGT, TRUE, FALSE},
        {TDIR_LIGHT, TDIR_LIGHT_CLASS_ID, DIRECT_LGT, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        StdLight light(c.type);
        EXPECT_EQ(light.ClassID(), c.id);
        EXPECT_EQ(light.SuperClassID(), LIGHT_CLASS_ID);
        EXPECT_EQ(light.IsSpot(), c.spot);
        EXPECT_EQ(light.IsDir(), c.dir);
        LightState ls;
        Interval valid = FOREVER;
        ASSERT_EQ(light.EvalLightState(0, valid, &ls), REF_SUCCEED);
        EXPECT_EQ(ls.type, c.kind);
        ClassDesc* cd = GetStdLightDescriptor(c.type);
        EXPECT_EQ(cd->ClassID(), c.id);
        // Create returns an untyped pointer to an object that nothing else refers to yet, so the
        // test has to delete it itself.
        auto* made = static_cast<Animatable*>(cd->Create(FALSE));
        EXPECT_EQ(made->ClassID(), c.id);
        made->DeleteThis();
    }
}

// Switching the light off clears only `on`; the other fields are still filled in. Diffuse is
// deliberately left alone, which shows that turning specular off does not affect it.
TEST(LightTest, SettingsReachTheLightState) {
    StdLight light(FSPOT_LIGHT);
    Point3 colour(0.2f, 0.4f, 0.6f);
    light.SetRGBColor(0, colour);
    light.SetIntensity(0, 3.f);
    light.SetHotspot(0, 20.f);
    light.SetFallsize(0, 30.f);
    light.SetSpotShape(RECT_LIGHT);
    light.SetAspect(0, 2.f);
    light.SetShadow(TRUE);
    light.SetAffectSpecular(FALSE);
    light.SetUseLight(FALSE);
    LightState ls;
    Interval valid = FOREVER;
    light.EvalLightState(0, valid, &ls);
    EXPECT_EQ(ls.color, Color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(ls.intens, 3.f);
    EXPECT_EQ(ls.hotsize, 20.f);
    EXPECT_EQ(ls.fallsize, 30.f);
    EXPECT_EQ(ls.shape, RECT_LIGHT);
    EXPECT_EQ(ls.aspect, 2.f);
    EXPECT_TRUE(ls.shadow);
    EXPECT_FALSE(ls.affectSpecular);
    EXPECT_TRUE(ls.affectDiffuse);
    EXPECT_FALSE(ls.on);
    EXPECT_EQ(light.GetRGBColor(0), Point3(0.2f, 0.4f, 0.6f));
}

TEST(LightTest, AttenuationRangesAreSelectedByNumber) {
    StdLight light;
    const float values[] = {1.f, 2.f, 3.f, 4.f};
    for (int which = 0; which < 4; ++which) {
        light.SetAtten(0, which, values[which]);
    }
    // Reading back starts only after the four writes, so a number that overwrote another one's
    // value would be noticed.
    for (int which = 0; which < 4; ++which) {
        EXPECT_EQ(light.GetAtten(0, which), values[which]);
    }
    // Valid numbers run from 0 to 3. A write to 4 is dropped and a read of 4 gives 0, not the 99
    // just passed.
    light.SetAtten(0, 4, 99.f);
    EXPECT_EQ(light.GetAtten(0, 4), 0.f);
    LightState ls;
    Interval valid = FOREVER;
    light.EvalLightState(0, valid, &ls);
    // The numbers map onto named fields: 0 is the start of near attenuation and 3 the end of far
    // attenuation.
    EXPECT_EQ(ls.nearAttenStart, 1.f);
    EXPECT_EQ(ls.attenEnd, 4.f);
}

TEST(LightTest, TheShadowTypeIsHeldAsAReference) {
    auto* light = new StdLight(OMNI_LIGHT);
    auto* shadow = new ShadowType();
    light->SetShadowGenerator(shadow);
    EXPECT_EQ(light->GetShadowGenerator(), shadow);
    // Clearing the generator destroys the shadow object, after which its pointer may not be used.
    // The handle is therefore taken first, and looking it up later tells whether the object is
    // gone.
    const AnimHandle handle = Animatable::GetHandleByAnim(shadow);
    light->SetShadowGenerator(nullptr);
    // Nothing else held it.
    EXPECT_EQ(Animatable::GetAnimByHandle(handle), nullptr);
    light->DeleteThis();
}

} // namespace

namespace {

using namespace NodesTest;

class LightDescTest : public SceneFixture {};

TEST_F(LightDescTest, UpdateReadsTheLightAtTheRenderTimeAndPlacesItInCameraSpace) {
    auto* light = new StdLight(OMNI_LIGHT);
    Point3 colour(1.f, 0.5f, 0.f);
    light->SetRGBColor(0, colour);
    light->SetIntensity(0, 2.f);
    light->SetAffectSpecular(FALSE);
    INode* node = GetCOREInterface()->CreateObjectNode(light);
    Matrix3 at = TransMatrix(Point3(0.f, 0.f, 10.f));
    node->SetNodeTM(0, at);

    // The description is an object of its own, which the caller ends with DeleteThis.
    ObjLightDesc* desc = light->CreateLightDesc(node);
    ASSERT_NE(desc, nullptr);
    RendContext rc;
    // Update returns 1 when it has read a light from the node. The fields checked below are filled
    // by this call, so it has to come first.
    ASSERT_EQ(desc->Update(0, rc, nullptr, FALSE, FALSE), 1);
    EXPECT_EQ(desc->ls.tm.GetTrans(), Point3(0.f, 0.f, 10.f));
    EXPECT_FALSE(desc->affectSpecular);
    EXPECT_TRUE(desc->uniformScale);
    // Colour and intensity are combined: (1, 0.5, 0) * 2 = (2, 1, 0).
    EXPECT_EQ(desc->LightColor(), Color(2.f, 1.f, 0.f));
    // A camera 5 units up the z axis.
    desc->UpdateViewDepParams(TransMatrix(Point3(0.f, 0.f, -5.f)));
    // The matrix passed in leads from world to camera space, so it is the inverse of the camera's
    // placement, hence the -5. The light at z = 10 lands at 10 - 5 = 5.
    EXPECT_EQ(desc->LightPosition(), Point3(0.f, 0.f, 5.f));
    desc->DeleteThis();

    // This node carries a mesh and not a light, so Update reports 0.
    ObjLightDesc empty(GetCOREInterface()->CreateObjectNode(triangle()));
    EXPECT_EQ(empty.Update(0, rc, nullptr, FALSE, FALSE), 0);
}

TEST_F(LightDescTest, TheDescriptionGivesTheLightsOwnExclusionListWhichAffectsIlluminationByDefault) {
    auto* light = new StdLight(FSPOT_LIGHT);
    INode* node = GetCOREInterface()->CreateObjectNode(light);
    ObjLightDesc* desc = light->CreateLightDesc(node);
    ASSERT_NE(desc, nullptr);
    ExclList* list = desc->GetExclList();
    // Comparing pointers shows that both give the same list and not a copy, so a change made
    // through one is seen through the other.
    ASSERT_EQ(list, light->GetExclList());
    EXPECT_TRUE(list->TestFlag(NT_AFFECT_ILLUM));
    EXPECT_TRUE(list->TestFlag(NT_AFFECT_SHADOWCAST));
    EXPECT_FALSE(light->Include()) << "an empty exclusion list excludes nothing";
    desc->DeleteThis();
}

} // namespace

namespace {

/// What renderers do with a scripted light: follow the delegates to the first built-in light.
Object* resolveScripted(Object* object) {
    // A scripted light answers this interface and a built-in one gives null, which ends the walk.
    // With outer, inner and builtIn the body runs twice. A missing delegate, or one that is not an
    // Object, turns the cast into null, and null is then the result.
    while (object && object->GetInterface(I_MAXSCRIPTPLUGIN)) {
        object = dynamic_cast<Object*>(static_cast<MSPlugin*>(object->GetInterface(I_MAXSCRIPTPLUGIN))->get_delegate());
    }
    return object;
}

TEST(ScriptedLightTest, TheDelegateChainLeadsToTheBuiltInLightAndIsCopiedWithTheLight) {
    auto* builtIn = new StdLight(TSPOT_LIGHT);
    auto* inner = new MSPluginLight(Class_ID(0x1234, 1), builtIn);
    MSPluginLight outer(Class_ID(0x1234, 2), inner);
    EXPECT_EQ(outer.ClassID(), Class_ID(0x1234, 2));
    EXPECT_EQ(outer.GetScriptedDelegate(), inner);
    EXPECT_EQ(resolveScripted(&outer), builtIn);
    EXPECT_EQ(builtIn->GetInterface(I_MAXSCRIPTPLUGIN), nullptr);

    outer.SetIntensity(0, 3.f);
    RemapDir remap;
    auto* copy = static_cast<MSPluginLight*>(outer.Clone(remap));
    EXPECT_EQ(copy->ClassID(), outer.ClassID());
    EXPECT_FLOAT_EQ(copy->GetIntensity(0), 3.f) << "its own settings come along";
    Object* copiedEnd = resolveScripted(copy);
    // The copy is walked to its end, because comparing only the first delegate would miss an inner
    // light that still shared the original built-in one.
    ASSERT_NE(copiedEnd, nullptr);
    EXPECT_NE(copiedEnd, builtIn) << "the delegates are copied too";
    EXPECT_EQ(static_cast<GenLight*>(copiedEnd)->Type(), TSPOT_LIGHT);
    copy->DeleteThis();

    // The built-in light is deleted while `inner` still refers to it. That reference has to be
    // dropped, so that the walk stops at null and does not follow a dangling pointer.
    builtIn->DeleteThis();
    EXPECT_EQ(resolveScripted(&outer), nullptr) << "a chain whose delegate is gone ends in nothing";
}

} // namespace
