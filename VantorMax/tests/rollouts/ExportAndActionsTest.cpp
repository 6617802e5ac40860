/*
 * Checks the actions that carry settings out of the renderer: saving the defaults file, choosing a
 * file for the scene export, making text fit for JSON, and exporting the rollouts as pictures with
 * a JSON description. An action that asks the user takes its reply from Wx::DialogScript, so the
 * answer has to be pushed before the call. Results are read back from the written files, the
 * settings store and the stored UI states. Files go to a TestFolder, except the defaults file,
 * which lies in the plug-in's configuration folder and is deleted by the test itself.
 */
#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/settings/SettingsExport.h"
#include "VantorMax/settings/dialogRollouts/RolloutActions.h"
#include "VantorMax/tests/rollouts/RenderSetupFixture.h"
#include "VantorMax/tests/support/TestFolder.h"

#include "tulmar/io/Files.h"
#include "tulmar/io/ImageIo.h"
#include "tulmar/thread/MainThread.h"
#include "tulmarwx/DialogScript.h"
#include "vantor/props/Conf.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <set>

namespace Tulmar::Vantor::RenderSetupTest {
namespace {

constexpr i32 SECONDARY_SOLVER = 103;
constexpr i32 CAUSTICS = 945;

class ExportAndActionsTest : public RenderSetupFixture {
protected:
    void TearDown() override {
        // The script is shared by the whole program, so an unused answer would go to the first
        // dialog of a later test.
        Wx::DialogScript::clear();
        RenderSetupFixture::TearDown();
    }

    /// The ids of the entries of a settings file; nothing is applied.
    std::set<i32> idsIn(const Io::Path& file) {
        std::set<i32> ids;
        // Returning false is what keeps the parsed entry out of the store. The set folds ids that
        // occur more than once.
        Conf::parse(file, 0, store(), nullptr, [&ids](const i32 id) {
            ids.insert(id);
            return false;
        });
        return ids;
    }
};

TEST_F(ExportAndActionsTest, TheSavedDefaultsLeaveOutExactlyTheTenIds) {
    const Io::Path defaults = getPluginConfigDir() / Conf::getDefaultFileName();
    // A file left by an earlier run would make the check after the cancelled save fail.
    Io::deletePath(defaults);
    Wx::DialogScript::push(Wx::DialogAnswer::cancel());
    saveSettingsAsDefaults(store());
    EXPECT_FALSE(Io::fileExists(defaults)) << "a cancelled confirmation saves nothing";

    // The checks below need both ids in the full file, so they get values before either file is
    // written.
    store().setProperty(1033, Property(Stack<String>{u"10.0.0.2"}));
    store().setProperty(1035, Property(Stack<String>{u"slave"}));
    Wx::DialogScript::push(Wx::DialogAnswer::buttonLabel(u"OK"));
    saveSettingsAsDefaults(store());
    const TestFolder folder;
    const Io::Path everything = folder.path("everything.conf");
    Conf::save(store(), everything);

    const std::set<i32> saved = idsIn(defaults);
    std::set<i32> left;
    for (const i32 id : idsIn(everything)) {
        // An id counts as left out only if the full file has it and the defaults file does not.
        if (saved.count(id) == 0) {
            left.insert(id);
        }
    }
    const std::set<i32> ten(std::begin(NOT_IN_DEFAULTS), std::end(NOT_IN_DEFAULTS));
    // A subset test, because one of the ten that is missing from the full file too never reaches
    // the left set. std::includes needs sorted ranges, which std::set provides.
    EXPECT_TRUE(std::includes(ten.begin(), ten.end(), left.begin(), left.end()));
    EXPECT_TRUE(left.count(1033) != 0 && left.count(1035) != 0) << "the slave addresses and names stay out";
    // The other direction: none of the ten may be in the defaults file, whether or not the full
    // file has it.
    for (const i32 id : ten) {
        EXPECT_EQ(saved.count(id), 0u) << id;
    }
    Io::deletePath(defaults);
}

TEST_F(ExportAndActionsTest, TheSceneExportRemembersTheChosenFile) {
    const TestFolder folder;
    // The state holds a whole file path, not a folder. With earlier.vdo stored, the dialog has to
    // start at "export" in the same folder.
    uiState(UiStateId::LAST_EXPORT_FOLDER) = folder.path("earlier.vdo").genericStr();
    Wx::DialogScript::push(Wx::DialogAnswer::cancel());
    exportSceneForStandalone(false);
    EXPECT_EQ(uiState(UiStateId::LAST_EXPORT_FOLDER), folder.path("earlier.vdo").genericStr());
    const Stack<Wx::DialogRecord> asked = Wx::DialogScript::shown();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].initialPath, folder.path("export")) << "the next export starts beside the last one";

    const Io::Path chosen = folder.path("scene.vdo");
    Wx::DialogScript::push(Wx::DialogAnswer::path(chosen));
    // An answer for the error box, should the export fail here.
    Wx::DialogScript::push(Wx::DialogAnswer::buttonLabel(u"OK"));
    exportSceneForStandalone(false);
    EXPECT_EQ(uiState(UiStateId::LAST_EXPORT_FOLDER), chosen.genericStr());
}

TEST_F(ExportAndActionsTest, JsonSafeTextsKeepTheirLineBreaksAndMaskTheUsersFolder) {
    setenv("USERNAME", "jana", 1);
    EXPECT_EQ(jsonSafeText(u"C:\\Users\\jana\\file\r\n<a & \"b\">\tc"),
              String(u"C:\\\\Users\\\\[username]\\\\file\\r\\n&lt;a &amp; &quot;b&quot;&gt;\\u0009c"));
    unsetenv("USERNAME");
}

TEST_F(ExportAndActionsTest, TheScreenshotExportWritesParsableJsonAndOnePicturePerCapturedRollout) {
    setenv("USERNAME", "jana", 1);
    VantorRendParamDlg& dialog = openWindow();
    // A tooltip with a tab and a quote, and a title with a quote.
    dialog.rollout(0)->refresh();
    // The path contains the user name, so its masked form identifies this tooltip in the JSON
    // below.
    dialog.rollout(0)->setTooltip(u"Tab\there, \"quoted\", C:\\Users\\jana\\x", 2490);
    const TestFolder folder;
    const bool caustics = store().getProperty(CAUSTICS).asBool();
    const i32 secondary = store().getProperty(SECONDARY_SOLVER).asInt();
    // The export switches caustics on, so a store that already had them on could not show the
    // override.
    ASSERT_FALSE(caustics);
    dialog.tabManager()->exportScreenshots(folder.path());
    EXPECT_TRUE(store().getProperty(CAUSTICS).asBool()) << "overridden until the posted job is released";
    EXPECT_EQ(store().getProperty(SECONDARY_SOLVER).asInt(), 5);
    // The job that puts the settings back waits in the main thread's queue until it is pumped.
    pumpMainThread();
    EXPECT_EQ(store().getProperty(CAUSTICS).asBool(), caustics);
    EXPECT_EQ(store().getProperty(SECONDARY_SOLVER).asInt(), secondary);

    const Expected<std::string> text = Io::readWholeFile(folder.path("data-3dsmax.json"));
    ASSERT_TRUE(text);
    const nlohmann::json json = nlohmann::json::parse(*text);
    ASSERT_EQ(json["tabs"].size(), 4u);
    EXPECT_EQ(json["tabs"][2]["title"], "Performance");
    std::set<std::string> images;
    for (const auto& tab : json["tabs"]) {
        for (const auto& rollout : tab["rollouts"]) {
            images.insert(rollout["image"].get<std::string>());
        }
    }
    EXPECT_EQ(images.count("/3dsmax/ui-10.png") + images.count("/3dsmax/ui-13.png"), 0u) << "flag-1 rollouts";
    const auto& general = json["tabs"][0]["rollouts"][0];
    EXPECT_EQ(general["title"], " General Settings");
    bool found = false;
    for (const auto& tooltip : general["tooltips"]) {
        if (tooltip["text"].get<std::string>().find("[username]") != std::string::npos) {
            found = true;
            // The parser has turned the escape back into a real tab, so the plain character is
            // searched for.
            EXPECT_NE(tooltip["text"].get<std::string>().find("Tab\there"), std::string::npos);
        }
    }
    // Without this check the loop would also pass when no tooltip matched.
    EXPECT_TRUE(found);
    EXPECT_TRUE(json["tabs"][2]["rollouts"][0]["isSticky"].get<bool>());

    // Sticky rollouts stay open, the others are rolled up again; each picture has its rollout's client size.
    EXPECT_TRUE(isOpen(dialog, 5));
    EXPECT_FALSE(isOpen(dialog, 17));
    RECT client{};
    GetClientRect(dialog.rollout(17)->window(), &client);
    const LoadedImage picture = loadImage(folder.path("img/3dsmax/ui-17.png"));
    EXPECT_EQ(picture.width, client.right - client.left);
    EXPECT_EQ(picture.height, client.bottom - client.top);
    unsetenv("USERNAME");
}

} // namespace
} // namespace Tulmar::Vantor::RenderSetupTest
