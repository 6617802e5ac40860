/*
 * Checks how a catalogue index becomes a material instance. A request loads the resource file if
 * its entries are not yet in memory, finds the entry by the catalogue's name, clones it, makes the
 * clone's name unique in the scene and scales its world distances to the scene's units. The tests
 * write a real resource into the fixture's assets folder, start the plug-in, request instances and
 * compare the clones with the entries the plug-in keeps. The smaller helpers behind this, for
 * unique names, library ids and hair materials, are also tested on their own. Errors come back as
 * values, so a message box here would be a failure.
 */
#include "MaterialLibraryFixture.h"

#include "VantorMaxShared/TexmapChecks.h"
#include "VantorMaxUtils/BitmapTex/BitmapTex.h"
#include "VantorMaxUtils/MaterialLibrary/LocalMaterials.h"
#include "VantorMaxUtils/MaterialLibrary/MaterialNameSet.h"
#include "VantorMaxUtils/Mtl/MtlPostLoad.h"
#include "VantorMaxUtils/RoundEdgesTex/RoundEdgesTex.h"

#include "maxsdk/ForeignPluginFakes.h"
#include "maxsdk/Modifier.h"
#include "maxsdk/ObjectTri.h"
#include "maxsdk/StdMaps.h"

#include <fstream>

using namespace MaterialLibraryTest;

namespace {

// Second line of the error texts expected in this file: each one is a cause followed by this
// sentence.
const String HENCE = u"\nHence, the material instance cannot be retrieved.";

// Adds short ways to request instances, to reach parameters in block 0 and to build nodes with a
// hair modifier. A material from `made` belongs to the test until a node takes it.
class LocalMaterialsTest : public MaterialLibraryFixture {
protected:
    /// Starts the plug-in and fills the catalogue from the assets folder.
    void startWithCatalogue() {
        // A failed ASSERT leaves only this helper, which keeps the next line from using a null
        // plug-in; the calling test goes on.
        ASSERT_NE(startPlugin(), nullptr);
        plugin->getLibrary().addLocalMaterials();
    }
    Expected<::Mtl*> instance(const i32 index) { return getMaterialInstance(*plugin, index); }
    /// The instance of `index`, which the test must delete.
    ::Mtl* made(const i32 index) {
        Expected<::Mtl*> result = instance(index);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. On
        // failure the text is logged and the caller gets null.
        EXPECT_TRUE(result.hasValue()) << (result ? "" : result.error().asUtf8());
        return result ? *result : nullptr;
    }
    static void setParam(Animatable* owner, const ParamID id, const float value) {
        ASSERT_TRUE(owner->GetParamBlock(0)->SetValue(id, 0, value));
    }
    static float param(Animatable* owner, const ParamID id) { return owner->GetParamBlock(0)->GetFloat(id, 0); }

    /// A node whose hair-and-fur modifier uses `mtl` (when `useOwn`).
    static INode* hairNode(const wchar_t* name, ::Mtl* mtl, const bool useOwn = true) {
        // The modifier has to sit in a derived object over a base object, because a node holds no
        // modifiers itself; the node is then created on that stack.
        auto* hair = new MaxStandIn::FakeHairModifier();
        IParamBlock2* block = hair->GetParamBlockByID(0);
        block->SetValue(HairAndFur::PARAM_USE_OWN_MTL, 0, useOwn ? 1 : 0);
        block->SetValue(HairAndFur::PARAM_MTL, 0, mtl);
        IDerivedObject* stack = CreateDerivedObject(CreateNewTriObject());
        stack->AddModifier(hair);
        INode* made = GetCOREInterface()->CreateObjectNode(stack);
        made->SetName(name);
        return made;
    }
};

// One plug-in goes through three states: an unreadable resource, a good one written over it, and
// no file at all. The second request succeeds without a restart, so a failed load is not
// remembered.
TEST_F(LocalMaterialsTest, TheResourceLoadsOnceAndAgainAfterAFailedLoad) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(resourcePath()) << "not a library";
    writeCatalogue({L"Brick"});
    startWithCatalogue();
    Expected<::Mtl*> failed = instance(0);
    ASSERT_FALSE(failed.hasValue());
    EXPECT_EQ(failed.error(), u"Local material resource file cannot be loaded." + HENCE);
    // A failed load leaves no entries behind, so the next request has to read the file again.
    EXPECT_EQ(plugin->getLocalMaterials().Count(), 0);

    writeLibrary({libraryMaterial(L"Brick", L"brick-id")}, {L"Brick"});
    ::Mtl* first = made(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(plugin->getLocalMaterials().Count(), 1);
    // With the file gone, the next instance can only come from the entries already in memory.
    std::filesystem::remove(resourcePath());
    ::Mtl* second = made(0);
    ASSERT_NE(second, nullptr) << "the loaded entries are kept";
    EXPECT_NE(first, second);
    EXPECT_NE(first, plugin->getLocalMaterials()[0]) << "a clone, never the entry itself";
    EXPECT_EQ(getMaterialLibraryId(second), u"brick-id");
    EXPECT_TRUE(second->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED));
    first->DeleteThis();
    second->DeleteThis();
}

// Quiet mode is global host state, so a request must leave it as it was, whether it succeeds or
// fails.
TEST_F(LocalMaterialsTest, EachFailureGivesItsTextAndRestoresQuietMode) {
    // Stone is in the catalogue but not in the resource, so index 1 gives a valid name for which
    // no entry exists.
    writeLibrary({libraryMaterial(L"Brick", L"brick-id")}, {L"Brick", L"Stone"});
    startWithCatalogue();
    // Both values are needed: code that simply switched quiet mode off at the end would pass with
    // FALSE alone.
    for (const BOOL quiet : {FALSE, TRUE}) {
        GetCOREInterface()->SetQuietMode(quiet);
        Expected<::Mtl*> missing = instance(1);
        ASSERT_FALSE(missing.hasValue());
        EXPECT_EQ(missing.error(),
                  u"Local material resource file is corrupted. Material \"Stone\" cannot be found." + HENCE);
        EXPECT_EQ(GetCOREInterface()->GetQuietMode(FALSE), quiet);
        ::Mtl* brick = made(0);
        EXPECT_EQ(GetCOREInterface()->GetQuietMode(FALSE), quiet);
        brick->DeleteThis();
    }
    // The entries are already loaded here, yet the request fails, so the location is checked even
    // when the file need not be read.
    Paths::setAssetsDirectory({});
    Expected<::Mtl*> noPath = instance(0);
    ASSERT_FALSE(noPath.hasValue());
    EXPECT_EQ(noPath.error(), u"The location of the Material Library is not known." + HENCE);
    EXPECT_TRUE(messages().empty()) << "errors are returned, never shown here";
}

// A name that is free comes back unchanged. A taken one loses its trailing digits, and if the rest
// is taken too, numbers are tried from 0. With Brick12 and Brick taken, Brick12 becomes Brick and
// then Brick0; with only Brick7 taken, Brick7 becomes plain Brick.
TEST_F(LocalMaterialsTest, UniqueNamesStripDigitsAndCountFromZero) {
    struct Case {
        std::vector<const char16_t*> taken;
        const char16_t* name;
        const char16_t* unique;
    };
    const Case cases[] = {
        {{}, u"Brick", u"Brick"},
        {{u"Stone"}, u"Brick", u"Brick"},
        {{u"Brick"}, u"Brick", u"Brick0"},
        {{u"Brick", u"Brick0", u"Brick1"}, u"Brick", u"Brick2"},
        {{u"Brick7"}, u"Brick7", u"Brick"},
        {{u"Brick12", u"Brick"}, u"Brick12", u"Brick0"},
        {{u"7"}, u"7", u""},
    };
    for (const Case& c : cases) {
        MaterialNameSet names;
        for (const char16_t* taken : c.taken) {
            names.insert(taken);
        }
        EXPECT_EQ(makeUniqueName(names, c.name), String(c.unique)) << String(c.name).asUtf8();
        EXPECT_TRUE(names.contains(c.unique)) << "the result is taken from now on";
        // `insert` returns false for a name already in the set, which shows that `makeUniqueName`
        // added its result itself.
        EXPECT_FALSE(names.insert(c.unique));
    }
}

// Brick is taken by a sub-material and Brick0 by a hair material in use. Brick1 belongs to a
// modifier that has its own material switched off, so it does not count and is the first free
// name.
TEST_F(LocalMaterialsTest, SceneNamesOfSubMaterialsAndHairMaterialsCountAsTaken) {
    auto* multi = static_cast<MultiMtl*>(material(MULTI_CLASS_ID, L"Multi"));
    multi->SetNumSubMtls(1);
    multi->SetSubMtl(0, material(DMTL_CLASS_ID, L"Brick"));
    node(L"wall", multi);
    hairNode(L"fur", material(DMTL_CLASS_ID, L"Brick0"));
    hairNode(L"unused", material(DMTL_CLASS_ID, L"Brick1"), false);
    ::Mtl* fresh = material(DMTL_CLASS_ID, L"Brick");
    makeMaterialNameUnique(fresh);
    EXPECT_EQ(std::wstring(fresh->GetName().data()), L"Brick1");
    fresh->DeleteThis();
}

TEST_F(LocalMaterialsTest, AClonesNameIsMadeUniqueInTheScene) {
    writeLibrary({libraryMaterial(L"Brick", L"brick-id")}, {L"Brick"});
    startWithCatalogue();
    ::Mtl* first = made(0);
    EXPECT_EQ(std::wstring(first->GetName().data()), L"Brick");
    // Only names in the scene count as taken, so the first clone must be on a node before the
    // second is requested. From here the node holds it, and the test deletes only the second.
    node(L"wall", first);
    ::Mtl* second = made(0);
    EXPECT_EQ(std::wstring(second->GetName().data()), L"Brick0");
    second->DeleteThis();
}

// The comparison minds case and length: neither "Brick-id" nor "brick-i" matches "brick-id". A
// standard material, which has no such parameter, and a null pointer both give false.
TEST_F(LocalMaterialsTest, LibraryIdsCompareExactlyAndOnlyOnMaterialsThatHaveThem) {
    ::Mtl* withId = libraryMaterial(L"A", L"brick-id");
    ::Mtl* emptyId = libraryMaterial(L"B", L"");
    ::Mtl* standard = material(DMTL_CLASS_ID, L"C");
    struct Case {
        ::Mtl* mtl;
        const char16_t* id;
        bool has;
    };
    for (const Case& c : {Case{withId, u"brick-id", true}, Case{withId, u"Brick-id", false},
                          Case{withId, u"brick-i", false}, Case{withId, u"", false}, Case{emptyId, u"", true},
                          Case{standard, u"", false}, Case{nullptr, u"", false}}) {
        EXPECT_EQ(hasMaterialLibraryId(c.mtl, c.id), c.has) << String(c.id).asUtf8();
    }
    EXPECT_EQ(getMaterialLibraryId(emptyId), String());
    for (::Mtl* each : {withId, emptyId, standard}) {
        each->DeleteThis();
    }
}

// Two nodes share one material and differ only in the modifier's switch, so the switch alone
// decides the result. The plain node has no object at all, and the lookup must cope with that.
TEST_F(LocalMaterialsTest, TheHairMaterialIsTheModifiersOwnOnlyWhileItUsesIt) {
    ::Mtl* hairMtl = material(DMTL_CLASS_ID, L"Hair");
    INode* fur = hairNode(L"fur", hairMtl);
    EXPECT_EQ(getHairModifierMaterial(fur), hairMtl);
    EXPECT_EQ(getHairModifierMaterial(hairNode(L"off", hairMtl, false)), nullptr);
    EXPECT_EQ(getHairModifierMaterial(node(L"plain")), nullptr);
}

/// A library material whose tree holds world distances in materials and maps: a Multi/Sub-Object material over the
/// host's physical material (with a falloff bump map) and the system's material (with a bitmap map using real-world
/// scale, one that does not, and the round-edges map).
class SceneUnitsTest : public LocalMaterialsTest {
protected:
    void SetUp() override {
        // The base goes first: it registers the classes that the `create` and `material` calls
        // below need.
        LocalMaterialsTest::SetUp();
        physical = material(PHYSICAL_MATERIAL_CLASS_ID, L"Physical");
        // The distances 2 to 6 all differ, so a wrong value in a clone shows which parameter was
        // missed or mixed up.
        setParam(physical, TRANS_DEPTH, 2.f);
        setParam(physical, DISPLACEMENT_AMOUNT, 3.f);
        falloff = create<Texmap>(TEXMAP_CLASS_ID, FALLOFF_CLASS_ID);
        setParam(falloff, StdMapParams::falloff_nearDistance, 4.f);
        setParam(falloff, StdMapParams::falloff_farDistance, 5.f);
        physical->GetParamBlock(0)->SetValue(BUMP_MAP, 0, falloff);

        vantor = libraryMaterial(L"Vantor", L"tiles-id");
        realWorld = bitmap(true);
        vantor->GetParamBlock(0)->SetValue(DIFFUSE_MAP, 0, realWorld);
        roundEdges = create<Texmap>(TEXMAP_CLASS_ID, ROUND_EDGES_CLASS_ID);
        setParam(roundEdges, RoundEdgesTexParams::RADIUS, 6.f);
        vantor->GetParamBlock(0)->SetValue(BUMP_MAP_VANTOR, 0, roundEdges);
        ::Mtl* plain = libraryMaterial(L"Plain", L"plain-id");
        plain->GetParamBlock(0)->SetValue(DIFFUSE_MAP, 0, bitmap(false));

        auto* multi = static_cast<MultiMtl*>(material(MULTI_CLASS_ID, L"Tiles"));
        multi->SetNumSubMtls(3);
        multi->SetSubMtl(0, physical);
        multi->SetSubMtl(1, vantor);
        multi->SetSubMtl(2, plain);
        // `writeLibrary` releases the tree after saving it, so the pointers kept in the members
        // must not be followed from here on; the tests read clones instead.
        writeLibrary({multi}, {L"Tiles"});
        startWithCatalogue();
    }

    // Both bitmaps get the same tiling, so the real-world flag is the only thing that can make
    // their results differ.
    static Texmap* bitmap(const bool realWorldScale) {
        auto* made = create<Texmap>(TEXMAP_CLASS_ID, VANTOR_BITMAP_MAP_CLASS_ID);
        made->GetParamBlock(0)->SetValue(BitmapTexParams::REAL_WORLD_SCALE, 0, realWorldScale ? 1 : 0);
        made->GetParamBlock(0)->SetValue(BitmapTexParams::UVW_SCALE, 0, Point3(1.f, 2.f, 3.f));
        return made;
    }
    static Texmap* subMap(::Mtl* mtl, const ParamID id) {
        return dynamic_cast<Texmap*>(mtl->GetParamBlock(0)->GetReferenceTarget(id, 0));
    }

    /// The distances of a clone, in the order the fixture set them, and the two bitmaps' tiling.
    struct Distances {
        // The order is that of `SetUp`: transparency depth, displacement, falloff near and far,
        // round-edge radius.
        std::vector<float> values;
        Point3 realWorldTiling;
        Point3 plainTiling;
    };
    // Walks a clone by the slots `SetUp` filled: 0 is the physical material, 1 the library
    // material with the real-world bitmap and round edges, 2 the plain one. Changing the slots
    // there means changing them here.
    static Distances distancesOf(::Mtl* clone) {
        ::Mtl* physicalClone = clone->GetSubMtl(0);
        ::Mtl* vantorClone = clone->GetSubMtl(1);
        Texmap* falloffClone = subMap(physicalClone, BUMP_MAP);
        return {{param(physicalClone, TRANS_DEPTH), param(physicalClone, DISPLACEMENT_AMOUNT),
                 param(falloffClone, StdMapParams::falloff_nearDistance),
                 param(falloffClone, StdMapParams::falloff_farDistance),
                 param(subMap(vantorClone, BUMP_MAP_VANTOR), RoundEdgesTexParams::RADIUS)},
                subMap(vantorClone, DIFFUSE_MAP)->GetParamBlock(0)->GetPoint3(BitmapTexParams::UVW_SCALE, 0),
                subMap(clone->GetSubMtl(2), DIFFUSE_MAP)->GetParamBlock(0)->GetPoint3(BitmapTexParams::UVW_SCALE, 0)};
    }

    // The first three ids address the physical material's block. `DIFFUSE_MAP` and
    // `BUMP_MAP_VANTOR` address the library material's, where the bump map has another id.
    static constexpr ParamID TRANS_DEPTH = 42;
    static constexpr ParamID DISPLACEMENT_AMOUNT = 232;
    static constexpr ParamID BUMP_MAP = 130;
    static constexpr ParamID DIFFUSE_MAP = 141;
    static constexpr ParamID BUMP_MAP_VANTOR = 147;
    ::Mtl* physical = nullptr;
    ::Mtl* vantor = nullptr;
    Texmap* falloff = nullptr;
    Texmap* realWorld = nullptr;
    Texmap* roundEdges = nullptr;
};

// The fixture sets one unit to one millimetre, which makes the scale factor 1.
TEST_F(SceneUnitsTest, AtTheLibrarysScaleNothingChanges) {
    ::Mtl* clone = made(0);
    ASSERT_NE(clone, nullptr);
    const Distances d = distancesOf(clone);
    EXPECT_EQ(d.values, (std::vector<float>{2.f, 3.f, 4.f, 5.f, 6.f}));
    EXPECT_EQ(d.realWorldTiling, Point3(1.f, 2.f, 3.f));
    clone->DeleteThis();
}

TEST_F(SceneUnitsTest, OtherwiseEveryWorldDistanceAndTheRealWorldTilingAreScaled) {
    // The unit must change before the request, since the clone is scaled while it is made.
    GetCOREInterface()->SetMasterUnitInfo(UNITS_CENTIMETERS, 1.f);
    // One unit is now 1 cm, or 10 mm, so the factor is 1 / 10 = 0.1 and a distance of 2 becomes
    // 0.2.
    const float x = float(1.0 / GetMasterScale(UNITS_MILLIMETERS));
    // With a factor of 1 the comparisons below would pass even if nothing were scaled.
    ASSERT_GT(std::fabs(x - 1.f), 0.0001f);
    ::Mtl* clone = made(0);
    ASSERT_NE(clone, nullptr);
    const Distances d = distancesOf(clone);
    EXPECT_EQ(d.values, (std::vector<float>{2.f * x, 3.f * x, 4.f * x, 5.f * x, 6.f * x}));
    EXPECT_EQ(d.realWorldTiling, Point3(1.f * x, 2.f * x, 3.f * x));
    EXPECT_EQ(d.plainTiling, Point3(1.f, 2.f, 3.f)) << "tiling without real-world scale is no distance";
    // Scaling must touch the clone alone; if it changed the kept entry, each further instance
    // would be scaled once more.
    EXPECT_EQ(distancesOf(static_cast<::Mtl*>(plugin->getLocalMaterials()[0])).values,
              (std::vector<float>{2.f, 3.f, 4.f, 5.f, 6.f}))
        << "the library's own entry stays as it was";
    clone->DeleteThis();
}

} // namespace
