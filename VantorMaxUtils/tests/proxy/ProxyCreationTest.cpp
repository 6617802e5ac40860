// Proxy files made from scene nodes, the batch re-save of old files and the duplicate back to a mesh.

#include "ProxyFixture.h"
#include "TestMeshSource.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/Proxy/MaxNodeIoMesh.h"
#include "VantorMaxUtils/Proxy/ProxyCreation.h"

#include "tulmar/io/Files.h"
#include "tulmarwx/MessageDialog.h"

#include <gmock/gmock.h>

#include <fstream>

namespace ProxyTest {
namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using testing::HasSubstr;

// Checks the way from a scene node to a proxy file and back to a mesh, as well as the batch
// conversion of old files. Creation samples the node over a frame range, writes the file and, for
// a proxy, takes over the source's node settings; the tests compare the rebuilt meshes with the
// source at the same ticks. Dialog answers are queued before the call that asks for them, and the
// dialogs shown are read afterwards. Dialogs, progress and quiet mode are global, so passes in one
// test reset them. The byte helpers show whether a file was left alone.
std::string bytesOf(const Tulmar::Io::Path& path) {
    return *Tulmar::Io::readWholeFile(path);
}

// Replaces the file's contents. The stream is a temporary, so it is closed at the end of the
// statement and a read straight after sees all the bytes; binary mode keeps line ends as given.
void writeBytes(const Tulmar::Io::Path& path, const std::string& bytes) {
    std::ofstream(path.toStd(), std::ios::binary) << bytes;
}

using ProxyCreationTest = ProxyFixture;

TEST_F(ProxyCreationTest, SampleCountsAndTimesAt30FramesPerSecond) {
    struct Case {
        i32 from;
        i32 to;
        i32 perFrame;
        i64 samples;
    };
    // Both end frames count: 0..9 at one sample a frame gives 10, and 5..5 at two gives 2. A frame
    // has 160 ticks at this rate, and 200 samples a frame are cut to 160. A range that ends before
    // it starts gives zero or a negative number, so a caller must not take the result as a size
    // unchecked.
    const Case cases[] = {{0, 9, 1, 10}, {5, 5, 2, 2}, {0, 0, 200, 160}, {5, 4, 1, 0}, {5, 3, 1, -160}};
    for (const Case& c : cases) {
        EXPECT_EQ(proxySampleCount(c.from, c.to, c.perFrame), c.samples)
            << c.from << ".." << c.to << " x" << c.perFrame;
    }
    const MaxNodeIoMesh source(mSourceNode, 10, 12, 2, 0);
    // Frame 10 at 30 frames a second starts after 10/30 s. Two samples a frame are 1/60 s apart,
    // and the three frames 10 to 12 give 3 x 2 = 6 samples.
    EXPECT_NEAR(source.startTimeUs(), 333333.33, 0.01);
    EXPECT_NEAR(source.timeStepUs(), 16666.67, 0.01);
    EXPECT_EQ(source.sampleCount(), 6);
    EXPECT_EQ(source.objectName(), String(u"Box01"));
    EXPECT_EQ(source.materialName(), String(u"[none]"));
    // 20 million frames of 160 ticks lie beyond a 32-bit tick count; the start is still theirs.
    const MaxNodeIoMesh late(mSourceNode, 20000000, 20000000, 1, 0);
    // The product is 3.2 billion ticks, above the 32-bit limit of 2147483647. One tick is 1/4800
    // s, or 208.33 microseconds, and the factors are doubles so that the expected value cannot
    // overflow either.
    EXPECT_NEAR(late.startTimeUs(), 20000000. * 160. * 208.33333333333334, 1.);
}

TEST_F(ProxyCreationTest, AnAnimatedProxyFollowsItsSourceAndTakesOverItsNodeSettings) {
    auto* const material = new TestMaterial;
    // The source gets a material, colour, render switch and position of its own, so that each can
    // be recognised on the proxy node afterwards.
    mSourceNode->SetMtl(material);
    mSourceNode->SetWireColor(0x00336699);
    mSourceNode->SetRenderable(FALSE);
    Matrix3 moved = TransMatrix(Point3(4.f, 5.f, 6.f));
    mSourceNode->SetNodeTM(0, moved);
    ASSERT_EQ(createProxyFromNode(proxy(), at("anim.vgeo"), mSourceNode, 10, 12, 100, 1), CreateProxyResult::SUCCESS);

    // The offset is the first frame sampled. It places sample 0 at frame 10, so the proxy moves in
    // step with its source.
    EXPECT_FLOAT_EQ(block()->GetFloat(PROXY_ANIMATION_OFFSET), 10.f);
    EXPECT_EQ(mProxyNode->GetMtl(), material);
    EXPECT_EQ(mProxyNode->GetWireColor(), DWORD(0x00336699));
    EXPECT_EQ(mProxyNode->Renderable(), FALSE);
    EXPECT_EQ(mProxyNode->GetNodeTM(0).GetTrans(), Point3(4.f, 5.f, 6.f));
    ASSERT_TRUE(proxy().hasOpenFile());
    EXPECT_EQ(proxy().getFile()->sampleCount(), 3);
    // Frames 10, 11 and 12 at 160 ticks each, which are exactly the three stored samples, so no
    // blending is involved.
    for (const TimeValue t : {1600, 1760, 1920}) {
        ::Mesh mesh;
        ASSERT_TRUE(proxy().buildMesh(t, mesh)) << t;
        const ::Mesh expected = MovingSource::meshAt(t);
        ASSERT_EQ(mesh.getNumVerts(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(mesh.verts[size_t(i)].x, expected.verts[size_t(i)].x, 1e-5f) << t;
            EXPECT_NEAR(mesh.verts[size_t(i)].y, expected.verts[size_t(i)].y, 1e-5f) << t;
        }
        EXPECT_EQ(mesh.faces[1].getMatID(), 3);
    }
    ::Mesh half;
    // Tick 1680 is frame 10.5, halfway between two samples, so the vertex must lie halfway too, at
    // 10.5.
    ASSERT_TRUE(proxy().buildMesh(1680, half));
    EXPECT_NEAR(half.verts[0].x, 10.5f, 1e-5f);
    EXPECT_NEAR(half.mapVerts(1)[0].x, 1.05f, 1e-5f) << "map vertices blend too";
    const Point3 normal = *half.GetSpecifiedNormals()->cornerNormal(0, 0);
    // Blending two unit vectors can give a shorter one, so the normal has to be brought back to
    // length 1.
    EXPECT_NEAR(Length(normal), 1.f, 1e-5f);
}

TEST_F(ProxyCreationTest, CancellingAsksUnlessQuietAndKeepsAnExistingFile) {
    writeBytes(at("kept.vgeo"), "earlier bytes");
    struct Case {
        bool quiet;
        size_t questions;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        // Clears the dialogs of the previous pass, so the count below belongs to this pass alone.
        Wx::DialogScript::clear();
        GetCOREInterface()->SetQuietMode(c.quiet);
        MaxStandIn::resetProgress();
        MaxStandIn::scriptProgressCancelAt(0);
        if (!c.quiet) {
            // An answer is queued only for the pass that is expected to ask.
            Wx::DialogScript::push(Wx::DialogAnswer::button(Wx::MessageDialogButton::YES.id()));
        }
        EXPECT_EQ(createFileFromObject(at("kept.vgeo"), mSourceNode, 0, 20, 10, 1), CreateProxyResult::CANCELLED);
        ASSERT_EQ(Wx::DialogScript::shown().size(), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(Wx::DialogScript::shown()[0].title, String(u"Vantor"));
            EXPECT_EQ(Wx::DialogScript::shown()[0].text, String(u"Really cancel Vantor proxy creation?"));
        }
        EXPECT_EQ(bytesOf(at("kept.vgeo")), "earlier bytes");
        // The one file left is the existing one, so the cancelled run has removed whatever it had
        // written beside it.
        EXPECT_EQ(Tulmar::Io::getFiles(Tulmar::Io::Path(String::fromUtf8(mFolder.string()))).size(), 1)
            << "no temporary file left";
    }
}

TEST_F(ProxyCreationTest, ANoToTheCancelQuestionGoesOn) {
    MaxStandIn::scriptProgressCancelAt(0);
    // A single No is enough for the run to go on to the end and leave its file.
    Wx::DialogScript::push(Wx::DialogAnswer::button(Wx::MessageDialogButton::NO.id()));
    EXPECT_EQ(createFileFromObject(at("on.vgeo"), mSourceNode, 0, 2, 10, 1), CreateProxyResult::SUCCESS);
    EXPECT_TRUE(Tulmar::Io::fileExists(at("on.vgeo")));
}

TEST_F(ProxyCreationTest, FailuresClearTheFilenameAndSayWhy) {
    // Starts with a name in place, so the empty string read after the failure shows that it was
    // cleared.
    block()->SetValue(PROXY_FILENAME, 0, L"earlier.vgeo");
    Wx::DialogScript::push(Wx::DialogAnswer::button(Wx::MessageDialogButton::OK.id()));
    EXPECT_EQ(createProxyFromNode(proxy(), at("missing/folder/x.vgeo"), mSourceNode, 0, 0, 10, 1),
              CreateProxyResult::FAILURE);
    EXPECT_EQ(String(block()->GetStr(PROXY_FILENAME)), String());
    ASSERT_EQ(Wx::DialogScript::shown().size(), 1u);
    EXPECT_EQ(Wx::DialogScript::shown()[0].title, String(u"Error"));
    EXPECT_THAT(Wx::DialogScript::shown()[0].text.asUtf8(), testing::StartsWith("Cannot save to the specified file. "));
    EXPECT_THAT(Wx::DialogScript::shown()[0].text.asUtf8(), HasSubstr("missing/folder"));

    String error;
    // Frames 5 to 3 give a negative sample count. The run fails with the reason in the error
    // argument, and no file appears.
    EXPECT_EQ(createFileFromObject(at("backwards.vgeo"), mSourceNode, 5, 3, 10, 1, &error), CreateProxyResult::FAILURE);
    EXPECT_THAT(error.asUtf8(), HasSubstr("gives no samples"));
    EXPECT_FALSE(Tulmar::Io::fileExists(at("backwards.vgeo")));

    INode* const flat = GetCOREInterface()->CreateObjectNode(new Unconvertible);
    // Drops the dialog from the first failure, so that entry 0 below is the new one.
    Wx::DialogScript::clear();
    Wx::DialogScript::push(Wx::DialogAnswer::button(Wx::MessageDialogButton::OK.id()));
    // The object cannot be turned into triangles, so creation fails with a dialog and without
    // leaving a file.
    EXPECT_EQ(createFileFromObject(at("flat.vgeo"), flat, 0, 0, 10, 1), CreateProxyResult::FAILURE);
    ASSERT_FALSE(Wx::DialogScript::shown().empty());
    EXPECT_EQ(Wx::DialogScript::shown()[0].title, String(u"Vantor Error"));
    EXPECT_EQ(Wx::DialogScript::shown()[0].text,
              String(u"Proxy can only by created from a geometric object convertable to triangles."));
    EXPECT_FALSE(Tulmar::Io::fileExists(at("flat.vgeo")));
}

TEST_F(ProxyCreationTest, BatchResaveConvertsOldFilesBesideThemAndTouchesNoSource) {
    // Works on a copy in the test folder, because the conversion writes its results next to the
    // sources.
    std::filesystem::copy(VANTOR_PROXY_BATCH_SOURCES, mFolder / "tree", std::filesystem::copy_options::recursive);
    const Tulmar::Io::Path root(String::fromUtf8((mFolder / "tree").string()));
    const std::string a = bytesOf(root / Tulmar::Io::Path(u"a.obj"));
    const String report = batchResaveProxies(root);
    // Subfolders are included: a.obj and a file in sub are converted, while d.obj and sub/c.vbin
    // each add a line to the failures. The paths are in generic form, with forward slashes.
    EXPECT_EQ(report, u"Successfully resaved 2 proxies.\n2 proxies failed:\nCannot load: " +
                          (root / Tulmar::Io::Path(u"d.obj")).genericStr() + u"\nCannot load: " +
                          (root / Tulmar::Io::Path(u"sub/c.vbin")).genericStr() + u"\n");
    EXPECT_TRUE(Tulmar::Io::fileExists(root / Tulmar::Io::Path(u"a.vgeo")));
    EXPECT_TRUE(Tulmar::Io::fileExists(root / Tulmar::Io::Path(u"sub/b.vgeo")));
    EXPECT_FALSE(Tulmar::Io::fileExists(root / Tulmar::Io::Path(u"d.vgeo")));
    EXPECT_EQ(bytesOf(root / Tulmar::Io::Path(u"a.obj")), a);

    // A second run finds every target in place and overwrites none of them.
    const std::string converted = bytesOf(root / Tulmar::Io::Path(u"a.vgeo"));
    // Marker bytes take the place of the converted file, so an overwrite would show even if the
    // conversion gave the same result twice.
    writeBytes(root / Tulmar::Io::Path(u"a.vgeo"), "someone's own a.vgeo");
    const String again = batchResaveProxies(root);
    EXPECT_THAT(again.asUtf8(), HasSubstr("Cannot save: " + (root / Tulmar::Io::Path(u"a.vgeo")).genericStr().asUtf8() +
                                          " (target exists)\n"));
    EXPECT_EQ(bytesOf(root / Tulmar::Io::Path(u"a.vgeo")), "someone's own a.vgeo");
    // Without failures the report is this one sentence, with no line end after it.
    EXPECT_EQ(batchResaveProxies(Tulmar::Io::Path(String::fromUtf8((mFolder / "empty").string()))),
              String(u"Successfully resaved 0 proxies."));
}

TEST_F(ProxyCreationTest, DuplicateToMeshMakesOneMeshNodePerProxyNode) {
    Wx::DialogScript::push(Wx::DialogAnswer::button(Wx::MessageDialogButton::OK.id()));
    // No file is loaded yet, so the call returns false and says so in a dialog, whose answer had
    // to be queued first.
    EXPECT_FALSE(duplicateProxyToMesh(proxy()));
    ASSERT_EQ(Wx::DialogScript::shown().size(), 1u);
    EXPECT_EQ(Wx::DialogScript::shown()[0].text, String(u"The proxy does not have any mesh loaded"));

    ASSERT_EQ(createProxyFromNode(proxy(), at("static.vgeo"), mSourceNode, 0, 0, 10, 1), CreateProxyResult::SUCCESS);
    mProxyNode->SetName(L"Box01");
    // Both nodes refer to the same proxy object. The duplicate works from that object to its
    // nodes, so one call makes a copy for each, named after the node with "-mesh" added.
    INode* const second = GetCOREInterface()->CreateObjectNode(mProxy);
    second->SetName(L"Box02");
    EXPECT_TRUE(duplicateProxyToMesh(proxy()));
    for (const wchar_t* name : {L"Box01-mesh", L"Box02-mesh"}) {
        INode* const copy = GetCOREInterface()->GetINodeByName(name);
        ASSERT_NE(copy, nullptr) << String(name);
        // The copies hold a plain triangle mesh and not another reference to the proxy.
        EXPECT_EQ(copy->GetObjectRef()->ClassID(), triObjectClassID);
    }
}

/// Two samples a frame apart: the triangle at x = 0, then at x = 10.
class MovingTriangle : public TestMeshSource {
public:
    MovingTriangle()
        : TestMeshSource(2) {}
    Tulmar::Vantor::Io::MeshSnapshot sample(const i32 index) const override { return triangleSample(10.f * index); }
};

TEST_F(ProxyCreationTest, DuplicateToMeshCopiesTheFirstSampleShownNotTheBlend) {
    MovingTriangle source;
    ASSERT_TRUE(writeProxyFile(source, at("moving.vgeo")));
    // Setting the name in the block is enough for the proxy to have the file when the duplicate is
    // made.
    block()->SetValue(PROXY_FILENAME, 0, at("moving.vgeo").genericStr().toWide().c_str());
    mProxyNode->SetName(L"Mover");
    // Half a frame lies between the samples at x = 0 and x = 10. A blend would put the first
    // vertex at x = 5, so finding it at 0 shows that the earlier sample was copied.
    GetCOREInterface()->SetTime(GetTicksPerFrame() / 2, FALSE);
    ASSERT_TRUE(duplicateProxyToMesh(proxy()));
    INode* const copy = GetCOREInterface()->GetINodeByName(L"Mover-mesh");
    ASSERT_NE(copy, nullptr);
    // The cast is checked at run time, since the type of the new object is part of what is tested.
    auto* const tri = dynamic_cast<TriObject*>(copy->GetObjectRef());
    ASSERT_NE(tri, nullptr);
    ASSERT_EQ(tri->mesh.getNumVerts(), 3);
    EXPECT_EQ(tri->mesh.getVert(0), Point3(0.f, 0.f, 0.f));
    EXPECT_EQ(tri->mesh.getVert(1), Point3(1.f, 0.f, 0.f));
    GetCOREInterface()->SetTime(0, FALSE);
}

} // namespace
} // namespace ProxyTest
