/*
 * Starts the distributed rendering master through DrHandler and checks the configuration it gets,
 * the slaves it takes on and the messages the user is shown. A test changes mSettings or mParams
 * first and then calls begin(), which reads the configuration back from the core's master; an
 * empty result means that no master started. The handler is gone when begin() returns, so later
 * reads and deliveries go through the master alone.
 */
#include "VantorMax/core/DrHandler.h"
#include "VantorMax/core/DrSceneFiles.h"
#include "VantorMax/core/DrSlaveList.h"
#include "VantorMax/maxApi/VantorMax.h"

#include "VantorMax/tests/dr/DrFixture.h"

#include "tulmar/core/System.h"

#include <gmock/gmock.h>

namespace Tulmar::Vantor::DrTesting {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class DrMasterTest : public DrFixture {
protected:
    void SetUp() override {
        DrFixture::SetUp();
        mCamera = addCamera(L"Cam01");
        mParams.viewNode = mCamera;
        // Time is counted in ticks, so this is frame 7, the number expected in the configuration.
        mParams.time = 7 * GetTicksPerFrame();
        mParams.imageWidth = 640;
        mParams.imageHeight = 480;
        // The scene copy has to exist before begin(): with an empty path no master starts.
        mParams.drScenePath = saveDrScene().genericStr();
        // Property 1030 switches distributed rendering on; without it begin() answers nothing.
        mSettings->setProperty(1030, Property(true));
    }

    void TearDown() override {
        // The copy is deleted while the environment is still up. A test that cleared the path
        // passes an empty one here, which deletes nothing.
        removeOldDrSceneFiles(Io::Path(mParams.drScenePath));
        DrFixture::TearDown();
    }

    static INode* addCamera(const wchar_t* name) {
        INode* const node = GetCOREInterface()->CreateObjectNode(new StdCamera());
        node->SetName(name);
        return node;
    }

    /// Begins the render and answers the configuration its master was started with.
    Optional<DrMasterConfig> begin() {
        DrHandler handler(*mCore, mParams);
        handler.begin();
        return mCore->getMaster()->getConfig();
    }

    INode* mCamera = nullptr;
};

TEST_F(DrMasterTest, MasterStartsWithTheRenderItShares) {
    const Optional<DrMasterConfig> config = begin();
    ASSERT_TRUE(config);
    const Io::Path scene(mParams.drScenePath);
    const std::string bytes = Io::readWholeFile(scene).valueOr("");
    EXPECT_EQ(config->cameraName, String(u"Cam01"));
    EXPECT_EQ(config->frame, 7);
    EXPECT_EQ(config->hostVersion, String(u"Max2015"));
    EXPECT_EQ(config->resolution, (Pixel{640, 480}));
    EXPECT_EQ(config->cropRegion, Bucket{});
    EXPECT_EQ(config->sceneFile, scene.nativeStr());
    EXPECT_EQ(config->sceneFileMd5, getMd5AsString(bytes.data(), bytes.size()));
    // The configuration counts in milliseconds and the setting in seconds, so an untouched setting
    // means 60 seconds.
    EXPECT_EQ(config->synchIntervalMs, 60000);
    EXPECT_TRUE(config->interactiveMaster);
    EXPECT_FALSE(config->searchDuringRender);
    EXPECT_TRUE(config->dumpFolder.isEmpty());
    EXPECT_TRUE(config->assetHandler);
    EXPECT_EQ(mCore->getMaster()->getStatistics(), mCore->getStatistics());
    EXPECT_TRUE(messages().empty());
}

TEST_F(DrMasterTest, SettingsReachTheConfiguration) {
    mSettings->setProperty(1034, Property(i32(10)));
    mSettings->setProperty(1041, Property(true));
    mSettings->setProperty(1054, Property(true));
    // Entries and switches pair up by index. The first is on and becomes a slave, the second is
    // commented out and lands in neither list although its switch is true, and the third is
    // switched off and so excluded.
    mSettings->setProperty(1033, Property(Stack<String>({u"10.0.0.1", u"#10.0.0.2", u"10.0.0.3"})));
    mSettings->setProperty(1056, Property(Stack<bool>({true, true, false})));
    const Optional<DrMasterConfig> config = begin();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->synchIntervalMs, 10000);
    EXPECT_TRUE(config->searchDuringRender);
    EXPECT_EQ(config->dumpFolder, (getPluginConfigDir() / Io::Path(u"drDump/")).nativeStr());
    EXPECT_THAT(config->excludedSlaves, ElementsAre(String(u"10.0.0.3")));
    EXPECT_THAT(mCore->getMaster()->getSlaves(), ElementsAre(String(u"10.0.0.1")));
}

TEST_F(DrMasterTest, OnlyACropRenderSendsItsRegion) {
    // The corners are cut to whole pixels, not rounded: 10.7 gives 10 and 300.9 gives 300. The
    // region stays set in the three cases, so the render type alone decides whether it is sent.
    mParams.region = Box2D{Point2(10.7f, 20.2f), Point2(300.9f, 200.5f)};
    struct Case {
        int renderType;
        Bucket expected;
    };
    const Case cases[] = {{RENDTYPE_REGIONCROP, {10, 20, 300, 200}}, {RENDTYPE_REGION, {}}, {RENDTYPE_NORMAL, {}}};
    for (const Case& c : cases) {
        mParams.rendType = c.renderType;
        const Optional<DrMasterConfig> config = begin();
        ASSERT_TRUE(config);
        EXPECT_EQ(config->cropRegion, c.expected) << c.renderType;
        // The next case needs a master that is not running, or its begin() would meet the render
        // of this one.
        mCore->getMaster()->stop();
    }
}

TEST(DrSlaveListTest, CommentsBlanksAndSwitchesDecideTheSlaves) {
    const DrSlaveLists lists =
        buildDrSlaveLists({u" 10.0.0.1 ", u"#10.0.0.2", u"   ", u"10.0.0.3", u"# off anyway", u"10.0.0.5", u"10.0.0.6"},
                          {true, true, true, false, false, true});
    EXPECT_THAT(lists.enabled, ElementsAre(String(u"10.0.0.1"), String(u"10.0.0.5"), String(u"10.0.0.6")));
    EXPECT_THAT(lists.excluded, ElementsAre(String(u"10.0.0.3")));
}

TEST_F(DrMasterTest, FreeViewIsWarnedAboutAndStillShared) {
    // Without a view node there is no camera name to share, which gives a warning but does not
    // keep the master from starting.
    mParams.viewNode = nullptr;
    EXPECT_TRUE(begin());
    const Stack<LogMessage> shown = Ui::getErrorWindow().getMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].id, 36);
    EXPECT_EQ(shown[0].isError, 0);
    EXPECT_EQ(shown[0].flag, 1);
    EXPECT_TRUE(shown[0].actions.empty());
    EXPECT_EQ(shown[0].text,
              String(u"Distributed rendering from a free (non-camera) view can lead to incorrect "
                     u"results.\nIf you see incorrectly overlapped objects, render from a camera view."));
}

TEST_F(DrMasterTest, SecondCameraOfTheSameNameIsAnErrorButTheRenderIsShared) {
    // A node of that name that is no camera does not count.
    GetCOREInterface()->CreateObjectNode(nullptr)->SetName(L"Cam01");
    EXPECT_TRUE(begin());
    EXPECT_TRUE(messages().empty());
    mCore->getMaster()->stop();

    // Now two cameras share the name, the fixture's and this one. The node without an object is
    // still in the scene, so the message has to come from the second camera.
    addCamera(L"Cam01");
    EXPECT_TRUE(begin());
    EXPECT_THAT(messages(), ElementsAre("52: The scene should be rendered from a camera named 'Cam01', but there is "
                                        "more than one camera with that name in the scene. Slaves might render "
                                        "different view resulting in incorrect image because of this."));
}

TEST_F(DrMasterTest, RenderStampIsWarnedAboutWithAFixThatNeedsItsRenderer) {
    // Property 180 is the render stamp's switch, here in the settings of the render itself.
    mSettings->setProperty(180, Property(true));
    EXPECT_TRUE(begin());
    const Stack<LogMessage> shown = Ui::getErrorWindow().getMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].id, 39);
    EXPECT_EQ(shown[0].flag, 0);
    EXPECT_EQ(shown[0].text, String(u"Distributed rendering is enabled, and the render stamp is turned on.\nYou may "
                                    u"want to disable it for final frame rendering."));
    ASSERT_EQ(shown[0].actions.size(), 1);
    EXPECT_EQ(shown[0].actions[0].caption, String(u"Disable Render Stamp"));
    // 3ds Max's active renderer is not this plug-in's: there is nothing to fix.
    EXPECT_EQ(Ui::getErrorWindow().pressAction(0, 0), Optional<bool>(false));

    // With the plug-in's renderer active the fix turns that renderer's render stamp off.
    auto* const renderer = new VantorMax();
    GetCOREInterface()->AssignRenderer(RS_Production, renderer);
    // The renderer keeps settings of its own, apart from mSettings, and the fix changes those. The
    // stamp is turned on here so that the check below can see it go off.
    renderer->getSettings().setProperty(180, Property(true));
    // The same message answered false before and answers true now, so the action looks up the
    // active renderer when it is pressed, not when the message is written.
    EXPECT_EQ(Ui::getErrorWindow().pressAction(0, 0), Optional<bool>(true));
    EXPECT_FALSE(renderer->getSettings().getProperty(180).asBool());
    // Puts the host back to having no renderer of this plug-in.
    GetCOREInterface()->AssignRenderer(RS_Production, nullptr);
}

TEST_F(DrMasterTest, WithoutASceneCopyNoMasterStarts) {
    // The copy is deleted while its path is still known; once the path is cleared, TearDown can no
    // longer find it.
    removeOldDrSceneFiles(Io::Path(mParams.drScenePath));
    mParams.drScenePath = String();
    EXPECT_FALSE(begin());
    EXPECT_THAT(messages(), ElementsAre("88: Distributed rendering can not be started during rendering. Please restart "
                                        "the rendering to enable it."));
}

TEST_F(DrMasterTest, SwitchedOffNothingIsChecked) {
    mSettings->setProperty(1030, Property(false));
    // A missing view would bring up message 36 if the checks ran, so an empty window shows that
    // the switch is looked at before them.
    mParams.viewNode = nullptr;
    EXPECT_FALSE(begin());
    EXPECT_TRUE(messages().empty());
}

TEST_F(DrMasterTest, SlavesReachTheHandlerAndTheMessageReportThroughTheMaster) {
    mSettings->setProperty(1033, Property(Stack<String>({u"render-07"})));
    ASSERT_TRUE(begin());
    IDrMaster& master = *mCore->getMaster();
    const Io::Path readable = getPluginConfigDir() / Io::Path(u"VantorMax2015_log.txt");
    // The log exists and can be read, but it is no asset of the scene. The request therefore
    // reaches the handler and is answered, with nothing sent.
    const Expected<Stack<SentAsset>> sent = master.deliverAssetRequest(u"render-07", {u"log", readable});
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sent->empty());
    EXPECT_TRUE(master.deliverSlaveMessage(u"render-07", u"<m><Error>out of memory</Error></m>"));
    EXPECT_THAT(messages(), ElementsAre(HasSubstr("38: Slave 'render-07' reported error:\nout of memory\n")));
}

} // namespace
} // namespace Tulmar::Vantor::DrTesting
