/*
 * Checks the scatter helpers that connect host maps, nodes and materials to the renderer. The
 * first group evaluates a probe texmap through the legacy adapter and compares what the texmap saw
 * of the shading point; two short tests then pin the default converter's options and the parameter
 * id tables. The last group builds nodes with chosen objects and materials and checks which nodes
 * the validators accept and which diffuse map is found. Those materials share one block
 * descriptor, so a test switches maps on and off through the same parameter ids for each class.
 */
#include "UiTestSupport.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxShared/scatter/ScatterMaxUtils.h"

#include "maxsdk/TexmapFake.h"

#include "tulmar/core/Exception.h"
#include "vantor/scene/SettableShadeContext.h"

#include <map>

using namespace UiTest;
using Tulmar::SharedPtr;
using Tulmar::Scatter::materialDiffuseTexmap;

namespace {

/// Answers a fixed colour and keeps what the shade context told it.
class ProbeTexmap : public MaxStandIn::FakeTexmap {
public:
    // Queries the context during evaluation and stores the answers, since the test cannot reach
    // the adapter's shade context itself. The index 1.5 is there to show that it has no effect,
    // and the alpha 0.3 to show that it is dropped.
    AColor EvalColor(ShadeContext& sc) override {
        view = sc.V();
        reflect = sc.ReflectVector();
        refract = sc.RefractVector(1.5f);
        screen = sc.ScreenCoord();
        relative = sc.PObjRelBox();
        box = sc.ObjectBox();
        uvw2 = sc.UVW(2);
        camera = sc.CamPos();
        filtered = sc.filterMaps != FALSE;
        doMaps = sc.doMaps != FALSE;
        time = sc.CurTime();
        return AColor(0.2f, 0.4f, 0.6f, 0.3f);
    }
    // Neither a component of the colour above nor their average of 0.4, so a result of 0.7 proves
    // that EvalMono was called.
    float EvalMono(ShadeContext&) override { return 0.7f; }

    Point3 view, reflect, refract, relative, uvw2, camera;
    IPoint2 screen;
    Box3 box;
    bool filtered = false;
    bool doMaps = false;
    // Starts at a time that no test sets, so a time that was never recorded cannot pass for the
    // expected 320.
    TimeValue time = -1;
};

/// A handle that does not own the map (the test does).
SharedPtr<Texmap> handleOf(Texmap* texmap) {
    return SharedPtr<Texmap>(texmap, [](Texmap*) {});
}

// Evaluates the adapter against a hand-filled shading point, without a rollout or a scene. The
// texmap is a member, so it outlives the handles given to the adapter.
class LegacyTexmapAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        point.rayValue.origin = Tulmar::Pos(0.f, 0.f, 0.f);
        // The expected view (0, 0, 1) is the unit vector from the ray origin to this position.
        point.positionValue = Tulmar::Pos(0.f, 0.f, 10.f);
        point.channels[0].uvw = Tulmar::Pos(0.5f, 0.25f, 0.f);
        point.channels[2].uvw = Tulmar::Pos(0.1f, 0.2f, 0.3f);
        point.filteringValue = false;
        // The box has no depth in z, from 10 to 10, while x spans 2 and y spans 40, so each axis
        // scales differently.
        point.objectBoxValue.min = Tulmar::Pos(0.f, 0.f, 10.f);
        point.objectBoxValue.max = Tulmar::Pos(2.f, 40.f, 10.f);
        GetCOREInterface()->SetTime(320, FALSE);
    }
    // The time belongs to the global interface, so it is put back for the tests that follow.
    void TearDown() override { GetCOREInterface()->SetTime(0, FALSE); }

    ProbeTexmap texmap;
    Tulmar::Vantor::SettableShadeContext point;
};

TEST_F(LegacyTexmapAdapterTest, EvaluatesTheTexmapThroughAShadeContextOverTheShadingPoint) {
    const SharedPtr<Tulmar::IMap> map = Tulmar::Scatter::makeLegacyTexmapAdapter(handleOf(&texmap));
    ASSERT_NE(map, nullptr);
    const Tulmar::RgbAlpha color = map->evalColorImpl(point, nullptr);
    EXPECT_EQ(color.color.r, 0.2f);
    EXPECT_EQ(color.color.g, 0.4f);
    EXPECT_EQ(color.color.b, 0.6f);
    EXPECT_EQ(color.alpha, 1.f) << "the texmap's alpha 0.3 is not used";
    const Tulmar::MonoAlpha mono = map->evalMonoImpl(point, nullptr);
    EXPECT_EQ(mono.value, 0.7f);
    EXPECT_EQ(mono.alpha, 1.f);

    // EvalMono records nothing, so these values still come from the colour evaluation.
    EXPECT_EQ(texmap.view, Point3(0.f, 0.f, 1.f));
    EXPECT_EQ(texmap.refract, Point3(0.f, 0.f, 1.f)) << "the index of refraction is ignored";
    EXPECT_EQ(texmap.reflect, Point3(0.f, 0.f, -1.f));
    // The screen position follows from channel 0 on a 640 by 480 region: 0.5 * 640 = 320 and 0.25
    // * 480 = 120.
    EXPECT_EQ(texmap.screen.x, 320);
    EXPECT_EQ(texmap.screen.y, 120);
    EXPECT_EQ(texmap.uvw2, Point3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(texmap.camera, Point3(0.f, 0.f, 0.f));
    // The object box is seen in its own relative space: x and y run from 0 to 1, while the flat z
    // axis stays at 0.
    EXPECT_EQ(texmap.box.pmin, Point3(0.f, 0.f, 0.f));
    EXPECT_EQ(texmap.box.pmax, Point3(1.f, 1.f, 0.f));
    EXPECT_FALSE(texmap.filtered) << "the shading point's filtering";
    EXPECT_TRUE(texmap.doMaps);
    EXPECT_EQ(texmap.time, 320);
}

// The position is measured from the box minimum and divided by the extent: x is 1 / 2 = 0.5 and y
// is 10 / 40 = 0.25. In z the extent is 0, so 1e-6 takes its place and 0.5 / 1e-6 gives about
// 500000 rather than a division by zero.
TEST_F(LegacyTexmapAdapterTest, AFlatObjectBoxDividesItsFlatAxisByATinyExtent) {
    const SharedPtr<Tulmar::IMap> map = Tulmar::Scatter::makeLegacyTexmapAdapter(handleOf(&texmap));
    point.positionValue = Tulmar::Pos(1.f, 10.f, 10.5f);
    map->evalColorImpl(point, nullptr);
    EXPECT_FLOAT_EQ(texmap.relative.x, 0.5f);
    EXPECT_FLOAT_EQ(texmap.relative.y, 0.25f);
    EXPECT_NEAR(texmap.relative.z, 0.5f / 1e-6f, 1.f);
}

// A null texmap yields a null map, so a caller has to check the result. Asking a real adapter for
// bump throws instead of returning a neutral value.
TEST_F(LegacyTexmapAdapterTest, HasNoBumpAndNeedsATexmap) {
    EXPECT_EQ(Tulmar::Scatter::makeLegacyTexmapAdapter(nullptr), nullptr);
    const SharedPtr<Tulmar::IMap> map = Tulmar::Scatter::makeLegacyTexmapAdapter(handleOf(&texmap));
    try {
        map->evalBumpImpl(point, nullptr);
        ADD_FAILURE() << "bump is not supported";
    } catch (const Tulmar::StopException& e) {
        EXPECT_EQ(e.file(), Tulmar::String(u"scatter/ScatterMaxUtils"));
        EXPECT_EQ(e.line(), 260);
    }
    EXPECT_FALSE(map->getClassName().isEmpty());
    EXPECT_TRUE(Tulmar::Entity::isInstanceOf(*map, map->getClassName()));
}

// Compares option by option, so a changed default shows up by name. The 640 by 480 region is the
// one the adapter's screen coordinates are scaled to.
TEST(ScatterConverterTest, TheDefaultConverterSubstitutesWithoutSnapshots) {
    const auto converter = Tulmar::Scatter::makeDefaultConverter(960);
    const Tulmar::Vantor::TexmapToIMapConverter::Options& options = converter->options();
    EXPECT_EQ(options.time, 960);
    EXPECT_TRUE(options.interactive);
    EXPECT_FALSE(options.inMaterialEditor);
    EXPECT_FALSE(options.nativeStandardMaps) << "no parameter-block snapshots";
    EXPECT_TRUE(options.substituteMaps);
    EXPECT_TRUE(options.warningCallback.isEmpty());
    EXPECT_TRUE(options.stopRenderCallback.isEmpty());
    EXPECT_EQ(options.shadeContext.globalContext, nullptr);
    EXPECT_EQ(options.shadeContext.farRange, 100.f);
    EXPECT_EQ(options.shadeContext.regionMax.x, 640.f);
    EXPECT_EQ(options.shadeContext.regionMax.y, 480.f);
}

TEST(ScatterParamIdsTest, CompanionsBelongToTheirNodeLists) {
    using Tulmar::Scatter::scatterNodeListCompanionIds;
    // std::span has no comparison operator, so the ids are copied into vectors, which also makes
    // their order part of the check.
    const auto ids = [](std::span<const ParamID> span) { return std::vector<ParamID>(span.begin(), span.end()); };
    EXPECT_EQ(ids(Tulmar::Scatter::scatterMapParamIds()), (std::vector<ParamID>{110, 120, 130, 105}));
    EXPECT_EQ(ids(Tulmar::Scatter::scatterNodeListParamIds()), (std::vector<ParamID>{101, 103, 1300, 1310}));
    EXPECT_EQ(Tulmar::Scatter::scatterTransformParamIds().size(), 32u);
    EXPECT_EQ(ids(scatterNodeListCompanionIds(101)), (std::vector<ParamID>{102}));
    EXPECT_EQ(ids(scatterNodeListCompanionIds(103)), (std::vector<ParamID>{104}));
    EXPECT_EQ(ids(scatterNodeListCompanionIds(1300)), (std::vector<ParamID>{1301, 1302, 1303, 1304, 1305}));
    EXPECT_EQ(ids(scatterNodeListCompanionIds(1310)), (std::vector<ParamID>{1311, 1312, 1313, 1314, 1315}));
    // 102 is itself a companion and not a node list, so it gets an empty span rather than an
    // error.
    EXPECT_TRUE(scatterNodeListCompanionIds(102).empty());
}

/// An object of a chosen class that cannot become a mesh.
class TestObject : public Object {
public:
    explicit TestObject(const Class_ID id)
        : mId(id) {}
    Class_ID ClassID() override { return mId; }

private:
    Class_ID mId;
};

/// A material of a chosen class with parameter blocks at chosen indices and plain references.
class TestMtl : public Mtl {
public:
    // The number of references is fixed here and every slot starts empty, which lets a test build
    // a material with too few references.
    TestMtl(const Class_ID id, const int refs)
        : mId(id)
        , mRefs(size_t(refs), nullptr) {}
    // Has to run in this destructor: by the time a base destructor runs, the overrides of
    // GetReference and SetReference are out of reach and the references would not be found.
    ~TestMtl() override { DeleteAllRefsFromMe(); }
    Class_ID ClassID() override { return mId; }
    int NumRefs() override { return int(mRefs.size()); }
    RefTargetHandle GetReference(const int i) override { return mRefs[size_t(i)]; }
    // Only stores the pointer. Tests go through ReplaceReference, which registers the reference
    // with the host and then calls this.
    void SetReference(const int i, RefTargetHandle target) override { mRefs[size_t(i)] = target; }
    IParamBlock2* GetParamBlock(const int i) override {
        // An index that is not listed has no block, which is how a test makes a material without
        // block 3.
        const auto found = blockRefs.find(i);
        return found == blockRefs.end() ? nullptr : dynamic_cast<IParamBlock2*>(mRefs[size_t(found->second)]);
    }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }

    std::map<int, int> blockRefs; // block index → reference number

private:
    Class_ID mId;
    std::vector<RefTargetHandle> mRefs;
};

// One descriptor serves all test materials: 141 holds the map, 161 switches that map and 150
// switches maps as a whole. Both switches default to on, so a test only has to turn one off.
class ScatterNodesTest : public UiTestBase {
protected:
    void SetUp() override {
        UiTestBase::SetUp();
        MaxStandIn::resetScene();
        desc = std::make_unique<ParamBlockDesc2>(0, L"mtl", 0, nullptr, 0);
        desc->AddParam(141, L"diffuseMap", TYPE_TEXMAP, 0, 0);
        desc->AddParam(150, L"useMaps", TYPE_BOOL, 0, 0).Default(TRUE);
        desc->AddParam(161, L"diffuseMapOn", TYPE_BOOL, 0, 0).Default(TRUE);
    }
    void TearDown() override {
        MaxStandIn::resetScene();
        UiTestBase::TearDown();
    }
    static INode* nodeOf(Object* object) { return GetCOREInterface()->CreateObjectNode(object); }
    /// A material of `id` whose block `blockIndex` (reference `blockRef`) holds the map in 141, and whose
    /// reference 7 is the map too.
    TestMtl* material(const Class_ID id, const int blockIndex, const int blockRef, const int refs, Texmap* map) {
        auto* mtl = new TestMtl(id, refs);
        // The index has to be mapped before GetParamBlock is used below, which finds the block
        // through this entry.
        mtl->blockRefs[blockIndex] = blockRef;
        mtl->ReplaceReference(blockRef, CreateParameterBlock2(desc.get(), mtl));
        mtl->GetParamBlock(blockIndex)->SetValue(141, 0, map);
        // Slot 7 exists only from eight references on; with fewer, the map is held by the block
        // alone.
        if (refs > 7) {
            mtl->ReplaceReference(7, map);
        }
        return mtl;
    }

    std::unique_ptr<ParamBlockDesc2> desc;
};

TEST_F(ScatterNodesTest, ValidatorsAcceptWhatTheScatterCanUse) {
    struct Row {
        const char* what;
        Object* object;
        BOOL distribution;
        BOOL source;
    };
    // A distribution node has to be convertible to a mesh. A source node may also be one of the
    // listed classes, although those objects cannot be converted. The last row fails both
    // conditions.
    const Row rows[] = {
        {"a mesh", CreateNewTriObject(), TRUE, TRUE},
        {"the system's light", new TestObject(Class_ID(0x423045e5, 0x294c5879)), FALSE, TRUE},
        {"the system's proxy", new TestObject(Class_ID(0x2b0264bc, 0x05ec07f5)), FALSE, TRUE},
        {"the system's volume grid", new TestObject(Class_ID(0x560dea7e, 0x16c414c4)), FALSE, TRUE},
        {"a dummy that cannot become a mesh", new TestObject(Class_ID(0x1234, 0x5678)), FALSE, FALSE},
    };
    for (const Row& row : rows) {
        PB2Value value;
        value.r = nodeOf(row.object);
        EXPECT_EQ(Tulmar::Scatter::distributionNodeValidator().Validate(value, nullptr, 101, -1), row.distribution)
            << row.what;
        EXPECT_EQ(Tulmar::Scatter::sourceNodeValidator().Validate(value, nullptr, 103, -1), row.source) << row.what;
    }
    PB2Value none;
    EXPECT_FALSE(Tulmar::Scatter::sourceNodeValidator().Validate(none)) << "no node";
    INode* empty = GetCOREInterface()->CreateObjectNode(nullptr);
    PB2Value withoutObject;
    withoutObject.r = empty;
    EXPECT_FALSE(Tulmar::Scatter::sourceNodeValidator().Validate(withoutObject)) << "a node without an object";
}

// Takes one node through several materials, each giving the map first and then losing it through a
// switch or a missing part. Each new material takes its reference to the map before the node drops
// the previous one, so the map is never left without a holder.
TEST_F(ScatterNodesTest, TheDiffuseMapDependsOnTheMaterialClass) {
    // Held by the materials' references, which delete it with the last of them.
    auto* texmap = new MaxStandIn::FakeTexmap();
    Texmap* const map = texmap;
    const Class_ID vantorMtl(0x70be6506, 0x448931dd);
    const Class_ID otherMtl(0x37bf3f2f, 0x7034695c);
    const Class_ID missing(0xffffffff, 0);

    INode* node = nodeOf(CreateNewTriObject());
    EXPECT_EQ(materialDiffuseTexmap(node), nullptr) << "no material";
    EXPECT_EQ(materialDiffuseTexmap(nullptr), nullptr);

    // One reference only, the block itself, so the map can be found nowhere but in parameter 141.
    TestMtl* own = material(vantorMtl, 0, 0, 1, map);
    node->SetMtl(own);
    EXPECT_EQ(materialDiffuseTexmap(node), map);
    own->GetParamBlock(0)->SetValue(161, 0, 0);
    EXPECT_EQ(materialDiffuseTexmap(node), nullptr) << "its diffuse map switched off";

    // Block index 3 sits at reference 0, so the lookup has to ask for the block by index and not
    // by reference number.
    TestMtl* other = material(otherMtl, 3, 0, 8, map);
    node->SetMtl(other);
    EXPECT_EQ(materialDiffuseTexmap(node), map) << "reference 7 with block 3's switch on";
    other->GetParamBlock(3)->SetValue(150, 0, 0);
    EXPECT_EQ(materialDiffuseTexmap(node), nullptr);

    // Seven references end at index 6, so there is no reference 7 to read.
    node->SetMtl(material(otherMtl, 3, 0, 7, map));
    EXPECT_EQ(materialDiffuseTexmap(node), nullptr) << "too few references";
    // Reference 7 does hold the map, but without block 3 there is no switch to consult, and the
    // result is null.
    node->SetMtl(material(otherMtl, 0, 0, 8, map));
    EXPECT_EQ(materialDiffuseTexmap(node), nullptr) << "no block 3";
    TestMtl* unknown = material(missing, 0, 2, 8, map);
    // Together with the block at 2 this puts blocks at references 0, 2, 4 and 6, with empty slots
    // between them, so the fourth block is the one at 6.
    for (const int ref : {0, 4, 6}) {
        unknown->ReplaceReference(ref, CreateParameterBlock2(desc.get(), unknown));
    }
    // Switching off the first three shows that they are ignored; only the switch in the block at 6
    // decides.
    for (const int ref : {0, 2, 4}) {
        static_cast<IParamBlock2*>(unknown->GetReference(ref))->SetValue(150, 0, 0);
    }
    node->SetMtl(unknown);
    EXPECT_EQ(materialDiffuseTexmap(node), map) << "a missing material class: the fourth block among its references";
    static_cast<IParamBlock2*>(unknown->GetReference(6))->SetValue(150, 0, 0);
    EXPECT_EQ(materialDiffuseTexmap(node), nullptr);
    StdMat2* standard = nullptr;
    for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
        if (cd->SuperClassID() == MATERIAL_CLASS_ID && cd->ClassID() == DMTL_CLASS_ID) {
            // Create returns a void pointer, so it is cast to Mtl first and only then checked for
            // being a standard material.
            standard = dynamic_cast<StdMat2*>(static_cast<Mtl*>(cd->Create(FALSE)));
        }
    }
    ASSERT_NE(standard, nullptr);
    // The channel index is looked up from the map id instead of being assumed, and the same index
    // then sets and disables the map.
    const int diffuse = int(standard->StdIDToChannel(ID_DI));
    standard->SetSubTexmap(diffuse, map);
    node->SetMtl(standard);
    EXPECT_EQ(materialDiffuseTexmap(node), map) << "a standard material's diffuse channel";
    standard->EnableMap(diffuse, FALSE);
    EXPECT_EQ(materialDiffuseTexmap(node), nullptr) << "its diffuse channel switched off";

    // It has a block and the map at reference 7 like the others, so only its class can be the
    // reason for the null result.
    node->SetMtl(material(Class_ID(0x999, 0), 0, 0, 8, map));
    EXPECT_EQ(materialDiffuseTexmap(node), nullptr) << "an unknown material";
    node->SetMtl(nullptr);
}

} // namespace
