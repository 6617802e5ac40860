/*
 * Drives PostProcessingRollout through its real dialog controls and checks what reaches the
 * settings store, and the reverse. Most tests put values in the store, open the rollout, act on a
 * control by its resource id, then compare stored properties, enabled states or combo contents.
 * LUT files are real files in a temporary folder, while file dialogs, the popup menu and external
 * requests are scripted or recorded. A scripted answer has to be queued before the click that uses
 * it.
 */
#include "VantorMax/tests/setupRollouts/RolloutFixture.h"
#include "VantorMax/tests/support/TestFolder.h"

#include "VantorMax/settings/LutLookup.h"
#include "VantorMax/settings/dialogRollouts/BloomGlareRollout.h"
#include "VantorMax/settings/dialogRollouts/PostProcessingRollout.h"

#include "tulmar/io/ExternalRequests.h"
#include "tulmar/string/Format.h"

namespace Tulmar::Vantor::SettingsTest {
namespace {

using Wx::DialogAnswer;
using Wx::DialogScript;

constexpr i32 LUT_PATH = 384;
constexpr int LUT_COMBO = 2421;
constexpr int FOLDER_BUTTON = 2424;
constexpr int BUILT_IN_BUTTON = 2427;

class PostProcessingRolloutTest : public RolloutFixture {
protected:
    // Reads the list back from the Win32 combo box itself, so the tests compare what a user would
    // see and not the rollout's own data.
    Stack<String> comboItems() const {
        Stack<String> items;
        const int count = int(SendMessageW(item(LUT_COMBO), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[256] = {};
            SendMessageW(item(LUT_COMBO), CB_GETLBTEXT, WPARAM(i), LPARAM(text));
            items.push(String(text));
        }
        return items;
    }
    // Gives the zero-based index, or CB_ERR (-1) when nothing is selected.
    int comboSelection() const { return int(SendMessageW(item(LUT_COMBO), CB_GETCURSEL, 0, 0)); }
    String folderCaption() const {
        // The interface obtained here must be released again; the caption is copied into `text`
        // first, so it outlives the button interface.
        ICustButton* const button = GetICustButton(item(FOLDER_BUTTON));
        MSTR text;
        button->GetText(text);
        ReleaseICustButton(button);
        return String(text.data());
    }
    String lutPath() { return store().getProperty(LUT_PATH).asString(); }

    TestFolder mFolder;
};

TEST_F(PostProcessingRolloutTest, ControlsWriteTheirProperties) {
    open<PostProcessingRollout>();
    set(1077, Property(1));
    set(364, Property(true));
    set(383, Property(true));
    // Row order matters. Radio 2369 writes 0 and 2370 then restores 1, the mode in which spinners
    // 2125, 2062 and 2103 are enabled. Checks 2429 and 2425 come last because clicking them
    // switches 383 and 364 off, which disables the sharpening and LUT controls driven before them.
    expectWiring({
        {Kind::RADIO, 2369, 1077, 0, Property(0)},
        {Kind::RADIO, 2370, 1077, 0, Property(1)},
        {Kind::SPIN, 2125, 343, 125.f, Property(125.f)},
        {Kind::SPIN, 2062, 342, 5.5f, Property(5.5f)},
        {Kind::SPIN, 2103, 341, 400.f, Property(400.f)},
        {Kind::SPIN, 2044, 332, 2.f, Property(2.f)},
        {Kind::SPIN, 2038, 333, 5000.f, Property(5000.f)},
        {Kind::SPIN, 2543, 891, 0.5f, Property(0.5f)},
        {Kind::SWATCH, 2342, 344, 0.5f, Property(Rgb(0.5f, 0.5f, 0.5f))},
        {Kind::SPIN, 2040, 339, 1.5f, Property(1.5f)},
        {Kind::SPIN, 2472, 348, 0.25f, Property(0.25f)},
        {Kind::SPIN, 2474, 346, 0.5f, Property(0.5f)},
        {Kind::SPIN, 2476, 347, 0.5f, Property(0.5f)},
        {Kind::SPIN, 2446, 349, 0.25f, Property(0.25f)},
        {Kind::SPIN, 2423, 366, 0.5f, Property(0.5f)},
        {Kind::CHECK, 2426, 367, 0, {}},
        {Kind::SPIN, 2477, 379, 0.75f, Property(0.75f)},
        {Kind::SPIN, 2453, 380, 2.f, Property(2.f)},
        {Kind::SPIN, 2454, 382, 3.f, Property(3.f)},
        {Kind::CHECK, 2429, 383, 0, {}},
        {Kind::CHECK, 2425, 364, 0, {}},
    });
    set(1077, Property(0));
    // Spinner 2042 is enabled only in mode 0, so it cannot share the table above, which runs in
    // mode 1.
    expectWiring({{Kind::SPIN, 2042, 340, -2.f, Property(-2.f)}});
}

TEST_F(PostProcessingRolloutTest, ExposureControlsFollowTheModeAndTheCameraEffects) {
    open<PostProcessingRollout>();
    struct Case {
        const char* name;
        i32 exposure;
        bool dof;
        bool cameraBlur;
        bool iso;
        bool fStop;
        bool shutter;
        bool ev;
    };
    // In mode 0 the f-stop is enabled only for depth of field and the shutter only for camera
    // motion blur, while ISO stays off. Mode 1 enables all three and disables the exposure value.
    const Case cases[] = {
        {"simple", 0, false, false, false, false, false, true},
        {"simple with depth of field", 0, true, false, false, true, false, true},
        {"simple with camera motion blur", 0, false, true, false, false, true, true},
        {"photographic", 1, false, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        // These two writes bypass the dialog, so no enable rule runs yet. Writing 1077 through
        // set() afterwards makes the rollout evaluate all three values together.
        store().writeProperty(1024, Property(c.dof), 0, 0);
        store().writeProperty(1047, Property(c.cameraBlur), 0, 0);
        set(1077, Property(c.exposure));
        EXPECT_EQ(enabled(2103), c.iso) << c.name;
        EXPECT_EQ(enabled(2062), c.fStop) << c.name;
        EXPECT_EQ(enabled(2125), c.shutter) << c.name;
        EXPECT_EQ(enabled(2042), c.ev) << c.name;
    }
    // Starting with off and ending with on checks both directions of each switch.
    for (const bool on : {false, true}) {
        set(364, Property(on));
        for (const int control : {LUT_COMBO, FOLDER_BUTTON, BUILT_IN_BUTTON, 2423, 2426}) {
            EXPECT_EQ(enabled(control), on) << "LUT " << control;
        }
        set(383, Property(on));
        for (const int control : {2477, 2453, 2454}) {
            EXPECT_EQ(enabled(control), on) << "sharpening " << control;
        }
    }
}

TEST_F(PostProcessingRolloutTest, TheLutComboListsTheFolderOfThePathAndSelectsItsFile) {
    // Sixty characters in the folder name alone guarantee a path longer than the 42 characters the
    // button caption may hold, so the shortening is really exercised.
    const std::string longName(60, 'f');
    std::filesystem::create_directories(mFolder.root() / longName);
    for (const char* name : {"b.cube", "a.cube", "notes.txt"}) {
        mFolder.write(longName + "/" + name, "LUT_3D_SIZE 2\n");
    }
    const Io::Path folder = mFolder.path(longName);
    const Io::Path second = folder / Io::Path(u"b.cube");
    // Stored before the rollout opens, so the combo must be filled from an existing path and not
    // from a later change.
    store().writeProperty(LUT_PATH, Property(second.nativeStr()), 0, 0);
    open<PostProcessingRollout>();

    // The expected order comes from listLutFiles, so the test does not depend on how the folder is
    // enumerated.
    Stack<String> expected;
    for (const Io::Path& file : listLutFiles(second.parentDirectory())) {
        expected.push(file.fileName());
    }
    ASSERT_EQ(expected.size(), 2) << "the text file is no LUT";
    EXPECT_EQ(comboItems(), expected);
    EXPECT_EQ(String(comboItems()[comboSelection()]), String(u"b.cube"));
    EXPECT_EQ(folderCaption(), Str::ellipsize(second.parentDirectory().nativeStr(), 42));
    EXPECT_EQ(folderCaption().size(), 42);

    // Picks a.cube wherever it is listed: index 0 if it comes first, otherwise 1. As b.cube was
    // selected before, the stored path has to change.
    WinApiStandIn_chooseComboBoxItem(item(LUT_COMBO), expected[0] == String(u"a.cube") ? 0 : 1);
    EXPECT_EQ(lutPath(), (second.parentDirectory() / Io::Path(u"a.cube")).nativeStr());

    // A path the folder does not list keeps the first item shown and the property as it is.
    const String missing = (second.parentDirectory() / Io::Path(u"gone.cube")).nativeStr();
    set(LUT_PATH, Property(missing));
    EXPECT_EQ(comboSelection(), 0);
    EXPECT_EQ(lutPath(), missing);
}

TEST_F(PostProcessingRolloutTest, AFolderWithoutLutsLeavesTheComboEmptyAndWritesNothing) {
    mFolder.write("readme.txt", "no LUT here");
    const String path = mFolder.path("look.cube").nativeStr();
    store().writeProperty(LUT_PATH, Property(path), 0, 0);
    open<PostProcessingRollout>();
    EXPECT_TRUE(comboItems().empty());
    EXPECT_EQ(folderCaption(), Str::ellipsize(Io::Path(path).parentDirectory().nativeStr(), 42));
    // Committing with no item to choose must not overwrite the stored path, even though look.cube
    // does not exist.
    rollout()->widgetOf(LUT_PATH)->commit(store(), 0);
    EXPECT_EQ(lutPath(), path);
}

TEST_F(PostProcessingRolloutTest, BrowsingWritesTheChosenFileAndTheContextMenuShowsIt) {
    mFolder.write("chosen.cube", "LUT_3D_SIZE 2\n");
    const Io::Path chosen = mFolder.path("chosen.cube");
    open<PostProcessingRollout>();
    set(364, Property(true));
    DialogScript::push(DialogAnswer::path(chosen));
    ASSERT_TRUE(MaxStandIn::clickButton(item(FOLDER_BUTTON)));
    EXPECT_EQ(lutPath(), chosen.nativeStr());
    ASSERT_EQ(DialogScript::shown().size(), 1);
    EXPECT_EQ(DialogScript::shown()[0].title, String(u"Select file"));
    EXPECT_EQ(DialogScript::shown()[0].filters, Stack<Io::FileFilter>{Io::FileFilter::LUT_FILES});
    EXPECT_EQ(comboItems(), Stack<String>{String(u"chosen.cube")}) << "the chooser was refreshed";

    // Drops requests recorded earlier, so the count of one below belongs to the menu choice alone.
    clearRecordedExternalRequests();
    WinApiStandIn_queuePopupMenuChoice(L"Open current LUT in folder");
    // The extra `true` makes this click bring up the context menu, which takes the queued choice,
    // where the plain click above opened the file dialog.
    ASSERT_TRUE(MaxStandIn::clickButton(item(FOLDER_BUTTON), true));
    const Stack<ExternalRequest> requests = getRecordedExternalRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, ExternalRequest::Kind::OPEN_FILE_IN_FOLDER);
    EXPECT_EQ(requests[0].target, chosen.nativeStr());
}

TEST_F(PostProcessingRolloutTest, TheBuiltInButtonTakesTheBundledLutOutOfLogSpace) {
    // Starts as true so that the false expected at the end can only come from the button.
    store().writeProperty(367, Property(true), 0, 0);
    open<PostProcessingRollout>();
    set(364, Property(true));
    ASSERT_TRUE(MaxStandIn::clickButton(item(BUILT_IN_BUTTON)));
    EXPECT_EQ(lutPath(), findDefaultLut().nativeStr());
    EXPECT_EQ(store().getProperty(367), Property(false));
}

} // namespace
} // namespace Tulmar::Vantor::SettingsTest
