#include "VantorMax/tests/render/ParserFixture.h"

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/ReferenceManager.h"
#include "VantorMax/parsers/GeometryExport.h"
#include "VantorMax/parsers/SceneParser.h"

#include "maxsdk/Light.h"
#include "maxsdk/ObjectTri.h"

#include "vantor/props/SimpleSettings.h"

#include <cmath>
#include <functional>
#include <limits>

namespace Tulmar::Vantor {

namespace {

/// A quad of two triangles in the z = 0 plane, moved by `offset` on x, with texture channel 1.
void buildQuad(::Mesh& mesh, const f32 offset) {
    mesh.setNumVerts(4);
    mesh.setVert(0, offset, 0.f, 0.f);
    mesh.setVert(1, offset + 1.f, 0.f, 0.f);
    mesh.setVert(2, offset + 1.f, 1.f, 0.f);
    mesh.setVert(3, offset, 1.f, 0.f);
    mesh.setNumFaces(2);
    mesh.faces[0].setVerts(0, 1, 2);
    mesh.faces[1].setVerts(0, 2, 3);
    for (::Face& face : mesh.faces) {
        face.setSmGroup(1);
        face.setEdgeVisFlags(EDGE_VIS, EDGE_VIS, EDGE_INVIS);
    }
    mesh.setNumMaps(2);
    mesh.setMapSupport(1);
    mesh.setNumMapVerts(1, 4);
    for (i32 v = 0; v < 4; ++v) {
        mesh.mapVerts(1)[v] = UVVert(f32(v), 0.5f, 0.f);
    }
    mesh.setNumMapFaces(1, 2);
    mesh.mapFaces(1)[0].setTVerts(0, 1, 2);
    mesh.mapFaces(1)[1].setTVerts(0, 2, 3);
}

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
            new DeformingObject([](TimeValue t, ::Mesh& m) { buildQuad(m, f32(t) / 80.f); }, c.animated);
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
            buildQuad(m, 0.f);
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
                buildQuad(m, 0.f);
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
        new DeformingObject([](TimeValue t, ::Mesh& m) { buildQuad(m, f32(t) / 80.f); }, true, true);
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
    buildQuad(shared->GetMesh(), 0.f);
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

TEST_F(GeometryExportTest, AnElementEntryAlsoRegistersItsSourceAndBecomesMaterialSensitive) {
    INode* const source = addNode(L"Source", CreateNewTriObject());
    INode* const element = addNode(L"Element", CreateNewTriObject());
    ParsedNode& entry = mParser->entries().push(ParsedNode(element, 7));
    entry.transformOverride = AnimatedType<AffineTm>(AffineTm::identity());
    entry.instance = InstanceDetails();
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
