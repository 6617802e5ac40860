#include "VantorMax/tests/render/ParserFixture.h"
#include "VantorMax/tests/support/PluginCamera.h"
#include "VantorMax/tests/support/TestFolder.h"

#include "VantorMax/imageFormats/DummyStorageIo.h"
#include "VantorMax/parsers/StorageOutput.h"
#include "VantorMax/parsers/VolumeGridExport.h"

#include "VantorMaxShared/VolumeGridBase.h"

#include "vantor/scene/MaterialHandle.h"
#include "vantor/scene/VolumeGridMedium.h"

#include <openvdb/openvdb.h>

namespace Tulmar::Vantor {

namespace {

const Class_ID VOLUME_GRID_ID(0x560dea7e, 0x16c414c4);

/// A volume grid whose parameter builder answers what the test prepared, recording how it was asked.
class GridDouble final : public VolumeGridBase {
public:
    SharedPtr<VolumeGridMediumParams> exportMedium(TexmapToIMapConverter&, ConversionContext&,
                                                   const AnimatedType<AffineTm>& objectToWorld, const TimeValue t,
                                                   const TimeValue shutterStart, const TimeValue shutterEnd) override {
        // Kept in the order frame time, shutter start, shutter end, which the expected arrays in
        // the shutter test rely on. Each export overwrites the previous record.
        asked = {t, shutterStart, shutterEnd};
        transform = objectToWorld;
        return params;
    }

    // Every call returns this same object, not a copy. That lets a test see edits made by the
    // export and compare the medium in the scene by pointer.
    SharedPtr<VolumeGridMediumParams> params = makeShared<VolumeGridMediumParams>();
    std::array<TimeValue, 3> asked{};
    AnimatedType<AffineTm> transform;
};

class VolumeGridExportTest : public ParserFixture {
protected:
    void SetUp() override {
        ParserFixture::SetUp();
        // OpenVDB has to register its grid types before files with them can be read back;
        // repeating the call for each test is harmless.
        openvdb::initialize();
        node = addNode(L"Fog", CreateNewTriObject());
    }

    /// A valid frame of one file holding a float grid "density" over the index box (0, 0, 0) to (3, 3, 3), read
    /// as the attenuation when `mapped`.
    void prepareFile(const bool mapped) {
        auto density = openvdb::FloatGrid::create(0.f);
        density->setName("density");
        auto access = density->getAccessor();
        // Counts through the 4 x 4 x 4 box with x running fastest: i = 27 gives x = 27 % 4 = 3, y
        // = 6 % 4 = 2 and z = 27 / 16 = 1. The background is 0, so just these 64 voxels are
        // active.
        for (i32 i = 0; i < 64; ++i) {
            access.setValue(openvdb::Coord(i % 4, (i / 4) % 4, i / 16), 1.f);
        }
        openvdb::io::File(folder.path("fog.vdb").nativeUtf8()).write({density});
        setFrame(folder.path("fog.vdb"));
        VolumeGridMediumParamsData& d = grid.params->data();
        d.set(d.stepSize, 0.5f);
        if (mapped) {
            // The name must match the one given to the grid in the file. Without this mapping the
            // file is still valid, but the export finds an empty box, which
            // AnEmptyBoxAddsNothingAndSaysNothing depends on.
            VolumeGridMediumParams::DataMapping attenuation;
            attenuation.enabled = true;
            attenuation.gridPresent = 1;
            attenuation.gridName = u"density";
            d.set(d.attenuation, attenuation);
        }
    }
    // Stores a fresh InterpolationParams, so any interpolation settings made earlier on the same
    // parameters are replaced, not merged.
    void setFrame(const Io::Path& file) {
        VolumeGridMediumParamsData& d = grid.params->data();
        VolumeGridMediumParams::InterpolationParams frame;
        frame.set(frame.isValid, true);
        frame.set(frame.filePath1, file);
        d.set(d.interpolation, frame);
    }
    // The values are chosen to be recognisable later: the index comes back as the group's seed,
    // and the shift of 2 along z comes back as matrix element (2, 3).
    ParsedNode entry(const i32 index = 4) {
        ParsedNode parsed(node, index);
        AffineTm moved = AffineTm::identity();
        moved.setTranslation({0.f, 0.f, 2.f});
        parsed.transformOverride = AnimatedType<AffineTm>(moved);
        return parsed;
    }
    // Returns the first text shown under the id, or an empty string when there was none. A message
    // shown with an empty text would therefore look the same as no message.
    std::string messageText(const i32 id) const {
        for (const auto& [shown, text] : shownMessages()) {
            if (shown == id) {
                return text;
            }
        }
        return {};
    }

    TestFolder folder;
    GridDouble grid;
    INode* node = nullptr;
};

TEST_F(VolumeGridExportTest, TheGridIsSampledOverTheShutterOnlyWithMotionBlur) {
    prepareFile(true);
    mParams.time = 160;
    mParams.motionBlur.intervalStart = 100;
    mParams.motionBlur.intervalEnd = 220;
    for (const auto& [blur, asked] : {std::pair{true, std::array<TimeValue, 3>{160, 100, 220}},
                                      std::pair{false, std::array<TimeValue, 3>{160, 160, 160}}}) {
        // With blur on, the export must pass the interval 100 to 220 as it stands; with blur off,
        // both ends collapse to the frame time 160. The interval stays set in both rounds, so the
        // second proves that it is ignored.
        mParams.motionBlur.geometryBlur = blur;
        exportVolumeGrid(*mParser, entry(), grid);
        EXPECT_EQ(grid.asked, asked) << blur;
        EXPECT_FLOAT_EQ(grid.transform.first()(2, 3), 2.f);
    }
}

TEST_F(VolumeGridExportTest, AGridBecomesAMediumInAGroupOfItsOwn) {
    prepareFile(true);
    exportVolumeGrid(*mParser, entry(), grid);
    // Checked first because a shown message would explain why the group checks below fail.
    EXPECT_TRUE(shownMessages().empty());

    const Stack<SharedPtr<IGeometryGroup>> groups = mCore->getScene()->geometryGroups();
    ASSERT_EQ(groups.size(), 1);
    const IGeometryGroup& group = *groups[0];
    EXPECT_EQ(group.seed(), 4);
    EXPECT_TRUE(group.flag());
    EXPECT_EQ(group.mediumKind(), IGeometryGroup::MediumKind::GRID);
    ASSERT_NE(group.volume(), nullptr);
    ASSERT_EQ(group.instances().size(), 1);
    const IInstance& instance = *group.instances()[0];
    EXPECT_EQ(instance.node(), OpaqueHandle::of(node));
    EXPECT_FLOAT_EQ(instance.transform().first()(2, 3), 2.f);
    ASSERT_EQ(instance.materials().size(), 1);
    // The cast tells a plain material from a wrapped one: it gives null for a
    // RaySwitcherMtlHandle, the type expected for the hidden node further down.
    const auto* material = dynamic_cast<const NativeMtlHandle*>(instance.materials()[0].get());
    ASSERT_NE(material, nullptr) << "a node every ray sees needs no ray switcher";
    const CommonMtlData common = material->data().get(material->data().common);
    EXPECT_EQ(common.get(common.name), u"VolumeGridMedium");
    EXPECT_EQ(material->data().get(material->data().medium).get(), grid.params.get());
    EXPECT_EQ(mParser->registry().objectUsers(groups[0]), std::set<AnimHandle>{Animatable::GetHandleByAnim(node)});
}

TEST_F(VolumeGridExportTest, VelocityModeWithoutAVelocityGridFallsBackToSimpleInterpolation) {
    prepareFile(true);
    // A reference into the double's parameters, so the mode the export writes back can be read
    // through it after the call.
    VolumeGridMediumParamsData& d = grid.params->data();
    d.set(d.motionBlurMode, VolumeGridMediumParams::MotionBlurMode::VELOCITY_BASED);
    exportVolumeGrid(*mParser, entry(), grid);
    EXPECT_EQ(messageText(71), "No velocity grid was selected for velocity based interpolation/motion blur. Falling "
                               "back to simple interpolation mode.\nOffending scene node: Fog");
    EXPECT_EQ(d.get(d.motionBlurMode), VolumeGridMediumParams::MotionBlurMode::SIMPLE_INTERPOLATION);
    EXPECT_EQ(mCore->getScene()->geometryGroups().size(), 1) << "the export goes on";

    // With a velocity grid named, the mode stays.
    MaxStandIn::resetScene();
    node = addNode(L"Fog", CreateNewTriObject());
    d.set(d.motionBlurMode, VolumeGridMediumParams::MotionBlurMode::VELOCITY_BASED);
    // A name alone is enough to keep the mode. The file holds just "density", so "vel" matches no
    // grid in it, yet no fallback happens.
    d.set(d.velocityGridName, String(u"vel"));
    exportVolumeGrid(*mParser, entry(), grid);
    EXPECT_EQ(d.get(d.motionBlurMode), VolumeGridMediumParams::MotionBlurMode::VELOCITY_BASED);
}

TEST_F(VolumeGridExportTest, AFailedMediumIsReportedByItsKindAndAddsNothing) {
    // An empty text means that the wording is left open; the test then checks just that a message
    // with this id was shown and ends with the node's name.
    struct Case {
        const char* name;
        bool unreadableFile;
        i32 message;
        std::string text;
    };
    const Case cases[] = {
        {"no file for the frame", false, 69,
         "The volume grid has no OpenVDB file for this frame.\nOffending scene node: Fog"},
        {"unreadable file", true, 70, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a scene and message list of its own. The framework has already run SetUp
        // once, so tearing down first keeps the calls paired, and its final TearDown matches the
        // last SetUp here. The qualified calls bypass this class's SetUp, which is why the node is
        // added again by hand.
        ParserFixture::TearDown();
        ParserFixture::SetUp();
        node = addNode(L"Fog", CreateNewTriObject());
        // Fresh parameters keep a file path set by one case from reaching the next.
        grid.params = makeShared<VolumeGridMediumParams>();
        if (c.unreadableFile) {
            folder.write("broken.vdb", "not a grid file");
            setFrame(folder.path("broken.vdb"));
            grid.params->data().set(grid.params->data().stepSize, 0.5f);
        }
        exportVolumeGrid(*mParser, entry(), grid);
        const std::string text = messageText(c.message);
        ASSERT_FALSE(text.empty());
        if (!c.text.empty()) {
            EXPECT_EQ(text, c.text);
        }
        EXPECT_TRUE(text.ends_with("\nOffending scene node: Fog")) << text;
        // The two failures exclude each other: when 69 is expected, 70 must not have been shown,
        // and the reverse.
        EXPECT_TRUE(messageText(c.message == 69 ? 70 : 69).empty());
        EXPECT_TRUE(mCore->getScene()->geometryGroups().empty());
    }
}

TEST_F(VolumeGridExportTest, AnEmptyBoxAddsNothingAndSaysNothing) {
    // The file and frame are valid but no grid is mapped, so this is neither of the two reported
    // failures and has to stay silent.
    prepareFile(false);
    exportVolumeGrid(*mParser, entry(), grid);
    EXPECT_TRUE(mCore->getScene()->geometryGroups().empty());
    EXPECT_TRUE(shownMessages().empty());
}

TEST_F(VolumeGridExportTest, AnInstancedGridRegistersItsSourceAndTheElement) {
    prepareFile(true);
    INode* const source = addNode(L"Source", CreateNewTriObject());
    ParsedNode parsed = entry();
    parsed.instance = std::make_unique<InstanceDetails>();
    parsed.instance->sourceNode = source;
    exportVolumeGrid(*mParser, parsed, grid);
    const Stack<SharedPtr<IGeometryGroup>> groups = mCore->getScene()->geometryGroups();
    ASSERT_EQ(groups.size(), 1);
    // Compared as a set, so the order of registration does not matter, but a missing or additional
    // user fails.
    EXPECT_EQ(mParser->registry().objectUsers(groups[0]),
              (std::set<AnimHandle>{Animatable::GetHandleByAnim(node), Animatable::GetHandleByAnim(source)}));
    EXPECT_TRUE(mParser->registry().isMaterialSensitive(Animatable::GetHandleByAnim(node)));
}

TEST_F(VolumeGridExportTest, AHiddenNodesMediumIsWrappedForTheRaysThatSeeIt) {
    prepareFile(true);
    node->SetPrimaryVisibility(FALSE);
    exportVolumeGrid(*mParser, entry(), grid);
    const Stack<SharedPtr<IGeometryGroup>> groups = mCore->getScene()->geometryGroups();
    ASSERT_EQ(groups.size(), 1);
    // Hiding the node from primary rays must turn off the direct slot and leave the one for global
    // illumination on, so the medium still takes part in indirect light.
    const auto* rays = dynamic_cast<const RaySwitcherMtlHandle*>(groups[0]->instances()[0]->materials()[0].get());
    ASSERT_NE(rays, nullptr);
    EXPECT_FALSE(rays->data().get(rays->data().direct));
    EXPECT_TRUE(rays->data().get(rays->data().gi));
}

// Uses the plugin's real grid class and a full parse instead of GridDouble and a direct call.
// Message 69 is the evidence that the dispatcher reached the export, since no group is added.
TEST_F(VolumeGridExportTest, TheDispatcherHandsTheSystemsVolumeGridToTheExport) {
    ASSERT_TRUE(TestSupport::registerPluginClasses());
    ::Object* const volume = TestSupport::newPluginSceneObject(GEOMOBJECT_CLASS_ID, VOLUME_GRID_ID);
    ASSERT_NE(volume, nullptr);
    addNode(L"Grid", volume);
    mParser->parseFull(RenderSelectedFilter());
    // A grid without files builds a storage that makes no medium.
    EXPECT_EQ(messageText(69), "The volume grid has no OpenVDB file for this frame.\nOffending scene node: Grid");
    EXPECT_TRUE(mCore->getScene()->geometryGroups().empty());
}

TEST_F(VolumeGridExportTest, TheRenderOutputGetsOneStorageOutputWithTheCamera) {
    // Without a bitmap there is nothing to attach to, and the result is null.
    EXPECT_EQ(attachStorageOutput(nullptr, *mCore), nullptr);

    BitmapInfo info;
    info.SetWidth(4);
    info.SetHeight(4);
    Bitmap* const output = TheManager->Create(&info);
    CameraData camera;
    camera.set(camera.vrEnabled, true);
    mCore->getScene()->setCameraData(camera);
    DummyStorageIo* const first = attachStorageOutput(output, *mCore);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(findDummyStorageIo(output), first);
    EXPECT_TRUE(first->cameraData().get(first->cameraData().vrEnabled));
    // Leaves a warp behind so that the empty list after the second attach proves it was cleared,
    // not that it was never filled.
    first->warpList().addWarp(Pos(0.f, 0.f, 0.f), 1.f, NONE, u"a", u"b");

    // Flipping the flag shows that the reused output takes over the scene's new camera and does
    // not keep the one from the first attach.
    camera.set(camera.vrEnabled, false);
    mCore->getScene()->setCameraData(camera);
    DummyStorageIo* const second = attachStorageOutput(output, *mCore);
    EXPECT_EQ(second, first) << "a second parse reuses the output";
    EXPECT_FALSE(second->cameraData().get(second->cameraData().vrEnabled));
    EXPECT_TRUE(second->warpList().warps().empty()) << "a new parse records its warps anew";
    output->DeleteThis();
}

} // namespace

} // namespace Tulmar::Vantor
