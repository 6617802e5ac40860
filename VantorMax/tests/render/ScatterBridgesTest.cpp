/*
 * Checks the bridges that turn the instances of scatter plug-ins into entries of the parser's node
 * list. A test fills a fake plug-in object with instances, puts it on a scene node and calls its
 * process method, or parseFull() for the whole scene, then reads the entries' source node,
 * placement, material, colour and index. The bridges share the rule that an instance without a
 * usable source gives no entry. They differ in where material, colour and index come from, and in
 * which begin and end calls the plug-in must receive.
 */
#include "VantorMax/tests/render/ParserFixture.h"
#include "VantorMax/tests/support/TestScenes.h"

#include "VantorMax/core/RenderParams.h"

#include "VantorMaxShared/ScatterFpInterface.h"

#include "maxsdk/Controller.h"
#include "maxsdk/ForeignPluginFakes.h"
#include "maxsdk/ObjectTri.h"
#include "maxsdk/StdMtls.h"

namespace Tulmar::Vantor {

namespace {

using namespace MaxStandIn;

const Class_ID OWN_SCATTER_CLASS_ID(0x63b20069, 0x325e5220);

// Takes the id by reference, so it needs a constant with static storage, and each such constant
// makes a description class of its own.
template <const Class_ID& Id> class PluginDesc final : public ClassDesc2 {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return L"Plugin"; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return Id; }
    const MCHAR* Category() override { return L""; }
};

/// The system's scatter as its published interface shows it: instance i places model `models[i]` (-1: no
/// instance) one unit further along x, with a private record it is told about when it goes.
class OwnScatter final : public GeomObject, public Scatter::FpInterface {
public:
    Class_ID ClassID() override { return OWN_SCATTER_CLASS_ID; }
    // The cast picks the interface's own base part of this object, whose address differs from that
    // of the GeomObject part. Other ids go on to the base class.
    BaseInterface* GetInterface(const Interface_ID id) override {
        return id == Scatter::SCATTER_FP_INTERFACE_ID ? static_cast<Scatter::FpInterface*>(this)
                                                      : GeomObject::GetInterface(id);
    }
    FPInterfaceDesc* GetDesc() override { return nullptr; }
    // Notes the time, so a test can tell that the instances were computed for the frame being
    // parsed.
    int update(Interval, const TimeValue t) override {
        updatedAt = t;
        return 0;
    }
    int getModelCount() override { return int(sources.size()); }
    INode* getModelNode(const int m) override { return m >= 0 && m < getModelCount() ? sources[size_t(m)] : nullptr; }
    int getInstanceCountOfModel(int, TimeValue) override { return 0; }
    int getInstanceCount() override { return int(models.size()); }
    bool getInstanceTransform(const int index, TimeValue, InstanceRecord& record) override {
        // False means that there is nothing at this index. The index is still used up, so later
        // instances keep their numbers and their x positions.
        if (models[size_t(index)] < 0) {
            return false;
        }
        record.modelIndex = models[size_t(index)];
        record.transform = TransMatrix(Point3(f32(index), 0.f, 0.f));
        return true;
    }
    SharedPtr<Scatter::InstancePrivateData> getInstance(const int index, TimeValue) override {
        auto* const data = new Scatter::InstancePrivateData();
        data->index = index;
        // The deleter notes the index before it frees the record. It holds a bare pointer to this
        // scatter, so the scatter must outlive every handle made here.
        return SharedPtr<Scatter::InstancePrivateData>(data, [this](Scatter::InstancePrivateData* released) {
            releasedIndices.push_back(released->index);
            delete released;
        });
    }

    std::vector<INode*> sources;
    std::vector<int> models;
    std::vector<int> releasedIndices;
    TimeValue updatedAt = -1;
};

// The const_cast is there because GetWireColor() is not a const method; the node is not changed.
Rgb wire(const INode* node) {
    return wireColorToRgb(const_cast<INode*>(node)->GetWireColor());
}

// Provides two mesh nodes, Source with a red wire colour and a material of its own and Other with
// neither set here, so a test can tell which node an entry's material and colour were taken from.
class ScatterBridgesTest : public ParserFixture {
protected:
    void SetUp() override {
        ParserFixture::SetUp();
        source = addNode(L"Source", CreateNewTriObject());
        source->SetWireColor(RGB(255, 0, 0));
        sourceMaterial = TestSupport::newHostMaterial(DMTL_CLASS_ID);
        source->SetMtl(sourceMaterial);
        other = addNode(L"Other", CreateNewTriObject());
        // The parses here only build the node list.
        mParser->conversions()[GeometryKind::MESH] = [](SceneParser&, const Stack<i32>&, ::Object*,
                                                        const Stack<DisplacementData>&) {
            return Stack<SharedPtr<IInstance>>{};
        };
    }
    // Names in list order, with repeats, so one comparison checks both the order and the number of
    // entries.
    std::vector<std::string> entryNames() const {
        std::vector<std::string> names;
        for (const ParsedNode& entry : mParser->entries()) {
            names.push_back(String(entry.node->GetName()).asUtf8());
        }
        return names;
    }
    // Gives the first motion sample. The entry must have a transform override, as those made by
    // the bridges do; an entry without one must not be passed.
    const AffineTm& placement(const ParsedNode& entry) const { return entry.transformOverride->first(); }

    INode* source = nullptr;
    INode* other = nullptr;
    Mtl* sourceMaterial = nullptr;
    Stack<ParsedNode> list;
};

// Three indices with a gap in the middle give two entries. The second entry keeps index 2 and its
// place at x = 2, which shows that the gap is not closed up.
TEST_F(ScatterBridgesTest, TheOwnScatterGivesItsComputedInstancesWithTheirPrivateData) {
    auto* const scatter = new OwnScatter();
    scatter->sources = {source};
    scatter->models = {0, -1, 0};
    INode* const node = addNode(L"Scatter", scatter);
    mParams.time = 160;
    mParser->processScatter(node, list);
    EXPECT_EQ(scatter->updatedAt, 160);
    ASSERT_EQ(list.size(), 2);
    const ParsedNode& last = list[1];
    EXPECT_EQ(last.node, source);
    EXPECT_EQ(placement(last).translationPart(), Pos(2.f, 0.f, 0.f));
    EXPECT_EQ(last.instance->instanceIndex, 2);
    EXPECT_EQ(last.instance->sourceNode, node);
    EXPECT_EQ(last.instance->material, sourceMaterial);
    EXPECT_EQ(last.instance->wireColor, wire(source));
    ASSERT_TRUE(last.instance->instanceData);
    ASSERT_TRUE(last.instance->instanceData->holds<Scatter::InstancePrivateData>());
    EXPECT_EQ(last.instance->instanceData->get<Scatter::InstancePrivateData>()->index, 2);

    // A record goes back to the scatter when the last copy of its handle goes.
    SharedPtr<OpaqueHandle> kept = last.instance->instanceData;
    // Clearing the list drops the last handle of record 0, while kept still holds record 2. Record
    // 1 was never asked for, because its transform was refused.
    list.clear();
    EXPECT_EQ(scatter->releasedIndices, std::vector<int>{0});
    kept = nullptr;
    EXPECT_EQ(scatter->releasedIndices, (std::vector<int>{0, 2}));
}

TEST_F(ScatterBridgesTest, ForestItemsArePlacedInTheForestNodeWithTheirOwnIdAndColour) {
    PluginDesc<ForestPack::FOREST_CLASS_ID> desc;
    FakeGeomPluginClass forestClass(FOREST_CLASS_INTERFACE_ID, &desc, 1);
    auto* const forest = new FakeForest();
    ForestPack::RenderItem item{};
    item.tm = PluginMatrix::from(TransMatrix(Point3(1.f, 0.f, 0.f)));
    item.node = source;
    item.id = 77;
    item.color[0] = 0.25f;
    item.color[1] = 0.5f;
    item.color[2] = 0.75f;
    ForestPack::RenderItem orphan = item;
    orphan.node = nullptr;
    ForestPack::RenderItem ownMaterial = item;
    Mtl* const material = TestSupport::newHostMaterial(DMTL_CLASS_ID);
    ownMaterial.mtl = material;
    // The item without a node is skipped but still counted, which is why the first entry below has
    // index 1.
    forest->items = {orphan, item, ownMaterial};
    INode* const node = addNode(L"Forest", forest);
    Matrix3 up = TransMatrix(Point3(0.f, 10.f, 0.f));
    node->SetNodeTM(0, up);
    mParams.time = 80;

    mParser->processForestPack(node, list);
    EXPECT_EQ(forestClass.calls(), std::vector<std::wstring>{L"Prepare"});
    // The items are valid between GetRenderItems and ReleaseItems, and the whole exchange sits
    // between BeginRender and EndRender, so the order matters as much as the calls.
    EXPECT_EQ(forest->calls(), (std::vector<std::wstring>{L"BeginRender 80", L"GetRenderMesh 80", L"GetRenderItems",
                                                           L"ReleaseItems", L"EndRender 80"}));
    ASSERT_EQ(list.size(), 2);
    const ParsedNode& first = list[0];
    EXPECT_EQ(first.node, source);
    // The item's x = 1 is carried through the Forest node's move of 10 along y, giving (1, 10, 0).
    EXPECT_EQ(placement(first).translationPart(), Pos(1.f, 10.f, 0.f));
    // The colour is the item's own and not the red of the source node.
    EXPECT_EQ(first.instance->wireColor, Rgb(0.25f, 0.5f, 0.75f, 1.f));
    // An item without a material takes the one on its source node; the next item brings its own
    // and keeps it.
    EXPECT_EQ(first.instance->material, sourceMaterial);
    EXPECT_EQ(first.instance->persistentId, Optional<i32>(77));
    EXPECT_EQ(first.instance->instanceIndex, 1);
    EXPECT_EQ(first.instance->sourceNode, node);
    EXPECT_EQ(list[1].instance->material, material);

    // A moving Forest keeps its motion samples, each composed with the item's placement.
    auto* const position = dynamic_cast<KeyedControl*>(node->GetTMController()->GetPositionController());
    ASSERT_NE(position, nullptr);
    position->restore(Point4(), {{-160, Point4(0.f, 0.f, 0.f, 0.f)}, {160, Point4(16.f, 0.f, 0.f, 0.f)}});
    RenderParams::MotionBlur& blur = mParams.motionBlur;
    // Two segments over 0 to 160 make three samples, at 0, 80 and 160.
    blur.geometryBlur = true;
    blur.transformSegments = 2;
    blur.intervalStart = 0;
    blur.intervalEnd = 160;
    list.clear();
    mParser->processForestPack(node, list);
    ASSERT_EQ(list.size(), 2);
    const AnimatedType<AffineTm>& samples = *list[0].transformOverride;
    ASSERT_EQ(samples.sampleCount(), 3);
    // The last sample falls on the key at 160, where the node stands at x = 16; the item adds 1.
    // The keys also replace the earlier move along y, hence the 0.
    EXPECT_EQ(samples[2].translationPart(), Pos(17.f, 0.f, 0.f));
}

// The two matrices of an instance must be applied in their stored order and before the host's. The
// hosted node does not get an entry of its own from this call.
TEST_F(ScatterBridgesTest, HostedScatterComposesBothInstanceMatricesWithTheHost) {
    auto* const hosted = new FakeHostedScatter();
    hosted->instances = {{TransMatrix(Point3(1.f, 0.f, 0.f)), ScaleMatrix(Point3(2.f, 2.f, 2.f))}};
    INode* const host = addNode(L"Host", CreateNewTriObject());
    Matrix3 up = TransMatrix(Point3(0.f, 0.f, 5.f));
    host->SetNodeTM(0, up);
    INode* const node = addNode(L"Hosted", hosted);
    hosted->block()->SetValue(FakeHostedScatter::PARAM_HOST, 0, host);

    // The host is set but the source is not: that is an empty result, not an error.
    mParser->processHostedScatter(node, list);
    EXPECT_TRUE(list.empty()) << "no source";

    hosted->block()->SetValue(FakeHostedScatter::PARAM_SOURCE, 0, source);
    mParser->processHostedScatter(node, list);
    ASSERT_EQ(list.size(), 1);
    // P (move by 1) first, then Q (scale by 2), then the host (up by 5).
    EXPECT_EQ(placement(list[0]).transform(Pos(0.f, 0.f, 0.f)), Pos(2.f, 0.f, 5.f));
    // The origin moves to x = 1 and is then doubled to 2. Scaling first would leave the origin
    // where it is and end at x = 1 instead.
    EXPECT_EQ(list[0].node, source);

    // The bridge appends to the list, so it has to be emptied before the next result can be
    // judged.
    list.clear();
    hosted->instances.clear();
    mParser->processHostedScatter(node, list);
    EXPECT_TRUE(list.empty()) << "no instances";
}

TEST_F(ScatterBridgesTest, NeatScatterEndsItsRenderAlsoWithoutInstances) {
    auto* const neat = new FakeNeatScatter();
    INode* const node = addNode(L"Neat", neat);
    mParser->processNeatScatter(node, list);
    EXPECT_TRUE(list.empty());
    // Whatever RenderBegin set up in the plug-in has to be ended, so RenderEnd must follow even
    // when there was nothing to place.
    EXPECT_EQ(neat->calls(), (std::vector<std::wstring>{L"RenderBegin 0 0", L"RenderEnd 0"}));

    NeatScatter::Instance instance{};
    instance.node = source;
    instance.tm = PluginMatrix::from(TransMatrix(Point3(0.f, 3.f, 0.f)));
    neat->instances = {instance, instance};
    mParser->processNeatScatter(node, list);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(placement(list[1]).translationPart(), Pos(0.f, 3.f, 0.f));
    EXPECT_EQ(list[1].instance->instanceIndex, 1);
    // The index is the position among the plug-in's instances, and the colour is that of the
    // source node.
    EXPECT_EQ(list[1].instance->wireColor, wire(source));
}

TEST_F(ScatterBridgesTest, SiNiExportsSupportedVersionsOverItsDistinctSources) {
    struct Case {
        f32 version;
        bool exported;
    };
    // Versions from 1 up to but not including 2 are accepted. NaN fails each ordered comparison,
    // so the check has to ask whether the version is inside the range; asking whether it is
    // outside would let NaN through.
    const Case cases[] = {{1.f, true}, {1.99f, true}, {0.99f, false}, {2.f, false},
                          {std::numeric_limits<f32>::quiet_NaN(), false}};
    for (const Case& c : cases) {
        // Messages pile up otherwise, and the refused versions expect exactly one.
        Ui::getErrorWindow().clear();
        auto* const sini = new FakeSiNiScatter();
        sini->data.version = c.version;
        // Other appears twice. Instance indices refer to the list without repeats, so index 1 is
        // Source and there is no index 2.
        sini->data.sources = {other, source, other};
        sini->data.sourceTM = TransMatrix(Point3(0.f, 0.f, 1.f));
        // The first field tells whether the instance is shown. The middle one is not and gives no
        // entry, yet it is counted, so the last has index 2.
        sini->data.instances = {{true, 1, ScaleMatrix(Point3(2.f, 2.f, 2.f)), nullptr},
                                {false, 0, Matrix3(), nullptr},
                                {true, 0, Matrix3(), sourceMaterial}};
        INode* const node = addNode(L"SiNi", sini);
        Stack<ParsedNode> entries;
        mParser->processSiNiScatter(node, entries);
        if (!c.exported) {
            EXPECT_TRUE(entries.empty()) << c.version;
            ASSERT_EQ(shownMessages().size(), 1u) << c.version;
            EXPECT_EQ(shownMessages()[0], std::make_pair(80, std::string("The version of SiNi software you are "
                                                                         "using is not yet supported by Vantor "
                                                                         "Renderer. The support will be added in "
                                                                         "future updates.\nOffending scene node: "
                                                                         "SiNi")));
            continue;
        }
        ASSERT_EQ(entries.size(), 2) << c.version;
        // Index 1 of the distinct list (Other, Source) is Source; the source transform applies first.
        EXPECT_EQ(entries[0].node, source);
        // The source transform lifts the origin to z = 1 and the scale by 2 then takes it to 2. In
        // the other order it would stay at 1.
        EXPECT_EQ(placement(entries[0]).transform(Pos(0.f, 0.f, 0.f)), Pos(0.f, 0.f, 2.f));
        // Unlike with Forest items, an instance without a material stays without one here,
        // although its source node has one.
        EXPECT_EQ(entries[0].instance->material, nullptr);
        EXPECT_EQ(entries[1].node, other);
        EXPECT_EQ(entries[1].instance->instanceIndex, 2);
        EXPECT_EQ(entries[1].instance->material, sourceMaterial);
        EXPECT_EQ(entries[1].instance->wireColor, wire(other));
    }
}

// Runs the whole parse, where instances take the place of their scatter node in scene order.
TEST_F(ScatterBridgesTest, TheParseReplacesScatterNodesByTheirInstancesInOrder) {
    auto* const neat = new FakeNeatScatter();
    NeatScatter::Instance instance{};
    instance.node = source;
    neat->instances = {instance, instance};
    addNode(L"Neat", neat);
    auto* const clone = new FakeSiNiClone();
    clone->data.sources = {other};
    clone->data.instances = {{true, 0, Matrix3(), nullptr}};
    addNode(L"Clone", clone);
    mParser->parseFull({});
    // The clone keeps its own entry after its instances; the NeatScatter node has none.
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"Source", "Other", "Source", "Source", "Other", "Clone"}));
    // Indices must run on without a gap across plain nodes and instances alike.
    for (i32 i = 1; i < mParser->entries().size(); ++i) {
        EXPECT_EQ(mParser->entries()[i].index, mParser->entries()[i - 1].index + 1);
    }
}

TEST_F(ScatterBridgesTest, AFailingBridgeIsReportedWithItsNodeAndTheParseGoesOn) {
    auto* const sini = new FakeSiNiDisperse();
    sini->data.sources = {source};
    // The second instance asks for source 3 of a list that holds one, so the lookup throws after
    // the first instance has already been handled.
    sini->data.instances = {{true, 0, Matrix3(), nullptr}, {true, 3, Matrix3(), nullptr}};
    addNode(L"Broken", sini);
    mParser->parseFull({});
    // The failure drops the scatter as a whole: neither its valid first instance nor the node
    // Broken is left, and the other nodes stay.
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"Source", "Other"}));
    ASSERT_EQ(shownMessages().size(), 1u);
    EXPECT_TRUE(shownMessages()[0].second.ends_with("\nOffending scene node: Broken"));
    EXPECT_NE(shownMessages()[0].second.find("Tab::operator[]"), std::string::npos);
}

TEST_F(ScatterBridgesTest, MultiScatterProxiesComeFromItsModuleFoundOnce) {
    FakeMultiScatterModule module(L"MULTISCATTER.DLO");
    MultiScatter::Proxy proxy{};
    proxy.tm = PluginMatrix::from(TransMatrix(Point3(0.f, 0.f, 4.f)));
    proxy.node = source;
    proxy.id = 9;
    proxy.color[1] = 1.f;
    MultiScatter::Proxy empty = proxy;
    empty.node = nullptr;
    module.proxies = {empty, proxy};
    ASSERT_TRUE(GetCOREInterface()->GetDllDir().loadDll(L"MULTISCATTER.DLO").loaded());
    // The search is done once per process. If another test ran it before the module was loaded,
    // the stored answer is negative and this test has nothing to work with.
    if (!loadMultiScatterFunctions()) {
        GTEST_SKIP() << "this process searched for the module before it was loaded";
    }
    // Forgets what was recorded during loading, so the calls compared below are those of the
    // parse.
    module.clear();
    mParser->processMultiscatter(list);
    EXPECT_EQ(module.calls(), (std::vector<std::wstring>{L"Calculate 0", L"Count", L"Proxies", L"Free"}));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].node, source);
    // This bridge is given no scatter node, so the source stands as its own origin. The index is
    // the proxy's id, 9, and not its position, 1.
    EXPECT_EQ(list[0].instance->sourceNode, source);
    EXPECT_EQ(list[0].instance->instanceIndex, 9);
    EXPECT_EQ(list[0].instance->wireColor, Rgb(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(placement(list[0]).translationPart(), Pos(0.f, 0.f, 4.f));
    EXPECT_TRUE(mParser->registry().isMultiScatterNode(Animatable::GetHandleByAnim(source)));
}

TEST(MultiScatterSearchTest, AnIncompleteModuleGivesNothingAndTheAnswerIsKept) {
    FakeMultiScatterModule module(MultiScatter::MODULE_NAME, "freeScatterProxy");
    DllDir& dlls = GetCOREInterface()->GetDllDir();
    dlls.loadDll(MultiScatter::MODULE_NAME);
    // Compared with the later answer instead of with false, because an earlier test in the same
    // process may already have found a complete module.
    const bool first = loadMultiScatterFunctions();
    // Whatever the first search found stands, even once a complete module is there.
    FakeMultiScatterModule complete(L"multiscatter.dlo");
    dlls.loadDll(L"multiscatter.dlo");
    EXPECT_EQ(loadMultiScatterFunctions(), first);
}

} // namespace

} // namespace Tulmar::Vantor
