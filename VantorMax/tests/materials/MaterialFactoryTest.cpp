/*
 * Converts one material per case through the factory and checks the class and data of the handle
 * that comes back. A table test first covers which converter each material class reaches; the
 * tests after it look closely at wire colours, shells, portals, emission, unsupported classes,
 * nesting and ray visibility. Materials come from the host's classes, from the plugin or from
 * blocks built by hand. The tests that count messages rely on the fixture having emptied the error
 * window beforehand.
 */
#include "VantorMax/tests/materials/MaterialBlocks.h"
#include "VantorMax/tests/materials/MaterialFixture.h"
#include "VantorMax/tests/support/PluginCamera.h"

#include "maxsdk/StdMtls.h"

#include "vantor/scene/Medium.h"

#include <functional>

namespace Tulmar::Vantor::MaterialTest {

namespace {

using namespace StdMtlParams;

const Class_ID VANTOR_MTL(0x70be6506, 0x448931dd);
const Class_ID LIGHT_MTL(0x53b7717a, 0x500d5093);
const Class_ID LAYERED_MTL(0x65486584, 0x8425554e);
const Class_ID RAY_SWITCH_MTL(0x6816116a, 0xabe651de);
const Class_ID PORTAL_MTL(0x76666506, 0x448ade9d);

class MaterialFactoryTest : public MaterialFixture {
protected:
    // Each call asks the fixture for a new factory over mParams, so a test can change mParams
    // between two conversions. The node and visibility trade places on the way to convertMaterial.
    SharedPtr<IMaterialHandle> convert(::Mtl* material, INode* node = nullptr, RayVisibility visibility = {},
                                       Optional<Rgb> colour = NONE) {
        return factory().convertMaterial(material, visibility, node, colour);
    }
    ::Mtl* blockMaterial(void (*build)(BlockBuilder&), const Class_ID& id) {
        // The fixture owns the builder until the test object is destroyed, so the descriptor that
        // BlockMtl refers to outlives this function.
        BlockBuilder& block = newBlock();
        build(block);
        return new BlockMtl(block.desc(), id);
    }
};

TEST_F(MaterialFactoryTest, EachClassReachesItsConverter) {
    // The name labels a failure, make creates the material when its turn comes, and converted
    // judges the resulting handle.
    struct Case {
        const char* name;
        std::function<::Mtl*()> make;
        std::function<bool(const SharedPtr<IMaterialHandle>&)> converted;
    };
    // An unsupported material arrives as a ray switcher whose direct material is the placeholder,
    // so the outer handle alone would not tell it from a light or a portal.
    const auto unsupported = [](const SharedPtr<IMaterialHandle>& h) {
        auto* switcher = dynamic_cast<RaySwitcherMtlHandle*>(h.get());
        return switcher != nullptr &&
               dynamic_cast<UnsupportedMtlHandle*>(switcher->data().get(switcher->data().directMaterial).get());
    };
    // Builds a predicate that first requires a native handle and only then runs the given test on
    // its data. A null handle or one of another class gives false, so the case fails without a
    // dereference. The test is captured by value because the returned predicate outlives the
    // argument.
    const auto nativeWith = [](std::function<bool(const NativeMtlData&)> test) {
        return [test](const SharedPtr<IMaterialHandle>& h) {
            auto* native = dynamic_cast<NativeMtlHandle*>(h.get());
            return native != nullptr && test(native->data());
        };
    };
    // The compound materials without sub-materials in use give an empty material of their name.
    const auto named = [](::Mtl* material) {
        for (const ParamID id : {2, 3, 8, 9}) {
            material->GetParamBlock(0)->SetValue(id, 0, 0);
        }
        material->SetName(L"Compound");
        return material;
    };
    // Members such as common and name act as keys for get(). A key taken from a fresh
    // CommonMtlData reads the name of another object, which saves a local copy here.
    const auto emptyNamed = nativeWith(
        [](const NativeMtlData& d) { return d.get(d.common).get(CommonMtlData().name) == String(u"Compound"); });
    // The argument only carries a type: callers pass a null pointer cast to the wanted handle
    // class, and it is never dereferenced. Stripping the pointer from its type gives the class for
    // the cast.
    const auto isA = [](auto* typed) {
        return [](const SharedPtr<IMaterialHandle>& h) {
            return dynamic_cast<std::remove_pointer_t<decltype(typed)>*>(h.get()) != nullptr;
        };
    };
    // The table holds functions rather than materials, so nothing is created until the loop
    // reaches a case. The expected values are traits that tell one converter's result from
    // another's, such as a medium for the volume and enabled emission for the emissive class.
    const Case cases[] = {
        {"physical", [] { return TestSupport::newPluginMaterial(VANTOR_MTL); },
         nativeWith([](const NativeMtlData& d) { return d.get(d.alphaMode) == 4; })},
        {"standard", [] { return hostMaterial(DMTL_CLASS_ID); },
         nativeWith([](const NativeMtlData& d) { return d.get(d.fresnelIor).color.r == 999.f; })},
        {"standard of another class", [] { return new OwnClassStdMat(); },
         nativeWith([](const NativeMtlData& d) { return d.get(d.fresnelIor).color.r == 999.f; })},
        {"light", [] { return TestSupport::newPluginMaterial(LIGHT_MTL); },
         [](const SharedPtr<IMaterialHandle>& h) {
             // The light itself must be a native material held as the base of the switcher.
             auto* s = dynamic_cast<RaySwitcherMtlHandle*>(h.get());
             return s != nullptr && dynamic_cast<NativeMtlHandle*>(s->data().get(s->data().baseMaterial).get());
         }},
        {"volume", [this] { return blockMaterial(buildVolumeBlock, VOLUME_MTL_ID); },
         nativeWith([](const NativeMtlData& d) { return d.get(d.medium) != nullptr; })},
        {"shadow catcher", [this] { return blockMaterial(buildShadowCatcherBlock, SHADOW_CATCHER_MTL_ID); },
         isA(static_cast<ShadowCatcherMtlHandle*>(nullptr))},
        {"3ds Max physical", [] { return hostMaterial(PHYSICAL_MATERIAL_CLASS_ID); },
         [](const SharedPtr<IMaterialHandle>& h) {
             // Both classes are accepted, so this case does not fix whether the physical material
             // is converted to layers.
             return dynamic_cast<NativeMtlHandle*>(h.get()) != nullptr ||
                    dynamic_cast<LayeredMtlHandle*>(h.get()) != nullptr;
         }},
        {"blend", [named] { return named(hostMaterial(MIXMAT_CLASS_ID)); }, emptyNamed},
        {"portal", [] { return TestSupport::newPluginMaterial(PORTAL_MTL); },
         [](const SharedPtr<IMaterialHandle>& h) {
             auto* s = dynamic_cast<RaySwitcherMtlHandle*>(h.get());
             return s != nullptr && !s->data().get(s->data().gi) && !s->data().get(s->data().direct);
         }},
        {"ray switch", [] { return TestSupport::newPluginMaterial(RAY_SWITCH_MTL); },
         [](const SharedPtr<IMaterialHandle>& h) {
             auto* s = dynamic_cast<RaySwitcherMtlHandle*>(h.get());
             return s != nullptr && !s->data().get(s->data().gi);
         }},
        {"layered without layers gives its base", [] { return TestSupport::newPluginMaterial(LAYERED_MTL); },
         isA(static_cast<NativeMtlHandle*>(nullptr))},
        {"hair", [this] { return blockMaterial(buildHairBlock, HAIR_MTL_ID); },
         isA(static_cast<HairMtlHandle*>(nullptr))},
        {"skin", [this] { return blockMaterial(buildSkinBlock, SKIN_MTL_ID); },
         isA(static_cast<SkinMtlHandle*>(nullptr))},
        {"top/bottom", [named] { return named(hostMaterial(TOPBOTTOM_CLASS_ID)); }, emptyNamed},
        {"double sided", [named] { return named(hostMaterial(DOUBLESIDED_CLASS_ID)); }, emptyNamed},
        {"emissive", [] { return hostMaterial(EMISSIVE_MTL_CLASS_ID); },
         nativeWith([](const NativeMtlData& d) { return d.get(d.emission).get(EmissionData().enabled); })},
        {"other renderer's", [] { return hostMaterial(ORVO_MTL_CLASS_ID); }, isA(static_cast<NativeMtlHandle*>(nullptr))},
        {"a class no converter knows",
         [this] { return new BlockMtl(newBlock().desc(), Class_ID(0x7e570001, 0x7e570002)); }, unsupported},
    };
    // Conversion here runs without a node and with default visibility, so the result depends on
    // the material alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::Mtl* const material = c.make();
        // A missing material ends the whole test, because the conversion of null would give the
        // default native material. A failed expectation below lets the remaining cases run.
        ASSERT_NE(material, nullptr);
        EXPECT_TRUE(c.converted(convert(material)));
    }
}

TEST_F(MaterialFactoryTest, ANodeWithoutMaterialShowsItsWireColourAndVisibility) {
    // A wire colour keeps red in its lowest byte: 0x00FF8040 is red 0x40 = 64, green 0x80 = 128
    // and blue 0xFF = 255. Three different bytes make a swapped channel show up in the checks
    // below.
    INode* const node = newNode(L"Box001", 0x00FF8040);
    RayVisibility visibility;
    visibility.nodeVisibility = 0.5f;
    const NativeMtlData data = dataOf<NativeMtlHandle>(convert(nullptr, node, visibility));
    const CommonMtlData common = data.get(data.common);
    EXPECT_EQ(common.get(common.name), String(u"wire_Box001"));
    const MaterialMapSlot opacity = common.get(common.opacity);
    // The node's visibility of 0.5 becomes the opacity colour, in all four channels including
    // alpha.
    EXPECT_EQ(opacity.color, Rgb(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(opacity.map, nullptr);
    EXPECT_TRUE(opacity.mapAmountEnabled);
    const Rgb diffuse = data.get(data.diffuse).color;
    EXPECT_FLOAT_EQ(diffuse.r, 64.f / 255.f);
    EXPECT_FLOAT_EQ(diffuse.g, 128.f / 255.f);
    EXPECT_FLOAT_EQ(diffuse.b, 255.f / 255.f);

    // A colour passed by the caller takes precedence over the wire colour of the same node.
    const NativeMtlData overridden =
        dataOf<NativeMtlHandle>(convert(nullptr, node, visibility, Rgb(0.1f, 0.2f, 0.3f, 1.f)));
    EXPECT_EQ(overridden.get(overridden.diffuse).color, Rgb(0.1f, 0.2f, 0.3f, 1.f));
}

TEST_F(MaterialFactoryTest, NoMaterialAndNoNodeGiveTheDefaultNativeMaterial) {
    const NativeMtlData data = dataOf<NativeMtlHandle>(convert(nullptr));
    // Comparing the whole data object also proves that no wire name or opacity is set when there
    // is no node to take them from.
    EXPECT_EQ(data, NativeMtlData());
}

TEST_F(MaterialFactoryTest, AShellRendersItsRenderSubMaterialAndAnEmptyOneTheWireColour) {
    INode* const node = newNode(L"Box001", 0x000000ff);
    ::Mtl* const shell = hostMaterial(BAKE_SHELL_CLASS_ID);
    ::Mtl* const light = TestSupport::newPluginMaterial(LIGHT_MTL);
    // Only sub-material 0 is filled; the second half of the test relies on number 1 being left
    // alone.
    shell->SetSubMtl(0, light);
    shell->GetParamBlock(0)->SetValue(shell_renderIndex, 0, 0);
    // A light converts to a ray switcher and a wire colour to a plain native material, so the
    // class of the handle shows which of the two was used.
    EXPECT_NE(dynamic_cast<RaySwitcherMtlHandle*>(convert(shell, node).get()), nullptr);

    // The render index now points at the sub-material that was not set, and the name built from
    // the node's name shows the fallback.
    shell->GetParamBlock(0)->SetValue(shell_renderIndex, 0, 1);
    const NativeMtlData wire = dataOf<NativeMtlHandle>(convert(shell, node));
    EXPECT_EQ(wire.get(wire.common).get(CommonMtlData().name), String(u"wire_Box001"));
}

TEST_F(MaterialFactoryTest, APortalIsInvisibleToEveryRayWhateverItsNode) {
    // The node is given to show that its presence does not bring back any of the ray types. The
    // default visibility passed by convert() hides nothing by itself, as the plain native result
    // for a standard material in the last test shows.
    const RaySwitcherMtlData data =
        dataOf<RaySwitcherMtlHandle>(convert(TestSupport::newPluginMaterial(PORTAL_MTL), newNode(L"Portal")));
    EXPECT_NE(dynamic_cast<UnsupportedMtlHandle*>(data.get(data.baseMaterial).get()), nullptr);
    // One flag left on makes the whole expression true and fails the check.
    EXPECT_FALSE(data.get(data.gi) || data.get(data.reflect) || data.get(data.refract) || data.get(data.direct));
}

TEST_F(MaterialFactoryTest, TheEmissiveClassEmitsItsFirstSubMap) {
    ::Mtl* const emissive = hostMaterial(EMISSIVE_MTL_CLASS_ID);
    // The holder hands out the render-core map it was constructed with, which gives the test a
    // known pointer to look for.
    auto* const map = new HolderTexmap();
    emissive->SetSubTexmap(0, map);
    const NativeMtlData data = dataOf<NativeMtlHandle>(convert(emissive));
    const EmissionData emission = data.get(data.emission);
    EXPECT_TRUE(emission.get(emission.enabled));
    const MaterialMapSlot colour = emission.get(emission.color);
    // Pointers are compared, so the converter must pass on this very map and not a wrapper around
    // it.
    EXPECT_EQ(colour.map, map->map);
    EXPECT_EQ(colour.color, Rgb(0.f, 0.f, 0.f, 0.f));
    EXPECT_FALSE(colour.mapAmountEnabled);
}

TEST_F(MaterialFactoryTest, AnUnsupportedClassIsAGreyPlaceholderReportedOnce) {
    INode* const node = newNode(L"Teapot");
    // A material class that no converter knows.
    ::Mtl* const material = new BlockMtl(newBlock().desc(), Class_ID(0x7e570001, 0x7e570002));
    material->SetName(L"Chrome");
    // The result has two faces: the base is a grey native material that keeps the material's name,
    // while the direct, reflect and refract slots hold the placeholder.
    const RaySwitcherMtlData data = dataOf<RaySwitcherMtlHandle>(convert(material, node));
    const NativeMtlData grey = dataOf<NativeMtlHandle>(data.get(data.baseMaterial));
    EXPECT_EQ(grey.get(grey.diffuse).color, Rgb(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(grey.get(grey.common).get(CommonMtlData().name), String(u"Chrome"));
    // The three slots must share one handle; three equal but separate placeholders would fail the
    // comparisons below.
    const SharedPtr<IMaterialHandle> placeholder = data.get(data.directMaterial);
    EXPECT_EQ(data.get(data.reflectMaterial), placeholder);
    EXPECT_EQ(data.get(data.refractMaterial), placeholder);
    // The class name is read from the material, so the expected texts follow BlockMtl; with its
    // present name the description is "Unsupported mtl: BlockMtl".
    MSTR className;
    material->GetClassName(className);
    const UnsupportedMtlData unsupported = dataOf<UnsupportedMtlHandle>(placeholder);
    EXPECT_EQ(unsupported.get(unsupported.description), u"Unsupported mtl: " + String(className.data()));

    const std::vector<LogMessage> shown = messages();
    // This must stop the test on failure, since the lines below index the first message.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, 32);
    EXPECT_EQ(shown[0].text,
              u"Material type '" + String(className.data()) + u"' is not supported.\nOffending material: Chrome");
    // The action to select an object is expected for a conversion that was given a node.
    ASSERT_EQ(shown[0].actions.size(), 1);
    EXPECT_EQ(shown[0].actions[0].caption, String(u"Select object"));

    // The same material and node are converted again with only this flag changed. The window is
    // not cleared in between, so a count of 1 means that the second conversion added nothing.
    mParams.inMtlEdit = TRUE;
    convert(material, node);
    EXPECT_EQ(messages().size(), 1u) << "a preview reports nothing";
}

TEST_F(MaterialFactoryTest, AMultiMaterialInsideALayeredMaterialIsReportedAsNesting) {
    ::Mtl* const layered = TestSupport::newPluginMaterial(LAYERED_MTL);
    ::Mtl* const multi = hostMaterial(MULTI_CLASS_ID);
    // The multi-material goes into parameter 1000 of the layered material's first block, which
    // makes it a nested material and not the one handed to the factory.
    layered->GetParamBlock(0)->SetValue(1000, 0, multi);
    const RaySwitcherMtlData data = dataOf<RaySwitcherMtlHandle>(convert(layered, newNode(L"Box001")));
    const UnsupportedMtlData placeholder = dataOf<UnsupportedMtlHandle>(data.get(data.directMaterial));
    // Only the start is compared; the rest of the description is left open.
    EXPECT_TRUE(placeholder.get(placeholder.description).startsWith(u"Unsupported MultiMtl nesting: "));
    // Nesting has a message of its own: kind 30 must appear once, and the general kind 32 for
    // unsupported classes must not appear beside it.
    EXPECT_EQ(countMessages(32), 0);
    ASSERT_EQ(countMessages(30), 1);
    // The count checked above guarantees that index 0 exists; the nesting message must also be the
    // first one shown.
    EXPECT_EQ(messages()[0].text,
              String(u"Nesting 'Multi/Sub-Object' materials inside 'Vantor Layered' material is currently not "
                     u"supported."));
}

TEST_F(MaterialFactoryTest, RayVisibilityWrapsOnlyWhenARayTypeIsHidden) {
    ::Mtl* const material = hostMaterial(DMTL_CLASS_ID);
    // With default visibility the native handle comes back bare, with no ray switcher around it.
    const SharedPtr<IMaterialHandle> visible = convert(material);
    EXPECT_NE(dynamic_cast<NativeMtlHandle*>(visible.get()), nullptr);
    RayVisibility noReflections;
    noReflections.reflect = false;
    const RaySwitcherMtlData data = dataOf<RaySwitcherMtlHandle>(convert(material, nullptr, noReflections));
    // The order is gi, reflect, refract, direct, so only the second entry is false. Comparing all
    // four together also catches a flag that was switched off by mistake.
    EXPECT_EQ(
        std::vector<bool>({data.get(data.gi), data.get(data.reflect), data.get(data.refract), data.get(data.direct)}),
        std::vector<bool>({true, false, true, true}));
    // Hiding a ray type leaves the material itself alone: it is still a native handle, now held as
    // the switcher's base.
    EXPECT_NE(dynamic_cast<NativeMtlHandle*>(data.get(data.baseMaterial).get()), nullptr);
}

} // namespace

} // namespace Tulmar::Vantor::MaterialTest
