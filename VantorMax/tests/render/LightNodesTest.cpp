/*
 * Builds small host scenes with lights in them and checks what the parser makes of them. Lights of
 * the system's own class become emitting geometry under a ray switch material, while standard and
 * photometric ones become light shaders looked up by node handle. The scene tests add nodes, run
 * parseFull and read the result from the core's scene. newScene replaces the host scene only, so
 * loops over cases also remove the converted groups or build a new core. The other tests call the
 * helpers for step count, intensity, exclude lists and rotation directly.
 */
#include "VantorMax/tests/render/ParserFixture.h"
#include "VantorMax/tests/support/LightDoubles.h"
#include "VantorMax/tests/support/PluginCamera.h"
#include "VantorMax/tests/support/TestScenes.h"

#include "VantorMax/parsers/LightNodes.h"
#include "VantorMax/parsers/MaxLight.h"
#include "VantorMax/maxApi/ReferenceManager.h"

#include "VantorMaxUtils/Light/Light.h"
#include "VantorMaxUtils/Light/LightParams.h"

#include "maxsdk/Light.h"
#include "maxsdk/LightObjDesc.h"
#include "maxsdk/MaxScript.h"
#include "maxsdk/ObjectTri.h"
#include "maxsdk/StdMaps.h"

#include "iparamb2.h"

#include "vantor/scene/IScene.h"
#include "vantor/core/Core.h"
#include "vantor/props/SimpleSettings.h"
#include "vantor/render/FrameBuffer.h"
#include "vantor/scene/MaterialHandle.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

namespace Tulmar::Vantor {

namespace {

const Class_ID LIGHT_ID(0x423045e5, 0x294c5879);

/// A light of a class no conversion takes (a skylight).
class OtherLight final : public StdLight {
public:
    Class_ID ClassID() override { return Class_ID(0x7bf61478, 0x522e4705); }
};

} // namespace

class LightNodesTest : public ParserFixture {
protected:
    void SetUp() override {
        ParserFixture::SetUp();
        // Has to come before the first newPluginLight, which asks for a light by class id. A fatal
        // failure in SetUp keeps the test body from running.
        ASSERT_TRUE(TestSupport::registerPluginClasses());
    }

    /// A node of the system's light with the values set, by ParamID.
    INode* addOwnLight(const wchar_t* name, const std::vector<std::pair<ParamID, float>>& values = {}) {
        ::Object* const light = TestSupport::newPluginLight(LIGHT_ID);
        IParamBlock2* const pb = light->GetParamBlock(0);
        for (const auto& [id, value] : values) {
            // The tables give each value as a float, but the block stores by declared type: a 2.f
            // meant for an integer parameter has to go in as the int 2.
            if (pb->GetParameterType(id) == TYPE_FLOAT || pb->GetParameterType(id) == TYPE_WORLD) {
                pb->SetValue(id, 0, value);
            } else {
                pb->SetValue(id, 0, int(value));
            }
        }
        return addNode(name, light);
    }

    IScene& scene() { return *mCore->getScene(); }

    /// An empty host scene, which the parse walks from its new root.
    void newScene() {
        MaxStandIn::resetScene();
        // The reset puts a new root in place, so the parameters must be updated before the next
        // parse.
        mParams.sceneRoot = GetCOREInterface()->GetRootNode();
    }

    /// The one group of the scene; fails when there is not exactly one.
    SharedPtr<IGeometryGroup> onlyGroup() {
        const Stack<SharedPtr<IGeometryGroup>> groups = scene().geometryGroups();
        // A non-fatal check, since fatal ones cannot be used in a function that returns a value.
        // An empty scene gives null, so callers assert on the result before they use it.
        EXPECT_EQ(groups.size(), 1);
        return groups.empty() ? nullptr : groups[0];
    }

    static const NativeMtlData& baseOf(const IInstance& instance) {
        // Casting to references makes an unexpected material type throw and fail the test. The
        // result refers into the material, so the group must stay alive while it is read.
        const auto& switcher = dynamic_cast<const RaySwitcherMtlHandle&>(*instance.materials()[0]);
        return dynamic_cast<const NativeMtlHandle&>(*switcher.data().get(switcher.data().baseMaterial)).data();
    }
};

TEST_F(LightNodesTest, ASphereLightBecomesTheUnitSphereScaledByItsWidthUnderAnEmittingRaySwitch) {
    INode* const node = addOwnLight(L"Bulb", {{LIGHT_WIDTH, 10.f}, {LIGHT_OCCLUDE_OTHER_LIGHTS, 0.f}});
    Matrix3 tm;
    tm.SetTrans(Point3(1.f, 2.f, 3.f));
    node->SetNodeTM(0, tm);
    mParser->parseFull(RenderSelectedFilter());

    const SharedPtr<IGeometryGroup> group = onlyGroup();
    ASSERT_TRUE(group);
    ASSERT_EQ(group->spheres().size(), 1);
    EXPECT_EQ(group->spheres()[0], (SpherePrimitive{Pos(0.f, 0.f, 0.f), 1.f, 0}));
    EXPECT_EQ(group->meshCount(), 0);
    ASSERT_EQ(group->instances().size(), 1);
    const IInstance& instance = *group->instances()[0];
    // The size sits in the transform and not in the primitive: a unit sphere under axes of length
    // 10 has a radius of 10, so the width acts as the radius.
    const AffineTm placed = instance.transform().first();
    for (i32 a = 0; a < 3; ++a) {
        EXPECT_NEAR(length(placed.axis(a)), 10.f, 1e-5f);
    }
    EXPECT_EQ(placed.translationPart(), Pos(1.f, 2.f, 3.f));

    const NativeMtlData& data = baseOf(instance);
    const CommonMtlData common = data.get(data.common);
    EXPECT_EQ(common.get(common.name), String(u"light_Bulb"));
    // Occluding other lights was switched off above, and that shows as plain white here.
    EXPECT_EQ(common.get(common.occlusion), ColorOrMap(Rgb(1.f, 1.f, 1.f, 1.f)));
    const EmissionData emission = data.get(data.emission);
    EXPECT_TRUE(emits(emission));
    ASSERT_EQ(emission.get(emission.positions).size(), 1) << "one step without motion blur";
    // The first three numbers are the node's translation, so the emission carries the light's
    // position itself as well as the instance.
    EXPECT_EQ(emission.get(emission.positions)[0], (StaticArray<f32, 4>{1.f, 2.f, 3.f, 1.f}));
    EXPECT_EQ(emission.get(emission.rotations).size(), 1);
    // Asked of the outer ray switch and not of its base, which means the switch has to pass on
    // that its base emits.
    EXPECT_TRUE(instance.materials()[0]->hasEmission());
}

TEST_F(LightNodesTest, ShapesWithoutSizeAreSkippedAndOddlyScaledOrMappedSpheresUseTheShapeMesh) {
    // Shape 1 is the rectangle and 2 the disk. A rectangle without height has no area and is
    // dropped, while a disk converts with height 0. The last case keeps the default sphere but
    // stretches its node, which a sphere primitive with a single radius cannot follow.
    const struct {
        const char* what;
        std::vector<std::pair<ParamID, float>> values;
        bool squashed;
        i32 groups;
        i32 meshes;
    } cases[] = {
        {"a rectangle of height 0 is skipped", {{LIGHT_SHAPE, 1.f}, {LIGHT_HEIGHT, 0.f}}, false, 0, 0},
        {"a disk of height 0 converts", {{LIGHT_SHAPE, 2.f}, {LIGHT_HEIGHT, 0.f}}, false, 1, 1},
        {"a light that is off is skipped", {{LIGHT_ON, 0.f}}, false, 0, 0},
        {"a non-uniformly scaled sphere uses its mesh", {}, true, 1, 1},
    };
    for (const auto& c : cases) {
        newScene();
        INode* const node = addOwnLight(L"L", c.values);
        if (c.squashed) {
            Matrix3 tm;
            // Twice as long along y as along x and z.
            tm.SetScale(Point3(1.f, 2.f, 1.f));
            node->SetNodeTM(0, tm);
        }
        mParser->parseFull(RenderSelectedFilter());
        const Stack<SharedPtr<IGeometryGroup>> groups = scene().geometryGroups();
        ASSERT_EQ(groups.size(), c.groups) << c.what;
        // Guards the index: cases that expect no group have nothing at position 0.
        if (c.groups > 0) {
            EXPECT_EQ(groups[0]->meshCount(), c.meshes) << c.what;
            EXPECT_TRUE(groups[0]->spheres().empty()) << c.what;
            EXPECT_EQ(groups[0]->instances().size(), 1) << c.what;
        }
        // Skipping a light for its height or its switch is silent, unlike skipping one for zero
        // scale.
        EXPECT_TRUE(shownMessages().empty()) << c.what;
        // The loop walks the list fetched above, not the scene's own, so removing groups while it
        // runs is fine. Without it the next case would count these groups too.
        for (const SharedPtr<IGeometryGroup>& group : groups) {
            scene().removeObject(*group);
        }
    }
}

TEST_F(LightNodesTest, AZeroScaleLightIsReportedAndSkipped) {
    INode* const node = addOwnLight(L"Flat");
    Matrix3 zero;
    zero.SetScale(Point3(0.f, 0.f, 0.f));
    node->SetNodeTM(0, zero);
    mParser->parseFull(RenderSelectedFilter());

    EXPECT_TRUE(scene().geometryGroups().empty());
    // The user is told about a scale of zero, with the node's name in the text and an action for
    // selecting it.
    const LogMessage* const message = findMessage(17);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text.asUtf8(), "Vantor Light with zero scale will be ignored.\nOffending scene node: Flat");
    ASSERT_EQ(message->actions.size(), 1);
    EXPECT_EQ(message->actions[0].caption, String(u"Select light"));
}

TEST_F(LightNodesTest, StandardAndPhotometricLightsBecomeAdaptersAndOtherLightsNothing) {
    INode* const omni = addNode(L"Omni", new StdLight(OMNI_LIGHT));
    INode* const photometric = addNode(L"Photometric", new TestSupport::PhotometricLight());
    INode* const other = addNode(L"Sky", new OtherLight());
    auto* const off = new StdLight(OMNI_LIGHT);
    // The same class as the omni above, so only the switch can be the reason why this node gets no
    // shader.
    off->SetUseLight(FALSE);
    INode* const dark = addNode(L"Off", off);
    mParser->parseFull(RenderSelectedFilter());

    // Four nodes, two shaders: the unknown class and the light that is off leave no entry.
    EXPECT_EQ(scene().lightShaderCount(), 2);
    auto* const omniLight = dynamic_cast<MaxLight*>(scene().lightShader(OpaqueHandle::of(omni)).get());
    ASSERT_NE(omniLight, nullptr);
    EXPECT_EQ(omniLight->scale(), 1.f);
    EXPECT_TRUE(omniLight->usable());
    auto* const photometricLight = dynamic_cast<MaxLight*>(scene().lightShader(OpaqueHandle::of(photometric)).get());
    ASSERT_NE(photometricLight, nullptr);
    // Photometric intensities are scaled by 1/33, standard ones by 1.
    EXPECT_FLOAT_EQ(photometricLight->scale(), 0.030303031f);
    EXPECT_FALSE(scene().lightShader(OpaqueHandle::of(other)));
    EXPECT_FALSE(scene().lightShader(OpaqueHandle::of(dark)));
    // The registry is keyed by the node's animatable handle, and the node of a class that is not
    // converted must not be entered as a light.
    EXPECT_TRUE(mParser->registry().isLightObject(Animatable::GetHandleByAnim(omni)));
    EXPECT_FALSE(mParser->registry().isLightObject(Animatable::GetHandleByAnim(other)));
}

TEST_F(LightNodesTest, AFloorLitByAnOmniOrByTheSystemsLightRendersBrighterThanWithoutLight) {
    // The render core's default camera looks down -Z from the origin; the floor fills the view at z = -10.
    const auto floorLight = [this](const std::function<::Object*()>& makeLight, const Point3& position) {
        // A new scene and render core per case.
        newScene();
        // The parser was built on the old core and goes before that core is replaced. The new one
        // is made after newScene, so it gets parameters that name the new root.
        mParser.reset();
        mCore = Core::createInstance(makeShared<SimpleSettings>(), nullptr, u"Main1");
        mParser = std::make_unique<SceneParser>(*mCore, mParams, *mReferences, nullptr);
        TriObject* const floor = CreateNewTriObject();
        TestSupport::buildQuad(floor->GetMesh(), 0.f);
        Matrix3 tm;
        tm.SetScale(Point3(100.f, 100.f, 1.f));
        // SetTrans writes the translation alone, so the offset is not multiplied by the scale of
        // 100 and the floor ends up at z = -10.
        tm.SetTrans(Point3(-50.f, -50.f, -10.f));
        addNode(L"Floor", floor)->SetNodeTM(0, tm);
        // An empty function counts as false, which is how the dark case asks for a scene without a
        // light.
        if (::Object* const light = makeLight ? makeLight() : nullptr) {
            Matrix3 at;
            at.SetTrans(position);
            addNode(L"Light", light)->SetNodeTM(0, at);
        }
        mParser->parseFull(RenderSelectedFilter());
        mCore->getFrameBuffer()->resize({8, 8});
        mCore->render();
        // A pixel next to the centre of the 8 by 8 image; its three channels are averaged into one
        // brightness.
        const Rgb pixel = mCore->getFrameBuffer()->getStoredPixel(FrameBufferChannel::BEAUTY, {4, 4});
        return (pixel.r + pixel.g + pixel.b) / 3.f;
    };
    // The unlit picture is the yardstick, so the test does not assume that it is black.
    const f32 dark = floorLight({}, Point3());
    const f32 bulb = floorLight(
        [] {
            ::Object* const own = TestSupport::newPluginLight(LIGHT_ID);
            own->GetParamBlock(0)->SetValue(LIGHT_WIDTH, 0, 0.5f);
            return own;
        },
        Point3(0.f, 0.f, -5.f));
    const f32 omni = floorLight([] { return new StdLight(OMNI_LIGHT); }, Point3(0.f, 0.f, -5.f));
    // The margin of 0.001 keeps rounding differences from passing as light.
    EXPECT_GT(omni, dark + 1e-3f) << "the omni reaches the floor through its adapter";
    EXPECT_GT(bulb, dark + 1e-3f) << "the system's light emits from its sphere";
}

TEST_F(LightNodesTest, EmissionStepsFollowTheTransformSegmentsAndNoSegmentsGiveOneStep) {
    RenderParams::MotionBlur blur;
    blur.intervalStart = -80;
    blur.intervalEnd = 80;
    // Valid at time 0 alone, which does not cover the blur interval from -80 to 80, so the
    // transform counts as changing. FOREVER covers it.
    const Interval moving(0, 0);
    const struct {
        bool blurOn;
        i32 segments;
        Interval valid;
        // Segments have one step more than their number: 2 segments give 3 steps and 0 give 1.
        // With blur off or a transform that never changes, one step is enough whatever the segment
        // count.
        i32 steps;
    } cases[] = {{true, 2, moving, 3}, {true, 0, moving, 1}, {false, 2, moving, 1}, {true, 2, FOREVER, 1}};
    for (const auto& c : cases) {
        blur.geometryBlur = c.blurOn;
        blur.transformSegments = c.segments;
        EXPECT_EQ(lightStepCount(blur, c.valid), c.steps) << c.blurOn << " " << c.segments;
    }
}

TEST_F(LightNodesTest, ADirectionalLightSeenDirectlyGetsANonDirectionalCopyAndMappedSpheresTheirMesh) {
    for (const bool fake : {true, false}) {
        newScene();
        // The flag turns into 1.f or 0.f in the value table, and addOwnLight stores it by the
        // parameter's declared type.
        addOwnLight(L"Panel", {{LIGHT_SHAPE, 1.f}, {LIGHT_DIRECTIONALITY, 0.5f}, {LIGHT_NONDIRECTIONAL_FAKE, fake}});
        mParser->parseFull(RenderSelectedFilter());
        const SharedPtr<IGeometryGroup> group = onlyGroup();
        ASSERT_TRUE(group);
        const auto& switcher = dynamic_cast<const RaySwitcherMtlHandle&>(*group->instances()[0]->materials()[0]);
        // This slot is filled only when a separate look for directly seen light is wanted;
        // otherwise it stays null.
        const SharedPtr<IMaterialHandle> direct = switcher.data().get(switcher.data().directMaterial);
        ASSERT_EQ(direct != nullptr, fake);
        if (fake) {
            // The copy is there to be looked at: it has no directionality and no profile, and it
            // is marked as giving no light, which leaves the lighting to the base material.
            const NativeMtlData& copy = dynamic_cast<const NativeMtlHandle&>(*direct).data();
            const EmissionData emission = copy.get(copy.emission);
            EXPECT_EQ(emission.get(emission.directionality), 0.f);
            EXPECT_FALSE(emission.get(emission.profile));
            EXPECT_TRUE(emission.get(emission.noLightEmission));
        }
        // The base keeps its directionality of 0.5 in both rounds, so the copy does not change how
        // the panel lights the scene.
        const EmissionData own = baseOf(*group->instances()[0]).get(baseOf(*group->instances()[0]).emission);
        EXPECT_EQ(own.get(own.directionality), 0.5f);
        // onlyGroup expects exactly one group, so this one goes before the next round.
        scene().removeObject(*group);
    }

    newScene();
    // Colour mode 2 takes the light's colour from the map that is set further down.
    INode* const mapped = addOwnLight(L"Mapped", {{LIGHT_COLOR_MODE, 2.f}});
    Texmap* checker = nullptr;
    // Looks the checker up among the registered classes and creates it through its descriptor, as
    // the host would.
    for (ClassDesc* const cd : MaxStandIn::mtlAreaClasses()) {
        if (cd->SuperClassID() == TEXMAP_CLASS_ID && cd->ClassID() == CHECKER_CLASS_ID) {
            checker = static_cast<Texmap*>(cd->Create(FALSE));
        }
    }
    ASSERT_NE(checker, nullptr);
    mapped->GetObjectRef()->GetParamBlock(0)->SetValue(LIGHT_TEXMAP, 0, static_cast<ReferenceTarget*>(checker));
    mParser->parseFull(RenderSelectedFilter());
    const SharedPtr<IGeometryGroup> group = onlyGroup();
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->spheres().empty());
    EXPECT_EQ(group->meshCount(), 1) << "a sphere whose colour is another map than the colour map";
}

TEST_F(LightNodesTest, TheLightsIntensityFollowsItsStoredUnitsAndKelvinPeaksAtOne) {
    int unitType = 0;
    float unitScale = 1.f;
    // The master unit is global to the host, so it is saved here and put back at the end. The
    // checks in between are non-fatal, as a fatal one would leave before that.
    GetCOREInterface()->GetMasterUnitInfo(&unitType, &unitScale);
    // Ten millimetres per system unit.
    GetCOREInterface()->SetMasterUnitInfo(UNITS_CENTIMETERS, 1.f);
    auto* const light = static_cast<Light*>(TestSupport::newPluginLight(LIGHT_ID));
    // Unit 0 passes the 1000 through unchanged. For the same area, unit 2 gives pi times the
    // result of unit 1 (46.604664 * 3.14159 = 146.413). Unit 3 does not depend on the area: 100
    // and 7 give the same number.
    const struct {
        int units;
        f32 area;
        f32 expected;
    } cases[] = {{0, 100.f, 1000.f}, {1, 100.f, 46.604664f}, {2, 100.f, 146.41286f}, {3, 100.f, 0.46604668f},
                 {3, 7.f, 0.46604668f}};
    for (const auto& c : cases) {
        // The tolerance grows with the expected value, which ranges from below 1 to 1000.
        EXPECT_NEAR(light->convertIntensity(c.units, c.area, 1000.f), c.expected, c.expected * 1e-5f) << c.units;
    }
    // Colour mode 1 derives the colour from the temperature, here 6500.
    light->GetParamBlock(0)->SetValue(LIGHT_COLOR_MODE, 0, 1);
    light->GetParamBlock(0)->SetValue(LIGHT_BLACKBODY_TEMP, 0, 6500.f);
    Texmap* map = nullptr;
    Point3 color;
    f32 intensity = 0.f;
    // Starts at FOREVER because evaluation in the host narrows a validity interval and does not
    // widen it.
    Interval valid = FOREVER;
    light->evalEmission(0, 100.f, map, color, intensity, valid);
    // The largest component has to be 1, so the temperature sets the tint and leaves the strength
    // to the intensity.
    EXPECT_NEAR(std::max({color.x, color.y, color.z}), 1.f, 1e-6f);
    GetCOREInterface()->SetMasterUnitInfo(unitType, unitScale);
    // The light was never put into a node, so nothing refers to it and it has to be disposed of
    // here.
    light->MaybeAutoDelete();
}

TEST_F(LightNodesTest, TheScriptedExcludeListNamesTheNodeByItsHandleNeverByItsName) {
    // Put into a script as a quoted string, this name would end the string early and the rest
    // would run as a command.
    INode* const node = addNode(L"x\" ; deleteFile \"y", new StdLight(OMNI_LIGHT));
    INode* const lit = addNode(L"Lit", new StdLight(OMNI_LIGHT));
    MaxStandIn::resetScripts();
    // Both scripts must begin with this line, which finds the node by its number and contains no
    // user text.
    const std::wstring find = L"l = maxOps.getNodeByHandle " + std::to_wstring(node->GetHandle()) + L"\n";
    FPValue list;
    Tab<INode*> nodes;
    nodes.SetCount(1);
    nodes[0] = lit;
    list.Load(TYPE_INODE_TAB_BV, &nodes);
    // Only the exclude query gets an answer. The include query finds none, so the function goes on
    // to the second script and reports include as false.
    MaxStandIn::setScriptResult((find + L"l.excludeList").c_str(), list);

    const ExcludedNodes excluded = getScriptedLightExcludeList(node);
    EXPECT_FALSE(excluded.include);
    EXPECT_EQ(excluded.nodes, Stack<OpaqueHandle>{OpaqueHandle::of(lit)});
    ASSERT_EQ(MaxStandIn::executedScripts().size(), 2u) << "the include list first, then the exclude list";
    for (const MaxStandIn::ExecutedScript& script : MaxStandIn::executedScripts()) {
        EXPECT_EQ(script.text.find(L"deleteFile"), std::wstring::npos);
        // A backward search limited to position 0 succeeds only if the text starts with the
        // prefix.
        EXPECT_EQ(script.text.rfind(find, 0), 0u);
    }
    MaxStandIn::resetScripts();
    // With the scripted answers gone, neither query yields nodes, and the result is the default
    // value and not an error.
    EXPECT_EQ(getScriptedLightExcludeList(node), ExcludedNodes()) << "a script that answers no node list";
}

TEST_F(LightNodesTest, DeletingALightInAnUpdateRemovesItsShaderAndMarksTheLightsChanged) {
    INode* const omni = addNode(L"Omni", new StdLight(OMNI_LIGHT));
    mParser->parseFull(RenderSelectedFilter());
    ASSERT_TRUE(scene().lightShader(OpaqueHandle::of(omni)));
    // Cleared after the full parse, so that a set flag below can only come from the update.
    mReferences->lightsChanged = false;
    const AnimHandle handle = Animatable::GetHandleByAnim(omni);
    // The node stays in the host scene; it counts as deleted because its handle is in the list of
    // deleted ones. The handle alone must be enough to find and remove the shader.
    mParser->parseScene(SceneParser::OrderedNodes(), {}, {}, {handle}, RenderSelectedFilter());
    EXPECT_FALSE(scene().lightShader(OpaqueHandle::of(omni)));
    EXPECT_TRUE(mReferences->lightsChanged);
    // The registry must forget the handle along with the shader.
    EXPECT_FALSE(mParser->registry().isLightObject(handle));
}

TEST_F(LightNodesTest, ALoadedIesProfileGoesIntoTheEmissionOnlyWhileIesIsOn) {
    // The process id keeps test runs at the same time from sharing a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vantor-light-nodes-" + std::to_string(::getpid()) + ".ies");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a parse reads it. The 3 and 1 in the header announce three vertical angles and one
    // horizontal one, matching 0 45 90 and 0, followed by three intensities.
    std::ofstream(file, std::ios::binary) << "IESNA:LM-63-2002\r\nTILT=NONE\r\n1 1000 2 3 1 1 2 0.1 0.1 0\r\n"
                                              "1 1 18\r\n0 45 90\r\n0\r\n100 60 20\r\n";
    for (const bool on : {true, false}) {
        newScene();
        INode* const node = addOwnLight(L"Ies", {{LIGHT_IES_ON, on}});
        // The file is set in both rounds, so the switch is the only difference between them.
        node->GetObjectRef()->GetParamBlock(0)->SetValue(LIGHT_IES_FILE, 0, file.wstring().c_str());
        mParser->parseFull(RenderSelectedFilter());
        const SharedPtr<IGeometryGroup> group = onlyGroup();
        ASSERT_TRUE(group);
        const NativeMtlData& data = baseOf(*group->instances()[0]);
        const EmissionData emission = data.get(data.emission);
        EXPECT_EQ(emission.get(emission.profile) != nullptr, on);
        // With the switch off, the sharpness is 0 and not left at the 1 it has when a profile is
        // in use.
        EXPECT_EQ(emission.get(emission.iesSharpness), on ? 1.f : 0.f);
        const auto& switcher = dynamic_cast<const RaySwitcherMtlHandle&>(*group->instances()[0]->materials()[0]);
        EXPECT_EQ(switcher.data().get(switcher.data().directMaterial) != nullptr, on)
            << "directly visible rays see a copy without the profile";
        scene().removeObject(*group);
    }
    std::filesystem::remove(file);
}

TEST_F(LightNodesTest, RotationOfAShearedTransformIsOrthonormalAndKeepsItsTranslation) {
    // The off-diagonal entries 0.7, 0.1, 0.3 and 0.4 tilt the axes against each other, so dividing
    // each axis by its length would not give a rotation.
    const AffineTm sheared(2.f, 0.7f, 0.f, 5.f, 0.1f, 1.f, 0.3f, -2.f, 0.f, 0.4f, 3.f, 7.f);
    const AffineTm rotation = rotationOfTransform(sheared);
    for (i32 a = 0; a < 3; ++a) {
        for (i32 b = 0; b < 3; ++b) {
            // An axis with itself must give 1 and two different axes 0, which checks unit length
            // and right angles in one go.
            EXPECT_NEAR(dot(rotation.axis(a), rotation.axis(b)), a == b ? 1.f : 0.f, 1e-3f) << a << b;
        }
    }
    // Compared exactly: the translation is to be carried over and not computed again.
    EXPECT_EQ(rotation.translationPart(), sheared.translationPart());
}

} // namespace Tulmar::Vantor
