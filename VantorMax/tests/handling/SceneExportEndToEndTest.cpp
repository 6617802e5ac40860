/*
 * Builds a small 3ds Max scene, sends it through an offline render and checks what arrives in the
 * render core's scene. The fixture's constructor sets up the nodes, materials and motion blur. A
 * test may add to them, and must do so before it calls renderWith, because the scene is converted
 * inside that render. Afterwards the test reads mHost.core->getScene(), either member by member or
 * as text from the describe helpers. The comparing tests render twice and compare the two texts,
 * since each renderWith replaces the core the first result was read from.
 */
#include "HandlingFixture.h"

#include "VantorMax/tests/support/LightDoubles.h"
#include "VantorMax/tests/support/PluginCamera.h"
#include "VantorMax/tests/support/TestScenes.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/parsers/MaxAtmospheric.h"
#include "VantorMax/parsers/MaxLight.h"

#include "VantorMaxShared/maps/AttributeKeys.h"

#include "maxsdk/Camera.h"
#include "maxsdk/Controller.h"
#include "maxsdk/Light.h"
#include "maxsdk/LightAtmospheric.h"
#include "maxsdk/ObjectTri.h"
#include "maxsdk/StdMtls.h"

#include "vantor/core/Core.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace Tulmar::Vantor::HandlingTest {

namespace {

/// A quad of two faces with material ids 0 and 1.
TriObject* newQuad() {
    TriObject* const object = CreateNewTriObject();
    TestSupport::buildQuad(object->GetMesh(), 0.f);
    object->GetMesh().setMatID(1, 1);
    // Face 1 is the one given id 1 here, so the mesh has two ids to match the two sub-materials,
    // and the core mesh has to keep ids per face.
    return object;
}

/// A coarse sphere (an octahedron) smoothed as one group: one normal slot per vertex.
TriObject* newSphere() {
    TriObject* const object = CreateNewTriObject();
    ::Mesh& mesh = object->GetMesh();
    // Corners come in opposite pairs: 0 and 1 on X, 2 and 3 on Y, 4 and 5 on Z. Each face below
    // takes one corner of each pair, wound counter-clockwise seen from outside; {0, 2, 4} has its
    // normal along (1, 1, 1).
    const Point3 corners[] = {{1.f, 0.f, 0.f},  {-1.f, 0.f, 0.f}, {0.f, 1.f, 0.f},
                              {0.f, -1.f, 0.f}, {0.f, 0.f, 1.f},  {0.f, 0.f, -1.f}};
    mesh.setNumVerts(6);
    for (i32 v = 0; v < 6; ++v) {
        mesh.setVert(v, corners[v]);
    }
    const i32 faces[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    mesh.setNumFaces(8);
    for (i32 f = 0; f < 8; ++f) {
        mesh.faces[f].setVerts(faces[f][0], faces[f][1], faces[f][2]);
        // With the same smoothing group on all eight faces, the 8 * 3 = 24 face corners can share
        // 6 normals, one per vertex. No material ids are set, which the test of the core mesh
        // relies on.
        mesh.faces[f].setSmGroup(1);
    }
    return object;
}

// Keys the node's X position at ticks -160 and 160, beyond both ends of the fixture's shutter
// interval of -80 to 80, so the node is between its keys for the whole shutter. The fatal
// assertion requires a void function and leaves only this one: the caller carries on with the
// failure recorded.
void moveOnX(INode* node, const f32 from, const f32 to) {
    auto* const position = dynamic_cast<KeyedControl*>(node->GetTMController()->GetPositionController());
    ASSERT_NE(position, nullptr);
    position->restore(Point4(), {{-160, Point4(from, 0.f, 0.f, 0.f)}, {160, Point4(to, 0.f, 0.f, 0.f)}});
}

/// What the core scene holds, in an order that does not depend on the conversion threads.
std::string describe(IScene& scene) {
    // Text is built per group and sorted at two levels, instances within a group and then groups.
    // The seed is part of it, so two renders compare equal only if the seeds do not depend on
    // thread scheduling either. Node names are read through the instances' handles, so the nodes
    // must still exist when this runs.
    std::vector<std::string> groups;
    for (const SharedPtr<IGeometryGroup>& group : scene.geometryGroups()) {
        std::ostringstream text;
        text << "seed " << group->seed();
        for (i32 m = 0; m < group->meshCount(); ++m) {
            const Mesh& mesh = group->mesh(m);
            text << " mesh " << mesh.faceCount() << "x" << mesh.stepCount() << " slots " << mesh.normalSlots(0).size()
                 << " ids";
            for (i32 f = 0; f < mesh.faceCount(); ++f) {
                text << " " << mesh.materialId(f);
            }
        }
        std::vector<std::string> instances;
        for (const SharedPtr<IInstance>& instance : group->instances()) {
            std::ostringstream one;
            one << String(instance->node().get<INode>()->GetName()).asUtf8() << " samples "
                << instance->transform().sampleCount() << " materials " << instance->materials().size()
                << " attributes";
            // Sorted copies make the order in which the attributes are stored irrelevant. Just the
            // hashes enter the text, not the values stored under them.
            std::vector<u64> hashes;
            for (const u64 hash : instance->attributes().hashes()) {
                hashes.push_back(hash);
            }
            std::sort(hashes.begin(), hashes.end());
            for (const u64 hash : hashes) {
                one << " " << hash;
            }
            instances.push_back(one.str());
        }
        std::sort(instances.begin(), instances.end());
        for (const std::string& instance : instances) {
            text << " | " << instance;
        }
        groups.push_back(text.str());
    }
    // Equal groups each keep their own line, so a group exported twice still changes the result.
    std::sort(groups.begin(), groups.end());
    std::string all;
    for (const std::string& group : groups) {
        all += group + "\n";
    }
    return all;
}

/// A scene of a mesh instanced by two nodes (one moving within the shutter) under a Multi/Sub-Object material, a
/// sphere and a moving standard camera, rendered with camera and geometry motion blur through the real camera
/// parser, scene parser and conversions.
class SceneExportEndToEndTest : public HandlingFixture {
protected:
    SceneExportEndToEndTest() {
        mHost.realParser = [](SceneParser&) {};
        mHost.realCamera = true;
        TriObject* const quad = newQuad();
        Mtl* const multi = TestSupport::newHostMaterial(MULTI_CLASS_ID);
        static_cast<MultiMtl*>(multi)->SetNumSubMtls(2);
        for (i32 i = 0; i < 2; ++i) {
            multi->SetSubMtl(i, TestSupport::newHostMaterial(DMTL_CLASS_ID));
        }
        // Both nodes reference the same object, which is what should give one geometry group with
        // two instances instead of two groups.
        mStatic = addNode(quad);
        mStatic->SetName(L"Static");
        mStatic->SetMtl(multi);
        mMoving = addNode(quad);
        mMoving->SetName(L"Moving");
        mMoving->SetMtl(multi);
        moveOnX(mMoving, 0.f, 16.f);
        addNode(newSphere())->SetName(L"Sphere");
        mCamera = addNode(new StdCamera());
        mCamera->SetName(L"Camera");
        moveOnX(mCamera, -8.f, 8.f);
        mParams.viewNode = mCamera;
        RenderParams::MotionBlur& blur = mParams.motionBlur;
        blur.cameraBlur = blur.geometryBlur = true;
        // Two segments have three ends, hence the 3 transform samples the tests expect of moving
        // nodes. The interval of 160 ticks is 160 / 4800 = 1/30 s, in agreement with the shutter
        // length.
        blur.transformSegments = blur.geometrySegments = 2;
        blur.intervalStart = -80;
        blur.intervalEnd = 80;
        blur.shutterLength = 1.f / 30.f;
    }

    /// One offline render on a new render core with `workers` worker threads.
    void renderWith(const i32 workers) {
        // The worker count goes into the settings before the core is created from them. The new
        // core keeps a second render in the same test from seeing the scene of the first.
        mHost.settings->setProperty(SettingId::RENDER_THREADS, Property(workers));
        mHost.core = Core::createInstance(mHost.settings, mHost.logger, u"Main1");
        planPasses(1, 0);
        // The handler is gone when this function returns; the tests read the scene from the core,
        // which mHost still holds.
        RenderHandler handler(mParams, nullptr, mHost);
        ASSERT_TRUE(handler.runOfflineRender());
    }

    INode* mStatic = nullptr;
    INode* mMoving = nullptr;
    INode* mCamera = nullptr;
};

TEST_F(SceneExportEndToEndTest, TheCameraGroupsInstancesMaterialsAndNormalsReachTheCore) {
    renderWith(8);
    IScene& scene = *mHost.core->getScene();
    const CameraData camera = scene.cameraData();
    EXPECT_EQ(camera.get(camera.type), CameraType::PERSPECTIVE);
    // A quarter of pi: the angle is in radians, 45 degrees.
    EXPECT_FLOAT_EQ(camera.get(camera.fieldOfView).first(), 0.7853982f);
    EXPECT_EQ(camera.get(camera.transform).sampleCount(), 3) << "the camera moves within the shutter";

    const Stack<SharedPtr<IGeometryGroup>> groups = scene.geometryGroups();
    ASSERT_EQ(groups.size(), 2);
    // The order of the groups can vary with the conversion threads, so the quad's group is found
    // by its two instances. The iterator points into the local `groups`, which has to outlive it.
    const auto quadGroup = std::find_if(groups.begin(), groups.end(),
                                        [](const SharedPtr<IGeometryGroup>& g) { return g->instances().size() == 2; });
    ASSERT_NE(quadGroup, groups.end()) << "one group for the shared mesh";
    const IGeometryGroup& quad = **quadGroup;
    ASSERT_EQ(quad.meshCount(), 1);
    EXPECT_TRUE(quad.mesh(0).hasPerFaceMaterialIds());
    EXPECT_EQ(quad.mesh(0).materialId(1), 1);
    EXPECT_EQ(quad.mesh(0).normalSlots(0).size(), 4) << "encoded normals, one slot per smoothed vertex";
    for (const SharedPtr<IInstance>& instance : quad.instances()) {
        const bool moving = instance->node() == OpaqueHandle::of(mMoving);
        // A node that does not move is expected to have no samples at all, not a single one.
        EXPECT_EQ(instance->transform().sampleCount(), moving ? 3 : 0);
        EXPECT_EQ(instance->materials().size(), 2) << "one handle per sub-material";
        EXPECT_NE(instance->attributes().get(hashAttributeKey(AttributeKeys::MATERIAL_STATE)), nullptr);
    }
    // Exactly two groups were asserted above, so the one that is not the quad's is the sphere's.
    const IGeometryGroup& sphere = quadGroup == groups.begin() ? *groups[1] : *groups[0];
    ASSERT_EQ(sphere.meshCount(), 1);
    EXPECT_EQ(sphere.mesh(0).normalSlots(0).size(), 6);
    EXPECT_FALSE(sphere.mesh(0).hasPerFaceMaterialIds());
}

TEST_F(SceneExportEndToEndTest, TheSystemsOwnCameraFillsTheCoresCamera) {
    auto* const own = static_cast<CameraObject*>(TestSupport::newPluginCamera());
    ASSERT_NE(own, nullptr);
    own->SetFOV(0, 0.5f);
    // Only the object behind the node changes; the node stays the view node and keeps its
    // movement. The angle of 0.5 differs from the standard camera's 0.785, so a leftover of the
    // old camera would fail the checks.
    mCamera->SetObjectRef(own);
    renderWith(1);
    const CameraData camera = mHost.core->getScene()->cameraData();
    EXPECT_NEAR(camera.get(camera.fieldOfView).first(), own->GetFOV(0), 1e-5f);
    EXPECT_NEAR(camera.get(camera.fieldOfView).first(), 0.5f, 1e-5f);
}

TEST_F(SceneExportEndToEndTest, OneWorkerAndEightWorkersExportTheSameScene) {
    renderWith(1);
    const std::string serial = describe(*mHost.core->getScene());
    renderWith(8);
    EXPECT_EQ(describe(*mHost.core->getScene()), serial);
    // Two empty descriptions would also be equal; this proves that the moving instance was really
    // in the text.
    EXPECT_NE(serial.find("Moving samples 3"), std::string::npos) << serial;
}

/// Each instance's materials, by node name: a physical material's name and diffuse colour, and which of the
/// handles seen before (in node-name order) it is, so that sharing shows whatever thread converted it first.
std::string describeMaterials(IScene& scene) {
    // Keyed by name, so nodes need distinct names: of two alike, the later would replace the
    // earlier. The raw pointers rely on the scene to keep its instances and handles alive.
    std::map<std::string, const IInstance*> byNode;
    for (const SharedPtr<IGeometryGroup>& group : scene.geometryGroups()) {
        for (const SharedPtr<IInstance>& instance : group->instances()) {
            byNode[String(instance->node().get<INode>()->GetName()).asUtf8()] = instance.get();
        }
    }
    std::map<const IMaterialHandle*, i32> seen;
    std::ostringstream text;
    for (const auto& [name, instance] : byNode) {
        text << name << ":";
        for (const SharedPtr<IMaterialHandle>& material : instance->materials()) {
            // The size is taken before the insertion, so a new handle gets the next number and a
            // known one keeps its own: handles A, A, B print as #0 #0 #1.
            const auto [found, added] = seen.emplace(material.get(), i32(seen.size()));
            text << " #" << found->second;
            if (const auto* const native = dynamic_cast<const NativeMtlHandle*>(material.get())) {
                const NativeMtlData& data = native->data();
                const Rgb diffuse = data.get(data.diffuse).color;
                text << " " << data.get(data.common).get(data.get(data.common).name).asUtf8() << " (" << diffuse.r
                     << ", " << diffuse.g << ", " << diffuse.b << ")";
            }
        }
        text << "\n";
    }
    return text.str();
}

TEST_F(SceneExportEndToEndTest, ConversionWorkersResolveTheSameMaterialsAsASerialParse) {
    // Nodes without material over two shared objects and one of their own, among nodes sharing one standard
    // material over both objects; the fixture adds the Multi/Sub-Object nodes.
    Mtl* const standard = TestSupport::newHostMaterial(DMTL_CLASS_ID);
    standard->SetName(L"Shared");
    TriObject* const objects[] = {newQuad(), newSphere()};
    for (i32 i = 0; i < 12; ++i) {
        // Even nodes take the quad and odd ones the sphere, except node 11 with its own sphere.
        // The standard material goes to nodes 0, 3, 6 and 9, so it lands on both shared objects.
        INode* const node = addNode(i == 11 ? newSphere() : objects[i % 2]);
        node->SetName((L"Node" + std::to_wstring(i)).c_str());
        // Each node gets a different colour, Node1 for instance (10, 245, 7), so a material
        // derived from the wrong node's wire colour shows in the text.
        node->SetWireColor(RGB(10 * i, 255 - 10 * i, 7 * i));
        if (i % 3 == 0) {
            node->SetMtl(standard);
        }
    }
    // Both renders use eight workers; this setting is the only difference between them.
    mParams.getSettings().setProperty(SettingId::MULTITHREADED_PARSING, Property(false));
    renderWith(8);
    const std::string serial = describeMaterials(*mHost.core->getScene());
    mParams.getSettings().setProperty(SettingId::MULTITHREADED_PARSING, Property(true));
    renderWith(8);
    EXPECT_EQ(describeMaterials(*mHost.core->getScene()), serial);
    // The colon keeps Node10 and Node11 from matching.
    EXPECT_NE(serial.find("Node1: #"), std::string::npos) << serial;
    EXPECT_NE(serial.find("wire_Node1 ("), std::string::npos) << serial;
}

TEST_F(SceneExportEndToEndTest, StandardLightsAndAnAtmosphericBecomeShadersOfTheCore) {
    addNode(new StdLight(OMNI_LIGHT))->SetName(L"Omni");
    auto* const spot = new StdLight(TSPOT_LIGHT);
    spot->SetShadow(TRUE);
    spot->SetShadowGenerator(new TestSupport::ClassShadows());
    INode* const spotNode = addNode(spot);
    spotNode->SetName(L"Spot");
    INode* const photometric = addNode(new TestSupport::PhotometricLight());
    photometric->SetName(L"Photometric");
    Interface* const ip = GetCOREInterface();
    auto* const fog = new Atmospheric();
    ip->AddAtmosphere(fog);
    ip->SetRendAtmosphere(TRUE);
    renderWith(2);

    IScene& scene = *mHost.core->getScene();
    // The spot is counted although it turns out unusable below: it still gets a shader.
    EXPECT_EQ(scene.lightShaderCount(), 3);
    const auto* const spotLight = dynamic_cast<const MaxLight*>(scene.lightShader(OpaqueHandle::of(spotNode)).get());
    ASSERT_NE(spotLight, nullptr);
    EXPECT_FALSE(spotLight->usable()) << "shadow maps leave the spot dark";
    const auto* const photometricLight =
        dynamic_cast<const MaxLight*>(scene.lightShader(OpaqueHandle::of(photometric)).get());
    ASSERT_NE(photometricLight, nullptr);
    EXPECT_TRUE(photometricLight->usable());
    ASSERT_EQ(scene.atmospherics().size(), 1);
    // A cast to a reference throws on a wrong type, which fails the test without a null check.
    EXPECT_EQ(dynamic_cast<const MaxAtmospheric&>(*scene.atmospherics()[0]).atmospheric(), fog);
    // The atmosphere list and its flag belong to the global interface, so they are reset for the
    // tests that follow, after the last use of `fog`.
    ip->DeleteAtmosphere(0);
    ip->SetRendAtmosphere(FALSE);
}

} // namespace

} // namespace Tulmar::Vantor::HandlingTest
