/*
 * Checks how samples of a mesh file become one mesh with motion steps, and how a fractal volume's
 * settings clamp and its rays meet the unit sphere. The loader tests read from an in-memory mesh:
 * each load call fills one step of the loader, and outputTo then adds the finished mesh to a
 * group. Output is expected to succeed only when every step was loaded and the faces of the steps
 * agree.
 */
#include "vantor/scene/IMeshToIGeometryGroupLoader.h"
#include "vantor/scene/VolumeFractalObjectConfig.h"

#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

/// A mesh file held in memory: each sample is handed out as stored.
class MemoryMesh final : public Io::IMesh {
public:
    struct Sample {
        Stack<Pos> positions;
        Stack<Dir> normals;
        Stack<Io::MeshMapChannel> channels;
        Stack<Io::MeshFace> faces;
    };
    Stack<Sample> samples;

    f64 startTimeUs() const override { return 0.0; }
    f64 timeStepUs() const override { return 40000.0; }
    i32 sampleCount() const override { return samples.size(); }
    f64 units() const override { return 1.0; }
    String objectName() const override { return u"box"; }
    String materialName() const override { return u""; }
    AxisBox boundingBox(i32) override { return {}; }
    Stack<Pos> pointCloud(i32, f32) override { return {}; }
    // An index outside the stored samples returns false before the receiver is touched. Otherwise
    // the data goes out unchecked, so that damaged samples reach the loader as they are.
    bool readSample(const i32 sample, Io::IMeshSnapshotReceiver& receiver) override {
        if (sample < 0 || sample >= samples.size()) {
            return false;
        }
        const Sample& s = samples[sample];
        receiver.setPositions(s.positions);
        receiver.setNormals(s.normals);
        receiver.setMapChannels(s.channels);
        receiver.setFaces(s.faces);
        return true;
    }
};

// Every corner uses normal 0 and map indices repeat the vertex indices, so a sample needs at least
// one normal and as many map vertices as positions. Only the first map channel's indices are
// filled.
Io::MeshFace face(const u32 a, const u32 b, const u32 c, const u32 material) {
    Io::MeshFace f;
    f.vertices[0] = a, f.vertices[1] = b, f.vertices[2] = c;
    f.normals[0] = f.normals[1] = f.normals[2] = 0;
    f.mapFaces[0][0] = a, f.mapFaces[0][1] = b, f.mapFaces[0][2] = c;
    f.materialId = material;
    return f;
}

// A unit square at height z, cut along the diagonal from corner 0 to corner 2. Both triangles
// carry material 3.
MemoryMesh::Sample quad(const f32 z) {
    MemoryMesh::Sample s;
    s.positions = {Pos(0, 0, z), Pos(1, 0, z), Pos(1, 1, z), Pos(0, 1, z)};
    s.normals = {Dir(0, 0, 1)};
    s.channels = {Io::MeshMapChannel{
        1, {Io::MapVertex(0, 0, 0), Io::MapVertex(1, 0, 0), Io::MapVertex(1, 1, 0), Io::MapVertex(0, 1, 0)}}};
    s.faces = {face(0, 1, 2, 3), face(0, 2, 3, 3)};
    return s;
}

class MeshLoaderTest : public ::testing::Test {
protected:
    // The two samples differ only in height, 0 and 2, and share their faces, which lets them be
    // blended.
    void SetUp() override { file.samples = {quad(0.f), quad(2.f)}; }
    MemoryMesh file;
    IGeometryGroup group{1, false};
};

TEST_F(MeshLoaderTest, StepsBecomeOneMeshWithMotionSteps) {
    IMeshToIGeometryGroupLoader loader(2);
    ASSERT_TRUE(loader.loadTimeStep(file, 0, 0, 10.f));
    ASSERT_TRUE(loader.loadTimeStepWithBlending(file, 0, 1, 0.25f, 1, 10.f));
    ASSERT_TRUE(loader.outputTo({DisplacementData()}, group));

    ASSERT_EQ(group.meshCount(), 1);
    const Mesh& mesh = group.mesh(0);
    EXPECT_EQ(mesh.faceCount(), 2);
    EXPECT_EQ(mesh.stepCount(), 2);
    EXPECT_EQ(mesh.faces()[1], (Face{0, 2, 3}));
    EXPECT_EQ(mesh.positions(0)[2], Pos(10, 10, 0));
    // Blending heights 0 and 2 by 0.25 gives 0.5, and the scale of 10 makes that 5. The x and y of
    // 1 are the same in both samples and become 10.
    EXPECT_EQ(mesh.positions(1)[2], Pos(10, 10, 5));
    // Two triangles of three corners give six normals, although the file stores a single shared
    // one.
    EXPECT_EQ(mesh.normals(1).size(), 6);
    // Both faces have material 3, so one id serves the whole mesh and no list per face is kept.
    EXPECT_FALSE(mesh.hasPerFaceMaterialIds());
    EXPECT_EQ(mesh.materialId(1), 3);
    EXPECT_EQ(mesh.edgeVisibility()[0], 0b111);
    ASSERT_NE(mesh.mapChannel(1), nullptr);
    EXPECT_EQ(mesh.mapChannel(1)->vertices[2], Pos(1, 1, 0));
    EXPECT_EQ(mesh.displacement().size(), 1);
}

TEST_F(MeshLoaderTest, MissingOrMismatchedStepsOutputNothing) {
    IMeshToIGeometryGroupLoader missing(2);
    ASSERT_TRUE(missing.loadTimeStep(file, 0, 0, 1.f));
    // Step 1 of the two was never loaded.
    EXPECT_FALSE(missing.outputTo({}, group));

    // The second triangle becomes 1, 2, 3 instead of 0, 2, 3: still valid by itself, with
    // unchanged counts. Each sample therefore loads alone, and the mismatch is refused at output,
    // or at once when a single call blends both.
    file.samples[1].faces[1] = face(1, 2, 3, 3);
    IMeshToIGeometryGroupLoader changed(2);
    ASSERT_TRUE(changed.loadTimeStep(file, 0, 0, 1.f));
    ASSERT_TRUE(changed.loadTimeStep(file, 1, 1, 1.f));
    EXPECT_FALSE(changed.outputTo({}, group));
    EXPECT_FALSE(changed.loadTimeStepWithBlending(file, 0, 1, 0.5f, 1, 1.f));
    EXPECT_EQ(group.meshCount(), 0);
}

TEST_F(MeshLoaderTest, DamagedSamplesAreRefused) {
    struct Case {
        const char* what;
        void (*damage)(MemoryMesh::Sample&);
    };
    // Each case spoils one thing in an otherwise valid quad. Indices 4 and 1 are the first ones
    // past its four positions and its single normal.
    const Case cases[] = {
        {"vertex index past the positions", [](MemoryMesh::Sample& s) { s.faces[0].vertices[2] = 4; }},
        {"normal index past the normals", [](MemoryMesh::Sample& s) { s.faces[0].normals[1] = 1; }},
        {"map index past the channel", [](MemoryMesh::Sample& s) { s.faces[1].mapFaces[0][0] = 9; }},
        {"negative channel number", [](MemoryMesh::Sample& s) { s.channels[0].channel = -1; }},
        {"repeated channel number", [](MemoryMesh::Sample& s) { s.channels.push(s.channels[0]); }},
        {"no faces", [](MemoryMesh::Sample& s) { s.faces.clear(); }},
    };
    for (const Case& c : cases) {
        MemoryMesh damaged;
        damaged.samples = {quad(0.f)};
        c.damage(damaged.samples[0]);
        // A fresh loader for each case keeps an earlier refusal from influencing the next. Its
        // only step stays empty, so output must fail too.
        IMeshToIGeometryGroupLoader loader(1);
        EXPECT_FALSE(loader.loadTimeStep(damaged, 0, 0, 1.f)) << c.what;
        EXPECT_FALSE(loader.outputTo({}, group)) << c.what;
    }
    IMeshToIGeometryGroupLoader loader(1);
    // The file has samples 0 and 1, so 5 does not exist. The next call names a valid sample but
    // step 1 of a loader that has only step 0.
    EXPECT_FALSE(loader.loadTimeStep(file, 5, 0, 1.f));
    EXPECT_FALSE(loader.loadTimeStep(file, 0, 1, 1.f));
    EXPECT_THROW(IMeshToIGeometryGroupLoader(0), StopException);
}

TEST(VolumeFractalObjectConfigTest, DefaultsAndClamps) {
    VolumeFractalObjectConfig config;
    EXPECT_EQ(config.get(config.type), VolumeFractalObjectConfig::Type::MANDELBULB);
    EXPECT_EQ(config.get(config.precisionSteps), 5);
    config.set(config.maxIterations, 500);
    EXPECT_EQ(config.get(config.maxIterations), 200);
    config.set(config.cdgEpsilon, 0.f);
    EXPECT_EQ(config.get(config.cdgEpsilon), 0.001f);
}

TEST(VolumeFractalObjectConfigTest, RaysMeetTheUnitSphere) {
    const VolumeFractalObjectConfig config;
    struct Case {
        const char* what;
        ShadingRay ray;
        bool hits;
        Pos position;
    };
    // The first ray has a direction of length 4, yet the hit must lie at z = 1 with a unit
    // direction. The ray passing by stays 2 away from the z axis, outside the radius of 1.
    const Case cases[] = {
        {"from outside towards the centre", {Pos(0, 0, 2), Dir(0, 0, -4)}, true, Pos(0, 0, 1)},
        {"from inside", {Pos(0, 0, 0), Dir(1, 0, 0)}, true, Pos(1, 0, 0)},
        {"pointing away", {Pos(0, 0, 2), Dir(0, 0, 1)}, false, Pos()},
        {"passing by", {Pos(0, 2, 2), Dir(0, 0, -1)}, false, Pos()},
        {"without direction", {Pos(0, 0, 2), Dir(0, 0, 0)}, false, Pos()},
    };
    for (const Case& c : cases) {
        const auto hit = config.intersect(0.5f, c.ray);
        ASSERT_EQ(hit.has_value(), c.hits) << c.what;
        if (hit) {
            EXPECT_NEAR(length(offset(c.position, hit->position)), 0.f, 1e-6f) << c.what;
            EXPECT_NEAR(length(hit->direction), 1.f, 1e-6f) << c.what;
        }
    }
}

} // namespace
