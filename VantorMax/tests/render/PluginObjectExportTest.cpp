/*
 * Tests the conversion of objects that come from other plugins: mesh proxies, instancers, fractal
 * volumes and VR warps. Plugin objects are created by class id and configured through their
 * parameter blocks, then converted either by calling the specific parse function or by a full
 * scene parse. Results are read from the core's scene, except for warps, which end up in a storage
 * output attached to the render bitmap. Tests that create plugin objects have to register the
 * plugin classes first.
 */
#include "VantorMax/tests/render/ParserFixture.h"
#include "VantorMax/tests/support/PluginCamera.h"
#include "VantorMax/tests/support/TestScenes.h"

#include "VantorMax/imageFormats/DummyStorageIo.h"
#include "VantorMax/parsers/PluginObjectExport.h"
#include "VantorMax/parsers/StorageOutput.h"

#include "VantorMaxShared/maps/AttributeKeys.h"

#include "maxsdk/ForeignPluginFakes.h"
#include "maxsdk/ObjectTri.h"

#include "vantor/files/IMesh.h"
#include "vantor/scene/IMeshToIGeometryGroupLoader.h"

namespace Tulmar::Vantor {

namespace {

const Class_ID PROXY_ID(0x2b0264bc, 0x05ec07f5);
const Class_ID VR_WARP_ID(0x48a3d5f0, 0x56f871ca);
const Class_ID FRACTAL_ID(0xa81b220e, 0x7964d0a3);
// The fractal's "iterationSteps" and "fractalType".
constexpr ParamID FRACTAL_ITERATIONS = 122, FRACTAL_TYPE = 129;
// The proxy's "cacheInRam" and "previzType", the warp's parameters.
constexpr ParamID CACHE_IN_RAM = 1;
constexpr ParamID PREVIZ_TYPE = 2;
constexpr ParamID WARP_NAME = 101, WARP_TARGET = 102, WARP_CAMERA = 103, WARP_CAMERAS = 104, WARP_INCLUDE = 105,
                  WARP_SIZE = 106, WARP_DEPTH_OVERRIDE = 108, WARP_DEPTH = 109;

/// A proxy file's mesh: one triangle in every sample.
class TriangleMesh final : public Vantor::Io::IMesh {
public:
    f64 startTimeUs() const override { return 0.0; }
    f64 timeStepUs() const override { return 1.0; }
    i32 sampleCount() const override { return 2; }
    f64 units() const override { return 0.0; }
    String objectName() const override { return u"triangle"; }
    String materialName() const override { return {}; }
    AxisBox boundingBox(i32) override { return {}; }
    Stack<Pos> pointCloud(i32, f32) override { return {}; }
    // Shifts the triangle by the sample number along x, so sample 0 starts at x = 0 and sample 1
    // at x = 1. The three corners index the position list handed over just before.
    bool readSample(const i32 sample, Vantor::Io::IMeshSnapshotReceiver& receiver) override {
        const f32 x = f32(sample);
        receiver.setPositions({Pos(x, 0.f, 0.f), Pos(x + 1.f, 0.f, 0.f), Pos(x, 1.f, 0.f)});
        receiver.setNormals({Dir(0.f, 0.f, 1.f)});
        receiver.setMapChannels({});
        Vantor::Io::MeshFace face;
        face.vertices[0] = 0;
        face.vertices[1] = 1;
        face.vertices[2] = 2;
        receiver.setFaces({face});
        return true;
    }
};

// A proxy with motion blur is loaded once per time step. Loading stops at the first step that
// fails, and a failure at a later step must also discard what the earlier steps had loaded,
// leaving no mesh in the group.
TEST_F(ParserFixture, ProxyStepsAllLoadOrTheProxyRendersNothing) {
    struct Case {
        const char* name;
        Stack<TimeValue> times;
        // Index of the step whose loading is refused; -1 matches no step, so all of them succeed.
        i32 failingStep;
        bool exported;
        // Times for which the loader was actually called. When step 0 fails it is just {-80},
        // which shows that the second time is no longer requested.
        Stack<TimeValue> asked;
    };
    const Case cases[] = {
        {"one step", {0}, -1, true, {0}},
        {"two steps", {-80, 80}, -1, true, {-80, 80}},
        {"the second step fails", {-80, 80}, 1, false, {-80, 80}},
        {"the first step fails", {-80, 80}, 0, false, {-80}},
    };
    TriangleMesh file;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IGeometryGroup group(0, false);
        Stack<TimeValue> asked;
        const bool exported = loadProxySteps(
            c.times,
            [&](const TimeValue t, const i32 step, IMeshToIGeometryGroupLoader& loader) {
                asked.push(t);
                // The comparison comes first, so a refused step returns false without having
                // touched the loader. The step number doubles as the file's sample, which is why
                // the mesh offers two.
                return step != c.failingStep && loader.loadTimeStep(file, step, step, 1.f);
            },
            {}, group);
        EXPECT_EQ(exported, c.exported);
        EXPECT_EQ(asked, c.asked);
        ASSERT_EQ(group.meshCount(), c.exported ? 1 : 0);
    }
}

// A proxy is handled here if it is cached in memory or displayed as its full mesh. The first row
// has just the cache, the second just the display mode 3, and the others have neither.
TEST_F(ParserFixture, ProxyNodesAreHandledByTheirCacheAndDisplaySettings) {
    ASSERT_TRUE(TestSupport::registerPluginClasses());
    struct Case {
        const char* name;
        int cacheInRam;
        int previz;
        bool handled;
    };
    // The display method is clamped to its range: a value outside it counts as its default (a wire box).
    const Case cases[] = {{"cached", 1, 1, true},
                          {"full mesh", 0, 3, true},
                          {"box, not cached", 0, 1, false},
                          {"point cloud, not cached", 0, 2, false},
                          {"out of range", 0, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::Object* const proxy = TestSupport::newPluginSceneObject(GEOMOBJECT_CLASS_ID, PROXY_ID);
        ASSERT_NE(proxy, nullptr);
        IParamBlock2* const block = proxy->GetParamBlock(0);
        block->SetValue(CACHE_IN_RAM, 0, c.cacheInRam);
        block->SetValue(PREVIZ_TYPE, 0, c.previz);
        EXPECT_EQ(isProxyHandled(addNode(L"Proxy", proxy), 0), c.handled);
    }
    // Beneath a modifier stack the base object decides.
    INode* const modified =
        addNode(L"Modified", CreateDerivedObject(TestSupport::newPluginSceneObject(GEOMOBJECT_CLASS_ID, PROXY_ID)));
    // This proxy keeps its default parameters, and the derived object around it must not hide it
    // from the check.
    EXPECT_TRUE(isProxyHandled(modified, 0));
    INode* const plain = addNode(L"Plain", CreateNewTriObject());
    EXPECT_FALSE(isProxyHandled(plain, 0));
    IGeometryGroup group(0, false);
    EXPECT_FALSE(parseProxyGeometry(*mParser, plain, {}, group)) << "no proxy, no geometry";
}

// Supplies source nodes and elements for the instancer tests. The class descriptor is a fixture
// member so that it outlives the interface object, which each test creates locally with a pointer
// to it.
class InstancerTest : public ParserFixture {
protected:
    INode* quadNode(const wchar_t* name, const bool withFaces = true) {
        TriObject* const object = CreateNewTriObject();
        // Without the quad the mesh stays empty, which gives a source node whose geometry can't be
        // exported.
        if (withFaces) {
            TestSupport::buildQuad(object->GetMesh(), 0.f);
        }
        return addNode(name, object);
    }
    static Instancer::Element element(INode* source, const f32 x) {
        return {source, TransMatrix(Point3(x, 0.f, 0.f)), nullptr};
    }
    // The 9 is the seed expected on the groups. The identity override keeps the instancer node's
    // own transform out of the element positions that are compared.
    ParsedNode entryOf(INode* node) {
        ParsedNode entry(node, 9);
        entry.transformOverride = AnimatedType<AffineTm>(AffineTm::identity());
        return entry;
    }

    MaxStandIn::FakeInstancerDesc desc;
};

// Four elements over three sources give two groups: A is placed at 1 and 3, B at 2, and the source
// without faces leaves neither a group nor an instance.
TEST_F(InstancerTest, EachDistinctSourceGetsOneGroupInstancedPerElement) {
    MaxStandIn::FakeInstancerClass render(&desc);
    INode* const a = quadNode(L"A");
    INode* const b = quadNode(L"B");
    INode* const empty = quadNode(L"Empty", false);
    auto* const instancer = new MaxStandIn::FakeInstancer();
    instancer->elements = {element(a, 1.f), element(b, 2.f), element(a, 3.f), element(empty, 4.f)};
    INode* const node = addNode(L"Instancer", instancer);
    ParsedNode entry = entryOf(node);
    parseInterfaceScatter(*mParser, entry);

    // The elements are read inside a single begin and end pair at time 0, however many sources
    // there are.
    EXPECT_EQ(render.calls(), (std::vector<std::wstring>{L"BeginRender 0", L"EndRender"}));
    const Stack<SharedPtr<IGeometryGroup>> groups = mCore->getScene()->geometryGroups();
    ASSERT_EQ(groups.size(), 2) << "the failed source's group is removed again";
    std::map<INode*, std::vector<f32>> placements;
    for (const SharedPtr<IGeometryGroup>& group : groups) {
        EXPECT_EQ(group->seed(), 9);
        for (const SharedPtr<IInstance>& instance : group->instances()) {
            EXPECT_EQ(instance->node(), OpaqueHandle::of(node));
            const AttributeValue* source = instance->getAttribute(AttributeKeys::SOURCE_NODE);
            ASSERT_NE(source, nullptr);
            // The attribute stores the source node's pointer in a 64-bit integer value, so it has
            // to be read with that type tag. Here it tells which source a group came from, as the
            // groups' order is not checked.
            INode* const sourceNode = *source->as<INode*>(AttributeType::UINT64);
            placements[sourceNode].push_back(instance->transform().first()(0, 3));
            EXPECT_FALSE(instance->materials().empty());
            // A group is registered for its source and for the instancer node, so a change to
            // either can be traced to the geometry built from it.
            EXPECT_TRUE(mParser->registry().objectUsers(group).contains(Animatable::GetHandleByAnim(sourceNode)));
        }
        EXPECT_TRUE(mParser->registry().objectUsers(group).contains(Animatable::GetHandleByAnim(node)));
    }
    EXPECT_EQ(placements, (std::map<INode*, std::vector<f32>>{{a, {1.f, 3.f}}, {b, {2.f}}}));
    EXPECT_TRUE(mParser->registry().isMaterialSensitive(Animatable::GetHandleByAnim(node)));
}

/// An instancer interface whose element array is read at an index it does not have.
class OutOfRangeInstancerClass final : public Instancer::IInstancerRender, public MaxStandIn::CallLog {
public:
    explicit OutOfRangeInstancerClass(ClassDesc* owner)
        : IInstancerRender(INSTANCER_INTERFACE_ID, L"InstancerRender", 0, owner, 0) {}
    BOOL BeginRender(INode*, TimeValue) override { return TRUE; }
    MaxSDK::Array<Instancer::Element>& GetElements(INode*) override {
        // The array is empty, so index 0 is already out of range and the call raises the SDK's own
        // error before anything is returned.
        mElements.at(0);
        return mElements;
    }
    void EndRender(INode*) override { record(L"EndRender"); }

private:
    MaxSDK::Array<Instancer::Element> mElements;
};

// The element given to the fake instancer is not what gets read, because this interface answers
// with its own empty array. The full parse has to survive the error, name the node in the message
// and still call EndRender.
TEST_F(InstancerTest, AnIndexOutsideTheInstancersArraysIsReportedForItsNode) {
    OutOfRangeInstancerClass render(&desc);
    auto* const instancer = new MaxStandIn::FakeInstancer();
    instancer->elements = {element(quadNode(L"A"), 1.f)};
    addNode(L"Instancer", instancer);
    mParser->parseFull(RenderSelectedFilter());
    const LogMessage* const message = findMessage(0);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, u"Scene node could not be converted: Argument index out of bounds, passed into a "
                             u"MaxSDK::Array::at()\nOffending scene node: Instancer");
    EXPECT_EQ(render.calls(), std::vector<std::wstring>{L"EndRender"}) << "the access ends all the same";
}

// Sets two fractal parameters to recognisable values and follows them into the volume
// configuration of the single resulting group: 33 iterations stay 33, and type 1 becomes
// MANDELBOX. The node's translation and its one material end up on the instance.
TEST_F(ParserFixture, AFractalBecomesItsGroupsVolumeWithTheNodesPlacementAndMaterials) {
    ASSERT_TRUE(TestSupport::registerPluginClasses());
    ::Object* const fractal = TestSupport::newPluginSceneObject(GEOMOBJECT_CLASS_ID, FRACTAL_ID);
    ASSERT_NE(fractal, nullptr);
    IParamBlock2* const block = fractal->GetParamBlock(0);
    block->SetValue(FRACTAL_ITERATIONS, 0, 33);
    block->SetValue(FRACTAL_TYPE, 0, 1);
    INode* const node = addNode(L"Fractal", fractal);
    Matrix3 placement = TransMatrix(Point3(1.f, 2.f, 3.f));
    node->SetNodeTM(0, placement);
    Mtl* const material = TestSupport::newHostMaterial(DMTL_CLASS_ID);
    ASSERT_NE(material, nullptr);
    node->SetMtl(material);
    mParser->parseFull(RenderSelectedFilter());
    const Stack<SharedPtr<IGeometryGroup>> groups = mCore->getScene()->geometryGroups();
    ASSERT_EQ(groups.size(), 1);
    const SharedPtr<VolumeFractalObjectConfig>& config = groups[0]->fractalVolume();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->get(config->maxIterations), 33);
    EXPECT_EQ(config->get(config->type), VolumeFractalObjectConfig::Type::MANDELBOX);
    EXPECT_EQ(groups[0]->volume(), nullptr) << "no medium besides the fractal";
    ASSERT_EQ(groups[0]->instances().size(), 1);
    const IInstance& instance = *groups[0]->instances()[0];
    EXPECT_EQ(instance.transform().first().translationPart(), Pos(1.f, 2.f, 3.f));
    EXPECT_EQ(instance.materials().size(), 1);
}

// Sets up the conditions under which a warp is recorded: a parser with an output bitmap, VR
// switched on, and a warp whose camera is the one being rendered. Tests then remove one condition
// at a time.
class VrWarpTest : public ParserFixture {
protected:
    void SetUp() override {
        ParserFixture::SetUp();
        ASSERT_TRUE(TestSupport::registerPluginClasses());
        BitmapInfo info;
        info.SetWidth(4);
        info.SetHeight(4);
        output = TheManager->Create(&info);
        // A second parser over the same core and references that differs from mParser in having an
        // output. The inherited one serves as the case without storage.
        outputParser = std::make_unique<SceneParser>(*mCore, mParams, *mReferences, output);
        // The warp's camera parameters take camera nodes only.
        camera = addNode(L"Camera", TestSupport::newPluginCamera());
        otherCamera = addNode(L"Other", TestSupport::newPluginCamera());
        // Set after both parsers exist; they still see it because they refer to the fixture's own
        // parameters.
        mParams.viewNode = camera;
        warpObject = TestSupport::newPluginSceneObject(HELPER_CLASS_ID, VR_WARP_ID);
        ASSERT_NE(warpObject, nullptr);
        warp = addNode(L"Warp", warpObject);
        Matrix3 placement = TransMatrix(Point3(1.f, 2.f, 3.f));
        warp->SetNodeTM(0, placement);
        IParamBlock2* const block = warpObject->GetParamBlock(0);
        block->SetValue(WARP_CAMERA, 0, camera);
        block->SetValue(WARP_NAME, 0, L"Hall");
        block->SetValue(WARP_TARGET, 0, L"hall_pano");
        block->SetValue(WARP_SIZE, 0, 1.5f);
        setVr(true);
    }
    void TearDown() override {
        // The parser refers to the bitmap and to the reference manager, so it is destroyed before
        // either of them.
        outputParser.reset();
        output->DeleteThis();
        ParserFixture::TearDown();
    }
    // Replaces the scene's camera data as a whole, so anything a test had set there besides the VR
    // flag is lost.
    void setVr(const bool on) {
        CameraData data;
        data.set(data.vrEnabled, on);
        mCore->getScene()->setCameraData(data);
    }
    /// The warps recorded by converting the warp node with `parser` after the storage output was attached.
    Stack<WarpRecord> convert(SceneParser& parser) {
        // The output has to be attached before the warp is converted, since that is where the
        // record goes. For a parser without a bitmap there is no storage, and the result is an
        // empty list.
        DummyStorageIo* const storage = attachStorageOutput(parser.output(), *mCore);
        ParsedNode entry(warp, 0);
        parseVrWarp(parser, entry, warpObject);
        return storage != nullptr ? storage->warpList().warps() : Stack<WarpRecord>();
    }

    Bitmap* output = nullptr;
    std::unique_ptr<SceneParser> outputParser;
    INode* camera = nullptr;
    INode* otherCamera = nullptr;
    ::Object* warpObject = nullptr;
    INode* warp = nullptr;
};

// Goes through the full parse first and then through the direct conversion. The radius is an
// optional value: with the depth override on it holds the 250 given, with it off it is absent and
// not zero.
TEST_F(VrWarpTest, AWarpSeenByTheVrRenderCameraIsRecordedInTheStorageOutput) {
    IParamBlock2* const block = warpObject->GetParamBlock(0);
    block->SetValue(WARP_DEPTH_OVERRIDE, 0, 1);
    block->SetValue(WARP_DEPTH, 0, 250.f);
    outputParser->parseFull(RenderSelectedFilter());
    DummyStorageIo* const storage = findDummyStorageIo(output);
    ASSERT_NE(storage, nullptr);
    const Stack<WarpRecord>& warps = storage->warpList().warps();
    ASSERT_EQ(warps.size(), 1);
    EXPECT_EQ(warps[0].name, u"Hall");
    EXPECT_EQ(warps[0].destinationId, u"hall_pano");
    EXPECT_FLOAT_EQ(warps[0].size, 1.5f);
    EXPECT_EQ(warps[0].radius, Optional<f32>(250.f));
    EXPECT_FLOAT_EQ(warps[0].position[0], 1.f);
    EXPECT_FLOAT_EQ(warps[0].position[1], 2.f);
    EXPECT_FLOAT_EQ(warps[0].position[2], 3.f);

    block->SetValue(WARP_DEPTH_OVERRIDE, 0, 0);
    const Stack<WarpRecord> again = convert(*outputParser);
    // One record, not two: the warp from the full parse is no longer in the list after the output
    // was attached again.
    ASSERT_EQ(again.size(), 1);
    EXPECT_FALSE(again[0].radius.has_value());
}

TEST_F(VrWarpTest, WarpsOutsideAVrRenderThroughTheirCameraAreNotRecorded) {
    IParamBlock2* const block = warpObject->GetParamBlock(0);
    // Establishes that the unchanged warp is recorded, so the empty results below can be put down
    // to the one condition each of them alters.
    EXPECT_EQ(convert(*outputParser).size(), 1) << "the fixture's warp is recorded";

    setVr(false);
    EXPECT_TRUE(convert(*outputParser).empty()) << "VR off";
    setVr(true);

    EXPECT_TRUE(convert(*mParser).empty()) << "no storage output";

    // The rendered camera stays the same; it is the warp that now asks for a different one. It is
    // restored afterwards so that the list cases below depend on the list alone.
    block->SetValue(WARP_CAMERA, 0, otherCamera);
    EXPECT_TRUE(convert(*outputParser).empty()) << "another camera";
    block->SetValue(WARP_CAMERA, 0, camera);

    block->Append(WARP_CAMERAS, 1, &otherCamera);
    // The flag turns the same one-camera list from exclusion into inclusion. Including just the
    // other camera leaves the rendered one out, and excluding just the other lets the rendered one
    // through.
    block->SetValue(WARP_INCLUDE, 0, 1);
    EXPECT_TRUE(convert(*outputParser).empty()) << "a list that includes only another camera";
    block->SetValue(WARP_INCLUDE, 0, 0);
    EXPECT_EQ(convert(*outputParser).size(), 1) << "a list that excludes only another camera";
}

} // namespace

} // namespace Tulmar::Vantor
