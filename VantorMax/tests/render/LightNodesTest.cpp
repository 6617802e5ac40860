#include "VantorMax/tests/render/ParserFixture.h"
#include "VantorMax/tests/support/PluginCamera.h"
#include "VantorMax/tests/support/TestScenes.h"

#include "VantorMax/parsers/LightNodes.h"
#include "VantorMax/parsers/MaxLight.h"

#include "VantorMaxUtils/Light/LightParams.h"

#include "maxsdk/Light.h"
#include "maxsdk/LightObjDesc.h"
#include "maxsdk/ObjectTri.h"

#include "iparamb2.h"

#include "vantor/scene/IScene.h"
#include "vantor/core/Core.h"
#include "vantor/props/SimpleSettings.h"
#include "vantor/render/FrameBuffer.h"
#include "vantor/scene/MaterialHandle.h"

#include <cmath>
#include <functional>

namespace Tulmar::Vantor {

namespace {

const Class_ID LIGHT_ID(0x423045e5, 0x294c5879);

/// A photometric light: a standard light of a class of its own that answers the photometric interface.
class PhotometricLight final : public StdLight, public BaseInterface {
public:
    Class_ID ClassID() override { return Class_ID(0x32375fcc, 0xb025cf0); }
    Interface_ID GetID() override { return Interface_ID(0x30331006, 0x2454bd3); }
    using StdLight::GetInterface;
    BaseInterface* GetInterface(const Interface_ID id) override {
        return id == GetID() ? static_cast<BaseInterface*>(this) : StdLight::GetInterface(id);
    }
};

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
        ASSERT_TRUE(TestSupport::registerPluginClasses());
    }

    /// A node of the system's light with the values set, by ParamID.
    INode* addOwnLight(const wchar_t* name, const std::vector<std::pair<ParamID, float>>& values = {}) {
        ::Object* const light = TestSupport::newPluginLight(LIGHT_ID);
        IParamBlock2* const pb = light->GetParamBlock(0);
        for (const auto& [id, value] : values) {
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
        mParams.sceneRoot = GetCOREInterface()->GetRootNode();
    }

    /// The one group of the scene; fails when there is not exactly one.
    SharedPtr<IGeometryGroup> onlyGroup() {
        const Stack<SharedPtr<IGeometryGroup>> groups = scene().geometryGroups();
        EXPECT_EQ(groups.size(), 1);
        return groups.empty() ? nullptr : groups[0];
    }

    static const NativeMtlData& baseOf(const IInstance& instance) {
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
    const AffineTm placed = instance.transform().first();
    for (i32 a = 0; a < 3; ++a) {
        EXPECT_NEAR(length(placed.axis(a)), 10.f, 1e-5f);
    }
    EXPECT_EQ(placed.translationPart(), Pos(1.f, 2.f, 3.f));

    const NativeMtlData& data = baseOf(instance);
    const CommonMtlData common = data.get(data.common);
    EXPECT_EQ(common.get(common.name), String(u"light_Bulb"));
    EXPECT_EQ(common.get(common.occlusion), ColorOrMap(Rgb(1.f, 1.f, 1.f, 1.f)));
    const EmissionData emission = data.get(data.emission);
    EXPECT_TRUE(emits(emission));
    ASSERT_EQ(emission.get(emission.positions).size(), 1) << "one step without motion blur";
    EXPECT_EQ(emission.get(emission.positions)[0], (StaticArray<f32, 4>{1.f, 2.f, 3.f, 1.f}));
    EXPECT_EQ(emission.get(emission.rotations).size(), 1);
    EXPECT_TRUE(instance.materials()[0]->hasEmission());
}

TEST_F(LightNodesTest, ShapesWithoutSizeAreSkippedAndOddlyScaledOrMappedSpheresUseTheShapeMesh) {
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
            tm.SetScale(Point3(1.f, 2.f, 1.f));
            node->SetNodeTM(0, tm);
        }
        mParser->parseFull(RenderSelectedFilter());
        const Stack<SharedPtr<IGeometryGroup>> groups = scene().geometryGroups();
        ASSERT_EQ(groups.size(), c.groups) << c.what;
        if (c.groups > 0) {
            EXPECT_EQ(groups[0]->meshCount(), c.meshes) << c.what;
            EXPECT_TRUE(groups[0]->spheres().empty()) << c.what;
            EXPECT_EQ(groups[0]->instances().size(), 1) << c.what;
        }
        EXPECT_TRUE(shownMessages().empty()) << c.what;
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
    const LogMessage* const message = findMessage(17);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text.asUtf8(), "Vantor Light with zero scale will be ignored.\nOffending scene node: Flat");
    ASSERT_EQ(message->actions.size(), 1);
    EXPECT_EQ(message->actions[0].caption, String(u"Select light"));
}

TEST_F(LightNodesTest, StandardAndPhotometricLightsBecomeAdaptersAndOtherLightsNothing) {
    INode* const omni = addNode(L"Omni", new StdLight(OMNI_LIGHT));
    INode* const photometric = addNode(L"Photometric", new PhotometricLight());
    INode* const other = addNode(L"Sky", new OtherLight());
    auto* const off = new StdLight(OMNI_LIGHT);
    off->SetUseLight(FALSE);
    INode* const dark = addNode(L"Off", off);
    mParser->parseFull(RenderSelectedFilter());

    EXPECT_EQ(scene().lightShaderCount(), 2);
    auto* const omniLight = dynamic_cast<MaxLight*>(scene().lightShader(OpaqueHandle::of(omni)).get());
    ASSERT_NE(omniLight, nullptr);
    EXPECT_EQ(omniLight->scale(), 1.f);
    EXPECT_TRUE(omniLight->usable());
    auto* const photometricLight = dynamic_cast<MaxLight*>(scene().lightShader(OpaqueHandle::of(photometric)).get());
    ASSERT_NE(photometricLight, nullptr);
    EXPECT_FLOAT_EQ(photometricLight->scale(), 0.030303031f);
    EXPECT_FALSE(scene().lightShader(OpaqueHandle::of(other)));
    EXPECT_FALSE(scene().lightShader(OpaqueHandle::of(dark)));
    EXPECT_TRUE(mParser->registry().isLightObject(Animatable::GetHandleByAnim(omni)));
    EXPECT_FALSE(mParser->registry().isLightObject(Animatable::GetHandleByAnim(other)));
}

TEST_F(LightNodesTest, AFloorLitByAnOmniOrByTheSystemsLightRendersBrighterThanWithoutLight) {
    // The render core's default camera looks down -Z from the origin; the floor fills the view at z = -10.
    const auto floorLight = [this](const std::function<::Object*()>& makeLight, const Point3& position) {
        // A new scene and render core per case.
        newScene();
        mParser.reset();
        mCore = Core::createInstance(makeShared<SimpleSettings>(), nullptr, u"Main1");
        mParser = std::make_unique<SceneParser>(*mCore, mParams, *mReferences, nullptr);
        TriObject* const floor = CreateNewTriObject();
        TestSupport::buildQuad(floor->GetMesh(), 0.f);
        Matrix3 tm;
        tm.SetScale(Point3(100.f, 100.f, 1.f));
        tm.SetTrans(Point3(-50.f, -50.f, -10.f));
        addNode(L"Floor", floor)->SetNodeTM(0, tm);
        if (::Object* const light = makeLight ? makeLight() : nullptr) {
            Matrix3 at;
            at.SetTrans(position);
            addNode(L"Light", light)->SetNodeTM(0, at);
        }
        mParser->parseFull(RenderSelectedFilter());
        mCore->getFrameBuffer()->resize({8, 8});
        mCore->render();
        const Rgb pixel = mCore->getFrameBuffer()->getStoredPixel(FrameBufferChannel::BEAUTY, {4, 4});
        return (pixel.r + pixel.g + pixel.b) / 3.f;
    };
    const f32 dark = floorLight({}, Point3());
    const f32 bulb = floorLight(
        [] {
            ::Object* const own = TestSupport::newPluginLight(LIGHT_ID);
            own->GetParamBlock(0)->SetValue(LIGHT_WIDTH, 0, 0.5f);
            return own;
        },
        Point3(0.f, 0.f, -5.f));
    const f32 omni = floorLight([] { return new StdLight(OMNI_LIGHT); }, Point3(0.f, 0.f, -5.f));
    EXPECT_GT(omni, dark + 1e-3f) << "the omni reaches the floor through its adapter";
    EXPECT_GT(bulb, dark + 1e-3f) << "the system's light emits from its sphere";
}

TEST_F(LightNodesTest, RotationOfAShearedTransformIsOrthonormalAndKeepsItsTranslation) {
    const AffineTm sheared(2.f, 0.7f, 0.f, 5.f, 0.1f, 1.f, 0.3f, -2.f, 0.f, 0.4f, 3.f, 7.f);
    const AffineTm rotation = rotationOfTransform(sheared);
    for (i32 a = 0; a < 3; ++a) {
        for (i32 b = 0; b < 3; ++b) {
            EXPECT_NEAR(dot(rotation.axis(a), rotation.axis(b)), a == b ? 1.f : 0.f, 1e-3f) << a << b;
        }
    }
    EXPECT_EQ(rotation.translationPart(), sheared.translationPart());
}

} // namespace Tulmar::Vantor
