// The conversion of scatter blocks from older scenes: each fixture is a block written as the chosen older version
// wrote it (with the removed parameters), loaded as a scene loads it, and converted after the load.

#include "ScatterFixture.h"

#include "VantorMaxShared/RendererAccess.h"

#include "maxsdk/TexmapFake.h"

#include <array>
#include <cmath>

namespace ScatterTest {
namespace {

using Tulmar::Vantor::RendererAccess;

/// The logger of the system's renderer, recording what it is told.
class RecordingLogger : public Tulmar::Vantor::ILogger {
public:
    void logText(const Tulmar::Vantor::LogLine&) override {}
    void logMessage(const Tulmar::Vantor::LogMessage& message) override { messages.push(message); }
    void notify(i32) override {}
    Stack<Tulmar::Vantor::LogMessage> messages;
};

/// The production renderer as the conversion asks it: the system's Class_ID (or another) and its logger.
class RendererDouble : public Renderer, public RendererAccess {
public:
    // The id is chosen by the test, so one double can stand both for the system's renderer and for
    // a foreign one that offers the same logger.
    explicit RendererDouble(const Class_ID id)
        : mId(id) {}
    Class_ID ClassID() override { return mId; }
    BaseInterface* GetInterface(const Interface_ID id) override {
        // The cast picks the RendererAccess base out of the two, so the pointer handed back can be
        // turned into that interface again. Other ids go on to Renderer.
        return id == Tulmar::Vantor::RENDERER_ACCESS_INTERFACE_ID ? static_cast<RendererAccess*>(this)
                                                                   : Renderer::GetInterface(id);
    }
    // Overriding the Interface_ID overload hides the base's ULONG one by name. This forwarder
    // keeps it callable on the double.
    void* GetInterface(const ULONG id) override { return Renderer::GetInterface(id); }
    SharedPtr<Tulmar::Vantor::ILogger> getLogger() override { return logger; }
    int Open(INode*, INode*, ViewParams*, RendParams&, HWND, DefaultLight*, int, RendProgressCallback*) override {
        return 0;
    }
    int Render(TimeValue, Bitmap*, FrameRendParams&, HWND, RendProgressCallback*, ViewParams*) override { return 0; }
    void Close(HWND, RendProgressCallback*) override {}
    RendParamDlg* CreateParamDialog(IRendParams*, BOOL) override { return nullptr; }
    void ResetParams() override {}

    // Shared, so a test can keep its own hold on the log while the host owns the renderer.
    SharedPtr<RecordingLogger> logger = makeShared<RecordingLogger>();

private:
    Class_ID mId;
};

// Two scatter objects are in play. The fixture's own one is the source: tests set its parameters
// through pb(), and it is not converted. loadAs() writes that block out and builds the second
// object, whose converted block is the one to check.
class ScatterLegacyTest : public ScatterFixture {
protected:
    // The order matters: the renderer and the loaded node go first, because the base teardown then
    // drains the scheduler and resets the scene they belong to.
    void TearDown() override {
        GetCOREInterface()->AssignCurRenderer(nullptr);
        // Null when no load ran or when the test deleted the node itself. A test that does so must
        // clear the pointer, or the node would be deleted twice.
        if (loadedNode) {
            GetCOREInterface()->DeleteNode(loadedNode, FALSE);
        }
        ScatterFixture::TearDown();
    }
    /// The fixture's block saved as `version` wrote it, loaded into a new scatter object and converted; the scene
    /// gives back the maps of `maps` (removed X, Y, Z slots) before the conversion runs.
    IParamBlock2* loadAs(const DWORD version, const std::array<Texmap*, 3>& maps = {}) {
        MaxStandIn::ChunkWriter writer;
        EXPECT_EQ(MaxStandIn::saveBlockAsVersion(*pb(), &writer, version), IO_OK);
        loaded = static_cast<ScatterObject*>(Tulmar::Vantor::scatterClassDesc().Create());
        loadedNode = GetCOREInterface()->CreateObjectNode(loaded);
        // The object gets no data of its own here, but its Load must still run: the conversion is
        // triggered through the callbacks held by this reader, which therefore has to live until
        // they are run below.
        MaxStandIn::ChunkReader objectChunks(std::vector<std::uint8_t>{});
        MaxStandIn::ChunkReader blockChunks(writer.bytes());
        EXPECT_EQ(loaded->Load(&objectChunks), IO_OK);
        EXPECT_EQ(loaded->getParamBlock()->Load(&blockChunks), IO_OK);
        const ParamID slots[3] = {SP_REMOVED_SCALE_MAP_X, SP_REMOVED_SCALE_MAP_Y, SP_REMOVED_SCALE_MAP_Z};
        for (int axis = 0; axis < 3; ++axis) {
            // A null entry leaves its slot as the block load left it, so {map, nullptr, map} fills
            // X and Z and does not touch Y.
            if (maps[size_t(axis)]) {
                loaded->getParamBlock()->SetValue(slots[axis], 0, maps[size_t(axis)]);
            }
        }
        // The conversion reads the loaded values and the old map slots, so both must be in place
        // by now.
        objectChunks.runPostLoadCallbacks();
        // Drops a recompute that loading or converting may have requested, so that none is left
        // for the teardown to run.
        loaded->cancelRecompute();
        return loaded->getParamBlock();
    }

    ScatterObject* loaded = nullptr;
    INode* loadedNode = nullptr;
};

// Versions 1252 and 1352 both count as current. The jitter flag stays 0 and the scale stays 2,
// whereas the first step would set the flag to 1 and take the scale from the removed parameters.
TEST_F(ScatterLegacyTest, ACurrentBlockIsLeftAsLoaded) {
    set(SP_REMOVED_DENSITY_MODE, 1);
    set(SP_COUNT, 5);
    pb()->SetValue(SP_SCALE_MIN, 0, Point3(2.f, 2.f, 2.f));
    for (const DWORD version : {1252u, 1352u}) {
        SCOPED_TRACE(version);
        IParamBlock2* block = loadAs(version);
        EXPECT_EQ(block->GetInt(SP_COUNT), 5);
        EXPECT_EQ(block->GetInt(SP_CORRELATED_JITTER), 0);
        EXPECT_EQ(block->GetPoint3(SP_SCALE_MIN), Point3(2.f, 2.f, 2.f));
        // loadAs() overwrites loadedNode, so a node from an earlier round has to be deleted here;
        // the teardown knows just the last one.
        GetCOREInterface()->DeleteNode(loadedNode, FALSE);
        loadedNode = nullptr;
    }
}

// The removed scale of 3 is a probe: had the first step run, it would show up in SP_SCALE_MIN,
// which keeps its 1. The square's edge is the root of count over density, sqrt(100 / 4) = 5.
TEST_F(ScatterLegacyTest, AVersionRunsOnlyTheStepsFromItsOwn) {
    set(SP_INSTANCES_USE_DENSITY, 1);
    set(SP_COUNT, 100);
    set(SP_REMOVED_DENSITY, 4.f);
    set(SP_REMOVED_SCALE_FROM, 3.f);
    IParamBlock2* block = loadAs(1243);
    EXPECT_EQ(block->GetInt(SP_LEGACY_SPLINE_POINTS), 1);
    EXPECT_EQ(block->GetInt(SP_SURFACE_COUNT), 100);
    EXPECT_FLOAT_EQ(block->GetFloat(SP_DENSITY_SQUARE_SIZE), 5.f) << "100 per 4 is one per 25";
    EXPECT_EQ(block->GetInt(SP_LEGACY_INSTANCE_TYPE_TRANSFORM), 1);
    EXPECT_EQ(block->GetInt(SP_LEGACY_SHADING), 1);
    EXPECT_EQ(block->GetInt(SP_CORRELATED_JITTER), 0) << "an earlier step";
    EXPECT_EQ(block->GetPoint3(SP_SCALE_MIN), Point3(1.f, 1.f, 1.f)) << "the first step did not run";
}

// Zero cannot be a divisor, so the surface gets count 0 and edge 1 instead of a quotient. The
// volume is converted independently of it: the cube's edge is the cube root of 64 / 8, which is 2.
TEST_F(ScatterLegacyTest, ADensityOfZeroGivesNoInstancesOnAUnitSquare) {
    set(SP_INSTANCES_USE_DENSITY, 1);
    set(SP_INSTANCES_USE_DENSITY_VOLUME, 1);
    set(SP_REMOVED_DENSITY, 0.f);
    set(SP_REMOVED_VOLUME_DENSITY, 8.f);
    set(SP_COUNT, 64);
    IParamBlock2* block = loadAs(1243);
    EXPECT_EQ(block->GetInt(SP_SURFACE_COUNT), 0);
    EXPECT_FLOAT_EQ(block->GetFloat(SP_DENSITY_SQUARE_SIZE), 1.f);
    EXPECT_EQ(block->GetInt(SP_VOLUME_COUNT), 64);
    EXPECT_FLOAT_EQ(block->GetFloat(SP_VOLUME_CUBE_SIZE), 2.f);
}

// The empty Y slot does not count as a second, different map. It just leaves its axis flag at 0.
TEST_F(ScatterLegacyTest, OneMapInSeveralScaleSlotsBecomesTheScaleMap) {
    Texmap* map = new MaxStandIn::FakeTexmap;
    IParamBlock2* block = loadAs(1248, {map, nullptr, map});
    EXPECT_EQ(block->GetReferenceTarget(SP_SCALE_MAP), map);
    EXPECT_EQ(block->GetInt(SP_SCALE_MAP_X), 1);
    EXPECT_EQ(block->GetInt(SP_SCALE_MAP_Y), 0);
    EXPECT_EQ(block->GetInt(SP_SCALE_MAP_Z), 1);
    EXPECT_EQ(block->GetInt(SP_SCALE_MAP_MODE), 2);
    EXPECT_EQ(block->GetReferenceTarget(SP_REMOVED_SCALE_MAP_X), nullptr) << "the old slots are emptied";
}

TEST_F(ScatterLegacyTest, DifferentScaleMapsAreReportedToTheRenderersLog) {
    // The host owns its renderer.
    auto* renderer = new RendererDouble(Tulmar::Vantor::VANTOR_RENDERER_CLASS_ID);
    // Taken before the renderer is handed over, so the checks below do not depend on the renderer
    // staying alive.
    const SharedPtr<RecordingLogger> logger = renderer->logger;
    GetCOREInterface()->AssignCurRenderer(renderer);
    IParamBlock2* block = loadAs(1248, {new MaxStandIn::FakeTexmap, new MaxStandIn::FakeTexmap, nullptr});
    // With two candidates no map is chosen, yet the axis flags still tell which slots were filled.
    EXPECT_EQ(block->GetReferenceTarget(SP_SCALE_MAP), nullptr);
    EXPECT_EQ(block->GetInt(SP_SCALE_MAP_X), 1);
    EXPECT_EQ(block->GetInt(SP_SCALE_MAP_Y), 1);
    EXPECT_EQ(block->GetInt(SP_SCALE_MAP_Z), 0);
    EXPECT_EQ(block->GetInt(SP_SCALE_MAP_MODE), 2);
    // One message covers the whole object, not one per slot. The assertion also guards the access
    // to element 0.
    ASSERT_EQ(logger->messages.size(), 1);
    const Tulmar::Vantor::LogMessage& message = logger->messages[0];
    EXPECT_EQ(message.id, 76);
    EXPECT_EQ(message.isError, 1);
    EXPECT_EQ(message.text,
              String(u"Found a Vantor Scatter object that uses more than one unique map plugged into its scale map "
                     u"slots. This setup cannot be automatically converted to the current Vantor Scatter version. "
                     u"Please, select the object and adjust it manually according to the linked help page."));
    ASSERT_EQ(message.actions.size(), 1);
    EXPECT_EQ(message.actions[0].caption, String(u"Select in scene"));
    // Starting from an empty selection proves that the callback does the selecting. The fixture's
    // own scatter must stay unselected, which shows that the action finds the node of the
    // converted object.
    GetCOREInterface()->ClearNodeSelection(FALSE);
    message.actions[0].callback();
    EXPECT_TRUE(loadedNode->Selected());
    EXPECT_FALSE(scatterNode->Selected());
}

// The maps are the same as in the test before and the double still offers its logger, so the
// Class_ID alone makes the difference.
TEST_F(ScatterLegacyTest, AnotherRendererHearsNothing) {
    auto* renderer = new RendererDouble(Class_ID(0x1234, 0x5678));
    const SharedPtr<RecordingLogger> logger = renderer->logger;
    GetCOREInterface()->AssignCurRenderer(renderer);
    loadAs(1248, {new MaxStandIn::FakeTexmap, new MaxStandIn::FakeTexmap, nullptr});
    EXPECT_TRUE(logger->messages.empty());
}

TEST_F(ScatterLegacyTest, CountsAreLimitedAndOldDisplayPercentagesBecomeCounts) {
    set(SP_COUNT, 200000000);
    IParamBlock2* limited = loadAs(1247);
    EXPECT_EQ(limited->GetInt(SP_COUNT), 150000000);
    GetCOREInterface()->DeleteNode(loadedNode, FALSE);
    loadedNode = nullptr;

    set(SP_COUNT, 1000);
    set(SP_SURFACE_COUNT, 100);
    set(SP_REMOVED_DISPLAY_PERCENT, 0.5f);
    // The percentage applies to the surface count of 100 and not to SP_COUNT, which would give 5
    // here and 250 below. The 0.5 that results becomes 0, not 1.
    EXPECT_EQ(loadAs(1241)->GetInt(SP_DISPLAY_COUNT), 0) << "half a percent of 100";
    GetCOREInterface()->DeleteNode(loadedNode, FALSE);
    loadedNode = nullptr;
    set(SP_REMOVED_DISPLAY_PERCENT, 25.f);
    EXPECT_EQ(loadAs(1241)->GetInt(SP_DISPLAY_COUNT), 25);
}

// 1400 is above the current 1352 and 1200 is below the known steps, yet both get the full
// conversion: a removed range of 2 to 3 becomes the minimum and maximum on all three axes.
TEST_F(ScatterLegacyTest, VersionsOutsideTheKnownStepsStartAtTheFirstStep) {
    set(SP_REMOVED_SCALE_FROM, 2.f);
    set(SP_REMOVED_SCALE_TO, 3.f);
    for (const DWORD version : {1200u, 1400u}) {
        SCOPED_TRACE(version);
        IParamBlock2* block = loadAs(version);
        EXPECT_EQ(block->GetPoint3(SP_SCALE_MIN), Point3(2.f, 2.f, 2.f));
        EXPECT_EQ(block->GetPoint3(SP_SCALE_MAX), Point3(3.f, 3.f, 3.f));
        EXPECT_EQ(block->GetInt(SP_UNIFORM_SCALING), 0);
        EXPECT_EQ(block->GetInt(SP_CORRELATED_JITTER), 1);
        GetCOREInterface()->DeleteNode(loadedNode, FALSE);
        loadedNode = nullptr;
    }
}

} // namespace
} // namespace ScatterTest
