/*
 * Builds a small scene the way an export does and reads it back through the scene's own queries,
 * then tests geometry groups by themselves. Groups own meshes, spheres, hair and particle sets,
 * and place them through instances that carry a transform, materials, attributes and a host node.
 * The scene refers to host objects only by opaque handles, so nodes and lights are recognised by
 * address. Attributes are stored under key hashes, and a shading point finds them through a
 * pointer to the instance's table.
 */
#include "vantor/scene/IScene.h"
#include "vantor/scene/AttributeKey.h"
#include "vantor/scene/IMap.h"
#include "vantor/scene/MapCache.h"
#include "vantor/scene/MaterialHandle.h"
#include "vantor/scene/SettableShadeContext.h"

#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// Plays the host application's node. Only its address matters to these tests; the id is never
// read.
struct HostNode {
    int id;
};

// Puts its level in the first component, so a test can tell which of several lights a lookup
// returned.
class ConstantLight final : public ILightShader {
public:
    explicit ConstantLight(const f32 level)
        : mLevel(level) {}
    LightSample illuminate(const IShadeContext&) const override {
        LightSample sample;
        sample.components[0] = Rgb(mLevel);
        return sample;
    }

private:
    f32 mLevel;
};

// Gives one grey everywhere. The tests compare this map by pointer and do not evaluate it.
class FlatMap final : public IMap {
public:
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return {Rgb(0.25f), 1.f}; }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return {0.25f, 1.f}; }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return {}; }
    void prepareForRendering() const override {}
};

// Adds a square of side size at the origin in the z = 0 plane, split along the diagonal 0-2, with
// material ids 0 and 1 on its two triangles. The returned mesh belongs to the group.
Mesh& addQuad(IGeometryGroup& group, const f32 size) {
    Mesh& mesh = group.createMesh(2, 0);
    mesh.faces() = {Face{0, 1, 2}, Face{0, 2, 3}};
    mesh.setPositions(0, {Pos(0, 0, 0), Pos(size, 0, 0), Pos(size, size, 0), Pos(0, size, 0)});
    mesh.setMaterialIds({0, 1});
    return mesh;
}

/// Two geometry groups, three instances, two lights and an environment map, built as an export builds them.
class ISceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first argument reads back as the group's seed, and removeObject finds a group by the
        // same number.
        quads = scene.createGeometryGroup(7, false);
        addQuad(*quads, 2.f);
        spheres = scene.createGeometryGroup(8, true);
        spheres->addSphere({Pos(0, 0, 0), 1.f, 0});

        material = makeShared<NativeMtlHandle>();
        left = quads->addInstance(AnimatedType<AffineTm>(AffineTm::translation(Dir(-10, 0, 0))),
                                  OpaqueHandle::of(&nodes[0]));
        right = quads->addInstance(AnimatedType<AffineTm>(AffineTm::translation(Dir(10, 0, 0))),
                                   OpaqueHandle::of(&nodes[1]));
        // Two transform samples make this instance move, from z = 5 to z = 6.
        ball = spheres->addInstance(AnimatedType<AffineTm>(Stack<AffineTm>{AffineTm::translation(Dir(0, 0, 5)),
                                                                           AffineTm::translation(Dir(0, 0, 6))}),
                                    OpaqueHandle::of(&nodes[2]));
        for (const SharedPtr<IInstance>& instance : {left, right, ball}) {
            instance->addMaterial(material);
        }
        // Keys and values are paired by position, so both lists must keep the same order and
        // length.
        left->setAttributes({hashCoreAttributeKey(CoreAttributeKeys::WIRE_COLOR), hashCoreAttributeKey(CoreAttributeKeys::SCATTER_ID)},
                            {AttributeValue::of(AttributeType::COLOR, Rgb(1, 0, 0, 1)),
                             AttributeValue::of(AttributeType::INT32, i32(4))});
        right->setAttribute(coreUserPropertyKey(u"height"), AttributeValue::of(AttributeType::COLOR, Rgb(3, 3, 3, 3)));

        scene.addLightShader(OpaqueHandle::of(&lights[0]), makeShared<ConstantLight>(1.f));
        scene.addLightShader(OpaqueHandle::of(&lights[1]), makeShared<ConstantLight>(2.f));
        environmentMap = makeShared<FlatMap>();
        // Index -1 is the lowest one accepted; -2 throws.
        scene.setEnvironment(-1, ColorOrMap(Rgb(0.1f), environmentMap));
        scene.setEnvironment(0, ColorOrMap(Rgb(0.5f)));
    }

    // Declared before the scene because members are destroyed in reverse order: the handles inside
    // it keep pointing at live objects until it is gone.
    HostNode nodes[3]{{0}, {1}, {2}};
    HostNode lights[2]{{10}, {11}};
    IScene scene;
    SharedPtr<IGeometryGroup> quads;
    SharedPtr<IGeometryGroup> spheres;
    SharedPtr<IInstance> left;
    SharedPtr<IInstance> right;
    SharedPtr<IInstance> ball;
    SharedPtr<NativeMtlHandle> material;
    SharedPtr<IMap> environmentMap;
};

TEST_F(ISceneTest, ExportedSceneReadsBackInFull) {
    const Stack<SharedPtr<IGeometryGroup>> groups = scene.geometryGroups();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0]->seed(), 7);
    EXPECT_FALSE(groups[0]->flag());
    EXPECT_TRUE(groups[1]->flag());

    const IGeometryGroup& quadGroup = *groups[0];
    ASSERT_EQ(quadGroup.meshCount(), 1);
    const Mesh& mesh = quadGroup.mesh(0);
    EXPECT_EQ(mesh.faceCount(), 2);
    EXPECT_EQ(mesh.positions(0)[2], Pos(2, 2, 0));
    EXPECT_EQ(mesh.materialId(1), 1);
    // Two triangles of area 2 each make up the 2 by 2 square.
    EXPECT_DOUBLE_EQ(quadGroup.surfaceArea(0), 4.0);

    ASSERT_EQ(quadGroup.instances().size(), 2);
    EXPECT_EQ(quadGroup.instances()[1]->node().get<HostNode>(), &nodes[1]);
    EXPECT_EQ(quadGroup.instances()[0]->transform().first(), AffineTm::translation(Dir(-10, 0, 0)));
    EXPECT_EQ(quadGroup.instances()[0]->materials()[0], SharedPtr<IMaterialHandle>(material));
    Stack<u64> expectedKeys{hashCoreAttributeKey(CoreAttributeKeys::WIRE_COLOR), hashCoreAttributeKey(CoreAttributeKeys::SCATTER_ID)};
    // The attribute table returns its hashes in ascending order, not in the order they were set,
    // so the expected list is sorted too.
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(quadGroup.instances()[0]->attributes().hashes(), expectedKeys);

    ASSERT_EQ(groups[1]->instances().size(), 1);
    EXPECT_EQ(groups[1]->instances()[0]->transform().sampleCount(), 2);
    EXPECT_EQ(groups[1]->spheres()[0].radius, 1.f);

    EXPECT_EQ(scene.lightShaderCount(), 2);
    ASSERT_NE(scene.lightShader(OpaqueHandle::of(&lights[1])), nullptr);
    const SettableShadeContext point;
    // A level of 2 shows that the lookup went by node and did not just return the first light.
    EXPECT_EQ(scene.lightShader(OpaqueHandle::of(&lights[1]))->illuminate(point).components[0], Rgb(2.f));

    ASSERT_TRUE(scene.environment(-1).has_value());
    EXPECT_TRUE(scene.environment(-1)->usesMap());
    EXPECT_EQ(scene.environment(-1)->map, environmentMap);
    EXPECT_EQ(scene.environment(0)->color, Rgb(0.5f));
    // An index that was never set gives an empty result, not a black colour.
    EXPECT_FALSE(scene.environment(1).has_value());
}

TEST_F(ISceneTest, ShadingPointFindsInstanceAttributesByKeyHash) {
    SettableShadeContext point;
    // The point refers to the instance's table without copying it, so the instance must outlive
    // the lookups.
    point.attributes = &left->attributes();
    const Rgb* wire = point.attribute<Rgb>(hashCoreAttributeKey(String(u"shadLib.wireCol")));
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(*wire, Rgb(1, 0, 0, 1));
    const i32* scatter = point.attribute<i32>(hashCoreAttributeKey(CoreAttributeKeys::SCATTER_ID));
    ASSERT_NE(scatter, nullptr);
    EXPECT_EQ(*scatter, 4);
    // A key the instance does not carry gives null, which callers must expect.
    EXPECT_EQ(point.attribute<i32>(hashCoreAttributeKey(CoreAttributeKeys::PERSISTENT_ID)), nullptr);
    // Only kind 0 is the instance's attributes.
    EXPECT_EQ(point.findAttribute(1, hashCoreAttributeKey(CoreAttributeKeys::SCATTER_ID)), nullptr);

    point.attributes = &right->attributes();
    const Rgb* height = point.attribute<Rgb>(hashCoreAttributeKey(std::string_view("shadLib.instUser.height")));
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->g, 3.f);
    EXPECT_EQ(left->getAttribute(CoreAttributeKeys::SCATTER_ID)->as<i32>(AttributeType::INT32), 4);
    // The type tag must match the stored one exactly: the value was stored as INT32, so asking for
    // UINT32 yields nothing even though 4 would fit.
    EXPECT_EQ(left->getAttribute(CoreAttributeKeys::SCATTER_ID)->as<i32>(AttributeType::UINT32), NONE);
}

// Returns an empty sample; the test only counts it among the atmospherics.
class FogShader final : public IVolumeShader {
public:
    VolumeSample shade(const IShadeContext&, const Pos&, const Pos&) const override { return {}; }
};

TEST_F(ISceneTest, SunsMediaAndCameraReadBack) {
    Sun sun;
    sun.set(sun.turbidity, 4.f);
    scene.addSun(sun, OpaqueHandle::of(&lights[0]));
    const SharedPtr<NativeMtlHandle> volume = makeShared<NativeMtlHandle>();
    scene.setGlobalVolumeMaterial(volume);
    scene.addAtmospheric(makeShared<FogShader>());
    scene.setFallbackLight(FallbackLight{AffineTm(), Rgb(1.f), 2.f});
    CameraData camera;
    ASSERT_TRUE(camera.createOrtho(AnimatedType<AffineTm>(AffineTm()), 50.f));
    scene.setCameraData(camera);

    ASSERT_EQ(scene.suns().size(), 1);
    // The local sun's field serves as the key for reading the scene's own copy; it names the field
    // and not the local value.
    EXPECT_EQ(scene.suns()[0].sun.get(sun.turbidity), 4.f);
    EXPECT_EQ(scene.suns()[0].node.get<HostNode>(), &lights[0]);
    EXPECT_EQ(scene.globalVolumeMaterial(), SharedPtr<IMaterialHandle>(volume));
    EXPECT_EQ(scene.atmospherics().size(), 1);
    EXPECT_EQ(scene.fallbackLight()->intensity, 2.f);
    EXPECT_EQ(scene.cameraData().get(camera.orthoWidth)[0], 50.f);

    // Null removes the volume material, while the fallback light is an optional value and is
    // removed with NONE.
    scene.setGlobalVolumeMaterial(nullptr);
    scene.clearAtmospherics();
    scene.setFallbackLight(NONE);
    EXPECT_EQ(scene.globalVolumeMaterial(), nullptr);
    EXPECT_TRUE(scene.atmospherics().empty());
    EXPECT_FALSE(scene.fallbackLight().has_value());
}

// The left square starts at x = -10 and the right one ends at 10 + 2 = 12. The unit sphere sets
// the lowest y, -1, and the highest z, 5 + 1 = 6. That height comes from the ball's first
// transform sample; the second would reach 7.
TEST_F(ISceneTest, BoundingBoxCoversEveryInstanceInWorldSpace) {
    const AxisBox box = scene.boundingBox();
    EXPECT_EQ(box.min, Pos(-10, -1, 0));
    EXPECT_EQ(box.max, Pos(12, 2, 6));
}

TEST_F(ISceneTest, RemovingObjectsAndLights) {
    EXPECT_TRUE(scene.removeObject(8));
    // The first call already took group 8 out, so a repeated removal returns false and does not
    // throw.
    EXPECT_FALSE(scene.removeObject(8));
    EXPECT_TRUE(scene.removeObject(*quads));
    EXPECT_TRUE(scene.geometryGroups().empty());
    EXPECT_TRUE(scene.removeLightShader(OpaqueHandle::of(&lights[0])));
    EXPECT_FALSE(scene.removeLightShader(OpaqueHandle::of(&lights[0])));
    // The group has left the scene, but the fixture's shared pointer keeps it alive and its
    // instances can still be edited.
    EXPECT_TRUE(quads->removeInstance(*left));
    // The ball belongs to the sphere group, so this group has nothing to remove.
    EXPECT_FALSE(quads->removeInstance(*ball));
    scene.clearEnvironment();
    EXPECT_FALSE(scene.environment(-1).has_value());
    EXPECT_THROW(scene.setEnvironment(-2, ColorOrMap()), StopException);
}

TEST_F(ISceneTest, RenderSelectedFilterIsIgnoredByBakeCameras) {
    EXPECT_TRUE(scene.isRendered(OpaqueHandle::of(&nodes[0])));
    // With the flag set to true the list is turned round: the listed node is the one still
    // rendered, and all others are left out.
    scene.setRenderSelectedFilter(ExcludedNodes{{OpaqueHandle::of(&nodes[1])}, true}, true);
    EXPECT_TRUE(scene.keepPreviousRenderSelected());
    EXPECT_FALSE(scene.isRendered(OpaqueHandle::of(&nodes[0])));
    EXPECT_TRUE(scene.isRendered(OpaqueHandle::of(&nodes[1])));

    CameraData bake;
    bake.set(bake.type, CameraType::BAKE);
    scene.setCameraData(bake);
    // A bake camera bypasses the filter without deleting it, so it applies again once resetCamera
    // brings back the perspective type.
    EXPECT_TRUE(scene.isRendered(OpaqueHandle::of(&nodes[0])));
    scene.resetCamera();
    EXPECT_EQ(scene.cameraData().get(bake.type), CameraType::PERSPECTIVE);
    EXPECT_FALSE(scene.isRendered(OpaqueHandle::of(&nodes[0])));
}

TEST(GeometryGroupTest, MeshStepsAndChannelsAreChecked) {
    IGeometryGroup group(1, false);
    Mesh& mesh = group.createMesh(1, 1);
    mesh.faces()[0] = Face{0, 1, 2};
    mesh.setPositions(0, {Pos(0, 0, 0), Pos(1, 0, 0), Pos(0, 1, 0)});
    mesh.setPositions(1, {Pos(0, 0, 0), Pos(2, 0, 0), Pos(0, 2, 0)});
    EXPECT_EQ(mesh.stepCount(), 2);
    // Area is measured per motion step: the legs grow from 1 to 2, so the area goes from 0.5 to 2.
    // A step past the end, such as 5, uses the last one.
    EXPECT_DOUBLE_EQ(group.surfaceArea(0), 0.5);
    EXPECT_DOUBLE_EQ(group.surfaceArea(1), 2.0);
    EXPECT_DOUBLE_EQ(group.surfaceArea(5), 2.0);

    // Steps 0 and 1 exist here, so 2 is refused. The next three calls fail on counts: one position
    // where step 0 has three, one normal for a whole triangle, and a map channel without a face
    // for the mesh's single face.
    EXPECT_THROW(mesh.setPositions(2, {}), StopException);
    EXPECT_THROW(mesh.setPositions(1, {Pos()}), StopException);
    EXPECT_THROW(mesh.setNormals(0, {Dir()}), StopException);
    EXPECT_THROW(mesh.setMapChannel(1, MapChannel{{Pos()}, {}}), StopException);
    // Channels are kept under their own number, so channel 3 may exist without 1 or 2, and the
    // refused channel 1 has left no entry.
    mesh.setMapChannel(3, MapChannel{{Pos(0.5f, 0.5f, 0)}, {Face{0, 0, 0}}});
    ASSERT_EQ(mesh.mapChannels().size(), 1u);
    EXPECT_EQ(mesh.mapChannels().begin()->first, 3);
    EXPECT_EQ(mesh.mapChannel(1), nullptr);
}

TEST(GeometryGroupTest, EncodedNormalsDecodeToCornerNormals) {
    IGeometryGroup group(1, false);
    Mesh& mesh = group.createMesh(1, 0);
    // Slots: +x, +y, +z, −z in their encoded form.
    const Stack<Dir> slots = {Dir(1, 2, 0), Dir(0, 3, 0), Dir(0, 2, 0), Dir(0, -2, 0)};
    // Each corner picks a slot by index: 1, 3 and 0 give +y, -z and +x, and slot 2 stays unused.
    // In these slots x is stored as it is, y is moved 2 away from zero, and the sign of the stored
    // y is that of z. So (0, 3) decodes to y = 1 and (0, -2) to z = -1.
    mesh.setEncodedNormals(0, slots, {Face{1, 3, 0}});
    const Stack<Dir> expected = {Dir(0, 1, 0), Dir(0, 0, -1), Dir(1, 0, 0)};
    ASSERT_EQ(mesh.normals(0).size(), 3);
    for (i32 i = 0; i < 3; ++i) {
        EXPECT_NEAR(mesh.normals(0)[i].x, expected[i].x, 1e-6f);
        EXPECT_NEAR(mesh.normals(0)[i].y, expected[i].y, 1e-6f);
        EXPECT_NEAR(mesh.normals(0)[i].z, expected[i].z, 1e-6f);
    }
    // The encoded slots and corner indices are kept beside the decoded normals and must come back
    // unchanged.
    EXPECT_EQ(mesh.normalSlots(0), slots);
    EXPECT_EQ(mesh.cornerSlots(), (Stack<Face>{Face{1, 3, 0}}));

    // Four slots allow indices 0 to 3, so 4 is refused; the call after it fails because the mesh's
    // one face has no corner entry.
    EXPECT_THROW(mesh.setEncodedNormals(0, slots, {Face{0, 4, 0}}), StopException);
    EXPECT_THROW(mesh.setEncodedNormals(0, slots, {}), StopException);
}

TEST(GeometryGroupTest, FaceIndexOutsideThePositionsAddsNoArea) {
    IGeometryGroup group(1, false);
    Mesh& mesh = group.createMesh(2, 0);
    // Index 9 lies outside the three positions. That face is skipped and not read, which leaves
    // the 0.5 of the first face.
    mesh.faces() = {Face{0, 1, 2}, Face{0, 1, 9}};
    mesh.setPositions(0, {Pos(0, 0, 0), Pos(1, 0, 0), Pos(0, 1, 0)});
    EXPECT_DOUBLE_EQ(group.surfaceArea(0), 0.5);
}

TEST(GeometryGroupTest, ClearDropsGeometryButKeepsInstances) {
    IGeometryGroup group(1, false);
    HostNode node{0};
    group.addInstance(AnimatedType<AffineTm>(), OpaqueHandle::of(&node));
    addQuad(group, 1.f);
    group.createHair(0, 2, true).getUvwBuffer(1)[1] = Pos(1, 1, 0);
    const SharedPtr<ParticleSet> particles = group.createParticleSet(true, 3, 1, 0.5f);
    EXPECT_EQ(particles->velocities.size(), 3);
    // The instance shares ownership of the particle set, which is why the binding survives the
    // clear below even though the group drops its geometry.
    group.instances()[0]->bindParticleSet(particles);
    EXPECT_EQ(group.hair()[0]->uvwBuffer(1)->size(), 2);
    // The hair was created with a count of 2, so index 2 is the first one past the end and throws.
    EXPECT_THROW(group.hair()[0]->strandPoints(2), StopException);

    group.clear();
    EXPECT_EQ(group.meshCount(), 0);
    EXPECT_TRUE(group.hair().empty());
    // With no geometry left the bounds are empty, even though an instance remains.
    EXPECT_TRUE(group.bounds().isEmpty());
    EXPECT_EQ(group.instances().size(), 1);
    EXPECT_EQ(group.instances()[0]->particleSet(), particles);
}

} // namespace
