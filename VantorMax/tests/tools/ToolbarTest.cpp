/*
 * Takes the official toolbar through whole sessions: the startup broadcast brings it up from its
 * layout file or from nothing, and the shutdown broadcast saves the layout and its version. Three
 * things last from one session to the next: the frames, the layout file in the plug-in
 * configuration folder, and the version among the UI states. The fixture clears them before each
 * test. A second session in one test needs closeMax(), restartLibrary() and startMax(), in this
 * order. The layout tests at the end call the file reader and the version journal directly,
 * without a session.
 */
#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/core/PluginServices.h"
#include "VantorMax/tests/support/TestFolder.h"
#include "VantorMax/tests/tools/ToolsFixture.h"
#include "VantorMax/tools/OfficialToolbar.h"
#include "VantorMax/tools/RendererActions.h"

#include "tulmar/io/Files.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace Tulmar::Vantor {
namespace {

using testing::ElementsAreArray;

const wchar_t* const TOOLBAR_NAME = L"Vantor Renderer Official Toolbar";
// The toolbar's name without its spaces.
const std::string LAYOUT_FILE = "VantorRendererOfficialToolbar.cuix";

class ToolbarTest : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        // Frames, layout file and version go together: if one stayed, the next start would not
        // count as a first one.
        destroyToolbarFrames();
        std::filesystem::remove(layoutPath());
        MaxEnvironment::instance()->getUiStates().erase(UiStateId::TOOLBAR_VERSION);
        MaxStandIn::forgetIconFiles();
    }

    void TearDown() override {
        // Reset here and not in the test, so that a failed assertion cannot leave later tests
        // running as a network server.
        GetCOREInterface()->SetNetServer(FALSE);
        ToolsFixture::TearDown();
        std::filesystem::remove(layoutPath());
    }

    /// Closes every frame of the toolbar's name, as the user deleting the toolbar does (frames of earlier sessions
    /// of this process included).
    static void destroyToolbarFrames() {
        // The name is looked up again on each turn, as several frames may carry it. The loop ends
        // because a destroyed window's frame is no longer found.
        while (ICUIFrame* const frame = GetCUIFrameMgr()->GetICUIFrame(TOOLBAR_NAME)) {
            DestroyWindow(frame->GetHwnd());
            ReleaseICUIFrame(frame);
        }
    }

    static std::filesystem::path layoutPath() {
        return std::filesystem::path(getPluginConfigDir().nativeStr().asUtf8()) / LAYOUT_FILE;
    }

    /// 3ds Max starting: the action table and the toolbar come up.
    static void startMax() { BroadcastNotification(NOTIFY_SYSTEM_STARTUP); }

    /// 3ds Max closing, then the plug-in library unloading; the environment starts again for the next session.
    static void closeMax() {
        BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN);
        unregisterToolbarCallbacks();
    }

    // Undoes the unregistering at the end of closeMax().
    static void restartLibrary() { registerOfficialToolbar(); }

    // Null when the toolbar was never made, as on a network render server. The frame is released
    // here, but the caller has to release the toolbar it gets.
    static ICustToolbar* toolbar() {
        MaxToolbar::Impl* const impl = officialToolbar() ? officialToolbar()->getImpl() : nullptr;
        if (impl == nullptr) {
            return nullptr;
        }
        ICUIFrame* const frame = GetICUIFrame(impl->getFrameWindow());
        ICustToolbar* const bar = frame != nullptr ? GetICustToolbar(frame->GetContentHandle()) : nullptr;
        ReleaseICUIFrame(frame);
        return bar;
    }

    // The command ids from left to right, with -1 for an item that is no macro button. Without a
    // toolbar the list is empty.
    static std::vector<int> buttonIds() {
        std::vector<int> ids;
        ICustToolbar* const bar = toolbar();
        for (int i = 0; bar != nullptr && i < bar->GetNumItems(); ++i) {
            const MacroButtonData* const data = bar->GetMacroButtonData(i);
            ids.push_back(data != nullptr ? data->cmdId : -1);
        }
        ReleaseICustToolbar(bar);
        return ids;
    }

    // Tells a version that was never stored from one stored as empty text.
    static Optional<String> savedVersion() {
        const UiStates& states = MaxEnvironment::instance()->getUiStates();
        const auto found = states.find(UiStateId::TOOLBAR_VERSION);
        return found != states.end() ? Optional<String>(found->second) : std::nullopt;
    }

    static std::string layoutWith(const std::string& items, const std::string& name = "Vantor Renderer Official Toolbar") {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ADSK_CUI><CUIWindows><Window name=\"" + name +
               "\" posType=\"607\" hidden=\"0\" contentType=\"1\"><Items>" + items +
               "</Items></Window></CUIWindows></ADSK_CUI>\n";
    }

    // The default table id is the renderer's action table, 0x221D3A84, written in decimal.
    static std::string button(const int id, const std::string& table = "572340868",
                              const std::string& type = "CTB_MACROBUTTON") {
        return "<Item type=\"" + type + "\" width=\"23\" height=\"22\" actionID=\"" + std::to_string(id) +
               "\" actionTableID=\"" + table + "\" label=\"b\" tooltip=\"b\" imageName=\"\" imageID=\"-1\"/>";
    }

    static void writeLayout(const std::string& text) {
        std::filesystem::create_directories(layoutPath().parent_path());
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Io::rewriteWholeFile(Io::Path::fromNative(layoutPath().string()), text));
    }
};

const std::vector<int> ALL_BUTTONS{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

TEST_F(ToolbarTest, AFirstStartShowsAFloatingToolbarOfEveryActionAndKeepsItsLayout) {
    startMax();
    EXPECT_THAT(buttonIds(), ElementsAreArray(ALL_BUTTONS));
    ICustToolbar* bar = toolbar();
    ASSERT_NE(bar, nullptr);
    const SIZE size = bar->GetFloatingCUIToolbarSize(TRUE);
    // Fifteen buttons of 23 and a border of 4 make 349.
    EXPECT_EQ(size.cx, 4 + 15 * 23);
    ReleaseICustToolbar(bar);
    const RECT placed = GetCUIFrameMgr()->GetFloatingRect(officialToolbar()->getImpl()->getFrameWindow());
    EXPECT_EQ(placed.left, 481);
    EXPECT_EQ(placed.top, 273);
    EXPECT_EQ(placed.right - placed.left, size.cx);
    EXPECT_EQ(placed.bottom - placed.top, size.cy);
    ICUIFrame* frame = GetCUIFrameMgr()->GetICUIFrame(TOOLBAR_NAME);
    ASSERT_NE(frame, nullptr);
    // The flag keeps 3ds Max from saving the frame with its own interface; the plug-in writes the
    // layout file itself.
    EXPECT_NE(frame->GetPosType() & CUI_DONT_SAVE, 0u);
    ReleaseICUIFrame(frame);
    // Before it was brought up to date the toolbar counted as the first version.
    EXPECT_EQ(savedVersion(), Optional<String>(u"0"));

    closeMax();
    EXPECT_TRUE(std::filesystem::exists(layoutPath()));
    EXPECT_EQ(savedVersion(), Optional<String>(u"20200619"));
    // The version must have reached the settings file on disk, not just the map in memory.
    std::ifstream settings(MaxEnvironment::instance()->getUiStateFilePath().nativeStr().asUtf8());
    const std::string settingsText((std::istreambuf_iterator<char>(settings)), {});
    EXPECT_NE(settingsText.find("20200619"), std::string::npos);

    // The next session reads the layout back and adds nothing.
    restartLibrary();
    startMax();
    EXPECT_THAT(buttonIds(), ElementsAreArray(ALL_BUTTONS));
    closeMax();
}

TEST_F(ToolbarTest, BigImagesMakeBigButtons) {
    GetCUIFrameMgr()->SetImageSize(24);
    startMax();
    ICustToolbar* bar = toolbar();
    ASSERT_NE(bar, nullptr);
    const SIZE size = bar->GetFloatingCUIToolbarSize(TRUE);
    // Each button is now 32 wide, which makes 484 in all.
    EXPECT_EQ(size.cx, 4 + 15 * 32);
    EXPECT_EQ(size.cy, 31 + 4);
    ReleaseICustToolbar(bar);
    // The image size is shared by the process, so the small size is put back for the other tests.
    GetCUIFrameMgr()->SetImageSize(16);
    closeMax();
}

TEST_F(ToolbarTest, TheEmptyFirstLayoutIsRebuiltToTheCurrentOne) {
    // Version 0 had no buttons, so an empty layout of that version is one the user never changed,
    // and it may be replaced by the current one.
    writeLayout(layoutWith(""));
    MaxEnvironment::instance()->getUiStates()[UiStateId::TOOLBAR_VERSION] = u"0";
    startMax();
    EXPECT_THAT(buttonIds(), ElementsAreArray(ALL_BUTTONS));
    closeMax();
}

TEST_F(ToolbarTest, AUsersLayoutStaysWhenItsVersionIsCurrent) {
    // Fewer buttons, in an order of their own. With the current version stored there is nothing to
    // bring up to date, so neither the missing buttons nor the usual order may come back, not even
    // after a save and a reload.
    writeLayout(layoutWith(button(12) + button(3) + button(0)));
    MaxEnvironment::instance()->getUiStates()[UiStateId::TOOLBAR_VERSION] = u"20200619";
    startMax();
    EXPECT_THAT(buttonIds(), ElementsAreArray({12, 3, 0}));
    closeMax();
    restartLibrary();
    startMax();
    EXPECT_THAT(buttonIds(), ElementsAreArray({12, 3, 0}));
    closeMax();
}

TEST_F(ToolbarTest, ADeletedToolbarLosesItsLayoutFile) {
    startMax();
    closeMax();
    ASSERT_TRUE(std::filesystem::exists(layoutPath()));
    restartLibrary();
    startMax();
    // The user deletes the toolbar: its frame goes away.
    destroyToolbarFrames();
    closeMax();
    EXPECT_FALSE(std::filesystem::exists(layoutPath()));
}

TEST_F(ToolbarTest, ALayoutFileTheReaderRefusesIsLeftAsItIs) {
    const std::string whole = layoutWith(button(3));
    // Past the reader's nesting limit of 256 levels.
    std::string deep;
    for (int i = 0; i < 300; ++i) {
        deep = "<g>" + deep + "</g>";
    }
    const std::string nested = layoutWith(deep);
    std::string huge = layoutWith(button(3));
    // Adds 16777216 spaces after the closing tag. The text stays well-formed XML, so only its size
    // can make the reader refuse it.
    huge.append(size_t(16) << 20, ' ');
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"nested past the limit", nested},
        {"over 16 MB", huge},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // Closes the toolbar of the case before, which would otherwise still be there when this
        // layout is to be read.
        destroyToolbarFrames();
        writeLayout(text);
        restartLibrary();
        startMax();
        closeMax();
        std::ifstream in(layoutPath(), std::ios::binary);
        const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Compared as a bool, so that a failure does not print 16 MB of text.
        EXPECT_TRUE(after == text) << "the refused layout was overwritten";
    }
}

TEST_F(ToolbarTest, ANetworkRenderServerMakesNoToolbar) {
    GetCOREInterface()->SetNetServer(TRUE);
    startMax();
    // The toolbar object exists on a server too; only its window part is not made, and so shutdown
    // has no layout to save.
    ASSERT_TRUE(officialToolbar());
    EXPECT_EQ(officialToolbar()->getImpl(), nullptr);
    closeMax();
    EXPECT_FALSE(std::filesystem::exists(layoutPath()));
}

TEST_F(ToolbarTest, TheLegacyToolbarIsHiddenWhenTheLayoutIsLoaded) {
    HWND legacy = CreateCUIFrameWindow(nullptr, L"Vantor Official Toolbar", 0, 0, 0, 0);
    BroadcastNotification(178);
    ICUIFrame* frame = GetICUIFrame(legacy);
    ASSERT_NE(frame, nullptr);
    // Hidden but not destroyed: the frame can still be looked up.
    EXPECT_TRUE(frame->IsHidden());
    EXPECT_FALSE(frame->GetSystemWindow());
    ReleaseICUIFrame(frame);
    // The fixture closes only frames of the current toolbar's name, so this one has to go here.
    DestroyWindow(legacy);
}

TEST_F(ToolbarTest, OnlyTheExactTextOfAKnownVersionCounts) {
    // A leading space or zero would still parse to 20200619, yet such text is refused, and so is
    // 123, a number that is no known version.
    const std::pair<const char16_t*, Optional<i32>> cases[] = {
        {u"20200619", 20200619}, {u"0", 0},          {u" 20200619", std::nullopt},
        {u"020200619", std::nullopt}, {u"123", std::nullopt}, {u"", std::nullopt},
    };
    VantorToolbarSaveCallbacks callbacks;
    for (const auto& [text, expected] : cases) {
        MaxEnvironment::instance()->getUiStates()[UiStateId::TOOLBAR_VERSION] = String(text);
        EXPECT_EQ(callbacks.loadSavedVersion(), expected) << String(text).asUtf8();
    }
    MaxEnvironment::instance()->getUiStates().erase(UiStateId::TOOLBAR_VERSION);
    EXPECT_EQ(callbacks.loadSavedVersion(), std::nullopt);
}

TEST(ToolbarLayoutTest, TheLayoutFileMatchesOnlyTheExactBaseline) {
    TestFolder folder;
    const Stack<i32> baseline{0, 1, 2};
    const auto layout = [](const std::string& items, const std::string& name = "Bar") {
        return "<ADSK_CUI><CUIWindows><Window name=\"" + name + "\"><Items>" + items +
               "</Items></Window></CUIWindows></ADSK_CUI>";
    };
    const auto item = [](const int id, const std::string& table = "572340868",
                         const std::string& type = "CTB_MACROBUTTON") {
        return "<Item type=\"" + type + "\" actionID=\"" + std::to_string(id) + "\" actionTableID=\"" + table + "\"/>";
    };
    const std::string exact = item(0) + item(1) + item(2);
    // The order, the table id and the item type all have to agree with the baseline, and the
    // window must have the right name. Of two windows with the same name the later one decides:
    // the exact items followed by a shorter list do not match, the other way round they do.
    const std::pair<std::string, bool> cases[] = {
        {layout(exact), true},
        {layout(item(1) + item(0) + item(2)), false},
        {layout(item(0) + item(1) + item(2, "572340869")), false},
        {layout(item(0) + item(1) + item(2, "x")), false},
        {layout(item(0) + item(1) + item(2, "572340868", "CTB_SEPARATOR")), false},
        {"<ADSK_CUI><CUIWindows><Window name=\"Bar\"/></CUIWindows></ADSK_CUI>", false},
        {layout(exact, "Other"), false},
        {"<ADSK_CUI><CUIWindows><Window name=\"Bar\"><Items>" + exact + "</Items></Window><Window name=\"Bar\"><Items>" +
             item(0) + "</Items></Window></CUIWindows></ADSK_CUI>",
         false},
        {"<ADSK_CUI><CUIWindows><Window name=\"Bar\"><Items>" + item(0) + "</Items></Window><Window name=\"Bar\"><Items>" +
             exact + "</Items></Window></CUIWindows></ADSK_CUI>",
         true},
        {"<ADSK_CUI><CUIWindows>", false},
    };
    for (const auto& [text, matches] : cases) {
        folder.write("bar.cuix", text);
        EXPECT_EQ(readCuixLayoutMatches(folder.path("bar.cuix"), u"Bar", baseline, 572340868), matches) << text;
    }
    // A missing file and an empty path count as no match instead of an error.
    EXPECT_FALSE(readCuixLayoutMatches(folder.path("missing.cuix"), u"Bar", baseline, 572340868));
    EXPECT_FALSE(readCuixLayoutMatches(Io::Path(), u"Bar", baseline, 572340868));
}

TEST(ToolbarLayoutTest, TheJournalReplaysTheVersionsBetween) {
    const VantorToolbarLayoutVersioning versioning;
    // Replaying from version 0 starts with an empty baseline, so the fifteen items all count as
    // added.
    const ToolbarJournal fromFirst(versioning, 0);
    EXPECT_TRUE(fromFirst.baseline().empty());
    EXPECT_EQ(fromFirst.items().size(), 15);
    EXPECT_TRUE(fromFirst.wasAdded(14));
    // From the current version the fifteen items are the baseline itself and nothing counts as
    // added.
    const ToolbarJournal fromCurrent(versioning, 20200619);
    EXPECT_EQ(fromCurrent.baseline().size(), 15);
    EXPECT_FALSE(fromCurrent.wasAdded(3));
    ToolbarJournal journal(versioning, 0);
    // Item 3 is already in the journal, so false means that it is not new; it is still found at
    // position 0, the one asked for. Item 99 is new and lands behind it at 1.
    EXPECT_FALSE(journal.addItem(3, 0));
    EXPECT_TRUE(journal.addItem(99, 1));
    EXPECT_EQ(journal.findItem(3), Optional<i32>(0));
    EXPECT_EQ(journal.findItem(99), Optional<i32>(1));
    EXPECT_EQ(journal.findItem(100), std::nullopt);
}

} // namespace
} // namespace Tulmar::Vantor
