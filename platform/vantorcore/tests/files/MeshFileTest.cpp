/*
 * Checks saving and opening of mesh proxy files in the .vgeo format, reading of .obj files, and
 * the error texts for content that cannot be used. Meshes start as MeshSnapshot samples in a
 * MemoryMesh, pass through IMeshFile::save, and are read back by a newly opened IMeshFile for
 * comparison. Most tests use real files in the test's folder; the test of damaged .vgeo files uses
 * MemoryFileSystem, because it opens the file once for nearly every byte of its length. Several
 * tests rely on the exact counts and indices that square() produces.
 */
#include "FilesTestFolder.h"

#include "tulmar/io/Files.h"
#include "vantor/files/IMeshFile.h"

#include <gmock/gmock.h>

#include <cstring>
#include <map>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace Tulmar::Vantor::Io;
using ::testing::HasSubstr;

namespace {

// Uses the material id as the normal index too, so a mesh needs a normal for each material id it
// passes. Only the first map channel gets indices, equal to the vertex indices, so that channel
// needs as many vertices as the faces refer to.
MeshFace face(const u32 a, const u32 b, const u32 c, const u32 materialId, const u32 edges) {
    MeshFace f;
    f.vertices[0] = a, f.vertices[1] = b, f.vertices[2] = c;
    f.normals[0] = f.normals[1] = f.normals[2] = materialId;
    f.mapFaces[0][0] = a, f.mapFaces[0][1] = b, f.mapFaces[0][2] = c;
    f.materialId = materialId;
    f.edgeVisibility = edges;
    return f;
}

/// A unit square of two triangles at height `z`, with a texture channel and one normal per triangle.
MeshSnapshot square(const f32 z) {
    MeshSnapshot mesh;
    mesh.positions = {{0.f, 0.f, z}, {1.f, 0.f, z}, {1.f, 1.f, z}, {0.f, 1.f, z}};
    mesh.normals = {{0.f, 0.f, 1.f}, {0.f, 0.f, 1.f}};
    mesh.channels = {{1, {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {1.f, 1.f, 0.f}, {0.f, 1.f, 0.f}}}};
    // Bit 0 of the edge mask stands for the edge from corner 0 to 1, bit 1 for 1 to 2 and bit 2
    // for 2 to 0. The shared diagonal 0-2 is the last edge of the first triangle and the first
    // edge of the second, so 0b011 and 0b110 both hide it.
    mesh.faces = {face(0, 1, 2, 0, 0b011), face(0, 2, 3, 1, 0b110)};
    return mesh;
}

/// A mesh source over samples held in memory; it can refuse one sample, as a cancelled source does.
class MemoryMesh : public IMesh {
public:
    // Neither time can be held exactly by a 32-bit float, so the round trip shows a loss of
    // precision if the values are ever stored in fewer than 64 bits.
    f64 startTimeUs() const override { return 41666.666666666664; }
    f64 timeStepUs() const override { return 208.33333333333334; }
    i32 sampleCount() const override { return samples.size(); }
    f64 units() const override { return 39.37; }
    String objectName() const override { return u"Teapot001"; }
    String materialName() const override { return u"[none]"; }
    // Like pointCloud and readSample, this indexes samples directly, so the caller must stay
    // between 0 and sampleCount() - 1.
    AxisBox boundingBox(const i32 sample) override {
        AxisBox box;
        for (const Pos& p : samples[sample].positions) {
            box.include(p);
        }
        return box;
    }
    // Ignores the requested share and returns all positions, so it can serve as the expected
    // result for a factor of 1.
    Stack<Pos> pointCloud(const i32 sample, f32) override { return samples[sample].positions; }
    bool readSample(const i32 sample, IMeshSnapshotReceiver& receiver) override {
        if (sample == refusedSample) {
            return false;
        }
        samples[sample].sendTo(receiver);
        return true;
    }

    Stack<MeshSnapshot> samples;
    // A sample index to refuse; -1 matches no sample, so by default all of them are delivered.
    i32 refusedSample = -1;
};

/// Files held in memory, so that many damaged variants of a file can be opened quickly.
class MemoryFileSystem : public IFileSystem {
public:
    Expected<std::string> readFile(const Tulmar::Io::Path& path) override {
        const auto found = files.find(path);
        if (found == files.end()) {
            // A missing file is reported as a value, not as an exception, so opening a path that
            // was never written ends in an error text.
            return Unexpected(String(u"No such file."));
        }
        return found->second;
    }
    Expected<void> writeFile(const Tulmar::Io::Path& path, const std::string& bytes) override {
        files[path] = bytes;
        return {};
    }

    std::map<Tulmar::Io::Path, std::string> files;
};

// A failed read is recorded without stopping, and the caller then gets whatever the snapshot
// holds, so the comparison that follows may fail as well.
MeshSnapshot readBack(IMeshFile& file, const i32 sample) {
    MeshSnapshot mesh;
    EXPECT_TRUE(file.readSample(sample, mesh));
    return mesh;
}

class MeshFileTest : public FilesTestFolder {
protected:
    // The file need not exist: the returned object then reports isOpened() as false but can still
    // be the target of save().
    AutoPtr<IMeshFile> open(const String& name) { return IMeshFile::create(at(name), 0, getSystemFileSystem()); }

    /// Saves `source` as `name` and opens the result again.
    AutoPtr<IMeshFile> roundTrip(IMesh& source, const String& name = u"proxy.vgeo") {
        AutoPtr<IMeshFile> target = open(name);
        EXPECT_TRUE(target->save(source)) << target->errorText();
        EXPECT_TRUE(target->isOpened());
        // A second object is opened so that the caller sees what was really written, not what the
        // saving object kept in memory.
        return open(name);
    }
};

TEST_F(MeshFileTest, OwnFormatRoundTripsSamplesBoxesAndTopologyFlag) {
    MeshSnapshot grown = square(1.f);
    grown.positions.push({2.f, 2.f, 1.f});
    // The added face uses index 4 for its map channel as well as for its vertices, so the channel
    // needs a fifth vertex or the mesh would be invalid.
    grown.channels[0].vertices.push({2.f, 2.f, 0.f});
    grown.faces.push(face(2, 4, 3, 0, 0b111));
    const struct {
        const char* name;
        MeshSnapshot second;
        bool topologyChanges;
    } cases[] = {{"moving vertices", square(1.f), false}, {"growing mesh", grown, true}};
    for (const auto& c : cases) {
        MemoryMesh source;
        source.samples = {square(0.f), c.second};
        const AutoPtr<IMeshFile> file = roundTrip(source);
        ASSERT_TRUE(file->isOpened()) << c.name << ": " << file->errorText();
        EXPECT_EQ(file->sampleCount(), 2) << c.name;
        EXPECT_EQ(file->topologyChanges(), c.topologyChanges) << c.name;
        EXPECT_DOUBLE_EQ(file->startTimeUs(), source.startTimeUs()) << c.name;
        EXPECT_DOUBLE_EQ(file->timeStepUs(), source.timeStepUs()) << c.name;
        EXPECT_DOUBLE_EQ(file->units(), 39.37) << c.name;
        EXPECT_EQ(file->objectName(), String(u"Teapot001")) << c.name;
        EXPECT_EQ(file->materialName(), String(u"[none]")) << c.name;
        for (i32 s = 0; s < 2; ++s) {
            EXPECT_EQ(readBack(*file, s), source.samples[s]) << c.name << " sample " << s;
            EXPECT_EQ(file->boundingBox(s), source.boundingBox(s)) << c.name << " sample " << s;
            EXPECT_EQ(file->pointCloud(s, 1.f), source.samples[s].positions) << c.name << " sample " << s;
        }
        // The extra point at (2, 2, 1) must widen the box of the second sample only in the growing
        // mesh; the plain square ends at (1, 1, 1).
        EXPECT_EQ(file->boundingBox(1).max, (Pos{c.topologyChanges ? 2.f : 1.f, c.topologyChanges ? 2.f : 1.f, 1.f}));
    }
}

TEST_F(MeshFileTest, AMeshWithoutSamplesIsWrittenAndOpensEmpty) {
    MemoryMesh source;
    const AutoPtr<IMeshFile> file = roundTrip(source);
    // Having no samples is a valid state, distinct from a file that failed to open.
    ASSERT_TRUE(file->isOpened()) << file->errorText();
    EXPECT_EQ(file->sampleCount(), 0);
    EXPECT_FALSE(file->topologyChanges());
    MeshSnapshot sample;
    EXPECT_FALSE(file->readSample(0, sample));
}

TEST_F(MeshFileTest, ReadSampleCallsAreCountedPerFile) {
    MemoryMesh source;
    source.samples = {square(0.f), square(1.f)};
    const AutoPtr<IMeshFile> file = roundTrip(source);
    const AutoPtr<IMeshFile> other = open(u"proxy.vgeo");
    MeshSnapshot sample;
    file->readSample(0, sample);
    file->readSample(1, sample);
    // Sample 7 does not exist, yet the call counts: the counter follows calls, not successful
    // reads.
    file->readSample(7, sample);
    EXPECT_EQ(StandIn::readSampleCalls(*file), 3);
    // Both objects were opened from the same path, so a count kept by path would give 3 here as
    // well.
    EXPECT_EQ(StandIn::readSampleCalls(*other), 0);
}

TEST_F(MeshFileTest, UnknownSamplesGiveNothing) {
    MemoryMesh source;
    source.samples = {square(0.f)};
    const AutoPtr<IMeshFile> file = roundTrip(source);
    MeshSnapshot mesh;
    // The indices just before and just after the only valid one, 0.
    for (const i32 sample : {-1, 1}) {
        EXPECT_FALSE(file->readSample(sample, mesh));
        EXPECT_TRUE(file->boundingBox(sample).isEmpty());
        EXPECT_TRUE(file->pointCloud(sample, 1.f).empty());
    }
}

TEST_F(MeshFileTest, PointCloudFactorTakesAShareOfThePoints) {
    MemoryMesh source;
    source.samples = {square(0.f)};
    const AutoPtr<IMeshFile> file = roundTrip(source);
    // The square has 4 points, so 0.5 gives 2. Factors outside 0 to 1 are clamped: 3 still gives 4
    // points and -1 gives none.
    const struct {
        f32 factor;
        i32 points;
    } cases[] = {{1.f, 4}, {0.5f, 2}, {0.f, 0}, {3.f, 4}, {-1.f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(file->pointCloud(0, c.factor).size(), c.points) << c.factor;
    }
}

TEST_F(MeshFileTest, FailedSaveLeavesTheFileAsItWas) {
    MemoryMesh good;
    good.samples = {square(0.f)};
    roundTrip(good);
    // Kept as raw bytes, so that even a rewrite with equal content but a different layout would be
    // noticed.
    const std::string before = *Tulmar::Io::readWholeFile(at(u"proxy.vgeo"));

    MeshSnapshot broken = square(0.f);
    // The square has vertices 0 to 3, so 4 is the first index out of range.
    broken.faces[1].vertices[2] = 4;
    MeshSnapshot tooManyChannels = square(0.f);
    // Adds channels 2, 3 and 4 to the existing channel 1, making four, one more than the format
    // takes.
    for (i32 c = 2; c <= 4; ++c) {
        tooManyChannels.channels.push({c, {}});
    }
    // Source indices start at 0 while the message counts samples from 1, so refusing index 1 is
    // reported as sample 2 of 2. Sample 0 is delivered before that refusal, so a save that wrote
    // straight into the target would already have damaged it.
    const struct {
        const char* name;
        Stack<MeshSnapshot> samples;
        i32 refusedSample;
        const char* fault;
    } cases[] = {
        {"cancelled source", {square(0.f), square(1.f)}, 1, "sample 2 of 2 could not be read"},
        {"vertex index out of range", {broken}, -1, "Face 1 refers to a vertex"},
        {"too many map channels", {tooManyChannels}, -1, "at most 3"},
    };
    for (const auto& c : cases) {
        MemoryMesh source;
        source.samples = c.samples;
        source.refusedSample = c.refusedSample;
        const AutoPtr<IMeshFile> file = open(u"proxy.vgeo");
        EXPECT_FALSE(file->save(source)) << c.name;
        EXPECT_THAT(file->errorText().asUtf8(), HasSubstr(c.fault)) << c.name;
        EXPECT_THAT(file->errorText().asUtf8(), HasSubstr("proxy.vgeo")) << c.name;
        EXPECT_EQ(file->sampleCount(), 1) << c.name << ": the opened content stays";
        EXPECT_EQ(*Tulmar::Io::readWholeFile(at(u"proxy.vgeo")), before) << c.name;
    }
}

TEST_F(MeshFileTest, SaveRefusesOtherFormatsAndUnwritablePaths) {
    MemoryMesh source;
    source.samples = {square(0.f)};
    // The first name fails because of its extension, the second because its parent folder does not
    // exist and save must not create it.
    const struct {
        String name;
        const char* fault;
    } cases[] = {{u"mesh.obj", "only .vgeo"}, {u"missing-folder/proxy.vgeo", "proxy.vgeo"}};
    for (const auto& c : cases) {
        const AutoPtr<IMeshFile> file = open(c.name);
        EXPECT_FALSE(file->save(source)) << c.name;
        EXPECT_THAT(file->errorText().asUtf8(), HasSubstr(c.fault)) << c.name;
        EXPECT_FALSE(file->isOpened()) << c.name;
        EXPECT_FALSE(Tulmar::Io::fileExists(at(c.name))) << c.name;
    }
}

TEST_F(MeshFileTest, FilesThatCannotOpenSayWhy) {
    writeBytes(at(u"old.vbin"), "old binary");
    writeBytes(at(u"old.VMESH"), "old mesh");
    writeBytes(at(u"picture.png"), "png");
    writeBytes(at(u"other.vgeo"), "not a proxy at all");
    writeBytes(at(u"good.obj"), "v 0 0 0\n");
    // The extension is compared without regard to case, as old.VMESH shows. other.vgeo has the
    // right extension and is refused by its content, while good.obj has usable content and is
    // refused only for axis convention 1.
    const struct {
        String name;
        i32 axisConvention;
        const char* fault;
    } cases[] = {
        {u"old.vbin", 0, "not supported"},
        {u"old.VMESH", 0, "not supported"},
        {u"picture.png", 0, "not a proxy"},
        {u"absent.vgeo", 0, "absent.vgeo"},
        {u"other.vgeo", 0, "not in the .vgeo format"},
        {u"good.obj", 1, "Axis convention 1"},
    };
    for (const auto& c : cases) {
        const AutoPtr<IMeshFile> file = IMeshFile::create(at(c.name), c.axisConvention, getSystemFileSystem());
        EXPECT_FALSE(file->isOpened()) << c.name;
        EXPECT_THAT(file->errorText().asUtf8(), HasSubstr(c.fault)) << c.name;
        EXPECT_EQ(file->sampleCount(), 0) << c.name;
    }
}

TEST(MeshFileFormat, DamagedOwnFilesAreRefused) {
    MemoryFileSystem memory;
    const Tulmar::Io::Path path(u"proxy.vgeo");
    // Opens the path in memory, saves over whatever is stored there and returns a copy of the
    // bytes, so later changes to the stored file do not affect the result.
    const auto saved = [&](MemoryMesh& source) {
        EXPECT_TRUE(IMeshFile::create(path, 0, memory)->save(source));
        return memory.files[path];
    };
    MemoryMesh source;
    source.samples = {square(0.f), square(1.f)};
    const std::string good = saved(source);
    // Replaces the stored file before opening it, and counts a refusal only if an error text comes
    // with it. The replaced bytes stay in memory, so each call has to bring its own full content.
    const auto refused = [&](const std::string& bytes) {
        memory.files[path] = bytes;
        const AutoPtr<IMeshFile> file = IMeshFile::create(path, 0, memory);
        return !file->isOpened() && !file->errorText().isEmpty();
    };
    // Every cut of the file is refused, wherever it falls.
    for (size_t length = 0; length < good.size(); ++length) {
        EXPECT_TRUE(refused(good.substr(0, length))) << "cut at " << length;
    }
    EXPECT_TRUE(refused(good + "x")) << "trailing byte";

    // Offsets in the file: magic 4, version 4, three times and units 24, flags 4, then the two names.
    const size_t flagsAt = 4 + 4 + 24;
    // Each name is a 4-byte length followed by 2 bytes per character: Teapot001 has 9 characters
    // and [none] has 6. This gives 32 + 4 + 22 + 16 = 74, so renaming the object or material in
    // MemoryMesh moves every later offset.
    const size_t sampleCountAt = flagsAt + 4 + 4 + 9 * 2 + 4 + 6 * 2;
    const size_t firstSampleAt = sampleCountAt + 4;
    // Before its position count a sample holds 24 bytes and then 4 + 4 * 12 more, which puts the
    // count at 78 + 76 = 154. The second part depends on the square having four points.
    const size_t positionCountAt = firstSampleAt + 24 + 4 + 4 * 12;
    // Works on a fresh copy of the good file, so each patch damages one field and no earlier patch
    // remains.
    const auto patched = [&](const size_t at, const u32 value) {
        std::string bytes = good;
        std::memcpy(bytes.data() + at, &value, sizeof(value));
        return bytes;
    };
    EXPECT_TRUE(refused(patched(4, 2))) << "unknown version";
    EXPECT_TRUE(refused(patched(sampleCountAt, 0))) << "no samples, with a sample's bytes left over";
    // The largest 32-bit count: it has to be checked against the bytes left before anything is
    // allocated or multiplied in 32 bits.
    EXPECT_TRUE(refused(patched(sampleCountAt, 0xffffffffu))) << "sample count beyond the file";
    EXPECT_TRUE(refused(patched(positionCountAt, 0x7fffffffu))) << "position count beyond the file";
    // Skips the count and four positions, then the count and two normals, to reach the channel
    // count at 154 + 80 = 234. Four is one above the limit that save enforces too.
    EXPECT_TRUE(refused(patched(positionCountAt + 4 + 4 * 12 + 4 + 2 * 12, 4))) << "four map channels";
    // From the channel count on come that count, the channel number, its vertex count, four map
    // vertices of 12 bytes and the face count, which puts the first face at 234 + 64 = 298.
    const size_t firstFaceAt = positionCountAt + 4 + 4 * 12 + 4 + 2 * 12 + 4 + 4 + 4 + 4 * 12 + 4;
    // A face begins with three 4-byte vertex indices followed by its normal indices, so + 8 is the
    // third vertex and + 12 the first normal. The values 4 and 2 are each one past the last valid
    // index.
    EXPECT_TRUE(refused(patched(firstFaceAt + 8, 4))) << "a face refers to a missing vertex";
    EXPECT_TRUE(refused(patched(firstFaceAt + 12, 2))) << "a face refers to a missing normal";
    EXPECT_FALSE(refused(good)) << "the unpatched file opens";

    MeshSnapshot grown = square(1.f);
    // Only a vertex is added, with no face using it: a different vertex count alone makes the
    // topology count as changing.
    grown.positions.push({2.f, 2.f, 1.f});
    source.samples = {square(0.f), grown};
    const std::string changing = saved(source);
    EXPECT_FALSE(refused(changing));
    std::string denied = changing;
    // Clears the lowest flag byte, which drops the mark for changing topology while both samples
    // keep their 4 and 5 vertices.
    denied[flagsAt] = 0;
    EXPECT_TRUE(refused(denied)) << "constant topology claimed over differing samples";
}

// With five vertices, the relative indices -4, -3 and -1 mean 1, 2 and 4 counted from 0. The last
// two lines end in \r\n: if the \r stayed in the name, the second Wood would become a third
// material instead of id 0 again.
const char* const OBJ = "# a quad and a triangle\n"
                        "mtllib scene.mtl\n"
                        "o Crate\n"
                        "v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\nv 1 1 3\n"
                        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                        "vn 0 0 1\n"
                        "usemtl Wood\n"
                        "f 1/1/1 2/2/1 3/3/1 4/4/1\n"
                        "usemtl Metal\n"
                        "f -4 -3 -1\n"
                        "usemtl Wood\r\n"
                        "f 1//1 2//1 4//1\r\n";

TEST_F(MeshFileTest, ObjFileIsReadAsOneSample) {
    writeBytes(at(u"crate.obj"), OBJ);
    const AutoPtr<IMeshFile> file = open(u"crate.obj");
    ASSERT_TRUE(file->isOpened()) << file->errorText();
    EXPECT_EQ(file->sampleCount(), 1);
    EXPECT_FALSE(file->topologyChanges());
    EXPECT_EQ(file->objectName(), String(u"Crate"));
    EXPECT_EQ(file->materialName(), String(u"Wood"));
    // An .obj file states no unit, which is reported as 0.
    EXPECT_EQ(file->units(), 0.);
    EXPECT_EQ(file->boundingBox(0), (AxisBox{{0.f, 0.f, 0.f}, {2.f, 2.f, 3.f}}));

    const MeshSnapshot mesh = readBack(*file, 0);
    EXPECT_EQ(mesh.positions.size(), 5);
    ASSERT_EQ(mesh.faces.size(), 4);
    const struct {
        u32 vertices[3];
        u32 materialId;
        u32 edges;
    } expected[] = {
        {{0, 1, 2}, 0, 0b011}, // the quad's fan: its diagonal is hidden
        {{0, 2, 3}, 0, 0b110},
        {{1, 2, 4}, 1, 0b111}, // relative indices
        {{0, 1, 3}, 0, 0b111},
    };
    for (i32 f = 0; f < 4; ++f) {
        EXPECT_THAT(mesh.faces[f].vertices, ::testing::ElementsAreArray(expected[f].vertices)) << f;
        EXPECT_EQ(mesh.faces[f].materialId, expected[f].materialId) << f;
        EXPECT_EQ(mesh.faces[f].edgeVisibility, expected[f].edges) << f;
    }
    // The triangle without normals gets its own flat normal; faces without texture vertices use (0, 0, 0).
    ASSERT_EQ(mesh.normals.size(), 2);
    EXPECT_THAT(mesh.faces[2].normals, ::testing::Each(1u));
    // The corners (2, 0, 0), (2, 2, 0) and (1, 1, 3) give the edges (0, 2, 0) and (-1, 1, 3).
    // Their cross product is (6, 0, 2), and divided by its length, the root of 40, it becomes
    // about (0.9487, 0, 0.3162).
    const Dir flat = mesh.normals[1];
    EXPECT_NEAR(flat.x, 0.9487f, 1e-4f);
    EXPECT_NEAR(flat.y, 0.f, 1e-6f);
    EXPECT_NEAR(flat.z, 0.3162f, 1e-4f);
    ASSERT_EQ(mesh.channels.size(), 1);
    EXPECT_EQ(mesh.channels[0].channel, 1);
    // Four vertices come from the vt lines, and one default vertex is added at index 4 for corners
    // that name none.
    ASSERT_EQ(mesh.channels[0].vertices.size(), 5);
    EXPECT_EQ(mesh.channels[0].vertices[4], MapVertex());
    EXPECT_THAT(mesh.faces[3].mapFaces[0], ::testing::Each(4u));
    EXPECT_THAT(mesh.faces[1].mapFaces[0], ::testing::ElementsAre(0u, 2u, 3u));
}

TEST_F(MeshFileTest, ObjFileResavedInOwnFormatKeepsItsMesh) {
    writeBytes(at(u"crate.obj"), OBJ);
    const AutoPtr<IMeshFile> obj = open(u"crate.obj");
    const AutoPtr<IMeshFile> resaved = roundTrip(*obj, u"crate.vgeo");
    ASSERT_TRUE(resaved->isOpened()) << resaved->errorText();
    // The .obj side is the reference here, so this also needs its generated normal and added map
    // vertex to survive saving.
    EXPECT_EQ(readBack(*resaved, 0), readBack(*obj, 0));
    EXPECT_EQ(resaved->boundingBox(0), obj->boundingBox(0));
    EXPECT_EQ(resaved->objectName(), String(u"Crate"));
    EXPECT_EQ(resaved->materialName(), String(u"Wood"));
}

TEST_F(MeshFileTest, BrokenObjFilesNameTheLine) {
    const struct {
        const char* name;
        const char* content;
        const char* fault;
    } cases[] = {
        {"index past the end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "Line 4"},
        {"index zero", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "Line 4"},
        {"relative index before the start", "v 0 0 0\nf -1 -2 -3\n", "Line 2"},
        {"normal past the end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//2 3//1\n", "Line 5"},
        {"two corners", "v 0 0 0\nv 1 0 0\nf 1 2\n", "three corners"},
        {"vertex not a number", "v 0 zero 0\n", "Line 1"},
        {"vertex not finite", "v 0 0 0\nv 0 nan 0\n", "Line 2"},
        {"corner not an index", "v 0 0 0\nf a b c\n", "\"a\""},
    };
    for (const auto& c : cases) {
        // The same file is overwritten for each case, so the object opened below always reads the
        // current content.
        writeBytes(at(u"broken.obj"), c.content);
        const AutoPtr<IMeshFile> file = open(u"broken.obj");
        EXPECT_FALSE(file->isOpened()) << c.name;
        EXPECT_THAT(file->errorText().asUtf8(), HasSubstr(c.fault)) << c.name;
        EXPECT_THAT(file->errorText().asUtf8(), HasSubstr("broken.obj")) << c.name;
    }
}

} // namespace
