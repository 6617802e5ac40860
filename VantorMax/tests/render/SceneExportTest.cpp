#include "VantorMax/tests/render/RenderFixture.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/SceneExport.h"
#include "VantorMax/tests/support/TestFolder.h"

#include "tulmar/win/Registry.h"

#include <gmock/gmock.h>

#include <windows.h>

namespace Tulmar::Vantor {
namespace {

using testing::ElementsAre;

class SceneExportTest : public RenderFixture {
protected:
    // The renderer must be installed after the base set-up, since the export goes through the
    // production renderer. Tests that need a real render clear the in-progress flag themselves.
    void SetUp() override {
        RenderFixture::SetUp();
        installRenderer();
        WinApiStandIn_ResetProcesses();
        WinApiStandIn_ResetRegistry();
        // The render itself is refused, as while another render runs: these tests look at what surrounds it.
        MaxEnvironment::instance()->setRenderInProgress(true);
    }
    void TearDown() override {
        WinApiStandIn_ResetProcesses();
        WinApiStandIn_ResetRegistry();
        RenderFixture::TearDown();
    }

    // Waits for the launches to be made before returning, so that launches() can be read right
    // after it.
    i32 exportTo(const std::string& name, const bool render) {
        const std::wstring path = mFolder.path(name).nativeStr().toWide();
        const i32 result = exportScene(path.c_str(), render);
        waitForStandaloneLaunches(10000);
        return result;
    }
    // Registers the folder as the install path without creating it. An ASSERT that fails here
    // leaves just this helper, not the calling test.
    void install(const std::string& folder) {
        const String key = u"HKEY_LOCAL_MACHINE/SOFTWARE/VantorRenderer";
        ASSERT_TRUE(WinApi::Registry::createKey(key));
        ASSERT_TRUE(WinApi::Registry::setValue(key, u"StandaloneInstallPath", mFolder.path(folder).nativeStr()));
    }

    static std::vector<std::vector<std::wstring>> launches() {
        std::vector<std::vector<std::wstring>> result;
        for (const WinApiStandIn_Launch& launch : WinApiStandIn_GetLaunches()) {
            // The function taking an argument vector is expected, because there each argument
            // stays whole and no shell reads it.
            EXPECT_EQ(launch.function, L"_wspawnv");
            result.push_back(launch.arguments);
        }
        return result;
    }
    std::wstring native(const std::string& name) const { return mFolder.path(name).nativeStr().toWide(); }

    TestFolder mFolder;
};

TEST_F(SceneExportTest, SettingsComeBackAfterTheExport) {
    IMaxSettings& settings = mRenderer->getSettings();
    settings.setProperty(SettingId::VFB_CLEAR_BETWEEN_RENDERS, true);
    // The result is 0 although the render was refused: the code speaks of the export's set-up, and
    // the settings it changed must come back in this case too.
    EXPECT_EQ(exportTo("scene.vdo", false), 0);
    EXPECT_EQ(settings.getProperty(SettingId::SCENE_EXPORT_PATH).asString(), u"");
    EXPECT_TRUE(settings.getProperty(SettingId::VFB_CLEAR_BETWEEN_RENDERS).asBool());
    EXPECT_TRUE(launches().empty());

    // An empty path, a null path and a missing production renderer are each refused with 1.
    EXPECT_EQ(exportScene(L"", true), 1);
    EXPECT_EQ(exportScene(nullptr, true), 1);
    GetCOREInterface()->AssignRenderer(RS_Production, nullptr);
    EXPECT_EQ(exportTo("scene.vdo", true), 1);
}

TEST_F(SceneExportTest, ExportRendersTheSceneIntoTheFile) {
    MaxEnvironment::instance()->setRenderInProgress(false);
    IMaxSettings& settings = mRenderer->getSettings();
    EXPECT_EQ(exportTo("exported.vdo", false), 0);
    EXPECT_TRUE(std::filesystem::exists(mFolder.root() / "exported.vdo"));
    // The streamed text is evaluated when the expectation fails, which is when the message exists,
    // so a null pointer is not followed.
    EXPECT_EQ(findMessage(3), nullptr) << findMessage(3)->text;
    EXPECT_EQ(settings.getProperty(SettingId::SCENE_EXPORT_PATH).asString(), u"");
    EXPECT_TRUE(settings.getProperty(SettingId::VFB_CLEAR_BETWEEN_RENDERS).asBool());
}

TEST_F(SceneExportTest, TestRenderSetsItsLimitsOnlyForTheRender) {
    MaxEnvironment::instance()->setRenderInProgress(false);
    IMaxSettings& settings = mRenderer->getSettings();
    // A value other than the time limit's 0, so a limit left behind by the test render would be
    // noticed.
    settings.setProperty(SettingId::PASS_LIMIT, 10);
    GetCOREInterface()->SetQuietMode(FALSE);
    VantorTestFp& test = vantorTestFpInterface();
    EXPECT_TRUE(test.renderTest(2.f, 0, mFolder.path(), mFolder.path("out")));
    EXPECT_TRUE(std::filesystem::exists(mFolder.root() / "export.vdo"));
    EXPECT_EQ(settings.getProperty(SettingId::PASS_LIMIT).asInt(), 10);
    EXPECT_EQ(settings.getProperty(SettingId::TIME_LIMIT).asInt(), 0);
    EXPECT_EQ(settings.getProperty(SettingId::SCENE_EXPORT_PATH).asString(), u"");
    EXPECT_FALSE(GetCOREInterface()->GetQuietMode(FALSE));

    FPValue result;
    EXPECT_EQ(test.Invoke(0, result), FPS_OK);
    EXPECT_EQ(test.Invoke(1, result), FPS_NO_SUCH_FUNCTION);
    EXPECT_EQ(test.GetID(), VANTOR_TEST_FP_INTERFACE_ID);
}

// The export itself is done by then; 2 tells the caller that just the start of the program failed.
TEST_F(SceneExportTest, NoStandaloneProgramGivesTwoAfterTheExport) {
    EXPECT_EQ(exportTo("scene.vdo", true), 2);
    EXPECT_TRUE(launches().empty());
}

TEST_F(SceneExportTest, ProgramNextToTheFileIsStartedWithAnArgumentVector) {
    mFolder.write("VantorStandalone_Debug.exe", "");
    mFolder.write("Vantor_Release.exe", "");
    // Spaces, an ampersand and quotes would be split or interpreted on a command line. The name
    // has to arrive as one unchanged argument.
    const std::string scene = "a & b \"c\".vdo";
    EXPECT_EQ(exportTo(scene, true), 0);
    // Both programs lie next to the scene, and the release one is chosen over the debug one.
    EXPECT_THAT(launches(), ElementsAre(ElementsAre(native("Vantor_Release.exe"), native(scene))));
}

TEST_F(SceneExportTest, InstalledProgramComesBeforeFilesNextToTheScene) {
    mFolder.write("Vantor.exe", "");
    std::filesystem::create_directories(mFolder.root() / "installed");
    mFolder.write("installed/Vantor.exe", "");
    install("installed");
    EXPECT_EQ(exportTo("scene.vdo", true), 0);
    EXPECT_THAT(launches(), ElementsAre(ElementsAre(native("installed/Vantor.exe"), native("scene.vdo"))));

    // An installation without the program does not count.
    WinApiStandIn_ResetProcesses();
    // Nothing was created under this folder, so the search falls back to the program next to the
    // scene. The launches were reset before, so the list holds this second start alone.
    install("elsewhere");
    EXPECT_EQ(exportTo("scene.vdo", true), 0);
    EXPECT_THAT(launches(), ElementsAre(ElementsAre(native("Vantor.exe"), native("scene.vdo"))));
}

} // namespace
} // namespace Tulmar::Vantor
