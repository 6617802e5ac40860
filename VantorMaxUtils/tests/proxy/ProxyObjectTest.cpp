// The proxy object over real proxy files: render loading, counts, units, the empty and sampleless states and the
// upgrade of old blocks.

#include "VantorMaxUtils/Proxy/Proxy.h"
#include "VantorMaxUtils/Proxy/ProxyClassDesc.h"

#include "AssetRecorder.h"
#include "TestMeshSource.h"

#include "tulmar/io/Files.h"
#include "vantor/files/MeshSample.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace Tulmar::Vantor {
namespace {

/// A quad whose vertices move by one unit in x per sample.
class MovingQuad : public ProxyTest::TestMeshSource {
public:
    using TestMeshSource::TestMeshSource;
    // The index is the x position: sample 0 starts at x = 0, sample 1 at 1, sample 2 at 2. A
    // blended x therefore shows directly which samples were mixed and by how much.
    Io::MeshSnapshot sample(const i32 index) const override { return ProxyTest::quadSample(f32(index)); }
};

class ProxyObjectTest : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test processes that run side by side out of each other's
        // folder.
        mFolder =
            std::filesystem::temp_directory_path() / ("vantor-proxy-" + std::to_string(getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mFolder);
        // The unit setup belongs to the global interface and one test changes it to centimetres,
        // so it is set again for each test.
        GetCOREInterface()->SetMasterUnitInfo(UNITS_METERS, 1.f);
        mProxy = static_cast<Proxy*>(proxyClassDesc().Create());
    }
    void TearDown() override {
        // The proxy goes first, since it may still hold a file in this folder open.
        mProxy->DeleteThis();
        std::filesystem::remove_all(mFolder);
    }

    /// Writes `source` as `name` and points the proxy at it.
    void load(Io::IMesh& source, const std::string& name = "quad.vgeo") {
        const String path = String::fromUtf8((mFolder / name).string());
        // A fatal failure in a helper leaves the helper, not the test. Some callers therefore
        // check hasOpenFile() before they go on.
        ASSERT_TRUE(ProxyTest::writeProxyFile(source, Tulmar::Io::Path(path)));
        block()->SetValue(PROXY_FILENAME, 0, path.toWide().c_str());
    }
    IParamBlock2* block() { return mProxy->GetParamBlock(0); }

    std::filesystem::path mFolder;
    Proxy* mProxy = nullptr;
};

TEST_F(ProxyObjectTest, BlendsTwoSamplesOnlyForAConstantTopology) {
    MovingQuad source(3);
    load(source);
    ASSERT_TRUE(mProxy->hasOpenFile());
    EXPECT_EQ(block()->GetInt(PROXY_CACHE_IN_RAM), 0) << "an animated file is not kept in memory";
    block()->SetValue(PROXY_CACHE_IN_RAM, 0, 1);
    // Both values must be in place before the second load, as it is the loading that decides about
    // the memory flag. With display method 3 the 1 survives; in the first load it ended as 0.
    block()->SetValue(PROXY_PREVIZ_TYPE, 0, 3);
    load(source, "again.vgeo");
    EXPECT_EQ(block()->GetInt(PROXY_CACHE_IN_RAM), 1) << "unless the viewport shows the full mesh";
    ::Mesh mesh;
    // At 160 ticks a sample, 240 is position 1.5, half way between samples 1 and 2. Vertex 0
    // becomes 0.5 * 1 + 0.5 * 2 = 1.5, and vertex 2 lies one unit further at 2.5.
    ASSERT_TRUE(mProxy->buildMesh(240, mesh));
    ASSERT_EQ(mesh.getNumVerts(), 4);
    EXPECT_NEAR(mesh.verts[0].x, 1.5f, 1e-5f);
    EXPECT_NEAR(mesh.verts[2].x, 2.5f, 1e-5f);
    // 160 falls exactly on sample 1, so nothing is blended. The mesh still holds the former
    // result, which has to be replaced.
    ASSERT_TRUE(mProxy->buildMesh(160, mesh));
    EXPECT_NEAR(mesh.verts[0].x, 1.f, 1e-5f);
    IMeshToIGeometryGroupLoader loader(1);
    EXPECT_TRUE(mProxy->loadToGeometryGroupLoader(240, 0, loader));
}

TEST_F(ProxyObjectTest, HideOutOfRangeReadsInRangeFramesOnlyDuringARender) {
    MovingQuad source(3);
    load(source);
    block()->SetValue(PROXY_ANIMATION_MODE, 0, 3);
    IMeshToIGeometryGroupLoader loader(1);
    // 1000 / 160 = 6.25, beyond samples 0 to 2, so in mode 3 there is nothing to load. 240 lies in
    // the range and loads.
    EXPECT_FALSE(mProxy->loadToGeometryGroupLoader(1000, 0, loader)) << "a hidden frame";
    EXPECT_TRUE(mProxy->loadToGeometryGroupLoader(240, 0, loader));

    // For a frame in range the block itself is switched from mode 3 to 2, and RenderEnd puts 3
    // back. The two calls must be paired, or the user's mode would stay changed after the render.
    mProxy->RenderBegin(240);
    EXPECT_EQ(block()->GetInt(PROXY_ANIMATION_MODE), 2);
    EXPECT_EQ(mProxy->ObjectValidity(240).Start(), FOREVER.Start()) << "valid forever during a render";
    mProxy->RenderEnd(240);
    EXPECT_EQ(block()->GetInt(PROXY_ANIMATION_MODE), 3);

    mProxy->RenderBegin(1000);
    EXPECT_EQ(block()->GetInt(PROXY_ANIMATION_MODE), 3) << "a frame out of range is not switched";
    // Nothing was switched this time, so this RenderEnd has no mode to restore.
    mProxy->RenderEnd(1000);
}

TEST_F(ProxyObjectTest, PolygonCountsFollowTheDisplayMethod) {
    // Starting at -1 makes a PolygonCount that leaves its outputs untouched fail.
    int faces = -1;
    int verts = -1;
    mProxy->PolygonCount(0, faces, verts);
    EXPECT_EQ(faces, 0);
    EXPECT_EQ(verts, 8) << "without a file";
    MovingQuad source(1);
    load(source);
    struct Case {
        int previz;
        int faces;
        int verts;
    };
    // The stored cloud holds the 4 vertices; density 0.05 shows none of them, 2.0 shows all and never more.
    const Case cases[] = {{0, 12, 8}, {1, 0, 8}, {2, 0, 0}, {3, 2, 4}};
    for (const Case& c : cases) {
        block()->SetValue(PROXY_PREVIZ_TYPE, 0, c.previz);
        mProxy->PolygonCount(0, faces, verts);
        EXPECT_EQ(faces, c.faces) << c.previz;
        EXPECT_EQ(verts, c.verts) << c.previz;
    }
    block()->SetValue(PROXY_PREVIZ_TYPE, 0, 2);
    // 2.0 * 4 would ask for 8 points, and the count stops at the 4 stored ones.
    block()->SetValue(PROXY_POINTCLOUD_DENSITY, 0, 2.f);
    mProxy->PolygonCount(0, faces, verts);
    EXPECT_EQ(verts, 4) << "no more points than the cloud holds";
    EXPECT_TRUE(mProxy->CanConvertToType(triObjectClassID));
    EXPECT_FALSE(mProxy->CanConvertToType(polyObjectClassID));
}

TEST_F(ProxyObjectTest, TheFileUnitsScaleTheMesh) {
    MovingQuad centimetres(1, 100.);
    load(centimetres, "cm.vgeo");
    // The file has 100 units to the metre and the scene 1, so the scale is 1 / 100. Vertex 2 of
    // sample 0 lies at x = 1 and ends up at 0.01.
    EXPECT_FLOAT_EQ(mProxy->unitScale(), 0.01f);
    ::Mesh mesh;
    ASSERT_TRUE(mProxy->buildMesh(0, mesh));
    EXPECT_FLOAT_EQ(mesh.verts[2].x, 0.01f);
    // The file is not loaded again, so the scale has to follow the scene units by itself. With
    // centimetres a metre is 100 scene units, and 100 / 100 gives 1.
    GetCOREInterface()->SetMasterUnitInfo(UNITS_CENTIMETERS, 1.f);
    EXPECT_FLOAT_EQ(mProxy->unitScale(), f32((1. / GetMasterScale(UNITS_METERS)) / 100.)) << "a units change";
    MovingQuad unknown(1, 0.);
    load(unknown, "plain.vgeo");
    // A unit of 0 means the file doesn't state one. The scale falls back to 1 and 0 is never used
    // as a divisor.
    EXPECT_FLOAT_EQ(mProxy->unitScale(), 1.f);
}

TEST_F(ProxyObjectTest, EmptyNamesAndSamplelessFilesLeaveTheProxyEmpty) {
    for (const wchar_t* name : {L"", L"{00000000-0000-0000-0000-000000000000}", L"nowhere/missing.vgeo"}) {
        block()->SetValue(PROXY_FILENAME, 0, name);
        EXPECT_EQ(mProxy->getFile(), nullptr) << String(name);
    }
    MovingQuad none(0);
    load(none, "none.vgeo");
    // Unlike the names above, a file without samples does open. The proxy must therefore look at
    // the sample count too, and not just at whether it has a file.
    ASSERT_TRUE(mProxy->hasOpenFile());
    IMeshToIGeometryGroupLoader loader(1);
    EXPECT_FALSE(mProxy->loadToGeometryGroupLoader(240, 0, loader));
    // With no sample to show, nothing can change over time, so the empty state holds forever.
    EXPECT_EQ(mProxy->ObjectValidity(240).Start(), FOREVER.Start());
    Box3 box;
    mProxy->GetLocalBoundBox(0, nullptr, nullptr, box);
    EXPECT_FLOAT_EQ(box.pmax.z, 0.2f) << "the icon box";
}

TEST_F(ProxyObjectTest, TheIconBoxHoldsForANegativeSize) {
    block()->SetValue(PROXY_ICON_SIZE, 0, -2.f);
    Box3 box;
    mProxy->GetLocalBoundBox(0, nullptr, nullptr, box);
    // The box spans -size to size in x and y and 0 to 0.2 * size in z. For -2 those ends come out
    // swapped, with 0.2 * -2 = -0.4 below 0, so they must be sorted to keep pmin below pmax.
    EXPECT_EQ(box.pmin, Point3(-2.f, -2.f, -0.4f));
    EXPECT_EQ(box.pmax, Point3(2.f, 2.f, 0.f));
}

TEST_F(ProxyObjectTest, AStaticProxyReadsItsSampleOnce) {
    MovingQuad source(1);
    load(source);
    // Display method 3 makes the count depend on the full mesh, so PolygonCount really needs the
    // sample. Four different times must then share a single read.
    block()->SetValue(PROXY_PREVIZ_TYPE, 0, 3);
    int faces = 0;
    int verts = 0;
    for (TimeValue t : {0, 160, 320, 4800}) {
        mProxy->PolygonCount(t, faces, verts);
    }
    EXPECT_EQ(Io::StandIn::readSampleCalls(*mProxy->getFile()), 1);
}

TEST_F(ProxyObjectTest, OldBlocksLoadWithThePointCloudDensityAsAFraction) {
    struct Case {
        DWORD version;
        float loaded;
    };
    // The stored value is 5 in all cases. Versions 500 and 650 hold a percentage and load as 5 /
    // 100 = 0.05, while 548 and 649 load unchanged. The pair 649 and 650 pins the upper edge of
    // the unchanged span.
    const Case cases[] = {{500, 0.05f}, {650, 0.05f}, {548, 5.f}, {649, 5.f}};
    for (const Case& c : cases) {
        ParamBlockDesc2 older(0, L"VantorProxyPb", 0, nullptr, P_VERSION);
        // Set before saving, so that the written chunk carries the old version. The descriptor has
        // just the density, under the same parameter id, which is enough for the upgrade.
        older.SetVersion(c.version);
        older.AddParam(PROXY_POINTCLOUD_DENSITY, L"pointcloudDensity", TYPE_FLOAT, P_ANIMATABLE, 0).Default(5.f);
        IParamBlock2* const saved = CreateParameterBlock2(&older, nullptr);
        MaxStandIn::ChunkWriter writer;
        ASSERT_EQ(saved->Save(&writer), IO_OK);
        saved->DeleteThis();

        MaxStandIn::ChunkReader proxyChunks(std::vector<std::uint8_t>{});
        // The order is that of a scene load: the object first, then its block, then the post-load
        // callbacks. The density can't be converted before the last step, because until then the
        // block doesn't hold the saved value.
        ASSERT_EQ(mProxy->Load(&proxyChunks), IO_OK);
        MaxStandIn::ChunkReader blockChunks(writer.bytes());
        ASSERT_EQ(block()->Load(&blockChunks), IO_OK);
        proxyChunks.runPostLoadCallbacks();
        EXPECT_FLOAT_EQ(block()->GetFloat(PROXY_POINTCLOUD_DENSITY), c.loaded) << c.version;
    }
}

TEST_F(ProxyObjectTest, TheFileIsAnAssetThatAccessorsCanRepoint) {
    using namespace MaxSDK::AssetManagement;
    AssetRecorder empty;
    mProxy->EnumAuxFiles(empty, FILE_ENUM_ALL);
    EXPECT_TRUE(empty.recorded.empty()) << "no file, no asset";

    MovingQuad source(1);
    load(source);
    AssetRecorder plain;
    mProxy->EnumAuxFiles(plain, FILE_ENUM_ALL);
    ASSERT_EQ(plain.recorded.size(), 1u);
    EXPECT_EQ(plain.recorded[0].GetType(), kExternalLink);
    AssetRecorder missing;
    // FILE_ENUM_MISSING_ONLY asks for files that can't be found, so one that resolves is left out.
    mProxy->EnumAuxFiles(missing, FILE_ENUM_ALL | FILE_ENUM_MISSING_ONLY);
    EXPECT_TRUE(missing.recorded.empty()) << "the file resolves";

    // quad.vgeo stays on disk, so the asset that the accessor switches to below is a real file the
    // proxy can open.
    load(source, "moved.vgeo");
    AssetRecorder repointing;
    repointing.retarget = IAssetManager::GetInstance()->GetAsset(
        MSTR(String::fromUtf8((mFolder / "quad.vgeo").string()).toWide().c_str()), kExternalLink);
    // With the accessor flag the proxy hands out an accessor instead of recording the asset, so
    // `declared` gets one entry and `recorded` stays empty. Setting the new asset through it
    // changes the file name parameter.
    mProxy->EnumAuxFiles(repointing, FILE_ENUM_ALL | FILE_ENUM_ACCESSOR_INTERFACE);
    ASSERT_EQ(repointing.declared.size(), 1u);
    EXPECT_TRUE(repointing.recorded.empty());
    EXPECT_EQ(Tulmar::Io::Path(String(block()->GetStr(PROXY_FILENAME))).fileName(), String(u"quad.vgeo"));
    EXPECT_TRUE(mProxy->hasOpenFile());
}

TEST_F(ProxyObjectTest, ChangingTopologyIsNeverValidAndNeverBlends) {
    class Growing : public MovingQuad {
    public:
        Growing()
            : MovingQuad(2) {}
        Io::MeshSnapshot sample(const i32 index) const override {
            Io::MeshSnapshot mesh = MovingQuad::sample(index);
            if (index == 1) {
                // Sample 1 gets a third face while sample 0 keeps 2, so the face count of a built
                // mesh tells which sample it came from.
                mesh.faces.push(mesh.faces[0]);
            }
            return mesh;
        }
    } growing;
    load(growing);
    ASSERT_TRUE(mProxy->getFile()->topologyChanges());
    EXPECT_EQ(mProxy->ObjectValidity(80), NEVER);
    ::Mesh mesh;
    // 80 / 160 is half way to sample 1, and a blend would put vertex 0 at 0.5. Samples with
    // different faces can't be mixed vertex by vertex, so x stays 0 and the mesh has the 2 faces
    // of sample 0.
    ASSERT_TRUE(mProxy->buildMesh(80, mesh));
    EXPECT_FLOAT_EQ(mesh.verts[0].x, 0.f) << "the first sample alone";
    EXPECT_EQ(mesh.getNumFaces(), 2);
    IMeshToIGeometryGroupLoader loader(1);
    EXPECT_TRUE(mProxy->loadToGeometryGroupLoader(80, 0, loader));
}

TEST_F(ProxyObjectTest, ConversionGivesATriangleObjectOfTheDisplayedShape) {
    MovingQuad source(1);
    load(source);
    struct Case {
        int previz;
        int faces;
    };
    for (const Case c : {Case{0, 12}, Case{2, 0}, Case{3, 2}}) {
        block()->SetValue(PROXY_PREVIZ_TYPE, 0, c.previz);
        ::Object* const converted = mProxy->ConvertToType(0, triObjectClassID);
        ASSERT_NE(converted, nullptr);
        EXPECT_EQ(converted->ClassID(), triObjectClassID);
        EXPECT_EQ(static_cast<TriObject*>(converted)->mesh.getNumFaces(), c.faces) << c.previz;
        // The conversion gives a new object that the caller owns, so it is deleted in each round.
        converted->DeleteThis();
    }
}

TEST_F(ProxyObjectTest, ACloneOpensTheFileAgain) {
    MovingQuad source(1);
    load(source);
    RemapDir remap;
    auto* const clone = static_cast<Proxy*>(mProxy->Clone(remap));
    EXPECT_TRUE(clone->hasOpenFile());
    // Each proxy needs a file object of its own; with a shared one, deleting the clone would take
    // the file from the original, which TearDown deletes later.
    EXPECT_NE(clone->getFile(), mProxy->getFile());
    clone->DeleteThis();
}

} // namespace
} // namespace Tulmar::Vantor
