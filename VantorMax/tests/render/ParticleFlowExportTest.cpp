/*
 * Feeds a scripted particle group through the particle flow export and inspects the geometry
 * groups and instances that arrive in the core's scene. Tests fill the group's particle list, call
 * convert() for the node, and look instances up by their x position, which therefore has to be
 * unique within a test. They cover the sharing of shapes, the records attached to instances,
 * material choice and motion blur. The last test goes through the full scene parse instead, to
 * show that the dispatcher reaches the same export.
 */
#include "VantorMax/tests/render/ParserFixture.h"
#include "VantorMax/tests/support/TestScenes.h"

#include "VantorMax/parsers/ParticleFlowExport.h"

#include "VantorMaxShared/maps/AttributeKeys.h"
#include "VantorMaxShared/maps/ParticleFlowData.h"
#include "VantorMaxShared/maps/contexts/SurfaceShadeContext.h"

#include "maxsdk/ObjectTri.h"
#include "maxsdk/Particles.h"

#include "vantor/scene/SettableShadeContext.h"

#include <map>

namespace Tulmar::Vantor {

namespace {

/// A particle group whose particles a test lists: each with a shape (or none), a placement on x, a speed on x (units
/// per tick), an age, a life span and a material id.
class ParticleGroup final : public GeomObject, public IParticleObjectExt {
public:
    // A particle can be written as a short list, such as {&quad, 1.f}, and the members left out
    // keep values that mean no speed, zero age and life, and no material id.
    struct Particle {
        ::Mesh* shape = nullptr;
        f32 x = 0.f;
        f32 speed = 0.f;
        TimeValue age = 0;
        TimeValue life = 0;
        int materialId = -1;
    };

    Class_ID ClassID() override { return PARTICLEGROUP_CLASSID; }
    ObjectState Eval(TimeValue) override { return ObjectState(this); }
    // The cast moves the pointer to the second base class. Returning this unconverted would give
    // the caller the address of the GeomObject part.
    BaseInterface* GetInterface(const Interface_ID id) override {
        return id == PARTICLEOBJECTEXT_INTERFACE ? static_cast<IParticleObjectExt*>(this) : GeomObject::GetInterface(id);
    }
    using GeomObject::GetInterface;
    // Remembers the time it was asked for, so a test can tell whether and when the export updated
    // the particles; -1 means that it never did.
    bool UpdateParticles(INode*, const TimeValue t) override {
        updatedAt = t;
        return true;
    }
    int NumParticles() override { return int(particles.size()); }
    ::Mesh* GetParticleShapeByIndex(const int i) override { return particles[i].shape; }
    bool GetParticleTMByIndex(const int i, Matrix3& tm) override {
        tm = TransMatrix(Point3(particles[i].x, 0.f, 0.f));
        return true;
    }
    TimeValue GetParticleAgeByIndex(const int i) override { return particles[i].age; }
    TimeValue GetParticleLifeSpanByIndex(const int i) override { return particles[i].life; }
    // Returns the address of a member that the next call overwrites, so the caller has to use the
    // value before it asks for another particle.
    Point3* GetParticleSpeedByIndex(const int i) override {
        speed = Point3(particles[i].speed, 0.f, 0.f);
        return &speed;
    }
    // No position is offered, so an export that places particles correctly must have taken the
    // placement from the matrix.
    Point3* GetParticlePositionByIndex(int) override { return nullptr; }
    int GetParticleMtlIDByIndex(const int i) override { return particles[i].materialId; }

    std::vector<Particle> particles;
    TimeValue updatedAt = -1;

private:
    Point3 speed;
};

class ParticleFlowExportTest : public ParserFixture {
protected:
    void SetUp() override {
        ParserFixture::SetUp();
        TestSupport::buildQuad(quad, 0.f);
        TestSupport::buildQuad(otherQuad, 5.f);
        group = new ParticleGroup();
        node = addNode(L"Particles", group);
    }
    void convert() {
        // The 3 becomes the seed of the resulting geometry groups. The identity override leaves
        // the particles' own matrices as the sole source of their position.
        ParsedNode entry(node, 3);
        entry.transformOverride = AnimatedType<AffineTm>(AffineTm::identity());
        parseParticleFlow(*mParser, entry, group);
    }
    /// The instances of every group by their particle's place on x (the tests give every particle its own).
    std::map<f32, const IInstance*> instancesByPlace() const {
        std::map<f32, const IInstance*> result;
        for (const SharedPtr<IGeometryGroup>& g : mCore->getScene()->geometryGroups()) {
            for (const SharedPtr<IInstance>& instance : g->instances()) {
                EXPECT_NE(instance->getAttribute(AttributeKeys::PFLOW_INSTANCE), nullptr);
                // Element (0, 3) is the x translation of the first transform sample. Two particles
                // at the same x would overwrite each other here and make the count too small.
                result[instance->transform().first()(0, 3)] = instance.get();
            }
        }
        return result;
    }

    ::Mesh quad;
    ::Mesh otherQuad;
    ::Mesh empty;
    ParticleGroup* group = nullptr;
    INode* node = nullptr;
};

TEST_F(ParticleFlowExportTest, OnlyParticleGroupsAreTakenByTheParticleFlowRow) {
    EXPECT_TRUE(getParticleFlowObject(node));
    EXPECT_FALSE(getParticleFlowObject(addNode(L"Mesh", CreateNewTriObject())));
    EXPECT_FALSE(getParticleFlowObject(nullptr));
}

TEST_F(ParticleFlowExportTest, ParticlesWithoutShapesProduceNothing) {
    group->particles = {{nullptr, 1.f}, {nullptr, 2.f}};
    convert();
    // The particles are updated for the render time before their shapes are examined, so the
    // update is seen even when nothing is exported.
    EXPECT_EQ(group->updatedAt, 0);
    EXPECT_TRUE(mCore->getScene()->geometryGroups().empty());
}

// Of five particles three survive: two share the first quad, one uses the other, one has no shape
// and one has a mesh without faces. That gives two groups, with two instances and one.
TEST_F(ParticleFlowExportTest, ParticlesOfOneShapeShareAGroupAndCarryTheirRecords) {
    group->particles = {{&quad, 1.f, 0.f, 10, 100}, {nullptr, 2.f}, {&quad, 3.f, 0.f, 20, 200},
                        {&otherQuad, 4.f, 0.f, 30, 300}, {&empty, 5.f}};
    convert();
    const Stack<SharedPtr<IGeometryGroup>> groups = mCore->getScene()->geometryGroups();
    ASSERT_EQ(groups.size(), 2) << "a shape that exports nothing leaves no group";
    std::map<size_t, i32> instanceCounts;
    for (const SharedPtr<IGeometryGroup>& g : groups) {
        EXPECT_EQ(g->seed(), 3);
        EXPECT_EQ(g->meshCount(), 1);
        ++instanceCounts[g->instances().size()];
        EXPECT_EQ(mParser->registry().objectUsers(g), std::set<AnimHandle>{Animatable::GetHandleByAnim(node)});
    }
    // Counts groups by their number of instances, because the order in which the groups are
    // created is not part of the expectation.
    EXPECT_EQ(instanceCounts, (std::map<size_t, i32>{{1, 1}, {2, 1}}));
    EXPECT_TRUE(mParser->registry().isMaterialSensitive(Animatable::GetHandleByAnim(node)));

    const std::map<f32, const IInstance*> instances = instancesByPlace();
    ASSERT_EQ(instances.size(), 3);
    const struct {
        i32 age;
        i32 life;
        f32 x;
    } expected[] = {{10, 100, 1.f}, {20, 200, 3.f}, {30, 300, 4.f}};
    for (const auto& e : expected) {
        const IInstance& instance = *instances.at(e.x);
        const ParticleFlowData record =
            *instance.getAttribute(AttributeKeys::PFLOW_INSTANCE)->as<ParticleFlowData>(AttributeType::RECORD);
        EXPECT_EQ(record.age, e.age);
        EXPECT_EQ(record.lifeSpan, e.life);
        EXPECT_TRUE(instance.transform().isStatic());
        EXPECT_FLOAT_EQ(instance.transform().first()(0, 3), e.x);
        EXPECT_EQ(instance.node(), OpaqueHandle::of(node));
    }
}

TEST_F(ParticleFlowExportTest, AParticleTakesItsMaterialIdModuloTheListOrTheWholeList) {
    // With three sub-materials, id 1 selects entry 1 and id 4 selects 4 modulo 3, again entry 1.
    // The third particle keeps -1 and gets all three materials, which then serve as the reference
    // for the other two.
    Mtl* const multi = TestSupport::newHostMaterial(MULTI_CLASS_ID);
    ASSERT_NE(multi, nullptr);
    static_cast<MultiMtl*>(multi)->SetNumSubMtls(3);
    for (int i = 0; i < 3; ++i) {
        static_cast<MultiMtl*>(multi)->SetSubMtl(i, TestSupport::newHostMaterial(DMTL_CLASS_ID));
    }
    node->SetMtl(multi);
    group->particles = {{&quad, 0.f}, {&quad, 1.f}, {&quad, 2.f}};
    group->particles[0].materialId = 1;
    group->particles[1].materialId = 4;
    convert();
    const std::map<f32, const IInstance*> instances = instancesByPlace();
    ASSERT_EQ(instances.size(), 3);
    const Stack<SharedPtr<IMaterialHandle>>& whole = instances.at(2.f)->materials();
    ASSERT_EQ(whole.size(), 3) << "no material id: the whole list";
    ASSERT_EQ(instances.at(0.f)->materials().size(), 1);
    EXPECT_EQ(instances.at(0.f)->materials()[0], whole[1]);
    ASSERT_EQ(instances.at(1.f)->materials().size(), 1);
    EXPECT_EQ(instances.at(1.f)->materials()[0], whole[1]) << "4 modulo 3";

    // 3ds Max maps evaluated on a particle see its material id as the material number that the Multi/Sub-Object
    // material selects by; a particle without one leaves the shading point's own.
    const struct {
        f32 x;
        // The raw id is expected here, 4 and not 1: the modulo applies to the choice of the
        // instance's material, not to the number that maps see. The particle without an id keeps
        // the 7 set on the shading point.
        int mtlNum;
    } shaded[] = {{0.f, 1}, {1.f, 4}, {2.f, 7}};
    for (const auto& c : shaded) {
        SCOPED_TRACE(c.x);
        SettableShadeContext point;
        point.attributes = &instances.at(c.x)->attributes();
        point.materialIndexValue = 7;
        const SurfaceShadeContext sc(point, nullptr, TexmapToIMapConverter::ShadeContextSettings(), 0, false);
        EXPECT_EQ(sc.mtlNum, c.mtlNum);
    }
}

// Two segments over ticks 60 to 140 give samples at 60, 100 and 140. At 0.5 units per tick the
// particle is 40 * 0.5 = 20 units behind its place at the first sample and 20 ahead at the last.
TEST_F(ParticleFlowExportTest, WithMotionBlurTheParticlesFollowTheirVelocity) {
    mParams.time = 100;
    mParams.motionBlur.geometryBlur = true;
    mParams.motionBlur.transformSegments = 2;
    mParams.motionBlur.intervalStart = 60;
    mParams.motionBlur.intervalEnd = 140;
    group->particles = {{&quad, 1.f, 0.5f}};
    convert();
    const std::map<f32, const IInstance*> instances = instancesByPlace();
    ASSERT_EQ(instances.size(), 1);
    // Taken with begin() because the map key is the x of the first sample, 1 - 20 = -19, not the
    // particle's place at 1.
    const AnimatedType<AffineTm>& transform = instances.begin()->second->transform();
    ASSERT_EQ(transform.samples().size(), 3);
    EXPECT_FLOAT_EQ(transform.samples()[0](0, 3), 1.f - 20.f);
    EXPECT_FLOAT_EQ(transform.samples()[1](0, 3), 1.f);
    EXPECT_FLOAT_EQ(transform.samples()[2](0, 3), 1.f + 20.f);

    mParams.motionBlur.geometryBlur = false;
    MaxStandIn::resetScene();
    // The reset removed the earlier node and group from the host scene, so both pointers have to
    // be replaced before convert() uses them.
    node = addNode(L"Particles", group = new ParticleGroup());
    group->particles = {{&quad, 1.f, 0.5f}};
    convert();
    EXPECT_TRUE(instancesByPlace().at(1.f)->transform().isStatic()) << "blur off";
}

// Nothing names the particle export here. The parse has to recognise the node's object by itself
// and still put both particles into one group.
TEST_F(ParticleFlowExportTest, TheDispatcherConvertsParticleGroupsThroughTheirRow) {
    group->particles = {{&quad, 1.f}, {&quad, 2.f}};
    mParser->parseFull(RenderSelectedFilter());
    const Stack<SharedPtr<IGeometryGroup>> groups = mCore->getScene()->geometryGroups();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0]->instances().size(), 2);
}

} // namespace

} // namespace Tulmar::Vantor
