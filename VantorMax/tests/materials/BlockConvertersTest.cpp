// The converters of the hair, skin, shadow-catcher and volume materials over blocks built here, and of the
// standard material.

#include "VantorMax/tests/materials/MaterialBlocks.h"
#include "VantorMax/tests/materials/MaterialFixture.h"

#include "VantorMaxShared/maps/NormalMap.h"

#include "maxsdk/Hold.h"
#include "maxsdk/StdMaps.h"
#include "maxsdk/StdMtls.h"

#include "vantor/scene/Medium.h"

#include <cmath>
#include <functional>

namespace Tulmar::Vantor::MaterialTest {

namespace {

// Supplies the two steps shared by these tests: building a material around a parameter block, and
// passing it to the converter. The tests then read the typed data of the resulting handle.
class BlockConvertersTest : public MaterialFixture {
protected:
    // The build function must fill the block before its descriptor is handed to the new material.
    // Every call starts from a new block, so values set on one material do not carry over to
    // another.
    BlockMtl* blockMaterial(void (*build)(BlockBuilder&), const Class_ID& id) {
        BlockBuilder& block = newBlock();
        build(block);
        return new BlockMtl(block.desc(), id);
    }
    // The defaults stand for a material converted with default visibility and no scene node. Tests
    // pass a visibility or a node only where the result depends on it.
    SharedPtr<IMaterialHandle> convert(::Mtl* material, RayVisibility visibility = {}, INode* node = nullptr) {
        return factory().convertMaterial(material, visibility, node, NONE);
    }
};

TEST_F(BlockConvertersTest, HairMaterialEdgeCases) {
    struct Case {
        const char* name;
        // Receives both the block and the material, because some settings, such as the G-buffer
        // ID, live on the material and not in its block.
        std::function<void(IParamBlock2&, BlockMtl&)> setUp;
        std::function<void(const HairMtlData&)> check;
    };
    // Angles are stored in radians: 5 degrees is 0.0872665 and reaches the highlight-shift slot as
    // 1. Bump amounts are scaled by a quarter, so 1.0 becomes an intensity of 0.25.
    const Case cases[] = {
        {"the default highlight shift", [](IParamBlock2&, BlockMtl&) {},
         [](const HairMtlData& d) { EXPECT_NEAR(d.get(d.highlightShift).color.r, 0.4f, 1e-5f); }},
        {"a highlight shift of 5 degrees", [](IParamBlock2& pb, BlockMtl&) { pb.SetValue(111, 0, 0.0872665f); },
         [](const HairMtlData& d) { EXPECT_NEAR(d.get(d.highlightShift).color.a, 1.f, 1e-5f); }},
        {"bump 1.0", [](IParamBlock2&, BlockMtl&) {},
         [](const HairMtlData& d) { EXPECT_FLOAT_EQ(d.get(d.bump).get(BumpData().intensity), 0.25f); }},
        {"G-buffer -1 takes the material's own", [](IParamBlock2&, BlockMtl& m) { m.SetGBufID(12); },
         [](const HairMtlData& d) {
             const CommonMtlData common = d.get(d.common);
             EXPECT_EQ(common.get(common.gBufferId), 12);
             EXPECT_EQ(common.get(common.renderElementPropagation), 0);
         }},
        {"a falloff map in Fresnel mode leaves the IOR slot",
         [](IParamBlock2& pb, BlockMtl&) {
             Texmap* const map = hostTexmap(FALLOFF_CLASS_ID);
             // The falloff type must be Fresnel for this case. The converter then drops the map
             // and keeps the number from the slot, so the index of refraction stays 1.6 instead of
             // being driven by the falloff.
             map->GetParamBlock(0)->SetValue(8, 0, StdMapParams::FALLOFF_FRESNEL);
             pb.SetValue(115, 0, map);
             pb.SetValue(107, 0, 1.6f);
         },
         [](const HairMtlData& d) {
             EXPECT_EQ(d.get(d.ior).map, nullptr);
             EXPECT_FLOAT_EQ(d.get(d.ior).color.r, 1.6f);
         }},
        {"the opacity level times the node visibility", [](IParamBlock2& pb, BlockMtl&) { pb.SetValue(106, 0, 0.8f); },
         [](const HairMtlData& d) { EXPECT_FLOAT_EQ(d.get(d.common).get(CommonMtlData().opacity).multiplier, 0.4f); }},
        {"the plain values",
         [](IParamBlock2& pb, BlockMtl&) {
             // Three different values are used so that parameters read from the wrong IDs would
             // show up as swapped results.
             pb.SetValue(143, 0, 0.3f);
             pb.SetValue(166, 0, 0.7f);
             pb.SetValue(162, 0, 0.9f);
         },
         [](const HairMtlData& d) {
             EXPECT_FLOAT_EQ(d.get(d.randomizeMelanin), 0.3f);
             EXPECT_FLOAT_EQ(d.get(d.giSimplification), 0.7f);
             EXPECT_FLOAT_EQ(d.get(d.glintStrength).color.r, 0.9f);
         }},
    };
    INode* const node = newNode(L"Hair");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new material per case keeps one case's settings out of the next; the node is shared
        // because no case changes it.
        BlockMtl* const hair = blockMaterial(buildHairBlock, HAIR_MTL_ID);
        c.setUp(*hair->GetParamBlock(0), *hair);
        RayVisibility visibility;
        // Applies to every case, but shows in the opacity case, where the level 0.8 times 0.5
        // gives a multiplier of 0.4.
        visibility.nodeVisibility = 0.5f;
        const SharedPtr<IMaterialHandle> converted = convert(hair, visibility, node);
        auto* const wrapper = dynamic_cast<RaySwitcherMtlHandle*>(converted.get());
        // Partial node visibility alone must not wrap the result in a ray switcher, since it is
        // carried by the opacity multiplier. The check below also needs the hair handle itself.
        EXPECT_EQ(wrapper, nullptr);
        c.check(dataOf<HairMtlHandle>(converted));
    }
    // Counted after the loop, so it covers all the conversions together: message number 9 may
    // appear once in total, not once per material.
    EXPECT_EQ(countMessages(9), 1);
}

TEST_F(BlockConvertersTest, SkinMaterialEdgeCases) {
    BlockMtl* const skin = blockMaterial(buildSkinBlock, SKIN_MTL_ID);
    IParamBlock2* const pb = skin->GetParamBlock(0);
    // The holder exposes the map it carries, which lets the test compare pointers and prove that
    // this very map arrived in the radius slot.
    auto* const radiusMap = new HolderTexmap();
    pb->SetValue(109, 0, 3.f);
    pb->SetValue(130, 0, radiusMap);
    pb->SetValue(119, 0, 0.f);
    // A level of 0 must not remove the reflection layer. It stays at index 1 with multiplier 0 and
    // still carries its own index of refraction, 1.33.
    pb->SetValue(186, 0, -2.f);
    pb->SetValue(205, 0, 5);
    pb->SetValue(104, 0, 2.5f);
    pb->SetValue(121, 0, 1.33f);
    const SkinMtlData data = dataOf<SkinMtlHandle>(convert(skin));
    const StaticArray<SkinMtlData::Layer, 3> layers = data.get(data.sssLayers);
    EXPECT_FLOAT_EQ(layers[1].radius.multiplier, 3.f);
    // The colour stays white while the radius of 3 goes into the multiplier, so the two are not
    // both scaled.
    EXPECT_EQ(layers[1].radius.color, Rgb(1.f, 1.f, 1.f, 1.f));
    EXPECT_EQ(layers[1].radius.map, radiusMap->map);
    const StaticArray<SkinMtlData::ReflectionLayer, 2> reflections = data.get(data.reflectionLayers);
    EXPECT_FLOAT_EQ(reflections[1].color.multiplier, 0.f) << "the second record with its level 0";
    EXPECT_FLOAT_EQ(reflections[1].ior.color.r, 1.33f);
    // The default-built BumpData only supplies the key for the intensity field; the value comes
    // from the converted bump data. The amount -2 becomes -0.5, so the quarter scale keeps the
    // sign.
    EXPECT_FLOAT_EQ(data.get(data.bump).get(BumpData().intensity), -0.5f);
    // The block holds 5, which the converter does not accept as a mode, so it falls back to 0
    // instead of passing the number on.
    EXPECT_EQ(data.get(data.sssMode), 0) << "out of range";
    EXPECT_FLOAT_EQ(data.get(data.sssRadiusScale), 2.5f);
    EXPECT_EQ(data.get(data.common).get(CommonMtlData().renderElementPropagation), 0);
}

TEST_F(BlockConvertersTest, ShadowCatcherEdgeCases) {
    struct Case {
        const char* name;
        std::function<void(IParamBlock2&)> setUp;
        std::function<void(const ShadowCatcherMtlData&)> check;
    };
    // The legacy mode needs both switches: parameter 357 alone leaves the code at 0, while 357
    // together with 358 gives 10.
    const Case cases[] = {
        {"legacy reflections without legacy enable", [](IParamBlock2& pb) { pb.SetValue(357, 0, 1); },
         [](const ShadowCatcherMtlData& d) { EXPECT_EQ(d.get(d.legacyModeCode), 0); }},
        {"both legacy switches",
         [](IParamBlock2& pb) {
             pb.SetValue(357, 0, 1);
             pb.SetValue(358, 0, 1);
         },
         [](const ShadowCatcherMtlData& d) { EXPECT_EQ(d.get(d.legacyModeCode), 10); }},
        {"an animated bump amount is read at time 0",
         [](IParamBlock2& pb) {
             // Animate mode makes the write at 4800 add a key instead of replacing the value for
             // all times. It is switched off again so that later writes do not create keys.
             AnimateOn();
             pb.SetValue(355, 0, 2.f);
             pb.SetValue(355, 4800, 6.f);
             AnimateOff();
         },
         [](const ShadowCatcherMtlData& d) {
             // The value 2 at time 0 gives 2 / 4 = 0.5. Reading at the conversion time, 4800,
             // would find 6 and give 1.5.
             EXPECT_FLOAT_EQ(d.get(d.bump).get(BumpData().intensity), 0.5f);
             EXPECT_TRUE(d.get(d.bump).get(BumpData().enabled));
         }},
        {"alpha and projection modes out of range",
         [](IParamBlock2& pb) {
             // An alpha mode of 9 comes back as 1, whereas 2 for the projection mode comes through
             // unchanged.
             pb.SetValue(303, 0, 9);
             pb.SetValue(310, 0, 2);
         },
         [](const ShadowCatcherMtlData& d) {
             EXPECT_EQ(d.get(d.alphaMode), 1);
             EXPECT_EQ(d.get(d.projectionMode), 2);
         }},
        {"slots have no switches",
         [](IParamBlock2& pb) {
             pb.SetValue(306, 0, 0.3f);
             pb.SetValue(312, 0, 0);
             // Assigning the map is enough to have the offscreen slot report it as enabled, as the
             // block offers no separate switch for it.
             pb.SetValue(350, 0, new HolderTexmap());
         },
         [](const ShadowCatcherMtlData& d) {
             const MaterialMapSlot reflect = d.get(d.reflectColor);
             EXPECT_FLOAT_EQ(reflect.multiplier, 0.3f);
             EXPECT_FALSE(reflect.mapAmountEnabled);
             EXPECT_TRUE(d.get(d.offscreenOverride));
             EXPECT_TRUE(d.get(d.offscreen).mapEnabled);
             EXPECT_NE(d.get(d.offscreen).map, nullptr);
             EXPECT_EQ(d.get(d.backplate).color, Rgb(0.5f, 0.5f, 0.5f, 1.f));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockMtl* const catcher = blockMaterial(buildShadowCatcherBlock, SHADOW_CATCHER_MTL_ID);
        c.setUp(*catcher->GetParamBlock(0));
        // Conversion runs at 4800 ticks, one second in 3ds Max, for every case. It matters to the
        // animated bump, whose keys at 0 and 4800 differ; the other cases hold constant values.
        mParams.time = 4800;
        c.check(dataOf<ShadowCatcherMtlHandle>(convert(catcher)));
    }
}

TEST_F(BlockConvertersTest, AVolumeMaterialIsATransparentSurfaceOverAMedium) {
    BlockMtl* const volume = blockMaterial(buildVolumeBlock, VOLUME_MTL_ID);
    volume->SetName(L"Fog");
    IParamBlock2* const pb = volume->GetParamBlock(0);
    pb->SetValue(213, 0, 0.f);
    pb->SetValue(212, 0, 3);
    pb->SetValue(101, 0, 4.f);
    // Switches the scattering map off while the map itself is assigned. The converted slot must
    // still hold the map and merely mark it disabled, so both facts are checked below.
    pb->SetValue(207, 0, 0);
    pb->SetValue(205, 0, new HolderTexmap());
    const NativeMtlData data = dataOf<NativeMtlHandle>(convert(volume));
    const CommonMtlData common = data.get(data.common);
    // The surface is made fully transparent, including its alpha, so what remains visible comes
    // from the medium attached to the same material data.
    EXPECT_EQ(common.get(common.opacity).color, Rgb(0.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(common.get(common.name), String(u"Fog"));
    // The cast yields null for any other kind of medium, so the assertion must come before the
    // dereference. The raw pointer stays valid because the material data above holds the medium
    // for the rest of the test.
    auto* const medium = dynamic_cast<SimpleMediumParams*>(data.get(data.medium).get());
    ASSERT_NE(medium, nullptr);
    const SimpleMediumParams::MediumParamsData& m = medium->data();
    EXPECT_FLOAT_EQ(m.get(m.stepSize), 0.f);
    // The block's mode number 3 arrives as the two-dimensional mapping mode.
    EXPECT_EQ(m.get(m.mappingMode), SimpleMediumParams::TextureMappingMode::MAPPING_2D);
    EXPECT_FLOAT_EQ(m.get(m.attenuationDist), 4.f);
    EXPECT_EQ(m.get(m.attenuationColor).color, Rgb(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_FALSE(m.get(m.scatteringAlbedo).mapEnabled);
    EXPECT_NE(m.get(m.scatteringAlbedo).map, nullptr);
    EXPECT_FALSE(m.get(m.scatteringAlbedo).mapAmountEnabled);
}

TEST_F(BlockConvertersTest, StandardMaterialEdgeCases) {
    struct Case {
        f32 glossiness;
        f32 ggx;
    };
    // The two ends of the glossiness range do not map to 0 and 1: the conversion to GGX gives
    // about 0.162 for 0 and 0.378 for 1.
    for (const Case& c : {Case{0.f, 0.162464f}, Case{1.f, 0.378495f}}) {
        SCOPED_TRACE(c.glossiness);
        // The cast relies on this class ID naming the Standard material, which implements StdMat2.
        StdMat2* const standard = static_cast<StdMat2*>(hostMaterial(DMTL_CLASS_ID));
        standard->SetShininess(c.glossiness, 0);
        const NativeMtlData data = dataOf<NativeMtlHandle>(convert(standard));
        EXPECT_NEAR(data.get(data.reflectGlossiness).color.r, c.ggx, 1e-5f);
        // Only this one bit of the mode code is tested; other bits may be set without failing the
        // check.
        EXPECT_EQ(data.get(data.pbrModeCode) & 8, 8);
        EXPECT_EQ(data.get(data.fresnelIor).color, Rgb(999.f, 999.f, 999.f, 999.f));
        // Compares the whole emission record with that of an untouched material, so any field
        // altered by plain self-illumination would show.
        EXPECT_EQ(data.get(data.emission), NativeMtlData().get(NativeMtlData().emission))
            << "self-illumination in its plain mode";
    }
    // A standard material without a shader has no specular values to read, so the converter must
    // cope with the absence and fall back to a reflection that is zero in all four channels.
    OwnClassStdMat shaderless;
    const NativeMtlData data = dataOf<NativeMtlHandle>(convert(&shaderless));
    EXPECT_EQ(data.get(data.reflect).color, Rgb(0.f, 0.f, 0.f, 0.f)) << "no shader: a black reflection";
}

TEST_F(BlockConvertersTest, StandardMaterialChannels) {
    StdMat2* const standard = static_cast<StdMat2*>(hostMaterial(DMTL_CLASS_ID));
    auto* const diffuseMap = new HolderTexmap();
    auto* const bumpMap = new HolderTexmap();
    auto* const opacityMap = new HolderTexmap();
    standard->SetSubTexmap(ID_DI, diffuseMap);
    // An amount above 1 is deliberate: the converted diffuse slot must report 1, not 1.5.
    standard->SetTexmapAmt(ID_DI, 1.5f, 0);
    standard->SetSubTexmap(ID_BU, bumpMap);
    // Bump and opacity are both switched off with a map assigned, because they are treated
    // differently: bump passes its map on with its enabled flag false, while opacity loses its map
    // altogether.
    standard->EnableMap(ID_BU, FALSE);
    standard->SetTexmapAmt(ID_BU, 2.f, 0);
    standard->SetSubTexmap(ID_OP, opacityMap);
    standard->EnableMap(ID_OP, FALSE);
    standard->SetOpacity(0.4f, 0);
    standard->SetDiffuse(Color(0.1f, 0.2f, 0.3f), 0);
    // The colour switch selects self-illumination by colour, which fills the emission slot. The
    // emission must also be flagged as casting no light.
    standard->SetSelfIllumColorOn(TRUE);
    standard->SetSelfIllumColor(Color(1.f, 0.5f, 0.f), 0);
    RayVisibility visibility;
    visibility.nodeVisibility = 0.5f;
    const NativeMtlData data = dataOf<NativeMtlHandle>(convert(standard, visibility));
    const MaterialMapSlot diffuse = data.get(data.diffuse);
    EXPECT_EQ(diffuse.color, Rgb(0.1f, 0.2f, 0.3f, 1.f));
    EXPECT_EQ(diffuse.map, diffuseMap->map);
    EXPECT_FLOAT_EQ(diffuse.mapAmount, 1.f);
    const BumpData bump = data.get(data.bump);
    EXPECT_FALSE(bump.get(bump.enabled));
    ASSERT_TRUE(bump.get(bump.map).has_value()) << "passed whether on or not";
    EXPECT_FLOAT_EQ(bump.get(bump.intensity), 0.5f);
    const MaterialMapSlot opacity = data.get(data.common).get(CommonMtlData().opacity);
    EXPECT_EQ(opacity.map, nullptr) << "a switched-off channel has no map";
    // The material's opacity of 0.4 fills the colour, while the node visibility of 0.5 goes into
    // the multiplier. They stay separate here, unlike in the hair material, where both meet in the
    // multiplier.
    EXPECT_EQ(opacity.color, Rgb(0.4f, 0.4f, 0.4f, 0.4f));
    EXPECT_FLOAT_EQ(opacity.multiplier, 0.5f);
    const EmissionData emission = data.get(data.emission);
    EXPECT_EQ(emission.get(emission.color).color, Rgb(1.f, 0.5f, 0.f, 1.f));
    EXPECT_TRUE(emission.get(emission.noLightEmission));
}

TEST_F(BlockConvertersTest, ANormalBumpMapInTheDiffuseSlotReachesTheCoreAsTheNormalMapOverItsChecker) {
    Texmap* const normalBump = hostTexmap(Class_ID(0x243e22c6, 0x63f6a014));
    Texmap* const checker = hostTexmap(Class_ID(0x200, 0));
    // Both maps are created from class IDs in the host, so a missing plug-in should end the test
    // here before either pointer is used.
    ASSERT_NE(normalBump, nullptr);
    ASSERT_NE(checker, nullptr);
    // Nests the Checker inside the normal bump map, so the conversion has to follow the chain from
    // the diffuse slot through two levels.
    normalBump->GetParamBlock(0)->SetValue(StdMapParams::normalbump_normalMap, 0, checker);
    StdMat2* const standard = static_cast<StdMat2*>(hostMaterial(DMTL_CLASS_ID));
    standard->SetSubTexmap(ID_DI, normalBump);
    const NativeMtlData data = dataOf<NativeMtlHandle>(convert(standard));
    // The cast tells a real translation from a generic wrapper around the host map: only a
    // NormalMap, or a type derived from it, gives a non-null pointer.
    auto* const normals = dynamic_cast<NormalMap*>(data.get(data.diffuse).map.get());
    ASSERT_NE(normals, nullptr) << "the system's normal map, not 3ds Max's map evaluated";
    const ColorOrMap input = normals->data().get(normals->data().normalMap);
    EXPECT_TRUE(input.usesMap()) << "over the converted Checker";
    EXPECT_EQ(normals->data().get(normals->data().mapChannel), 4);
}

} // namespace

} // namespace Tulmar::Vantor::MaterialTest
