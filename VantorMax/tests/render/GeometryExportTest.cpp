/*
 * Checks how scene objects become geometry groups: meshes, particle systems, strands and instanced
 * elements, with their motion blur steps. Small fake objects build their data from the time they
 * are asked for, so a coordinate in the result tells which step it came from. Tests of a single
 * conversion fill a group of their own; tests of instances, sharing and dispatch read the groups
 * from the parser's scene. The shared shutter runs from -80 to 80 in two segments, so a blurred
 * object has steps at -80, 0 and 80, which t / 80 turns into -1, 0 and 1.
 */
#include "VantorMax/tests/render/ParserFixture.h"
#include "VantorMax/tests/support/TestScenes.h"
#include "VantorMax/tests/support/VelocityElementDouble.h"

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/ReferenceManager.h"
#include "VantorMax/parsers/GeometryExport.h"
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMaxShared/maps/AttributeKeys.h"
#include "VantorMaxShared/maps/ParticleFlowData.h"

#include "maxsdk/ForeignPlugins.h"
#include "maxsdk/Light.h"
#include "maxsdk/ObjectTri.h"
#include "maxsdk/Particles.h"
#include "maxsdk/RenderElements.h"
#include "maxsdk/StdMtls.h"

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
    // The validity is what tells the conversion whether the object changes within the shutter: a
    // single instant for a changing object, FOREVER for a static one.
    Interval ObjectValidity(const TimeValue t) override { return mAnimated ? Interval(t, t) : FOREVER; }
    ObjectState Eval(TimeValue) override { return ObjectState(this); }
    ::Mesh* GetRenderMesh(const TimeValue t, INode*, View&, BOOL& needDelete) override {
        // The count lets a test show that a particle system's mesh is asked for once and not per
        // step.
        ++meshRequests;
        // Each request builds a new mesh, and `needDelete` hands it to the caller, so no step sees
        // the data of another.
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

/// A quad that loses a face after time 0: its topology changes within the shutter.
DeformingObject* newShrinkingQuad() {
    return new DeformingObject(
        [](const TimeValue t, ::Mesh& m) {
            TestSupport::buildQuad(m, 0.f);
            // At the steps -80, 0 and 80 the face counts are 2, 2 and 1, so it is the last step
            // that breaks the topology.
            if (t > 0) {
                // TRUE keeps the face that remains instead of starting with an empty list.
                m.setNumFaces(1, TRUE);
            }
        },
        true);
}

class GeometryExportTest : public ParserFixture {
protected:
    void SetUp() override {
        ParserFixture::SetUp();
        mParams.motionBlur.geometryBlur = true;
        // Two segments mean three steps: one at each end of the shutter and one in the middle.
        mParams.motionBlur.geometrySegments = 2;
        mParams.motionBlur.intervalStart = -80;
        mParams.motionBlur.intervalEnd = 80;
    }
    /// The group that the conversion of `node` fills, and whether it exported anything.
    bool convert(INode* node, ::Object* object, IGeometryGroup& group, Stack<i32>* particles = nullptr) {
        // Runs the mesh conversion directly, without the dispatcher. The group belongs to the
        // calling test and is not part of the scene.
        return parseGeometryNode(*mParser, node, object, {}, group, particles);
    }
    i32 topologyWarnings() const {
        i32 count = 0;
        for (const auto& [id, text] : shownMessages()) {
            // The comparison adds 1 for a topology warning, whose message number is 29, and 0 for
            // other messages.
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
    // Three steps need both an object that changes within the shutter and blur switched on;
    // without either of them the mesh has one step.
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
        // Only the blurred case has a step 2 to look at. Vertex 0 sits at the builder's offset, so
        // -80 / 80 = -1 identifies the first step and 80 / 80 = 1 the last.
        if (c.steps == 3) {
            EXPECT_FLOAT_EQ(mesh.positions(0)[0].x, -1.f) << "step 0 at the shutter's open";
            EXPECT_FLOAT_EQ(mesh.positions(2)[0].x, 1.f) << "the last step at its close";
        }
    }
}

TEST_F(GeometryExportTest, TheTopologyWarningNamesTheVelocityWhenTheRenderHasAnEnabledVelocityElement) {
    const std::string velocityText = "Velocity render element is not supported on meshes with changing topology - "
                                     "velocity will not be rendered for such meshes.\nOffending object: Growing";
    const std::string blurText = "Geometry motion blur is not supported on meshes with changing topology - such "
                                 "meshes will be rendered without the motion blur.\nOffending object: Growing";
    const struct {
        const char* name;
        bool manager;
        bool element;
        BOOL enabled;
        BOOL active;
        // Refers to one of the two strings above, which outlive the table.
        const std::string& text;
    } cases[] = {
        {"no element manager", false, false, TRUE, TRUE, blurText},
        {"no velocity element", true, false, TRUE, TRUE, blurText},
        {"a disabled velocity element", true, true, FALSE, TRUE, blurText},
        {"elements switched off", true, true, TRUE, FALSE, blurText},
        {"an enabled velocity element", true, true, TRUE, TRUE, velocityText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages stay in the window between rounds, and `findMessage` could otherwise return the
        // one of an earlier case.
        Ui::getErrorWindow().clear();
        IRenderElementMgr manager;
        // The velocity text needs all of this at once: a manager, an element in it, that element
        // enabled and the elements active. Lacking one of them, the warning speaks of motion blur.
        TestSupport::holdVelocityElement(manager, c.element, c.enabled, c.active);
        mParams.renderElementMgr = c.manager ? &manager : nullptr;
        auto* const object = newShrinkingQuad();
        INode* const node = addNode(L"Growing", object);
        IGeometryGroup group(0, false);
        ASSERT_TRUE(convert(node, object, group));
        const LogMessage* const warning = findMessage(29);
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->text.asUtf8(), c.text);
        // The manager is local to this round, so the parameters must not go on pointing to it.
        mParams.renderElementMgr = nullptr;
    }
}

TEST_F(GeometryExportTest, TheCoreMeshGetsOneDisplacementRecordPerMaterialSlot) {
    mParams.motionBlur.geometryBlur = false;
    auto* const multi = static_cast<MultiMtl*>(TestSupport::newHostMaterial(MULTI_CLASS_ID));
    ASSERT_NE(multi, nullptr);
    multi->SetNumSubMtls(3);
    const auto quad = [](TimeValue, ::Mesh& m) { TestSupport::buildQuad(m, 0.f); };
    // Each node gets an object of its own, because nodes that share an object end up in one group.
    INode* const threeSlots = addNode(L"ThreeSlots", new DeformingObject(quad, false));
    threeSlots->SetMtl(multi);
    addNode(L"NoMaterial", new DeformingObject(quad, false));
    mParser->parseFull(RenderSelectedFilter());

    const Stack<SharedPtr<IGeometryGroup>> groups = mCore->getScene()->geometryGroups();
    ASSERT_EQ(groups.size(), 2);
    for (const SharedPtr<IGeometryGroup>& group : groups) {
        ASSERT_EQ(group->meshCount(), 1);
        ASSERT_EQ(group->instances().size(), 1);
        // The order of the groups is not relied on; the instance's node tells which of the two
        // this is.
        const bool multiSlot = group->instances()[0]->node() == OpaqueHandle::of(threeSlots);
        // A node without a material still counts as having one slot, so its mesh carries one
        // record and not none.
        EXPECT_EQ(group->mesh(0).displacement().size(), multiSlot ? 3 : 1) << (multiSlot ? "three slots" : "none");
    }
}

TEST_F(GeometryExportTest, ATopologyChangeDropsTheMotionBlurWithOneWarning) {
    auto* const object = newShrinkingQuad();
    INode* const node = addNode(L"Growing", object);
    IGeometryGroup group(0, false);
    // The conversion meets one face at time 80 where it had two before, and starts again without
    // blur. The checks below show that nothing of the first attempt stays in the group.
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
    // With null in place of a node there is no offending object to name, so the text ends after
    // its first sentence.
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
    // Equal ids on all faces become one id for the mesh, and only differing ids are kept per face.
    // A hidden face is left out unless hidden geometry is rendered, and an infinite map coordinate
    // comes out as 0.
    const Case cases[] = {
        {"one material id", [](::Mesh& m) { m.setMatID(0, 3), m.setMatID(1, 3); }, false, 2, false, 3},
        {"several ids", [](::Mesh& m) { m.setMatID(0, 1), m.setMatID(1, 4); }, false, 2, true, 1},
        {"a hidden face", [](::Mesh& m) { m.faces[1].Hide(); }, false, 1, false, 0},
        {"a hidden face rendered", [](::Mesh& m) { m.faces[1].Hide(); }, true, 2, false, 0},
        {"an infinite map vertex", [inf](::Mesh& m) { m.mapVerts(1)[2] = UVVert(inf, 0.f, 0.f); }, false, 2, false, 0}};
    for (const Case& c : cases) {
        mParams.rendHidden = c.renderHidden;
        // The builder holds `c` by reference, which works because `c` is an element of `cases` and
        // outlives the conversion in this round.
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
        // The channel's face list runs parallel to the mesh's own, so a hidden face has to be
        // missing from both.
        EXPECT_EQ(channel->faces.size(), c.faces);
        EXPECT_TRUE(std::isfinite(channel->vertices[2].x)) << c.name;
        // The quad's map vertex 2 has x = 2, which has to arrive unchanged unless the case made it
        // infinite.
        EXPECT_EQ(channel->vertices[2].x, std::string(c.name) == "an infinite map vertex" ? 0.f : 2.f) << c.name;
        // Bit i stands for edge i, so edges 0 and 1 give 1 + 2 = 3, with bit 2 clear for the
        // remaining edge.
        EXPECT_EQ(mesh.edgeVisibility()[0], 3) << "edges 0 and 1 visible";
        EXPECT_EQ(mesh.cornerSlots().size(), c.faces) << "encoded normals for every face";
    }
}

TEST_F(GeometryExportTest, EmptyMeshesAndObjectsWithoutOneExportNothing) {
    auto* const empty = new DeformingObject([](TimeValue, ::Mesh&) {}, false);
    IGeometryGroup group(0, false);
    EXPECT_FALSE(convert(addNode(L"Empty", empty), empty, group));
    // An empty mesh is not stored as a mesh with zero faces; the group stays without one.
    EXPECT_EQ(group.meshCount(), 0);
    auto* const light = new StdLight(OMNI_LIGHT);
    EXPECT_FALSE(convert(addNode(L"Omni", light), light, group)) << "a light has no render mesh";
}

TEST_F(GeometryExportTest, ParticleSystemsEvaluateOnceAndCopyStepZeroForward) {
    // The object changes over the shutter just like the deforming mesh above. The particle flag is
    // what makes the conversion ask for its mesh once and reuse the result for the other steps.
    auto* const particles =
        new DeformingObject([](TimeValue t, ::Mesh& m) { TestSupport::buildQuad(m, f32(t) / 80.f); }, true, true);
    IGeometryGroup group(0, false);
    Stack<i32> primitives;
    ASSERT_TRUE(convert(addNode(L"Particles", particles), particles, group, &primitives));
    EXPECT_EQ(particles->meshRequests, 1);
    const Mesh& mesh = group.mesh(0);
    ASSERT_EQ(mesh.stepCount(), 3);
    // Sampled per step, vertex 0 would have x = -1 in step 0 and x = 1 in step 2, and the two
    // lists would differ.
    EXPECT_EQ(mesh.positions(2), mesh.positions(0));
    EXPECT_EQ(primitives, (Stack<i32>{0, 0})) << "one face index per exported face";
}

/// A particle system whose render mesh holds its particles' quads one after another (two faces each).
class QuadParticles final : public GeomObject, public IParticleObjectExt {
public:
    struct Particle {
        TimeValue age;
        TimeValue life;
    };
    explicit QuadParticles(std::vector<Particle> particles)
        : mParticles(std::move(particles)) {
        // This one quad is both the building block of the render mesh and the shape reported for
        // each particle, so both agree on two faces per particle.
        TestSupport::buildQuad(mShape, 0.f);
    }
    Class_ID ClassID() override { return Class_ID(0x7e57, 0x6e1); }
    int IsRenderable() override { return 1; }
    BOOL IsParticleSystem() override { return TRUE; }
    ObjectState Eval(TimeValue) override { return ObjectState(this); }
    BaseInterface* GetInterface(const Interface_ID id) override {
        // The cast moves the pointer to the interface's part of the object, which lies apart from
        // the GeomObject part. Other ids are left to the base class.
        return id == PARTICLEOBJECTEXT_INTERFACE ? static_cast<IParticleObjectExt*>(this)
                                                 : GeomObject::GetInterface(id);
    }
    using GeomObject::GetInterface;
    ::Mesh* GetRenderMesh(TimeValue, INode*, View&, BOOL& needDelete) override {
        auto* const mesh = new ::Mesh();
        const i32 count = i32(mParticles.size());
        mesh->setNumVerts(4 * count);
        mesh->setNumFaces(2 * count);
        for (i32 p = 0; p < count; ++p) {
            for (i32 v = 0; v < 4; ++v) {
                // Particle p owns the vertices 4p to 4p + 3 and the faces 2p and 2p + 1, and is
                // shifted by 2p along x. This order is what lets a face be traced to its particle:
                // face 5 belongs to particle 2.
                mesh->setVert(4 * p + v, mShape.getVert(v) + Point3(f32(2 * p), 0.f, 0.f));
            }
            for (i32 f = 0; f < 2; ++f) {
                const ::Face& face = mShape.faces[f];
                // The shape numbers its vertices from 0, so the indices move by 4p into the
                // particle's own range.
                mesh->faces[2 * p + f].setVerts(int(face.v[0]) + 4 * p, int(face.v[1]) + 4 * p, int(face.v[2]) + 4 * p);
            }
        }
        needDelete = TRUE;
        return mesh;
    }
    bool UpdateParticles(INode*, TimeValue) override { return true; }
    int NumParticles() override { return int(mParticles.size()); }
    ::Mesh* GetParticleShapeByIndex(int) override { return &mShape; }
    bool GetParticleTMByIndex(int, Matrix3& tm) override {
        tm = Matrix3();
        return true;
    }
    TimeValue GetParticleAgeByIndex(const int i) override { return mParticles[size_t(i)].age; }
    TimeValue GetParticleLifeSpanByIndex(const int i) override { return mParticles[size_t(i)].life; }
    Point3* GetParticleSpeedByIndex(int) override { return nullptr; }
    Point3* GetParticlePositionByIndex(int) override { return nullptr; }

private:
    std::vector<Particle> mParticles;
    ::Mesh mShape;
};

TEST_F(GeometryExportTest, AParticleSystemsInstanceCarriesTheParticleOfEachFace) {
    mParams.motionBlur.geometryBlur = false;
    // The third particle has an age and a life span of 0 and still has to get a record.
    addNode(L"Particles", new QuadParticles({{10, 100}, {90, 100}, {0, 0}}));
    TriObject* const plain = CreateNewTriObject();
    TestSupport::buildQuad(plain->GetMesh(), 0.f);
    INode* const plainNode = addNode(L"Plain", plain);
    mParser->parseFull(RenderSelectedFilter());
    const AttributeValue* faces = nullptr;
    for (const SharedPtr<IGeometryGroup>& group : mCore->getScene()->geometryGroups()) {
        for (const SharedPtr<IInstance>& instance : group->instances()) {
            const AttributeValue* const value =
                instance->attributes().get(hashAttributeKey(AttributeKeys::PFLOW_PRIMITIVE));
            if (instance->node() == OpaqueHandle::of(plainNode)) {
                EXPECT_EQ(value, nullptr) << "a plain mesh has no particles";
            } else {
                // The pointer is used after the loop, which relies on the scene keeping the
                // instance and its attributes alive.
                faces = value;
            }
        }
    }
    ASSERT_NE(faces, nullptr);
    const struct {
        i32 face;
        i32 particle;
        i32 age;
        i32 life;
    } expected[] = {{0, 0, 10, 100}, {1, 0, 10, 100}, {2, 1, 90, 100}, {3, 1, 90, 100}, {4, 2, 0, 0}, {5, 2, 0, 0}};
    for (const auto& e : expected) {
        // Three particles of two faces each cover the faces 0 to 5. A face beyond them gives null,
        // as the last check shows for face 6.
        const ParticleFlowData* const record = particleOfFace(faces->bytes().data(), e.face);
        ASSERT_NE(record, nullptr) << e.face;
        // The per-face list's first field holds the particle's index.
        EXPECT_EQ(record->materialIndex, e.particle) << e.face;
        EXPECT_EQ(record->age, e.age) << e.face;
        EXPECT_EQ(record->lifeSpan, e.life) << e.face;
    }
    EXPECT_EQ(particleOfFace(faces->bytes().data(), 6), nullptr) << "six faces";
}

TEST_F(GeometryExportTest, TheGeometryRowGivesNodesSharingAnObjectOneGroupWithAnInstanceEach) {
    TriObject* const shared = CreateNewTriObject();
    TestSupport::buildQuad(shared->GetMesh(), 0.f);
    // Both nodes hold the same object, which is what brings them into one group; the move of the
    // second must show in its instance alone.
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
        // Row 0, column 3 is the translation along x. Collecting the values in a set keeps the
        // check free of the order of the instances.
        offsets.insert(instance->transform().first()(0, 3));
    }
    EXPECT_EQ(offsets, (std::set<f32>{0.f, 5.f}));
}

TEST_F(GeometryExportTest, AMoveReplacesTheInstanceTransformWithoutANewGroup) {
    TriObject* const box = CreateNewTriObject();
    TestSupport::buildQuad(box->GetMesh(), 0.f);
    INode* const node = addNode(L"Box", box);
    mParser->parseFull(RenderSelectedFilter());
    // Holding on to the old groups keeps their memory in use, so a new group could not get the
    // same address and pass the pointer comparison below by chance.
    const Stack<SharedPtr<IGeometryGroup>> before = mCore->getScene()->geometryGroups();
    ASSERT_EQ(before.size(), 1);
    Matrix3 moved;
    moved.SetTrans(Point3(0.f, 7.f, 0.f));
    node->SetNodeTM(0, moved);
    // The partial parse is reached through the interface. The moved node stands in the second list
    // and the other lists are empty, so its transform is updated while the group made by the full
    // parse survives.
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
    // Nothing has been parsed yet, so this is the parser's first entry, and `instanceGroup` is
    // given the index 0 below to find it.
    ParsedNode& entry = mParser->entries().push(ParsedNode(element, 7));
    entry.transformOverride = AnimatedType<AffineTm>(AffineTm::identity());
    entry.instance = std::make_unique<InstanceDetails>();
    // The instance is the element's, but its geometry belongs to the source node as well, so both
    // have to be registered as users of the group.
    entry.instance->sourceNode = source;
    const SharedPtr<IGeometryGroup> group = mCore->getScene()->createGeometryGroup(7, false);
    const Stack<SharedPtr<IInstance>> instances = instanceGroup(*mParser, Stack<i32>{0}, group);
    ASSERT_EQ(instances.size(), 1);
    EXPECT_EQ(instances[0]->node(), OpaqueHandle::of(element));
    EXPECT_EQ(mParser->registry().objectUsers(group),
              (std::set<AnimHandle>{Animatable::GetHandleByAnim(source), Animatable::GetHandleByAnim(element)}));
    // The mark goes to the element alone; the source stays unmarked although it uses the same
    // group.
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
    Class_ID ClassID() override { return Class_ID(0x596c46de, 0x49056d4a); }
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
    // The channel gives back u itself on top of a base of 10, so the exported values read 10 at
    // the root and 11 at the tip.
    float EvalChannel(int, int, const float u) override { return u; }
    float GetChannelBase(int, int) override { return 10.f; }

private:
    std::vector<std::vector<Strands::Segment>> mStrands;
};

Strands::Segment segment(const f32 x, const f32 from, const f32 to) {
    Strands::Segment s;
    for (i32 i = 0; i < 4; ++i) {
        // The four control points lie one unit apart. A segment at 0 therefore ends at x = 3,
        // where a segment at 3 begins, and the two share that point.
        s.points[i] = Point3(x + f32(i), 0.f, 0.f);
    }
    s.startThickness = from;
    s.endThickness = to;
    return s;
}

/// An instancing object whose element count may grow after time 0 and whose elements move with time.
class ElementObject final : public GeomObject, public Elements::IElementGroups, public Elements::IElementMapping {
public:
    Class_ID ClassID() override { return Class_ID(0x65c071fc, 0x27dc3eb0); }
    int IsRenderable() override { return 1; }
    // Each answer holds for the asked instant only, so the object counts as changing within the
    // shutter.
    Interval ObjectValidity(const TimeValue t) override { return Interval(t, t); }
    ObjectState Eval(const TimeValue t) override {
        // The queries below answer for the time of the last evaluation, so a caller has to
        // evaluate the object at a step before it reads the elements of that step.
        mTime = t;
        return ObjectState(this);
    }
    void* GetInterface(const ULONG id) override {
        // The result travels as `void*`, so it has to be cast to the exact interface first: the
        // bases lie at different addresses within the object, and the receiver cannot correct a
        // wrong one.
        if (id == I_ELEMENT_GROUPS) {
            return static_cast<Elements::IElementGroups*>(this);
        }
        return id == I_ELEMENT_MAPPING ? static_cast<Elements::IElementMapping*>(this) : nullptr;
    }
    using GeomObject::GetInterface;
    int NumGroups() override { return 1; }
    // When growing, the object has 2 elements at -80 and 0 but 3 at 80, which changes the count
    // inside the shutter.
    int NumElements(int) override { return growing && mTime > 0 ? 3 : 2; }
    Elements::Element GetElement(int, const int element) override {
        Elements::Element e;
        e.shape = element;
        e.tm.SetTrans(Point3(f32(mTime) / 80.f, 0.f, 0.f));
        e.curvePosition = f32(element);
        return e;
    }
    float GetBaseValue() override { return base; }
    // With neither a curve nor a map, an element's value is the base value alone.
    ICurve* GetValueCurve() override { return nullptr; }
    Texmap* GetValueMap() override { return nullptr; }
    int NumMapChannels() override { return 1; }
    Point3 GetUVW(int, int, int) override { return Point3(0.5f, 0.5f, 0.f); }

    bool growing = false;
    float base = 2.f;

private:
    TimeValue mTime = 0;
};

TEST_F(GeometryExportTest, AParseSendsStrandAndElementObjectsToTheirOwnConversions) {
    mParams.motionBlur.geometryBlur = false;
    addNode(L"Hair", new StrandObject({{segment(0.f, 1.f, 1.f)}}));
    addNode(L"Elements", new ElementObject());
    mParser->parseFull(RenderSelectedFilter());
    i32 strands = 0;
    i32 elements = 0;
    for (const SharedPtr<IGeometryGroup>& group : mCore->getScene()->geometryGroups()) {
        // Each object fills a group with its own kind of primitive. The totals are summed over the
        // groups, so it does not matter which comes first.
        EXPECT_EQ(group->meshCount(), 0) << "neither object is a mesh";
        EXPECT_EQ(group->instances().size(), 1);
        strands += group->strands().size();
        elements += group->elements().size();
    }
    EXPECT_EQ(strands, 1);
    EXPECT_EQ(elements, 1);
}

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
    // Thickness runs evenly over a segment's four points: from 3 to 0 it gives 3, 2, 1, 0. The
    // second segment starts at the shared point, already counted, and adds 1, 2, 3.
    const Stack<f32> thirds{3.f, 2.f, 1.f, 0.f, 1.f, 2.f, 3.f};
    for (i32 i = 0; i < thirds.size(); ++i) {
        EXPECT_NEAR(strands.thickness[i], thirds[i], 1e-5f) << i;
    }
    ASSERT_EQ(strands.channels.size(), 1);
    EXPECT_FLOAT_EQ(strands.channels[0][0], 10.f) << "the base at the root";
    EXPECT_FLOAT_EQ(strands.channels[0][6], 11.f) << "base + 1 at the tip";

    // An object without strands exports nothing, unlike an empty strand beside a filled one, which
    // keeps a single point.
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
    // One transform for each of the steps at -80, 0 and 80; the shift along x names the step.
    ASSERT_EQ(primitive.groups[0][0].transforms.size(), 3);
    EXPECT_FLOAT_EQ(primitive.groups[0][0].transforms[0](0, 3), -1.f);
    EXPECT_FLOAT_EQ(primitive.groups[0][0].transforms[2](0, 3), 1.f);

    elements->growing = true;
    elements->base = -1.f;
    IGeometryGroup changing(0, false);
    // The count now rises from 2 to 3 at time 80, so the elements can no longer be paired from
    // step to step. The object is exported again with one transform per element.
    ASSERT_TRUE(parseElementObject(*mParser, elements, node, changing, false));
    ASSERT_EQ(changing.elements().size(), 1) << "cleared and filled once without motion blur";
    EXPECT_EQ(changing.elements()[0]->groups[0][0].transforms.size(), 1);
    EXPECT_FLOAT_EQ(changing.elements()[0]->groups[0][0].value, 0.f) << "values are at least 0";
    // The window is not cleared between the two conversions, so a total of 1 also shows that the
    // first one gave no warning.
    EXPECT_EQ(topologyWarnings(), 1);
}

} // namespace

} // namespace Tulmar::Vantor
