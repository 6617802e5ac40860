#include "VantorMax/tests/render/ParserFixture.h"
#include "VantorMax/tests/support/TestScenes.h"

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/ReferenceManager.h"
#include "VantorMax/parsers/GeometryExport.h"
#include "VantorMax/parsers/SceneParser.h"

#include "maxsdk/ForeignPlugins.h"
#include "maxsdk/Light.h"
#include "maxsdk/ObjectTri.h"

#include "vantor/props/SimpleSettings.h"

#include <cmath>
#include <functional>
#include <limits>

namespace Tulmar::Vantor {

namespace {

/// A geometry object whose render mesh is built per time by `build`; it changes over the shutter unless static.
class DeformingObject final : public GeomObject {
public:
    using Builder = std::function<void(TimeValue, ::Mesh&)>;
    DeformingObject(Builder build, const bool animated, const bool particles = false)
        : mBuild(std::move(build))
        , mAnimated(animated)
        , mParticles(particles) {}

    Class_ID ClassID() override { return Class_ID(0x7e57, 0x6e0); }
    int IsRenderable() override { return 1; }
    BOOL IsParticleSystem() override { return mParticles; }
    Interval ObjectValidity(const TimeValue t) override { return mAnimated ? Interval(t, t) : FOREVER; }
    ObjectState Eval(TimeValue) override { return ObjectState(this); }
    ::Mesh* GetRenderMesh(const TimeValue t, INode*, View&, BOOL& needDelete) override {
        ++meshRequests;
        auto* const mesh = new ::Mesh();
        mBuild(t, *mesh);
        needDelete = TRUE;
        return mesh;
    }

    i32 meshRequests = 0;

private:
    Builder mBuild;
    bool mAnimated;
    BOOL mParticles;
};

class GeometryExportTest : public ParserFixture {
protected:
    void SetUp() override {
        ParserFixture::SetUp();
        mParams.motionBlur.geometryBlur = true;
        mParams.motionBlur.geometrySegments = 2;
        mParams.motionBlur.intervalStart = -80;
        mParams.motionBlur.intervalEnd = 80;
    }
    /// The group that the conversion of `node` fills, and whether it exported anything.
    bool convert(INode* node, ::Object* object, IGeometryGroup& group, Stack<i32>* particles = nullptr) {
        return parseGeometryNode(*mParser, node, object, {}, group, particles);
    }
    i32 topologyWarnings() const {
        i32 count = 0;
        for (const auto& [id, text] : shownMessages()) {
            count += id == 29;
        }
        return count;
    }
};

TEST_F(GeometryExportTest, MeshStepsFollowTheObjectsChangesWithinTheShutter) {
    struct Case {
        const char* name;
        bool animated;
        bool geometryBlur;
        i32 steps;
    };
    for (const Case& c : {Case{"static object with blur on", false, true, 1}, Case{"deforming object", true, true, 3},
                          Case{"deforming object with blur off", true, false, 1}}) {
        mParams.motionBlur.geometryBlur = c.geometryBlur;
        auto* const object =
            new DeformingObject([](TimeValue t, ::Mesh& m) { TestSupport::buildQuad(m, f32(t) / 80.f); }, c.animated);
        INode* const node = addNode(L"Quad", object);
        IGeometryGroup group(0, false);
        ASSERT_TRUE(convert(node, object, group)) << c.name;
        ASSERT_EQ(group.meshCount(), 1) << c.name;
        const Mesh& mesh = group.mesh(0);
        EXPECT_EQ(mesh.stepCount(), c.steps) << c.name;
        EXPECT_EQ(mesh.faceCount(), 2);
        if (c.steps == 3) {
            EXPECT_FLOAT_EQ(mesh.positions(0)[0].x, -1.f) << "step 0 at the shutter's open";
            EXPECT_FLOAT_EQ(mesh.positions(2)[0].x, 1.f) << "the last step at its close";
        }
    }
}

TEST_F(GeometryExportTest, ATopologyChangeDropsTheMotionBlurWithOneWarning) {
    auto* const object = new DeformingObject(
        [](const TimeValue t, ::Mesh& m) {
            TestSupport::buildQuad(m, 0.f);
            if (t > 0) {
                m.setNumFaces(1, TRUE);
            }
        },
        true);
    INode* const node = addNode(L"Growing", object);
    IGeometryGroup group(0, false);
    ASSERT_TRUE(convert(node, object, group));
    ASSERT_EQ(group.meshCount(), 1) << "the group was cleared and filled once";
    EXPECT_EQ(group.mesh(0).stepCount(), 1);
    EXPECT_EQ(topologyWarnings(), 1);
    const LogMessage* const warning = findMessage(29);
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text.asUtf8(), "Geometry motion blur is not supported on meshes with changing topology - such "
                                      "meshes will be rendered without the motion blur.\nOffending object: Growing");
    ASSERT_EQ(warning->actions.size(), 1);
    EXPECT_EQ(warning->actions[0].caption, String(u"Select object"));

    Ui::getErrorWindow().clear();
    warnTopologyChange(nullptr, true);
    const LogMessage* const velocity = findMessage(29);
    ASSERT_NE(velocity, nullptr);
    EXPECT_EQ(velocity->text.asUtf8(), "Velocity render element is not supported on meshes with changing topology - "
                                       "velocity will not be rendered for such meshes.");
}

TEST_F(GeometryExportTest, FacesMapChannelsAndMaterialIdsReachTheCoreMesh) {
    struct Case {
        const char* name;
        std::function<void(::Mesh&)> edit;
        bool renderHidden;
        i32 faces;
        bool perFaceIds;
        i32 firstId;
    };
    const f32 inf = std::numeric_limits<f32>::infinity();
    const Case cases[] = {
        {"one material id", [](::Mesh& m) { m.setMatID(0, 3), m.setMatID(1, 3); }, false, 2, false, 3},
        {"several ids", [](::Mesh& m) { m.setMatID(0, 1), m.setMatID(1, 4); }, false, 2, true, 1},
        {"a hidden face", [](::Mesh& m) { m.faces[1].Hide(); }, false, 1, false, 0},
        {"a hidden face rendered", [](::Mesh& m) { m.faces[1].Hide(); }, true, 2, false, 0},
        {"an infinite map vertex", [inf](::Mesh& m) { m.mapVerts(1)[2] = UVVert(inf, 0.f, 0.f); }, false, 2, false, 0}};
    for (const Case& c : cases) {
        mParams.rendHidden = c.renderHidden;
        auto* const object = new DeformingObject(
            [&c](TimeValue, ::Mesh& m) {
                TestSupport::buildQuad(m, 0.f);
                c.edit(m);
            },
            false);
        INode* const node = addNode(L"Quad", object);
        IGeometryGroup group(0, false);
        ASSERT_TRUE(convert(node, object, group)) << c.name;
        const Mesh& mesh = group.mesh(0);
        EXPECT_EQ(mesh.faceCount(), c.faces) << c.name;
        EXPECT_EQ(mesh.hasPerFaceMaterialIds(), c.perFaceIds) << c.name;
        EXPECT_EQ(mesh.materialId(0), c.firstId) << c.name;
        if (c.perFaceIds) {
            EXPECT_EQ(mesh.materialId(1), 4);
        }
        const MapChannel* const channel = mesh.mapChannel(1);
        ASSERT_NE(channel, nullptr) << c.name;
        EXPECT_EQ(channel->faces.size(), c.faces);
        EXPECT_TRUE(std::isfinite(channel->vertices[2].x)) << c.name;
        EXPECT_EQ(channel->vertices[2].x, std::string(c.name) == "an infinite map vertex" ? 0.f : 2.f) << c.name;
        EXPECT_EQ(mesh.edgeVisibility()[0], 3) << "edges 0 and 1 visible";
        EXPECT_EQ(mesh.cornerSlots().size(), c.faces) << "encoded normals for every face";
    }
}

TEST_F(GeometryExportTest, EmptyMeshesAndObjectsWithoutOneExportNothing) {
    auto* const empty = new DeformingObject([](TimeValue, ::Mesh&) {}, false);
    IGeometryGroup group(0, false);
    EXPECT_FALSE(convert(addNode(L"Empty", empty), empty, group));
    EXPECT_EQ(group.meshCount(), 0);
    auto* const light = new StdLight(OMNI_LIGHT);
    EXPECT_FALSE(convert(addNode(L"Omni", light), light, group)) << "a light has no render mesh";
}

TEST_F(GeometryExportTest, ParticleSystemsEvaluateOnceAndCopyStepZeroForward) {
    auto* const particles =
        new DeformingObject([](TimeValue t, ::Mesh& m) { TestSupport::buildQuad(m, f32(t) / 80.f); }, true, true);
    IGeometryGroup group(0, false);
    Stack<i32> primitives;
    ASSERT_TRUE(convert(addNode(L"Particles", particles), particles, group, &primitives));
    EXPECT_EQ(particles->meshRequests, 1);
    const Mesh& mesh = group.mesh(0);
    ASSERT_EQ(mesh.stepCount(), 3);
    EXPECT_EQ(mesh.positions(2), mesh.positions(0));
    EXPECT_EQ(primitives, (Stack<i32>{0, 0})) << "one face index per exported face";
}

TEST_F(GeometryExportTest, TheGeometryRowGivesNodesSharingAnObjectOneGroupWithAnInstanceEach) {
    TriObject* const shared = CreateNewTriObject();
    TestSupport::buildQuad(shared->GetMesh(), 0.f);
    INode* const a = addNode(L"A", shared);
    INode* const b = addNode(L"B", shared);
    Matrix3 moved;
    moved.SetTrans(Point3(5.f, 0.f, 0.f));
    b->SetNodeTM(0, moved);
    mParser->parseFull(RenderSelectedFilter());
    const Stack<SharedPtr<IGeometryGroup>> groups = mCore->getScene()->geometryGroups();
    ASSERT_EQ(groups.size(), 1);
    const IGeometryGroup& group = *groups[0];
    EXPECT_EQ(group.meshCount(), 1);
    ASSERT_EQ(group.instances().size(), 2);
    EXPECT_EQ(mParser->registry().objectUsers(groups[0]),
              (std::set<AnimHandle>{Animatable::GetHandleByAnim(a), Animatable::GetHandleByAnim(b)}));
    std::set<f32> offsets;
    for (const SharedPtr<IInstance>& instance : group.instances()) {
        offsets.insert(instance->transform().first()(0, 3));
    }
    EXPECT_EQ(offsets, (std::set<f32>{0.f, 5.f}));
}

TEST_F(GeometryExportTest, AMoveReplacesTheInstanceTransformWithoutANewGroup) {
    TriObject* const box = CreateNewTriObject();
    TestSupport::buildQuad(box->GetMesh(), 0.f);
    INode* const node = addNode(L"Box", box);
    mParser->parseFull(RenderSelectedFilter());
    const Stack<SharedPtr<IGeometryGroup>> before = mCore->getScene()->geometryGroups();
    ASSERT_EQ(before.size(), 1);
    Matrix3 moved;
    moved.SetTrans(Point3(0.f, 7.f, 0.f));
    node->SetNodeTM(0, moved);
    static_cast<ISceneParser&>(*mParser).parseScene({}, {node}, {}, {}, RenderSelectedFilter());
    const Stack<SharedPtr<IGeometryGroup>> after = mCore->getScene()->geometryGroups();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].get(), before[0].get()) << "the group stays";
    ASSERT_EQ(after[0]->instances().size(), 1);
    EXPECT_FLOAT_EQ(after[0]->instances()[0]->transform().first()(1, 3), 7.f);
}

TEST_F(GeometryExportTest, AnElementEntryAlsoRegistersItsSourceAndBecomesMaterialSensitive) {
    INode* const source = addNode(L"Source", CreateNewTriObject());
    INode* const element = addNode(L"Element", CreateNewTriObject());
    ParsedNode& entry = mParser->entries().push(ParsedNode(element, 7));
    entry.transformOverride = AnimatedType<AffineTm>(AffineTm::identity());
    entry.instance = std::make_unique<InstanceDetails>();
    entry.instance->sourceNode = source;
    const SharedPtr<IGeometryGroup> group = mCore->getScene()->createGeometryGroup(7, false);
    const Stack<SharedPtr<IInstance>> instances = instanceGroup(*mParser, Stack<i32>{0}, group);
    ASSERT_EQ(instances.size(), 1);
    EXPECT_EQ(instances[0]->node(), OpaqueHandle::of(element));
    EXPECT_EQ(mParser->registry().objectUsers(group),
              (std::set<AnimHandle>{Animatable::GetHandleByAnim(source), Animatable::GetHandleByAnim(element)}));
    EXPECT_TRUE(mParser->registry().isMaterialSensitive(Animatable::GetHandleByAnim(element)));
    EXPECT_FALSE(mParser->registry().isMaterialSensitive(Animatable::GetHandleByAnim(source)));
}

} // namespace

} // namespace Tulmar::Vantor

namespace Tulmar::Vantor {

namespace {

/// A hair object of strands given as segment lists, each point's channel 0 value its parameter u.
class StrandObject final : public GeomObject, public Strands::IStrandSource {
public:
    explicit StrandObject(std::vector<std::vector<Strands::Segment>> strands)
        : mStrands(std::move(strands)) {}
    Class_ID ClassID() override { return Class_ID(0x65c071fc, 0x27dc3eb0); }
    int IsRenderable() override { return 1; }
    BaseInterface* GetInterface(const Interface_ID id) override {
        return id == STRAND_INTERFACE_ID ? static_cast<Strands::IStrandSource*>(this) : GeomObject::GetInterface(id);
    }
    using GeomObject::GetInterface;
    int NumStrands() override { return int(mStrands.size()); }
    int NumSegments(const int strand) override { return int(mStrands[size_t(strand)].size()); }
    int NumChannels(int) override { return 1; }
    Strands::Segment GetSegment(const int strand, const int segment) override {
        return mStrands[size_t(strand)][size_t(segment)];
    }
    float EvalChannel(int, int, const float u) override { return u; }
    float GetChannelBase(int, int) override { return 10.f; }

private:
    std::vector<std::vector<Strands::Segment>> mStrands;
};

Strands::Segment segment(const f32 x, const f32 from, const f32 to) {
    Strands::Segment s;
    for (i32 i = 0; i < 4; ++i) {
        s.points[i] = Point3(x + f32(i), 0.f, 0.f);
    }
    s.startThickness = from;
    s.endThickness = to;
    return s;
}

/// An instancing object whose element count may grow after time 0 and whose elements move with time.
class ElementObject final : public GeomObject, public Elements::IElementGroups, public Elements::IElementMapping {
public:
    Class_ID ClassID() override { return Class_ID(0x596c46de, 0x49056d4a); }
    int IsRenderable() override { return 1; }
    Interval ObjectValidity(const TimeValue t) override { return Interval(t, t); }
    ObjectState Eval(const TimeValue t) override {
        mTime = t;
        return ObjectState(this);
    }
    void* GetInterface(const ULONG id) override {
        if (id == I_ELEMENT_GROUPS) {
            return static_cast<Elements::IElementGroups*>(this);
        }
        return id == I_ELEMENT_MAPPING ? static_cast<Elements::IElementMapping*>(this) : nullptr;
    }
    using GeomObject::GetInterface;
    int NumGroups() override { return 1; }
    int NumElements(int) override { return growing && mTime > 0 ? 3 : 2; }
    Elements::Element GetElement(int, const int element) override {
        Elements::Element e;
        e.shape = element;
        e.tm.SetTrans(Point3(f32(mTime) / 80.f, 0.f, 0.f));
        e.curvePosition = f32(element);
        return e;
    }
    float GetBaseValue() override { return base; }
    ICurve* GetValueCurve() override { return nullptr; }
    Texmap* GetValueMap() override { return nullptr; }
    int NumMapChannels() override { return 1; }
    Point3 GetUVW(int, int, int) override { return Point3(0.5f, 0.5f, 0.f); }

    bool growing = false;
    float base = 2.f;

private:
    TimeValue mTime = 0;
};

TEST_F(GeometryExportTest, StrandsExportTheirControlPointsWithThicknessInThirds) {
    auto* const hair = new StrandObject({{segment(0.f, 3.f, 0.f), segment(3.f, 0.f, 3.f)}, {}});
    INode* const node = addNode(L"Hair", hair);
    IGeometryGroup group(0, false);
    ASSERT_TRUE(parseStrandObject(hair, node, group));
    ASSERT_EQ(group.strands().size(), 1);
    const StrandPrimitive& strands = *group.strands()[0];
    // Two segments: the first point and three more per segment; the empty strand repeats the last point.
    EXPECT_EQ(strands.pointCounts, (Stack<i32>{7, 1}));
    ASSERT_EQ(strands.points.size(), 8);
    EXPECT_FLOAT_EQ(strands.points[6].x, 6.f);
    EXPECT_EQ(strands.points[7], strands.points[6]);
    const Stack<f32> thirds{3.f, 2.f, 1.f, 0.f, 1.f, 2.f, 3.f};
    for (i32 i = 0; i < thirds.size(); ++i) {
        EXPECT_NEAR(strands.thickness[i], thirds[i], 1e-5f) << i;
    }
    ASSERT_EQ(strands.channels.size(), 1);
    EXPECT_FLOAT_EQ(strands.channels[0][0], 10.f) << "the base at the root";
    EXPECT_FLOAT_EQ(strands.channels[0][6], 11.f) << "base + 1 at the tip";

    auto* const bald = new StrandObject({});
    IGeometryGroup empty(0, false);
    EXPECT_FALSE(parseStrandObject(bald, addNode(L"Bald", bald), empty));
}

TEST_F(GeometryExportTest, ElementsCarryATransformPerStepUnlessTheirCountChanges) {
    auto* const elements = new ElementObject();
    INode* const node = addNode(L"Elements", elements);
    IGeometryGroup group(0, false);
    ASSERT_TRUE(parseElementObject(*mParser, elements, node, group, false));
    ASSERT_EQ(group.elements().size(), 1);
    const ElementPrimitive& primitive = *group.elements()[0];
    ASSERT_EQ(primitive.groups.size(), 1);
    ASSERT_EQ(primitive.groups[0].size(), 2);
    EXPECT_EQ(primitive.groups[0][1].shape, 1);
    EXPECT_FLOAT_EQ(primitive.groups[0][1].value, 2.f);
    ASSERT_EQ(primitive.groups[0][0].transforms.size(), 3);
    EXPECT_FLOAT_EQ(primitive.groups[0][0].transforms[0](0, 3), -1.f);
    EXPECT_FLOAT_EQ(primitive.groups[0][0].transforms[2](0, 3), 1.f);

    elements->growing = true;
    elements->base = -1.f;
    IGeometryGroup changing(0, false);
    ASSERT_TRUE(parseElementObject(*mParser, elements, node, changing, false));
    ASSERT_EQ(changing.elements().size(), 1) << "cleared and filled once without motion blur";
    EXPECT_EQ(changing.elements()[0]->groups[0][0].transforms.size(), 1);
    EXPECT_FLOAT_EQ(changing.elements()[0]->groups[0][0].value, 0.f) << "values are at least 0";
    EXPECT_EQ(topologyWarnings(), 1);
}

} // namespace

} // namespace Tulmar::Vantor
