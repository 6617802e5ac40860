/*
 * Checks what happens when a light mix layer, meaning a colour and a multiplier for a group of
 * lights and environment slots, is written back into the scene. The tests build a LightSelect from
 * node or slot handles, call applyLightMixToScene() and read the lights, materials or background
 * maps afterwards. One fixture covers lights and light materials. A derived one adds the plug-in
 * classes and the renderer's background block for environment slots. The last test reaches the
 * same function through a frame-buffer channel.
 */
#include "VantorMax/tests/renderElements/ElementsFixture.h"

#include "VantorMax/renderElements/LightMixScene.h"
#include "VantorMax/tests/support/PluginCamera.h"

#include "VantorMaxShared/LightmixModifiable.h"
#include "VantorMaxShared/RendererBackground.h"
#include "VantorMaxShared/TexmapHelpers.h"


namespace Tulmar::Vantor {

namespace {

using namespace RenderElementParams;

/// A block with the light material's "emitLight" (162).
ParamBlockDesc2& emitBlockDesc() {
    // The descriptor is built on first use and then shared by every MixedMtl. The value defaults
    // to 1, so a new material emits until a test sets it to 0.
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
    // Only the multiplier is recorded, one entry per call, so the length of the list tells how
    // often the mix reached this material.
    void applyLightMix(const AColor&, float multiplier) override { applied.push_back(multiplier); }
    IParamBlock2* block;
    std::vector<float> applied;
};

class LightMixSceneTest : public ElementsFixture {
public:
    INode* lightNode(LightObject* light) { return GetCOREInterface()->CreateObjectNode(light); }
    // Leaves the rest flag and the environment slots at their defaults; tests that need them set
    // them on the returned group.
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

// The light is listed in the group on purpose: the rest flag alone must make the call return false
// and leave even listed lights as they were.
TEST_F(LightMixSceneTest, RestGroupChangesNothing) {
    auto* const light = new StdLight(OMNI_LIGHT);
    LightSelect rest = group({lightNode(light)});
    rest.set(rest.includeRest, true);
    const float before = light->GetIntensity(0);
    EXPECT_FALSE(applyLightMixToScene(rest, AColor(0.5f, 0.5f, 0.5f, 1.f), 2.f));
    EXPECT_FLOAT_EQ(light->GetIntensity(0), before);
}

// Both kinds of light have their intensity multiplied, but the colour goes to different places.
// The standard light's own colour takes it, so blue becomes 0.25 * 1 = 0.25, while the photometric
// light gets it as its filter and its RGB colour must stay unchanged.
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

// Three nodes share one light and only two are in the group. Changing the shared object would also
// brighten the third node, so the grouped nodes must move to another object: theirs reads three
// times the old intensity, while the shared one keeps its value.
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

// Two nodes carry the same emitting material, so a mix applied per node would record {4, 4} and
// brighten the material twice. The expected list has a single 4. The material with emitLight at 0
// must not be called at all.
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

// The layer names environment slot 0 as well as a light, but no production renderer is assigned.
// The light must still be doubled and the call must still report success.
TEST_F(LightMixSceneTest, NodesOutsideTheSceneAndOtherRenderersAreSkipped) {
    auto* const light = new StdLight(OMNI_LIGHT);
    INode* const node = lightNode(light);
    const float before = light->GetIntensity(0);
    LightSelect layer = group({node});
    layer.set(layer.includedEnvironments, Stack<OpaqueHandle>{OpaqueHandle(nullptr, 0)});
    GetCOREInterface()->AssignRenderer(RS_Production, nullptr);
    EXPECT_TRUE(applyLightMixToScene(layer, AColor(1.f, 1.f, 1.f, 1.f), 2.f));
    EXPECT_FLOAT_EQ(light->GetIntensity(0), before * 2.f);
    // The layer keeps its handle after the node is deleted, so resolving the handle has to yield
    // no node instead of a stale one.
    GetCOREInterface()->DeleteNode(node);
    EXPECT_TRUE(getAllINodesAndUniqueObjects(layer.get(layer.includedNodes)).nodes.empty());
}

// Adds the registered plug-in classes, which the colour-correction and colour maps and the scene
// plug-in's objects are created from, and access to the renderer's parameter block.
class LightMixEnvironmentTest : public LightMixSceneTest {
public:
    void SetUp() override {
        LightMixSceneTest::SetUp();
        ASSERT_TRUE(TestSupport::registerPluginClasses());
    }
    IParamBlock2& rendererBlock() { return *mRenderer->GetParamBlock(0); }
    // An environment handle carries the slot number in place of an address: slot 1 is stored as
    // pointer value 1, and slot 0 as a null pointer. Such a handle must never be dereferenced.
    static LightSelect environments(const std::vector<uintptr_t>& slots) {
        LightSelect made;
        Stack<OpaqueHandle> handles;
        for (const uintptr_t slot : slots) {
            handles.push(OpaqueHandle(reinterpret_cast<void*>(slot), 0));
        }
        made.set(made.includedEnvironments, handles);
        return made;
    }
    /// The colour-correction map in `map` and its input.
    static std::pair<Texmap*, Texmap*> correction(Texmap* map) {
        // Any other map, or none, yields two null pointers, so the caller's first assertion fails
        // before anything is read from the map.
        if (map == nullptr || map->ClassID() != VANTOR_COLOR_CORRECT_CLASS_ID) {
            return {nullptr, nullptr};
        }
        return {map, dynamic_cast<Texmap*>(map->GetParamBlock(0)->GetReferenceTarget(ColorCorrectParams::INPUT_TEXMAP))};
    }
};

// Each case pairs a background mode with a slot and a way to read the map stored there: the
// environment map of the application in mode 0, the renderer's single map in mode 1 and entry 1 of
// its map list in mode 2.
TEST_F(LightMixEnvironmentTest, SlotWithoutMapGetsACorrectedColourMapOnceInEveryMode) {
    struct Case {
        i32 mode;
        uintptr_t slot;
        std::function<Texmap*(LightMixEnvironmentTest&)> stored;
    };
    const Case cases[] = {
        {0, 0, [](LightMixEnvironmentTest&) { return GetCOREInterface()->GetEnvironmentMap(); }},
        {1, 0, [](LightMixEnvironmentTest& t) {
             return dynamic_cast<Texmap*>(t.rendererBlock().GetReferenceTarget(BackgroundParams::TEXMAP));
         }},
        {2, 1, [](LightMixEnvironmentTest& t) {
             return dynamic_cast<Texmap*>(t.rendererBlock().GetReferenceTarget(BackgroundParams::TEXMAP_LIST, 0, 1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Every map is cleared and every colour set again for each mode, because the previous pass
        // left a correction map behind. The lists are sized to 2 before entry 1 is written.
        GetCOREInterface()->SetEnvironmentMap(nullptr);
        settings().setProperty(BackgroundParams::SOURCE, Property(c.mode));
        settings().setProperty(BackgroundParams::MAP_COUNT, Property(2));
        rendererBlock().SetCount(BackgroundParams::TEXMAP_LIST, 2);
        rendererBlock().SetCount(BackgroundParams::COLOR_LIST, 2);
        rendererBlock().SetValue(BackgroundParams::COLOR, 0, Color(0.2f, 0.4f, 0.8f));
        rendererBlock().SetValue(BackgroundParams::COLOR_LIST, 0, Color(0.2f, 0.4f, 0.8f), 1);
        rendererBlock().SetValue(BackgroundParams::TEXMAP, 0, static_cast<ReferenceTarget*>(nullptr));
        rendererBlock().SetValue(BackgroundParams::TEXMAP_LIST, 0, static_cast<ReferenceTarget*>(nullptr), 1);
        // The colours are read before the mix is applied, since afterwards the slot holds a map.
        // They are the reference for the colour of the new input map.
        const Stack<BackgroundSource> before = readRendererBackground(&rendererBlock(), 0);
        ASSERT_GT(before.size(), i32(c.slot));
        // Slot 7 lies past the two maps set up here. It has to be ignored without spoiling the
        // result for the valid slot.
        const LightSelect layer = environments({c.slot, 7});
        EXPECT_TRUE(applyLightMixToScene(layer, AColor(1.f, 0.5f, 0.5f, 1.f), 2.f));
        const auto [corrected, input] = correction(c.stored(*this));
        ASSERT_NE(corrected, nullptr);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->ClassID(), VANTOR_COLOR_MAP_CLASS_ID);
        const Color inputColour = input->GetParamBlock(0)->GetColor(52);
        EXPECT_FLOAT_EQ(inputColour.r, before[i32(c.slot)].color.r);
        EXPECT_FLOAT_EQ(inputColour.b, before[i32(c.slot)].color.b);
        // A second application changes the same correction; nothing is nested.
        EXPECT_TRUE(applyLightMixToScene(layer, AColor(1.f, 0.5f, 0.5f, 1.f), 2.f));
        const auto [again, againInput] = correction(c.stored(*this));
        EXPECT_EQ(again, corrected);
        EXPECT_EQ(againInput, input);
        // The mix is set on the correction and does not accumulate: after two applications with
        // multiplier 2 the exposure is 2, not 4.
        EXPECT_FLOAT_EQ(corrected->GetParamBlock(0)->GetFloat(ColorCorrectParams::EXPOSURE), 2.f);
    }
}

// Both objects are created by class ID, so the test knows no concrete type and can reach the light
// mix interface only through dynamic_cast. That works only if the plug-in and this library agree
// on the interface's type information.
TEST_F(LightMixEnvironmentTest, TheScenePluginsLightAndLightMaterialTakeTheMixAcrossTheLibraries) {
    auto* const light =
        static_cast<::Object*>(GetCOREInterface()->CreateInstance(LIGHT_CLASS_ID, Class_ID(0x423045e5, 0x294c5879)));
    auto* const material =
        static_cast<Mtl*>(GetCOREInterface()->CreateInstance(MATERIAL_CLASS_ID, Class_ID(0x53b7717a, 0x500d5093)));
    ASSERT_NE(light, nullptr);
    ASSERT_NE(material, nullptr);
    EXPECT_NE(dynamic_cast<LightmixModifiable*>(light), nullptr);
    EXPECT_NE(dynamic_cast<LightmixModifiable*>(material), nullptr);
    INode* const node = GetCOREInterface()->CreateObjectNode(light);
    node->SetMtl(material);
    EXPECT_TRUE(isLightEmitterNode(node));
    EXPECT_TRUE(applyLightMixToScene(group({node}), AColor(0.5f, 0.5f, 0.5f, 1.f), 2.f));
}

TEST_F(LightMixSceneTest, FrameBufferLayerIsTheLightSelectElementOfItsChannel) {
    auto* const light = new StdLight(OMNI_LIGHT);
    IFrameBuffer frameBuffer;
    RenderElementData albedo;
    albedo.setElementType(1001);
    frameBuffer.addElement(albedo);
    RenderElementData lightSelect;
    lightSelect.setElementType(1006);
    lightSelect.set(lightSelect.lightSelect, group({lightNode(light)}));
    const i32 channel = frameBuffer.addElement(lightSelect);
    // The copy keeps the light select's element type, so the rest flag of its group is what sets
    // this channel apart from the accepted one.
    RenderElementData rest = lightSelect;
    LightSelect restGroup = group({lightNode(new StdLight(OMNI_LIGHT))});
    restGroup.set(restGroup.includeRest, true);
    rest.set(rest.lightSelect, restGroup);
    const i32 restChannel = frameBuffer.addElement(rest);
    const Stack<Rgb> tint{Rgb(0.5f, 1.f, 1.f, 1.f)};

    struct Case {
        const char* name;
        i32 channel;
        Stack<Rgb> values;
    };
    // Every refusal must return false and leave the light alone: a channel of another element
    // type, a channel that does not exist, an empty colour list and a rest layer. Any change that
    // slipped through would also upset the doubled value expected at the end.
    const Case refused[] = {
        {"another element", 0, tint},
        {"no element", 7, tint},
        {"no colour", channel, {}},
        {"the rest layer", restChannel, tint},
    };
    const float before = light->GetIntensity(0);
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(applyLightMixToScene(frameBuffer, c.channel, c.values, 2.f));
        EXPECT_FLOAT_EQ(light->GetIntensity(0), before);
    }
    // The same light is used for the accepted call. Its intensity doubles and red becomes 0.5 * 1
    // = 0.5.
    EXPECT_TRUE(applyLightMixToScene(frameBuffer, channel, tint, 2.f));
    EXPECT_FLOAT_EQ(light->GetIntensity(0), before * 2.f);
    EXPECT_FLOAT_EQ(rgb(light).x, 0.5f * 1.f);
}

} // namespace

} // namespace Tulmar::Vantor
