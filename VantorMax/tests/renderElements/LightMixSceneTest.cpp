#include "VantorMax/tests/renderElements/ElementsFixture.h"

#include "VantorMax/renderElements/LightMixScene.h"

#include "VantorMaxShared/LightmixModifiable.h"

namespace Tulmar::Vantor {

namespace {

using namespace RenderElementParams;

/// A block with the light material's "emitLight" (162).
ParamBlockDesc2& emitBlockDesc() {
    static ParamBlockDesc2* const desc = [] {
        auto* const made = new ParamBlockDesc2(0, L"emitPb", 0, nullptr, 0);
        made->AddParam(162, L"emitLight", TYPE_BOOL, 0, 0).Default(1);
        return made;
    }();
    return *desc;
}

/// A material that takes the light mix, as the scene-objects plug-in's light material does.
class MixedMtl final : public Mtl, public LightmixModifiable {
public:
    MixedMtl()
        : block(new IParamBlock2(&emitBlockDesc(), this)) {}
    Class_ID ClassID() override { return Class_ID(0x41502, 1); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int) override { return block; }
    void applyLightMix(const AColor&, float multiplier) override { applied.push_back(multiplier); }
    IParamBlock2* block;
    std::vector<float> applied;
};

class LightMixSceneTest : public ElementsFixture {
protected:
    INode* lightNode(LightObject* light) { return GetCOREInterface()->CreateObjectNode(light); }
    static LightSelect group(const std::vector<INode*>& nodes) {
        LightSelect made;
        Stack<OpaqueHandle> handles;
        for (INode* node : nodes) {
            handles.push(OpaqueHandle::of(node));
        }
        made.set(made.includedNodes, handles);
        return made;
    }
    static Point3 rgb(LightObject* light) { return light->GetRGBColor(0); }
};

TEST_F(LightMixSceneTest, RestGroupChangesNothing) {
    auto* const light = new StdLight(OMNI_LIGHT);
    LightSelect rest = group({lightNode(light)});
    rest.set(rest.includeRest, true);
    const float before = light->GetIntensity(0);
    EXPECT_FALSE(applyLightMixToScene(rest, AColor(0.5f, 0.5f, 0.5f, 1.f), 2.f));
    EXPECT_FLOAT_EQ(light->GetIntensity(0), before);
}

TEST_F(LightMixSceneTest, LightsGetIntensityAndColourPhotometricOnesTheirFilter) {
    auto* const standard = new StdLight(OMNI_LIGHT);
    auto* const photometric = new LightscapeLight();
    const float standardBefore = standard->GetIntensity(0);
    const float photometricBefore = photometric->GetIntensity(0);
    const Point3 rgbBefore = rgb(photometric);
    EXPECT_TRUE(applyLightMixToScene(group({lightNode(standard), lightNode(photometric)}),
                                     AColor(0.5f, 1.f, 0.25f, 1.f), 2.f));
    EXPECT_FLOAT_EQ(standard->GetIntensity(0), standardBefore * 2.f);
    EXPECT_FLOAT_EQ(photometric->GetIntensity(0), photometricBefore * 2.f);
    const Point3 standardRgb = rgb(standard);
    EXPECT_FLOAT_EQ(standardRgb.z, 0.25f * 1.f);
    const Point3 filter = photometric->GetRGBFilter(0);
    EXPECT_FLOAT_EQ(filter.x, 0.5f);
    EXPECT_FLOAT_EQ(filter.z, 0.25f);
    EXPECT_EQ(rgb(photometric), rgbBefore);
}

TEST_F(LightMixSceneTest, InstancesOutsideTheGroupKeepTheirLight) {
    auto* const shared = new StdLight(OMNI_LIGHT);
    INode* const a = lightNode(shared);
    INode* const b = GetCOREInterface()->CreateObjectNode(shared);
    INode* const outside = GetCOREInterface()->CreateObjectNode(shared);
    const float before = shared->GetIntensity(0);
    applyLightMixToScene(group({a, b}), AColor(1.f, 1.f, 1.f, 1.f), 3.f);
    EXPECT_EQ(outside->GetObjectRef(), shared);
    EXPECT_NE(a->GetObjectRef(), shared);
    EXPECT_NE(b->GetObjectRef(), shared);
    EXPECT_FLOAT_EQ(shared->GetIntensity(0), before);
    EXPECT_FLOAT_EQ(static_cast<LightObject*>(a->GetObjectRef())->GetIntensity(0), before * 3.f);

    // All instances in the group: nothing is made unique.
    auto* const together = new StdLight(OMNI_LIGHT);
    INode* const c = lightNode(together);
    INode* const d = GetCOREInterface()->CreateObjectNode(together);
    applyLightMixToScene(group({c, d}), AColor(1.f, 1.f, 1.f, 1.f), 2.f);
    EXPECT_EQ(c->GetObjectRef(), together);
    EXPECT_EQ(d->GetObjectRef(), together);
}

TEST_F(LightMixSceneTest, EmittingLightMaterialsApplyTheMixOnce) {
    auto* const emitting = new MixedMtl();
    auto* const dark = new MixedMtl();
    dark->block->SetValue(162, 0, 0);
    INode* const a = lightNode(new StdLight(OMNI_LIGHT));
    INode* const b = lightNode(new StdLight(OMNI_LIGHT));
    INode* const c = lightNode(new StdLight(OMNI_LIGHT));
    a->SetMtl(emitting);
    b->SetMtl(emitting);
    c->SetMtl(dark);
    applyLightMixToScene(group({a, b, c}), AColor(1.f, 1.f, 1.f, 1.f), 4.f);
    EXPECT_EQ(emitting->applied, std::vector<float>{4.f});
    EXPECT_TRUE(dark->applied.empty());
}

TEST_F(LightMixSceneTest, NodesOutsideTheSceneAndOtherRenderersAreSkipped) {
    auto* const light = new StdLight(OMNI_LIGHT);
    INode* const node = lightNode(light);
    const float before = light->GetIntensity(0);
    LightSelect layer = group({node});
    layer.set(layer.includedEnvironments, Stack<OpaqueHandle>{OpaqueHandle(nullptr, 0)});
    GetCOREInterface()->AssignRenderer(RS_Production, nullptr);
    EXPECT_TRUE(applyLightMixToScene(layer, AColor(1.f, 1.f, 1.f, 1.f), 2.f));
    EXPECT_FLOAT_EQ(light->GetIntensity(0), before * 2.f);
    GetCOREInterface()->DeleteNode(node);
    EXPECT_TRUE(getAllINodesAndUniqueObjects(layer.get(layer.includedNodes)).nodes.empty());
}

} // namespace

} // namespace Tulmar::Vantor
