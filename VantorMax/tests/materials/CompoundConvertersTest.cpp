// The converters of 3ds Max's compound and Physical materials, and the override preservation test.

#include "VantorMax/tests/materials/MaterialBlocks.h"
#include "VantorMax/tests/materials/MaterialFixture.h"
#include "VantorMax/tests/support/PluginCamera.h"

#include "maxsdk/StdMtls.h"

#include "VantorMaxShared/maps/ColorMathMap.h"
#include "tintlib/MaterialFactoryMaps.h"
#include "vantor/scene/Medium.h"
#include "vantor/scene/SettableShadeContext.h"

#include <functional>

namespace Tulmar::Vantor::MaterialTest {

namespace {

using namespace StdMtlParams;

// Gives the tests one call that converts a material and a way to tell the results apart. Each
// input is a standard material with its own diffuse red, 0.1 or 0.2 in these tests, so reading
// that red back shows which input ended up as the base, as a layer, or as the whole result.
class CompoundConvertersTest : public MaterialFixture {
protected:
    SharedPtr<IMaterialHandle> convert(::Mtl* material, RayVisibility visibility = {}) {
        // With the default visibility a simple result comes back as a bare native or layered
        // handle. A ray type switched off puts a ray-switch wrapper around it, which the last part
        // of the top/bottom test relies on.
        return factory().convertMaterial(material, visibility, nullptr, NONE);
    }
    /// A standard material recognisable by its diffuse red.
    ::Mtl* standard(const f32 red) {
        ::Mtl* const material = hostMaterial(DMTL_CLASS_ID);
        // Only red is set, so a lookup that picks the wrong sub-material shows up as 0.2 instead
        // of 0.1 or the reverse.
        material->SetDiffuse(Color(red, 0.f, 0.f), 0);
        return material;
    }
    // Works on a native handle only. A layered or wrapped result has to be opened first and its
    // base or layer material passed in.
    static f32 redOf(const SharedPtr<IMaterialHandle>& handle) {
        const NativeMtlData data = dataOf<NativeMtlHandle>(handle);
        return data.get(data.diffuse).color.r;
    }
};

// Runs one fresh blend per row and varies the two switches, the mask and the mix amount. Without a
// mask, a mix of 0 or 1 reduces the blend to one of its materials; with a mask, both have to
// survive.
TEST_F(CompoundConvertersTest, BlendEdgeCases) {
    struct Case {
        const char* name;
        bool firstOn, secondOn;
        bool withMask;
        f32 mix;
        std::function<void(const SharedPtr<IMaterialHandle>&)> check;
    };
    const Case cases[] = {
        {"mix 1 without mask gives the second", true, true, false, 1.f,
         [](const SharedPtr<IMaterialHandle>& h) { EXPECT_FLOAT_EQ(redOf(h), 0.2f); }},
        {"mix 0 without mask gives the first", true, true, false, 0.f,
         [](const SharedPtr<IMaterialHandle>& h) { EXPECT_FLOAT_EQ(redOf(h), 0.1f); }},
        {"mix 0 with a mask layers both", true, true, true, 0.f,
         [](const SharedPtr<IMaterialHandle>& h) {
             // The first material becomes the base and the second the layer above it. The mix of 0
             // arrives as a zero amount colour, but the mask sits in the amount's map, so the
             // layer may not be dropped as it is in the row without a mask.
             const LayeredMtlData data = dataOf<LayeredMtlHandle>(h);
             EXPECT_FLOAT_EQ(redOf(data.get(data.baseMaterial)), 0.1f);
             // The layer is indexed next, so the size has to be asserted. Inside this lambda a
             // failed assertion leaves only the lambda, and the loop goes on with the following
             // row.
             ASSERT_EQ(data.get(data.layers).size(), 1);
             const LayeredMtlData::MtlEntry layer = data.get(data.layers)[0];
             EXPECT_FLOAT_EQ(redOf(layer.material), 0.2f);
             EXPECT_EQ(layer.amount.color, Rgb(0.f, 0.f, 0.f, 0.f));
             EXPECT_NE(layer.amount.map, nullptr);
         }},
        {"both off", false, false, true, 0.5f,
         [](const SharedPtr<IMaterialHandle>& h) {
             // Fields act as keys into a data object, so a member of a freshly made NativeMtlData
             // can be used to read the converted one. The same idiom returns in the physical
             // material's cases.
             const CommonMtlData common = dataOf<NativeMtlHandle>(h).get(NativeMtlData().common);
             // With both materials off there is nothing to blend, yet the result is still a native
             // material that carries the blend's own name and G-buffer id instead of a null
             // handle.
             EXPECT_EQ(common.get(common.name), String(u"Mix"));
             EXPECT_EQ(common.get(common.gBufferId), 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::Mtl* const blend = hostMaterial(MIXMAT_CLASS_ID);
        // Name and id are set for all rows, though only the "both off" row reads them back.
        blend->SetName(L"Mix");
        blend->SetGBufID(4);
        IParamBlock2* const pb = blend->GetParamBlock(0);
        pb->SetValue(blend_map1, 0, standard(0.1f));
        pb->SetValue(blend_map2, 0, standard(0.2f));
        pb->SetValue(blend_map1Enabled, 0, c.firstOn ? 1 : 0);
        pb->SetValue(blend_map2Enabled, 0, c.secondOn ? 1 : 0);
        // Mask and mask switch move together here, so no row covers a mask that is present but
        // disabled.
        pb->SetValue(blend_mask, 0, c.withMask ? new HolderTexmap() : nullptr);
        pb->SetValue(blend_maskEnabled, 0, c.withMask ? 1 : 0);
        pb->SetValue(blend_mixAmount, 0, c.mix);
        c.check(convert(blend));
    }
}

// Converts the same blend twice, changing only the mix amount in between. At 1 the first material
// has no influence and must not be converted, so its nesting goes unreported; at 0.5 both are
// needed and the message appears once.
TEST_F(CompoundConvertersTest, AMultiMaterialInABlendIsReportedOnlyWhenUsed) {
    ::Mtl* const blend = hostMaterial(MIXMAT_CLASS_ID);
    IParamBlock2* const pb = blend->GetParamBlock(0);
    pb->SetValue(blend_map1, 0, hostMaterial(MULTI_CLASS_ID));
    pb->SetValue(blend_map2, 0, standard(0.2f));
    pb->SetValue(blend_map1Enabled, 0, 1);
    pb->SetValue(blend_map2Enabled, 0, 1);
    pb->SetValue(blend_mixAmount, 0, 1.f);
    convert(blend);
    EXPECT_EQ(countMessages(30), 0) << "the first material is not used";
    // The count rises from 0 to 1 on the same material object, so the second conversion must read
    // the new amount and not reuse the earlier result.
    pb->SetValue(blend_mixAmount, 0, 0.5f);
    convert(blend);
    // Asserted, since the next check indexes the message list. That check also requires this
    // message to be the first one in the list.
    ASSERT_EQ(countMessages(30), 1);
    EXPECT_EQ(messages()[0].text,
              String(u"Nesting 'Multi/Sub-Object' materials inside 'Blend' material is currently not supported."));
}

// Checks that the back material is the base and the front a layer on top, weighted by a map that
// tells the two sides of the surface apart.
TEST_F(CompoundConvertersTest, DoubleSidedWeighsTheFrontByTheTranslucency) {
    ::Mtl* const sided = hostMaterial(DOUBLESIDED_CLASS_ID);
    IParamBlock2* const pb = sided->GetParamBlock(0);
    ::Mtl* const front = standard(0.1f);
    ::Mtl* const back = standard(0.2f);
    pb->SetValue(0, 0, front);
    pb->SetValue(1, 0, back);
    // Parameters 2 and 3 are the switches of the front and the back material. Clearing parameter 2
    // further down is what leaves the back one alone.
    pb->SetValue(2, 0, 1);
    pb->SetValue(3, 0, 1);
    // At a translucency of 100 the front material gets weight 0 on the front side and 1 on the
    // back side. The sides are thus fully swapped: seen from the front, the base shows, which is
    // the back material.
    pb->SetValue(4, 0, 100.f);
    const LayeredMtlData data = dataOf<LayeredMtlHandle>(convert(sided));
    EXPECT_FLOAT_EQ(redOf(data.get(data.baseMaterial)), 0.2f) << "the back material is the base";
    const LayeredMtlData::MtlEntry layer = data.get(data.layers)[0];
    EXPECT_FLOAT_EQ(redOf(layer.material), 0.1f);
    // The weight must be this very kind of map, so the cast doubles as a type check. The assertion
    // guards the two reads after it.
    auto* const sides = dynamic_cast<FrontBackMap*>(layer.amount.map.get());
    ASSERT_NE(sides, nullptr);
    EXPECT_EQ(sides->data().get(sides->data().frontMap).color, Rgb(0.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(sides->data().get(sides->data().backMap).color, Rgb(1.f, 1.f, 1.f, 1.f));

    // redOf accepts native handles only, so this also fails if the lone back material were still
    // packed into a layered one.
    pb->SetValue(2, 0, 0);
    EXPECT_FLOAT_EQ(redOf(convert(sided)), 0.2f) << "a back material alone, unwrapped";
}

// Checks how position and blend turn into the weight map's threshold and width, and then evaluates
// the map to confirm the weight at a point facing up.
TEST_F(CompoundConvertersTest, TopBottomThresholdAndWidth) {
    struct Case {
        f32 position;
        f32 blend;
        f32 threshold;
        f32 width;
        f32 upWeight;
    };
    // Both rows agree with threshold = position / 50 - 1 and width = blend / 100: position 100
    // with blend 10 gives 1 and 0.1. A blend of 0 gives a width of 0.000001 and not 0, so the
    // transition never has zero width here.
    for (const Case& c : {Case{50.f, 0.f, 0.f, 0.000001f, 1.f}, Case{100.f, 10.f, 1.f, 0.1f, 0.5f}}) {
        SCOPED_TRACE(c.position);
        ::Mtl* const topBottom = hostMaterial(TOPBOTTOM_CLASS_ID);
        IParamBlock2* const pb = topBottom->GetParamBlock(0);
        pb->SetValue(topbottom_top, 0, standard(0.1f));
        pb->SetValue(topbottom_bottom, 0, standard(0.2f));
        pb->SetValue(topbottom_topOn, 0, 1);
        pb->SetValue(topbottom_bottomOn, 0, 1);
        pb->SetValue(topbottom_position, 0, c.position);
        pb->SetValue(topbottom_blend, 0, c.blend);
        const LayeredMtlData data = dataOf<LayeredMtlHandle>(convert(topBottom));
        // The bottom material is the base and the top one the layer, so the map's value is the
        // share of the top material.
        EXPECT_FLOAT_EQ(redOf(data.get(data.baseMaterial)), 0.2f);
        auto* const weight = dynamic_cast<TopBottomMap*>(data.get(data.layers)[0].amount.map.get());
        ASSERT_NE(weight, nullptr);
        EXPECT_FLOAT_EQ(weight->data().get(weight->data().threshold), c.threshold);
        EXPECT_FLOAT_EQ(weight->data().get(weight->data().width), c.width);
        // The map is evaluated directly and not by a render, so the test has to prepare it itself
        // before the call.
        weight->ensurePrepared();
        SettableShadeContext up;
        // A point facing up lies well above threshold 0 and gets the full weight 1. With threshold
        // 1 it sits exactly in the middle of the transition, hence 0.5.
        EXPECT_FLOAT_EQ(weight->evalMonoImpl(up, nullptr).value, c.upWeight);
    }
    ::Mtl* const bottomOnly = hostMaterial(TOPBOTTOM_CLASS_ID);
    bottomOnly->GetParamBlock(0)->SetValue(topbottom_bottom, 0, standard(0.2f));
    bottomOnly->GetParamBlock(0)->SetValue(topbottom_topOn, 0, 0);
    bottomOnly->GetParamBlock(0)->SetValue(topbottom_bottomOn, 0, 1);
    RayVisibility hidden;
    // One ray type switched off is enough to require the wrapper.
    hidden.reflect = false;
    // The wrapper's base must be the native material itself. If the sub-material had been wrapped
    // with the same visibility as well, redOf would meet a second wrapper and fail.
    const RaySwitcherMtlData wrapper = dataOf<RaySwitcherMtlHandle>(convert(bottomOnly, hidden));
    EXPECT_FLOAT_EQ(redOf(wrapper.get(wrapper.baseMaterial)), 0.2f) << "only the converted material's own wrapper";
}

// Averages the three colour channels and leaves alpha out. The emission case uses it to compare
// brightness apart from tint.
f32 mean(const Rgb& c) {
    return (c.r + c.g + c.b) / 3.f;
}

// Each row takes a fresh physical material, changes a few parameters by their number and checks
// what the conversion made of them. Parameters a row does not mention keep the values hostMaterial
// gives them, so a change to those starting values can move results here.
TEST_F(CompoundConvertersTest, MaxPhysicalMaterialEdgeCases) {
    struct Case {
        const char* name;
        std::function<void(IParamBlock2&)> setUp;
        std::function<void(const SharedPtr<IMaterialHandle>&)> check;
    };
    const auto native = [](const SharedPtr<IMaterialHandle>& h) { return dataOf<NativeMtlHandle>(h); };
    const Case cases[] = {
        {"IOR 1.5 stays", [](IParamBlock2& pb) { pb.SetValue(33, 0, 1.5f); },
         [&](const SharedPtr<IMaterialHandle>& h) {
             const NativeMtlData d = native(h);
             // The refraction IOR and the Fresnel IOR are separate fields, and both have to
             // receive the value.
             EXPECT_FLOAT_EQ(d.get(d.ior).color.r, 1.5f);
             EXPECT_FLOAT_EQ(d.get(d.fresnelIor).color.r, 1.5f);
         }},
        {"IOR 0.8 becomes 1.25", [](IParamBlock2& pb) { pb.SetValue(33, 0, 0.8f); },
         [&](const SharedPtr<IMaterialHandle>& h) {
             const NativeMtlData d = native(h);
             // An IOR below 1 is replaced by its reciprocal: 1 / 0.8 = 1.25. Reading alpha for the
             // Fresnel IOR shows that the number fills the fourth component too.
             EXPECT_FLOAT_EQ(d.get(d.ior).color.r, 1.25f);
             EXPECT_FLOAT_EQ(d.get(d.fresnelIor).color.a, 1.25f);
         }},
        {"IOR 0 becomes 999", [](IParamBlock2& pb) { pb.SetValue(33, 0, 0.f); },
         [&](const SharedPtr<IMaterialHandle>& h) {
             // Zero has no reciprocal, so the very large IOR 999 takes its place.
             EXPECT_FLOAT_EQ(native(h).get(NativeMtlData().ior).color.r, 999.f);
         }},
        {"roughness 0.2 is glossiness 0.8", [](IParamBlock2& pb) { pb.SetValue(4, 0, 0.2f); },
         [&](const SharedPtr<IMaterialHandle>& h) {
             // The target stores glossiness, the complement of roughness: 1 - 0.2 = 0.8.
             EXPECT_FLOAT_EQ(native(h).get(NativeMtlData().reflectGlossiness).color.r, 0.8f);
         }},
        {"roughness 0.2 already a glossiness",
         [](IParamBlock2& pb) {
             // Parameter 5 declares that the value already is a glossiness, so 0.2 passes through
             // without being inverted.
             pb.SetValue(4, 0, 0.2f);
             pb.SetValue(5, 0, 1);
         },
         [&](const SharedPtr<IMaterialHandle>& h) {
             EXPECT_FLOAT_EQ(native(h).get(NativeMtlData().reflectGlossiness).color.r, 0.2f);
         }},
        {"a mapped roughness is inverted by a colour-math map",
         [](IParamBlock2& pb) { pb.SetValue(104, 0, new HolderTexmap()); },
         [&](const SharedPtr<IMaterialHandle>& h) {
             // A texture has no single value to subtract from 1 during conversion, so the
             // inversion is left to a map placed around it.
             auto* const invert =
                 dynamic_cast<ColorMathMap*>(native(h).get(NativeMtlData().reflectGlossiness).map.get());
             ASSERT_NE(invert, nullptr);
             EXPECT_TRUE(invert->data().get(invert->data().invert));
         }},
        {"anisotropy 1", [](IParamBlock2& pb) { pb.SetValue(20, 0, 1.f); },
         [&](const SharedPtr<IMaterialHandle>& h) {
             // An input of 1 means no stretching and lands in the middle of the target range.
             // Together with the rows for 100 and 0.01 it fits 0.5 - log10(value) / 4, which gives
             // 0.5, 0 and 1.
             EXPECT_FLOAT_EQ(native(h).get(NativeMtlData().anisotropy).color.r, 0.5f);
         }},
        {"anisotropy 100", [](IParamBlock2& pb) { pb.SetValue(20, 0, 100.f); },
         [&](const SharedPtr<IMaterialHandle>& h) {
             EXPECT_NEAR(native(h).get(NativeMtlData().anisotropy).color.r, 0.f, 1e-6f);
         }},
        {"anisotropy 0.01", [](IParamBlock2& pb) { pb.SetValue(20, 0, 0.01f); },
         [&](const SharedPtr<IMaterialHandle>& h) {
             EXPECT_NEAR(native(h).get(NativeMtlData().anisotropy).color.r, 1.f, 1e-6f);
         }},
        {"anisotropy 0 is finite", [](IParamBlock2& pb) { pb.SetValue(20, 0, 0.f); },
         [&](const SharedPtr<IMaterialHandle>& h) {
             // A logarithm of 0 would be infinite. The expected result is the end of the range,
             // the same 1 that 0.01 reaches.
             EXPECT_FLOAT_EQ(native(h).get(NativeMtlData().anisotropy).color.r, 1.f);
         }},
        {"thin-walled", [](IParamBlock2& pb) { pb.SetValue(37, 0, 1); },
         [&](const SharedPtr<IMaterialHandle>& h) {
             const NativeMtlData d = native(h);
             // A thin wall encloses no volume, so there must be no medium, and the mode differs
             // from the 2 expected of a solid body with a medium in the next row.
             EXPECT_EQ(d.get(d.refractMode), 1);
             EXPECT_EQ(d.get(d.medium), nullptr);
         }},
        {"a medium of distance p43 × p42",
         [](IParamBlock2& pb) {
             pb.SetValue(42, 0, 3.f);
             pb.SetValue(43, 0, 2.f);
         },
         [&](const SharedPtr<IMaterialHandle>& h) {
             const NativeMtlData d = native(h);
             EXPECT_EQ(d.get(d.refractMode), 2);
             auto* const medium = dynamic_cast<SimpleMediumParams*>(d.get(d.medium).get());
             ASSERT_NE(medium, nullptr);
             // The distance is the product of both parameters, 3 × 2 = 6.
             EXPECT_FLOAT_EQ(medium->data().get(medium->data().attenuationDist), 6.f);
             EXPECT_EQ(medium->data().get(medium->data().scatteringAlbedo).color, Rgb(1.f, 0.5f, 0.25f, 1.f));
         }},
        {"6500 K emission is nearly white of mean s",
         [](IParamBlock2& pb) {
             // Only the weight and the luminance are set, so the colour temperature named in the
             // title is the material's starting value.
             pb.SetValue(50, 0, 1.f);
             pb.SetValue(52, 0, 1000.f);
         },
         [&](const SharedPtr<IMaterialHandle>& h) {
             const Rgb c = native(h).get(NativeMtlData().emission).get(EmissionData().color).color;
             // For 1000 this makes s about 2.094. The mean must match it to one part in ten
             // thousand, while red and blue may each be off by a tenth, as the white point is only
             // nearly neutral.
             const f32 s = 1000.f * 0.20943999f * 0.01f;
             EXPECT_NEAR(mean(c), s, s * 1e-4f);
             EXPECT_NEAR(c.r / s, 1.f, 0.1f);
             EXPECT_NEAR(c.b / s, 1.f, 0.1f);
         }},
        {"coat weight 0 without a map", [](IParamBlock2& pb) { pb.SetValue(60, 0, 0.f); },
         [&](const SharedPtr<IMaterialHandle>& h) { EXPECT_NE(dynamic_cast<NativeMtlHandle*>(h.get()), nullptr); }},
        {"coat weight 0 with a map switched by 169",
         [](IParamBlock2& pb) {
             // A constant weight of 0 removes the coat, as the row before shows, but a map can
             // raise it, so here the coat must stay. Switches 168 and 169 are set to opposite
             // values to reveal which of them governs the map.
             pb.SetValue(60, 0, 0.f);
             pb.SetValue(118, 0, new HolderTexmap());
             pb.SetValue(168, 0, 0);
             pb.SetValue(169, 0, 1);
             pb.SetValue(66, 0, 1.8f);
         },
         [&](const SharedPtr<IMaterialHandle>& h) {
             const LayeredMtlData d = dataOf<LayeredMtlHandle>(h);
             ASSERT_EQ(d.get(d.layers).size(), 1);
             const LayeredMtlData::MtlEntry coat = d.get(d.layers)[0];
             // The coat's amount is a product: its first factor is the weight's map, its second
             // the Fresnel map with the coat's IOR of 1.8 from parameter 66.
             auto* const product = dynamic_cast<SlotMultiplyMap*>(coat.amount.map.get());
             ASSERT_NE(product, nullptr) << "the weight's map times the Fresnel map";
             const MaterialMapSlot second = product->data().get(product->data().second);
             auto* const fresnel = dynamic_cast<FresnelMap*>(second.map.get());
             ASSERT_NE(fresnel, nullptr);
             EXPECT_FLOAT_EQ(fresnel->data().get(fresnel->data().ior), 1.8f);
             EXPECT_TRUE(product->data().get(product->data().first).mapEnabled) << "169, whatever 168 says";
             const NativeMtlData coatData = dataOf<NativeMtlHandle>(coat.material);
             // The angle dependence already sits in the layer's amount. An IOR of 999 reflects
             // about (998 / 1000)² = 0.996 even head-on, so the coat material does not apply a
             // visible second Fresnel, and its black diffuse leaves the base's colour alone.
             EXPECT_EQ(coatData.get(coatData.fresnelIor).color, Rgb(999.f, 999.f, 999.f, 999.f));
             EXPECT_EQ(coatData.get(coatData.diffuse).color, Rgb(0.f, 0.f, 0.f, 0.f));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::Mtl* const physical = hostMaterial(PHYSICAL_MATERIAL_CLASS_ID);
        // The parameters have to be in place before the conversion, which reads them.
        c.setUp(*physical->GetParamBlock(0));
        c.check(convert(physical));
    }
}

// Builds one material per row, sets the three preserve options and compares the verdict. Rows that
// expect false mostly switch on the options that should not matter, so the refusal cannot be put
// down to a setting that was simply off.
TEST_F(CompoundConvertersTest, WhichMaterialsAreKeptUnderTheOverride) {
    const Class_ID portal(0x76666506, 0x448ade9d);
    const Class_ID light(0x53b7717a, 0x500d5093);
    const Class_ID physical(0x70be6506, 0x448931dd);
    // Returns a function that applies the glass settings later, when its row runs. Both numbers
    // are captured by value because the arguments are gone by then. White goes into both colours,
    // so the rows differ only in reflection amount and IOR.
    const auto glass = [](const f32 reflect, const f32 ior) {
        return [reflect, ior](::Mtl& m) {
            IParamBlock2* const pb = m.GetParamBlock(0);
            pb->SetValue(103, 0, Color(1.f, 1.f, 1.f));
            pb->SetValue(123, 0, 1.f);
            pb->SetValue(102, 0, Color(1.f, 1.f, 1.f));
            pb->SetValue(122, 0, reflect);
            pb->SetValue(182, 0, ior);
        };
    };
    // The three flags are the options in force for the row, and the last member is the expected
    // verdict. Materials come from a function, so each is created only when its row is reached.
    struct Case {
        const char* name;
        std::function<::Mtl*()> make;
        std::function<void(::Mtl&)> setUp;
        bool light, unsupported, glass;
        bool preserved;
    };
    const auto none = [](::Mtl&) {};
    const Case cases[] = {
        {"portal with every setting off", [&] { return TestSupport::newPluginMaterial(portal); }, none, false, false,
         false, true},
        {"light", [&] { return TestSupport::newPluginMaterial(light); }, none, true, false, false, true},
        {"light, not kept", [&] { return TestSupport::newPluginMaterial(light); }, none, false, true, true, false},
        {"glass", [&] { return TestSupport::newPluginMaterial(physical); }, glass(0.f, 1.f), false, false, true, true},
        {"a mirror", [&] { return TestSupport::newPluginMaterial(physical); }, glass(1.f, 999.f), false, false, true,
         false},
        {"glass in SSS mode", [&] { return TestSupport::newPluginMaterial(physical); },
         [&](::Mtl& m) {
             // Starts from the settings that count as glass in an earlier row and changes
             // parameter 427 alone, so that parameter must be the reason for the refusal.
             glass(0.f, 1.f)(m);
             m.GetParamBlock(0)->SetValue(427, 0, 0);
         },
         false, false, true, false},
        {"the standard material, unsupported kept", [] { return hostMaterial(DMTL_CLASS_ID); }, none, false, true, false,
         true},
        {"the standard material, unsupported not kept", [] { return hostMaterial(DMTL_CLASS_ID); }, none, true, false,
         true, false},
        {"a standard material of its own class", [] { return new OwnClassStdMat(); }, none, false, true, false, true},
        {"a multi-material", [] { return hostMaterial(MULTI_CLASS_ID); }, none, true, true, true, false},
        {"a blend", [] { return hostMaterial(MIXMAT_CLASS_ID); }, none, true, true, true, false},
        {"a hair material", [this] { return new BlockMtl(newBlock().desc(), HAIR_MTL_ID); }, none, true, true, true,
         false},
        {"the other renderer's material without Fresnel", [] { return hostMaterial(ORVO_MTL_CLASS_ID); },
         [](::Mtl& m) {
             // Only the glass option is on in this row, so the material can be kept for no other
             // reason than being recognised as glass.
             IParamBlock2* const pb = m.GetParamBlock(0);
             pb->SetValue(2, 0, Color(0.f, 0.f, 0.f));
             pb->SetValue(5, 0, Color(1.f, 1.f, 1.f));
             pb->SetValue(8, 0, 0);
         },
         false, false, true, true},
        {"an unknown class", [] { return hostMaterial(EMISSIVE_MTL_CLASS_ID); }, none, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::Mtl* const material = c.make();
        // The next statements dereference the material. In the test body itself, a failure here
        // ends the whole test and not just the row.
        ASSERT_NE(material, nullptr);
        c.setUp(*material);
        // All three options are written for each row, so nothing carries over from the one before.
        mParams.preserveLightMtl = c.light;
        mParams.preserveUnsupportedMtl = c.unsupported;
        mParams.preserveGlassMtl = c.glass;
        EXPECT_EQ(isPreservedUnderOverride(mParams, material), c.preserved);
    }
    ::Mtl* const shell = hostMaterial(BAKE_SHELL_CLASS_ID);
    // The shell renders its sub-material 0, a portal, which the first row found to be kept with
    // all options off.
    shell->SetSubMtl(0, TestSupport::newPluginMaterial(portal));
    shell->GetParamBlock(0)->SetValue(shell_renderIndex, 0, 0);
    // The last row left the light and glass options off, so with this one cleared too only the
    // portal inside can make the shell count as preserved.
    mParams.preserveUnsupportedMtl = false;
    EXPECT_TRUE(isPreservedUnderOverride(mParams, shell)) << "judged by the material it renders";
}

} // namespace

} // namespace Tulmar::Vantor::MaterialTest
