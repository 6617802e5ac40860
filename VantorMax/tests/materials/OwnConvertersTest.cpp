// The converters of the scene-objects plug-in's materials, made by that plug-in's built library.

#include "VantorMax/tests/materials/MaterialFixture.h"
#include "VantorMax/tests/support/PluginCamera.h"

#include "maxsdk/StdMaps.h"
#include "maxsdk/StdMtls.h"

#include "vantor/scene/Medium.h"

#include <functional>

namespace Tulmar::Vantor::MaterialTest {

namespace {

// newPluginMaterial uses these ids to create the materials, so they must agree with the ids of the
// plug-in's own classes.
const Class_ID VANTOR_MTL(0x70be6506, 0x448931dd);
const Class_ID LIGHT_MTL(0x53b7717a, 0x500d5093);
const Class_ID LAYERED_MTL(0x65486584, 0x8425554e);
const Class_ID RAY_SWITCH_MTL(0x6816116a, 0xabe651de);

class OwnConvertersTest : public MaterialFixture {
protected:
    // Each call asks the fixture for a factory, so a test sets mParams before it converts. By
    // default the material is visible to all rays and belongs to no node.
    SharedPtr<IMaterialHandle> convert(::Mtl* material, RayVisibility visibility = {}, INode* node = nullptr) {
        return factory().convertMaterial(material, visibility, node, NONE);
    }
    // Parameter 8 of the host's falloff map selects its type, which is what the IOR test depends
    // on.
    Texmap* falloff(const int type) {
        Texmap* const map = hostTexmap(FALLOFF_CLASS_ID);
        map->GetParamBlock(0)->SetValue(8, 0, type);
        return map;
    }
};

// Averages red, green and blue and leaves out alpha and the multiplier, so it judges the constant
// colour alone.
f32 mean(const MaterialMapSlot& slot) {
    return (slot.color.r + slot.color.g + slot.color.b) / 3.f;
}

// Each row changes a few parameters of a new physical material and checks the part of the native
// data they control. Rows without a numbered result of their own follow simple scales: bump is
// multiplied by 0.25 without a clamp, so 1 gives 0.25 and -99 gives -24.75.
TEST_F(OwnConvertersTest, PhysicalMaterialEdgeCases) {
    struct Case {
        const char* name;
        std::function<void(IParamBlock2&, ::Mtl&)> setUp;
        std::function<void(const NativeMtlData&)> check;
        // The last two members have defaults, so a row names them just when it needs forced alpha
        // or partial visibility.
        bool forceSolidAlpha = false;
        f32 nodeVisibility = 1.f;
    };
    using namespace std::placeholders;
    // In the alpha rows, parameter 201 set to 2 is stored as 6. The same 2 gives 5 once
    // alphaAlwaysSolid is set, so the global option wins over the material. The value 7 lies
    // outside the known modes and gives 4.
    const Case cases[] = {
        {"always black is stored as 6", [](IParamBlock2& pb, ::Mtl&) { pb.SetValue(201, 0, 2); },
         [](const NativeMtlData& d) { EXPECT_EQ(d.get(d.alphaMode), 6); }},
        {"forced solid alpha is 5", [](IParamBlock2& pb, ::Mtl&) { pb.SetValue(201, 0, 2); },
         [](const NativeMtlData& d) { EXPECT_EQ(d.get(d.alphaMode), 5); }, true},
        {"an alpha mode out of range is 4", [](IParamBlock2& pb, ::Mtl&) { pb.SetValue(201, 0, 7); },
         [](const NativeMtlData& d) { EXPECT_EQ(d.get(d.alphaMode), 4); }},
        {"G-buffer -1 takes the material's own",
         [](IParamBlock2& pb, ::Mtl& m) {
             // -1 means that the block has no id of its own, so the 7 set on the material is used.
             pb.SetValue(205, 0, -1);
             m.SetGBufID(7);
         },
         [](const NativeMtlData& d) { EXPECT_EQ(d.get(d.common).get(CommonMtlData().gBufferId), 7); }},
        {"G-buffer 0 stays 0",
         [](IParamBlock2& pb, ::Mtl& m) {
             // 0 is a valid id and must win over the material's 7. A test for "not positive"
             // instead of -1 would break this row.
             pb.SetValue(205, 0, 0);
             m.SetGBufID(7);
         },
         [](const NativeMtlData& d) { EXPECT_EQ(d.get(d.common).get(CommonMtlData().gBufferId), 0); }},
        {"anisotropy -1 and rotation 90",
         [](IParamBlock2& pb, ::Mtl&) {
             // Anisotropy runs from -1 to 1 and is stored as (a + 1) / 2: -1 gives 0, 0 gives 0.5
             // and 1 gives 1. Rotation is stored as a fraction of a turn, so 90 degrees give 0.25.
             pb.SetValue(194, 0, -1.f);
             pb.SetValue(195, 0, 90.f);
         },
         [](const NativeMtlData& d) {
             EXPECT_FLOAT_EQ(mean(d.get(d.anisotropy)), 0.f);
             EXPECT_FLOAT_EQ(d.get(d.anisotropyRotation).color.a, 0.25f);
         }},
        {"anisotropy 0", [](IParamBlock2& pb, ::Mtl&) { pb.SetValue(194, 0, 0.f); },
         [](const NativeMtlData& d) { EXPECT_FLOAT_EQ(d.get(d.anisotropy).color.a, 0.5f); }},
        {"anisotropy 1", [](IParamBlock2& pb, ::Mtl&) { pb.SetValue(194, 0, 1.f); },
         [](const NativeMtlData& d) { EXPECT_FLOAT_EQ(mean(d.get(d.anisotropy)), 1.f); }},
        {"bump 1.0", [](IParamBlock2& pb, ::Mtl&) { pb.SetValue(296, 0, 1.f); },
         [](const NativeMtlData& d) { EXPECT_FLOAT_EQ(d.get(d.bump).get(BumpData().intensity), 0.25f); }},
        {"bump -99", [](IParamBlock2& pb, ::Mtl&) { pb.SetValue(296, 0, -99.f); },
         [](const NativeMtlData& d) { EXPECT_FLOAT_EQ(d.get(d.bump).get(BumpData().intensity), -24.75f); }},
        {"SSS mode",
         [](IParamBlock2& pb, ::Mtl&) {
             // Setting 427 to 0 selects the SSS mode. The colour in 101 has three different
             // channels so that a swapped or averaged channel would show.
             pb.SetValue(427, 0, 0);
             pb.SetValue(101, 0, Color(0.2f, 0.3f, 0.4f));
         },
         [](const NativeMtlData& d) {
             EXPECT_EQ(d.get(d.medium), nullptr);
             // The refraction mode must equal that of default-constructed data, and no medium is
             // made, so the refraction settings do not take effect in this mode. The diffuse slot
             // is used a second time as the SSS colour.
             EXPECT_EQ(d.get(d.refractMode), NativeMtlData().get(NativeMtlData().refractMode));
             EXPECT_EQ(d.get(d.sssDiffuse), d.get(d.diffuse));
             EXPECT_EQ(d.get(d.diffuse).color, Rgb(0.2f, 0.3f, 0.4f, 1.f));
         }},
        {"thin with an absorption distance",
         [](IParamBlock2& pb, ::Mtl&) {
             // Thin is combined with an absorption distance of 10 on purpose: the distance must
             // have no effect, while the scattering parameters 216 and 315 still reach the medium.
             pb.SetValue(210, 0, 1);
             pb.SetValue(188, 0, 10.f);
             pb.SetValue(216, 0, 0.5f);
             pb.SetValue(315, 0, 1);
         },
         [](const NativeMtlData& d) {
             EXPECT_EQ(d.get(d.refractMode), 1);
             auto* const medium = dynamic_cast<SimpleMediumParams*>(d.get(d.medium).get());
             // An ASSERT inside a check leaves that lambda and not the test, so it guards the
             // dereference below while later rows still run.
             ASSERT_NE(medium, nullptr);
             const SimpleMediumParams::MediumParamsData& m = medium->data();
             // Comparing with a default-constructed medium shows that absorption was left alone,
             // without repeating the default numbers here.
             const SimpleMediumParams::MediumParamsData defaults;
             EXPECT_EQ(m.get(m.attenuationDist), defaults.get(defaults.attenuationDist));
             EXPECT_EQ(m.get(m.attenuationColor), defaults.get(defaults.attenuationColor));
             EXPECT_FLOAT_EQ(m.get(m.meanCosine), 0.5f);
             EXPECT_TRUE(m.get(m.singleScatteringOnly));
             EXPECT_EQ(m.get(m.scatteringAlbedo).color, Rgb(0.f, 0.f, 0.f, 1.f));
         }},
        {"an absorption distance without thin", [](IParamBlock2& pb, ::Mtl&) { pb.SetValue(188, 0, 10.f); },
         [](const NativeMtlData& d) {
             auto* const medium = dynamic_cast<SimpleMediumParams*>(d.get(d.medium).get());
             ASSERT_NE(medium, nullptr);
             // The distance reaches the medium because thin is off. The grey of 0.5 is not set by
             // this row; it comes from the plug-in's default absorption colour.
             EXPECT_FLOAT_EQ(medium->data().get(medium->data().attenuationDist), 10.f);
             EXPECT_EQ(medium->data().get(medium->data().attenuationColor).color, Rgb(0.5f, 0.5f, 0.5f, 1.f));
         }},
        {"no absorption distance", [](IParamBlock2& pb, ::Mtl&) { pb.SetValue(188, 0, 0.f); },
         [](const NativeMtlData& d) {
             auto* const medium = dynamic_cast<SimpleMediumParams*>(d.get(d.medium).get());
             ASSERT_NE(medium, nullptr);
             // A distance of 0 still creates a medium. It stores 0 and an empty colour slot,
             // unlike the thin row, which keeps the medium's defaults.
             EXPECT_FLOAT_EQ(medium->data().get(medium->data().attenuationDist), 0.f);
             EXPECT_EQ(medium->data().get(medium->data().attenuationColor), MaterialMapSlot());
         }},
        {"thin and caustics",
         [](IParamBlock2& pb, ::Mtl&) {
             // Both switches are on to fix their priority: thin gives mode 1 whatever caustics
             // says. Caustics alone gives 0, and neither gives 2.
             pb.SetValue(210, 0, 1);
             pb.SetValue(211, 0, 1);
         },
         [](const NativeMtlData& d) { EXPECT_EQ(d.get(d.refractMode), 1); }},
        {"caustics", [](IParamBlock2& pb, ::Mtl&) { pb.SetValue(211, 0, 1); },
         [](const NativeMtlData& d) { EXPECT_EQ(d.get(d.refractMode), 0); }},
        {"neither", [](IParamBlock2&, ::Mtl&) {}, [](const NativeMtlData& d) { EXPECT_EQ(d.get(d.refractMode), 2); }},
        {"a background override switched on without a map", [](IParamBlock2& pb, ::Mtl&) { pb.SetValue(176, 0, 1); },
         [](const NativeMtlData& d) { EXPECT_FALSE(d.get(d.reflectBgOverride).has_value()); }},
        {"a background override with a map", [](IParamBlock2& pb, ::Mtl&) { pb.SetValue(157, 0, new HolderTexmap()); },
         [](const NativeMtlData& d) {
             // The map decides whether an override exists: the row before this one switches an
             // override on without a map and gets an empty optional. The assertion must come
             // first, because the next lines dereference the optional.
             ASSERT_TRUE(d.get(d.refractBgOverride).has_value());
             EXPECT_EQ(d.get(d.refractBgOverride)->color, Rgb(1.f, 0.f, 0.f, 0.f));
             EXPECT_NE(d.get(d.refractBgOverride)->map, nullptr);
         }},
        {"node visibility scales the opacity level", [](IParamBlock2& pb, ::Mtl&) { pb.SetValue(127, 0, 1.f); },
         [](const NativeMtlData& d) { EXPECT_FLOAT_EQ(d.get(d.common).get(CommonMtlData().opacity).multiplier, 0.5f); },
         false, 0.5f},
        {"pbr mode off",
         [](IParamBlock2& pb, ::Mtl&) {
             // Turning 402 off must give mode code 10.
             pb.SetValue(402, 0, 0);
             pb.SetValue(408, 0, 1);
             pb.SetValue(404, 0, 20.f);
         },
         [](const NativeMtlData& d) {
             EXPECT_EQ(d.get(d.pbrModeCode), 10);
             // Comparing with a filled optional checks two things at once, that dispersion is
             // present and that it is 20.
             EXPECT_EQ(d.get(d.dispersion), Optional<f32>(20.f));
             EXPECT_TRUE(d.get(d.emission).get(EmissionData().noLightEmission));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::Mtl* const material = TestSupport::newPluginMaterial(VANTOR_MTL);
        // Ends the test if the plug-in's library cannot supply the material, since the next line
        // uses its block.
        ASSERT_NE(material, nullptr);
        c.setUp(*material->GetParamBlock(0), *material);
        // Written on every pass, so the row that forces solid alpha does not affect the rows after
        // it.
        mParams.alphaAlwaysSolid = c.forceSolidAlpha;
        RayVisibility visibility;
        // Visibility belongs to the conversion, not to the material. With an opacity level of 1
        // and a visibility of 0.5 the stored multiplier is 1 * 0.5 = 0.5.
        visibility.nodeVisibility = c.nodeVisibility;
        c.check(dataOf<NativeMtlHandle>(convert(material, visibility)));
    }
}

TEST_F(OwnConvertersTest, AFresnelFalloffLeavesThePhysicalIorSlotWithOneMessage) {
    INode* const node = newNode(L"Glass");
    // The conversion must give the same slot in a normal render and in the material editor, and
    // the message count must be 1 at the end of each pass.
    for (const bool preview : {false, true}) {
        SCOPED_TRACE(preview);
        mParams.inMtlEdit = preview ? TRUE : FALSE;
        ::Mtl* const material = TestSupport::newPluginMaterial(VANTOR_MTL);
        material->SetName(L"Glass");
        material->GetParamBlock(0)->SetValue(152, 0, falloff(StdMapParams::FALLOFF_FRESNEL));
        material->GetParamBlock(0)->SetValue(183, 0, 1.33f);
        const NativeMtlData data = dataOf<NativeMtlHandle>(convert(material, {}, node));
        // The unsupported map is left out of the slot while the IOR number from 183 stays, so the
        // material still refracts with 1.33.
        EXPECT_EQ(data.get(data.ior).map, nullptr);
        EXPECT_FLOAT_EQ(data.get(data.ior).color.r, 1.33f);
        ASSERT_EQ(countMessages(9), 1);
        EXPECT_EQ(messages()[0].text,
                  String(u"Falloff map in Fresnel mode is not supported in Refract IOR slot.\nOffending material: "
                         u"Glass"));
    }
}

// A light material converts to a ray switcher whose base is a native material. Each check gets the
// data of both, because some parameters act on the ray flags and others on the surface.
TEST_F(OwnConvertersTest, LightMaterialEdgeCases) {
    using Check = std::function<void(const RaySwitcherMtlData&, const NativeMtlData&)>;
    struct Case {
        const char* name;
        std::function<void(IParamBlock2&)> setUp;
        RayVisibility visibility;
        Check check;
    };
    // These visibilities stand for what the node allows. They are passed to the conversion and
    // combine with the material's own parameters in 122 and 161.
    RayVisibility noReflections;
    noReflections.reflect = false;
    RayVisibility noGi;
    noGi.gi = false;
    const auto opacityOf = [](const NativeMtlData& d) { return d.get(d.common).get(CommonMtlData().opacity); };
    const Case cases[] = {
        {"not emitting",
         [](IParamBlock2& pb) { pb.SetValue(162, 0, 0); },
         {},
         [&](const RaySwitcherMtlData& r, const NativeMtlData& d) {
             // With 162 off the surface still shows its emission colour but lights nothing, so
             // noLightEmission is set and the switcher's GI flag is off.
             EXPECT_TRUE(d.get(d.emission).get(EmissionData().noLightEmission));
             EXPECT_FALSE(r.get(r.gi));
             EXPECT_EQ(opacityOf(d).color, Rgb(1.f, 1.f, 1.f, 1.f));
             // mapAmountEnabled tells the two opacity slots apart: it is false when the material's
             // own opacity is kept and true in the next row, where a constant replaces it.
             EXPECT_FALSE(opacityOf(d).mapAmountEnabled) << "the opacity slot O stays";
             EXPECT_EQ(d.get(d.emission).get(EmissionData().color).color, Rgb(1.f, 1.f, 1.f, 1.f))
                 << "not multiplied by the opacity";
         }},
        {"emitting without occluding",
         [](IParamBlock2& pb) { pb.SetValue(161, 0, 0); },
         {},
         [&](const RaySwitcherMtlData& r, const NativeMtlData& d) {
             EXPECT_TRUE(r.get(r.gi));
             // A light that emits without occluding becomes fully transparent, alpha included,
             // while its GI flag stays on so that it still lights the scene.
             EXPECT_EQ(opacityOf(d).color, Rgb(0.f, 0.f, 0.f, 0.f));
             EXPECT_TRUE(opacityOf(d).mapAmountEnabled);
         }},
        {"emitting and occluding",
         [](IParamBlock2&) {},
         {},
         [&](const RaySwitcherMtlData&, const NativeMtlData& d) {
             EXPECT_EQ(opacityOf(d).color, Rgb(1.f, 1.f, 1.f, 1.f));
         }},
        {"emitting and occluding, hidden from GI", [](IParamBlock2&) {}, noGi,
         [&](const RaySwitcherMtlData&, const NativeMtlData& d) {
             // Occlusion is on here as in the row before, yet the result is transparent: being
             // hidden from GI has the same effect on the opacity as not occluding.
             EXPECT_EQ(opacityOf(d).color, Rgb(0.f, 0.f, 0.f, 0.f));
         }},
        {"not directional: no copy",
         [](IParamBlock2& pb) { pb.SetValue(163, 0, 0.f); },
         {},
         [](const RaySwitcherMtlData& r, const NativeMtlData&) { EXPECT_EQ(r.get(r.directMaterial), nullptr); }},
        {"directional: direct rays see a copy",
         [](IParamBlock2& pb) { pb.SetValue(163, 0, 0.5f); },
         {},
         [](const RaySwitcherMtlData& r, const NativeMtlData& d) {
             // The base keeps the directionality of 0.5. Direct rays get a separate material with
             // directionality 0 and no light emission but the same diffuse slot. With
             // directionality 0 in the row above, no such copy is made.
             EXPECT_FLOAT_EQ(d.get(d.emission).get(EmissionData().directionality), 0.5f);
             const NativeMtlData copy = dataOf<NativeMtlHandle>(r.get(r.directMaterial));
             const EmissionData e = copy.get(copy.emission);
             EXPECT_FLOAT_EQ(e.get(e.directionality), 0.f);
             EXPECT_TRUE(e.get(e.noLightEmission));
             EXPECT_EQ(copy.get(copy.diffuse), d.get(d.diffuse));
             EXPECT_TRUE(r.get(r.direct));
         }},
        {"hidden from reflections", [](IParamBlock2& pb) { pb.SetValue(122, 0, 1); }, noReflections,
         [](const RaySwitcherMtlData& r, const NativeMtlData&) { EXPECT_FALSE(r.get(r.reflect)); }},
        {"not in masks",
         [](IParamBlock2& pb) { pb.SetValue(166, 0, 0); },
         {},
         [](const RaySwitcherMtlData&, const NativeMtlData& d) {
             // Turning 166 off is expressed through the render element propagation, which becomes
             // 4.
             EXPECT_EQ(d.get(d.common).get(CommonMtlData().renderElementPropagation), 4);
         }},
        {"intensity above the limit",
         [](IParamBlock2& pb) { pb.SetValue(110, 0, 20000.f); },
         {},
         [](const RaySwitcherMtlData&, const NativeMtlData& d) {
             // The product is compared because the intensity may be split between colour and
             // multiplier. An input of 20000 has to come out as 10000.
             const MaterialMapSlot colour = d.get(d.emission).get(EmissionData().color);
             EXPECT_FLOAT_EQ(colour.color.r * colour.multiplier, 10000.f) << "times the opaque opacity";
         }},
        {"not affecting alpha",
         [](IParamBlock2& pb) { pb.SetValue(100, 0, 0); },
         {},
         [](const RaySwitcherMtlData&, const NativeMtlData& d) { EXPECT_EQ(d.get(d.alphaMode), 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::Mtl* const material = TestSupport::newPluginMaterial(LIGHT_MTL);
        ASSERT_NE(material, nullptr);
        c.setUp(*material->GetParamBlock(0));
        // The switcher is unpacked first, since the native data is reached through its base
        // material.
        const RaySwitcherMtlData rays = dataOf<RaySwitcherMtlHandle>(convert(material, c.visibility));
        c.check(rays, dataOf<NativeMtlHandle>(rays.get(rays.baseMaterial)));
    }
}

TEST_F(OwnConvertersTest, LayeredMaterialEdgeCases) {
    ::Mtl* const base = hostMaterial(DMTL_CLASS_ID);
    struct Case {
        const char* name;
        // active and amounts run in parallel: amounts[k] belongs to the layer active[k]. entries
        // is the number of layers expected to remain.
        std::vector<int> active;
        std::vector<f32> amounts;
        bool withBase;
        i32 entries;
    };
    // The cut-off for a layer amount lies between 5e-7, which is dropped, and 1e-5, which is kept.
    // Layers 2 and 5 leave gaps, so the result must close them and hold two entries.
    const Case cases[] = {
        {"a tiny amount is skipped", {3}, {5e-7f}, true, 0},
        {"a small amount stays", {3}, {1e-5f}, true, 1},
        {"layers 2 and 5", {2, 5}, {0.5f, 0.7f}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::Mtl* const layered = TestSupport::newPluginMaterial(LAYERED_MTL);
        IParamBlock2* const pb = layered->GetParamBlock(0);
        pb->SetValue(1000, 0, base);
        // Turns off the switches of layers 0 to 9 before the row enables its own, so the plug-in's
        // defaults cannot add entries.
        for (int i = 0; i < 10; ++i) {
            pb->SetValue(1004, 0, 0, i);
        }
        for (size_t k = 0; k < c.active.size(); ++k) {
            pb->SetValue(1001, 0, hostMaterial(DMTL_CLASS_ID), c.active[k]);
            pb->SetValue(1004, 0, 1, c.active[k]);
            pb->SetValue(1002, 0, c.amounts[k], c.active[k]);
        }
        const SharedPtr<IMaterialHandle> converted = convert(layered);
        // When no layer is left, the converted base is returned directly, without a layered
        // wrapper. There is then no layer data to read, hence the continue.
        if (c.entries == 0) {
            EXPECT_NE(dynamic_cast<NativeMtlHandle*>(converted.get()), nullptr) << "the converted base";
            continue;
        }
        const LayeredMtlData data = dataOf<LayeredMtlHandle>(converted);
        const Stack<LayeredMtlData::MtlEntry> layers = data.get(data.layers);
        // Must be an assertion, because the loop below indexes the stack up to this count.
        ASSERT_EQ(layers.size(), c.entries);
        for (i32 k = 0; k < c.entries; ++k) {
            // Entry 0 is layer 2 with 0.5 and entry 1 is layer 5 with 0.7, so the entries follow
            // the layer index.
            EXPECT_FLOAT_EQ(layers[k].amount.multiplier, c.amounts[size_t(k)]) << "in layer order";
        }
    }
}

TEST_F(OwnConvertersTest, ALayerMaskIsConvertedWhenSwitchedOffAndItsAmountClamped) {
    ::Mtl* const layered = TestSupport::newPluginMaterial(LAYERED_MTL);
    IParamBlock2* const pb = layered->GetParamBlock(0);
    auto* const mask = new HolderTexmap();
    // One layer and no base material are set. Its switch in 1004 is not touched either, so the
    // single entry expected below relies on the plug-in's default for it.
    pb->SetValue(1001, 0, hostMaterial(DMTL_CLASS_ID), 0);
    pb->SetValue(1003, 0, mask, 0);
    pb->SetValue(1005, 0, 0, 0);
    pb->SetValue(1006, 0, 1.5f, 0);
    // The mask amount in 1006 and the layer amount in 1002 are both 1.5, which shows the
    // difference: the first is clamped to 1 as mapAmount, the second reaches the multiplier
    // unchanged.
    pb->SetValue(1002, 0, 1.5f, 0);
    const LayeredMtlData data = dataOf<LayeredMtlHandle>(convert(layered));
    ASSERT_EQ(data.get(data.layers).size(), 1);
    const MaterialMapSlot amount = data.get(data.layers)[0].amount;
    EXPECT_EQ(amount.map, mask->map);
    // Switching the mask off clears the flag but keeps the map in the slot, and the recorded false
    // shows that it was converted with its switch off.
    EXPECT_FALSE(amount.mapEnabled);
    EXPECT_EQ(mask->flags, std::vector<bool>{false});
    EXPECT_FLOAT_EQ(amount.mapAmount, 1.f);
    EXPECT_FLOAT_EQ(amount.multiplier, 1.5f) << "the layer amount is not clamped";
    EXPECT_EQ(amount.color, Rgb(1.f, 1.f, 1.f, 1.f));
}

TEST_F(OwnConvertersTest, AnEmptyLayeredMaterialIsReportedOutsidePreviews) {
    // The order matters. The normal pass comes first and logs the message; the preview pass must
    // add none, so the count is 1 after both.
    for (const bool preview : {false, true}) {
        SCOPED_TRACE(preview);
        mParams.inMtlEdit = preview ? TRUE : FALSE;
        ::Mtl* const layered = TestSupport::newPluginMaterial(LAYERED_MTL);
        layered->SetName(L"Paint");
        const NativeMtlData data = dataOf<NativeMtlHandle>(convert(layered));
        // With neither a base nor layers, the result is plain default data and not a null handle.
        EXPECT_EQ(data, NativeMtlData()) << "the material for a missing material";
        EXPECT_EQ(countMessages(34), 1);
    }
    EXPECT_EQ(messages()[0].text,
              String(u"Layered materials should not be used with empty 'base material' slot.\nOffending material: "
                     u"Paint"));
}

TEST_F(OwnConvertersTest, RaySwitchEdgeCases) {
    ::Mtl* const a = hostMaterial(DMTL_CLASS_ID);
    ::Mtl* const b = hostMaterial(DMTL_CLASS_ID);
    // Used by the last row, where the reflect material is present but the node does not allow
    // reflections.
    RayVisibility noReflections;
    noReflections.reflect = false;
    struct Case {
        const char* name;
        ::Mtl* gi;
        ::Mtl* reflect;
        ::Mtl* refract;
        ::Mtl* direct;
        RayVisibility visibility;
        std::function<void(const RaySwitcherMtlData&)> check;
    };
    const Case cases[] = {
        {"only gi",
         a,
         nullptr,
         nullptr,
         nullptr,
         {},
         [](const RaySwitcherMtlData& d) {
             EXPECT_TRUE(d.get(d.gi));
             // An empty slot turns its ray type off and leaves its material null; it does not fall
             // back to the GI material.
             EXPECT_FALSE(d.get(d.reflect) || d.get(d.refract) || d.get(d.direct));
             EXPECT_EQ(d.get(d.reflectMaterial), nullptr);
             EXPECT_EQ(d.get(d.directMaterial), nullptr);
         }},
        {"no gi",
         nullptr,
         b,
         nullptr,
         nullptr,
         {},
         [](const RaySwitcherMtlData& d) {
             EXPECT_FALSE(d.get(d.gi));
             // Without a GI material the base is still filled, with default native data, so it can
             // be read like any other.
             EXPECT_EQ(dataOf<NativeMtlHandle>(d.get(d.baseMaterial)), NativeMtlData());
             EXPECT_TRUE(d.get(d.reflect));
         }},
        {"one material for reflect and direct",
         a,
         b,
         nullptr,
         b,
         {},
         [](const RaySwitcherMtlData& d) {
             // Checked before the comparison, because two null handles would also be equal. The
             // same source material in both slots must give one shared handle, not two
             // conversions.
             EXPECT_NE(d.get(d.reflectMaterial), nullptr);
             EXPECT_EQ(d.get(d.reflectMaterial), d.get(d.directMaterial));
         }},
        {"gi is not shared",
         a,
         a,
         nullptr,
         nullptr,
         {},
         [](const RaySwitcherMtlData& d) {
             // The non-null check is needed here too, since a null reflect handle would differ
             // from the base as well. Sharing does not extend to GI: material a is converted
             // separately for the base.
             EXPECT_NE(d.get(d.reflectMaterial), nullptr);
             EXPECT_NE(d.get(d.baseMaterial), d.get(d.reflectMaterial));
         }},
        {"hidden from reflections", a, b, nullptr, nullptr, noReflections,
         [](const RaySwitcherMtlData& d) {
             // Visibility clears the flag while the reflect material is still converted and
             // stored.
             EXPECT_FALSE(d.get(d.reflect));
             EXPECT_NE(d.get(d.reflectMaterial), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::Mtl* const raySwitch = TestSupport::newPluginMaterial(RAY_SWITCH_MTL);
        IParamBlock2* const pb = raySwitch->GetParamBlock(0);
        // Parameters 1600 to 1603 hold the GI, reflect, refract and direct materials in that
        // order. Null is written for the empty ones, so nothing depends on what a new switch
        // material starts with.
        pb->SetValue(1600, 0, c.gi);
        pb->SetValue(1601, 0, c.reflect);
        pb->SetValue(1602, 0, c.refract);
        pb->SetValue(1603, 0, c.direct);
        c.check(dataOf<RaySwitcherMtlHandle>(convert(raySwitch, c.visibility)));
    }
}

} // namespace

} // namespace Tulmar::Vantor::MaterialTest
