#include <maxsdk/CUI.h>

#include <winapi/UiStandIn.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// In decimal this is 572340868, the form in which the layout files and the expected texts below
// give it.
constexpr long TABLE = 0x221D3A84;

class CuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        WinApiStandIn_reset();
        // Process id and test name together keep tests that run at the same time out of each
        // other's directory.
        dir =
            std::filesystem::temp_directory_path() / ("cui-test-" + std::to_string(::getpid()) +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        WinApiStandIn_reset();
    }
    std::wstring file(const char* name) const { return (dir / name).wstring(); }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be read right away.
    void writeFile(const char* name, const std::string& text) const { std::ofstream(dir / name) << text; }
    std::string readFile(const char* name) const {
        std::stringstream text;
        text << std::ifstream(dir / name).rdbuf();
        return text.str();
    }

    /// A frame named `name` with a linked toolbar of `buttons` macro buttons (action ids 0, 1, ...).
    HWND makeToolbar(const MCHAR* name, const int buttons, ICustToolbar** toolbarOut = nullptr) {
        // The frame comes first because the toolbar is created as its child and then linked to it.
        // The linking is what makes the toolbar the frame's content.
        HWND frame = CreateCUIFrameWindow(nullptr, name, 0, 0, 0, 0);
        HWND content = CreateWindowExW(0, CUSTTOOLBARWINDOWCLASS, name, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame,
                                       nullptr, nullptr, nullptr);
        ICustToolbar* toolbar = GetICustToolbar(content);
        toolbar->LinkToCUIFrame(frame, nullptr);
        for (int i = 0; i < buttons; ++i) {
            const std::wstring label = L"Action " + std::to_wstring(i);
            // The tooltip contains &, < and > on purpose, so that writing a layout has to escape
            // them.
            MacroButtonData data(TABLE, i, label.c_str(), L"Tip & <more>");
            data.SetImageName(L"Icons");
            toolbar->AddTool(ToolMacroItem(CTB_MACROBUTTON, data, 23, 22), -1);
        }
        // A caller that asks for the toolbar takes over the duty to release it; otherwise it is
        // released here.
        if (toolbarOut) {
            *toolbarOut = toolbar;
        } else {
            ReleaseICustToolbar(toolbar);
        }
        return frame;
    }

    std::filesystem::path dir;
};

TEST_F(CuiTest, ALayoutWrittenAndReadBackKeepsItsButtons) {
    HWND frame = makeToolbar(L"Vantor Renderer Official Toolbar", 3);
    ICUIFrame* cui = GetICUIFrame(frame);
    cui->SetPosType(95);
    ASSERT_TRUE(cui->WriteConfig(file("layout.cuix").c_str()));
    const std::string text = readFile("layout.cuix");
    EXPECT_NE(text.find("<Window name=\"Vantor Renderer Official Toolbar\" posType=\"95\""), std::string::npos) << text;
    EXPECT_NE(
        text.find("type=\"CTB_MACROBUTTON\" width=\"23\" height=\"22\" actionID=\"2\" actionTableID=\"572340868\""),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("tooltip=\"Tip &amp; &lt;more&gt;\""), std::string::npos) << "texts are escaped";
    ReleaseICUIFrame(cui);

    // A new session: a fresh frame of the same name reads the layout into a toolbar of its own.
    HWND again = CreateCUIFrameWindow(nullptr, L"Vantor Renderer Official Toolbar", 0, 0, 0, 0);
    ICUIFrame* read = GetICUIFrame(again);
    // A new frame has no content, so the toolbar found after ReadConfig can only have been made
    // from the file.
    EXPECT_EQ(read->GetContentHandle(), nullptr);
    ASSERT_TRUE(read->ReadConfig(file("layout.cuix").c_str(), TRUE));
    EXPECT_EQ(read->GetPosType(), 95u);
    ICustToolbar* toolbar = GetICustToolbar(read->GetContentHandle());
    ASSERT_NE(toolbar, nullptr);
    ASSERT_EQ(toolbar->GetNumItems(), 3);
    const MacroButtonData* last = toolbar->GetMacroButtonData(2);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->tableId, TABLE);
    EXPECT_EQ(last->cmdId, 2);
    EXPECT_EQ(last->label, MSTR(L"Action 2"));
    // The escaped characters must come back as plain ones, not as entities.
    EXPECT_EQ(last->tooltip, MSTR(L"Tip & <more>"));
    EXPECT_EQ(last->imageName, MSTR(L"Icons"));
    ReleaseICustToolbar(toolbar);
    ReleaseICUIFrame(read);
}

TEST_F(CuiTest, NestingBeyondTheReadersDepthIsRefusedWithoutExhaustingTheStack) {
    HWND frame = makeToolbar(L"Bar", 1);
    ICUIFrame* cui = GetICUIFrame(frame);
    // Puts depth levels of an unknown element inside an otherwise valid window entry, so nesting
    // is the one thing that differs between the two files.
    const auto nested = [](const int depth) {
        std::string text = "<ADSK_CUI><CUIWindows><Window name=\"Bar\"><Items/>";
        for (int i = 0; i < depth; ++i) {
            text += "<a>";
        }
        for (int i = 0; i < depth; ++i) {
            text += "</a>";
        }
        return text + "</Window></CUIWindows></ADSK_CUI>";
    };
    writeFile("deep.cuix", nested(250));
    // A depth of 250 has to pass, so the reader's limit may not be set below that, and 20000
    // levels must end in FALSE and not in a crash.
    EXPECT_TRUE(cui->ReadConfig(file("deep.cuix").c_str()));
    writeFile("deep.cuix", nested(20000));
    EXPECT_FALSE(cui->ReadConfig(file("deep.cuix").c_str()));
    ReleaseICUIFrame(cui);
}

TEST_F(CuiTest, WritingReplacesTheFileWholeInsteadOfCuttingItInPlace) {
    HWND frame = makeToolbar(L"Bar", 2);
    ICUIFrame* cui = GetICUIFrame(frame);
    writeFile("layout.cuix", "old layout");
    // A second name for the old file keeps seeing the old bytes only when the new ones went to a new file.
    std::filesystem::create_hard_link(dir / "layout.cuix", dir / "kept.cuix");
    ASSERT_TRUE(cui->WriteConfig(file("layout.cuix").c_str()));
    EXPECT_EQ(readFile("kept.cuix"), "old layout");
    EXPECT_NE(readFile("layout.cuix").find("<Window name=\"Bar\""), std::string::npos);
    ReleaseICUIFrame(cui);
}

TEST_F(CuiTest, ReadingTakesTheLastEntryOfTheNameAndSkipsWhatItCannotRead) {
    // "Bar" appears twice, and the entries differ in action id and hidden flag, so the checks
    // below can tell which one was used.
    writeFile("two.cuix", R"(<?xml version="1.0" encoding="utf-8"?>
<!-- saved by hand -->
<ADSK_CUI>
  <CUIWindows>
    <Window name="Bar"><Items><Item type="CTB_MACROBUTTON" actionID="9" actionTableID="1"/></Items></Window>
    <Window name="Other"><Items/></Window>
    <Window name="Bar" hidden="1">
      <Items>
        <Item type="CTB_MACROBUTTON" width="23" height="22" actionID="4" actionTableID="572340868"/>
        <Item type="CTB_MACROBUTTON" actionID="x4" actionTableID="572340868"/>
        <Item type="CTB_SEPARATOR" width="6" height="22"/>
        <Item type="CTB_SOMETHING"/>
        <Unknown/>
      </Items>
    </Window>
  </CUIWindows>
</ADSK_CUI>
)");
    HWND frame = CreateCUIFrameWindow(nullptr, L"Bar", 0, 0, 0, 0);
    ICUIFrame* cui = GetICUIFrame(frame);
    ASSERT_TRUE(cui->ReadConfig(file("two.cuix").c_str()));
    EXPECT_TRUE(cui->IsHidden());
    ICustToolbar* toolbar = GetICustToolbar(cui->GetContentHandle());
    // Of the five elements in the last entry, the button with id 4 and the separator remain. An id
    // of "x4" is no number, so its button is dropped and not read as 0 or 4.
    ASSERT_EQ(toolbar->GetNumItems(), 2) << "the broken button, the unknown type and the unknown element are skipped";
    EXPECT_EQ(toolbar->GetMacroButtonData(0)->cmdId, 4);
    // A separator takes up an index like a button does but has no macro data, so callers must
    // expect null here.
    EXPECT_EQ(toolbar->GetMacroButtonData(1), nullptr) << "a separator";
    ReleaseICustToolbar(toolbar);

    struct Case {
        const char* name;
        const char* text;
    };
    // Each text lacks one thing a layout needs. In "no entry" the window is called "bar", which
    // shows that names are matched with regard to case.
    const Case broken[] = {
        {"not xml", "hello"},
        {"unclosed", "<ADSK_CUI><CUIWindows><Window name=\"Bar\">"},
        {"mismatched", "<ADSK_CUI><CUIWindows></Window></CUIWindows></ADSK_CUI>"},
        {"other root", "<CUI><CUIWindows><Window name=\"Bar\"><Items/></Window></CUIWindows></CUI>"},
        {"no entry", "<ADSK_CUI><CUIWindows><Window name=\"bar\"><Items/></Window></CUIWindows></ADSK_CUI>"},
        {"bad entity", "<ADSK_CUI><CUIWindows><Window name=\"Bar&nope;\"/></CUIWindows></ADSK_CUI>"},
    };
    for (const Case& c : broken) {
        writeFile("broken.cuix", c.text);
        EXPECT_FALSE(cui->ReadConfig(file("broken.cuix").c_str())) << c.name;
    }
    EXPECT_FALSE(cui->ReadConfig(file("missing.cuix").c_str()));
    ReleaseICUIFrame(cui);
}

TEST_F(CuiTest, ToolbarsEditAndMeasureTheirItems) {
    ICustToolbar* toolbar = nullptr;
    HWND frame = makeToolbar(L"Tools", 4, &toolbar);
    // Both borders are turned off so that they add nothing to the height measured next.
    toolbar->SetTopBorder(FALSE);
    toolbar->SetBottomBorder(FALSE);
    SIZE size = toolbar->GetFloatingCUIToolbarSize(TRUE);
    // Four buttons of 23 make 92, plus 4 gives 96; the height is 22 plus 4, so 26.
    EXPECT_EQ(size.cx, 4 * 23 + 4);
    EXPECT_EQ(size.cy, 22 + 4);
    // Inserting at position 0 moves the others up, so the ids are now 9, 0, 1, 2, 3. Deleting two
    // from the start leaves 1, 2, 3.
    toolbar->AddTool(ToolMacroItem(CTB_MACROBUTTON, MacroButtonData(TABLE, 9, L"First"), 32, 31), 0);
    EXPECT_EQ(toolbar->GetMacroButtonData(0)->cmdId, 9);
    toolbar->DeleteTools(0, 2);
    EXPECT_EQ(toolbar->GetNumItems(), 3);
    EXPECT_EQ(toolbar->GetMacroButtonData(0)->cmdId, 1);
    // Starts at index 1 and takes the rest, so of 1, 2, 3 only the button with id 1 remains.
    toolbar->DeleteTools(1);
    EXPECT_EQ(toolbar->GetNumItems(), 1) << "without a count, to the end";
    toolbar->DeleteTools(5, 1); // outside: nothing
    EXPECT_EQ(toolbar->GetNumItems(), 1);
    ReleaseICustToolbar(toolbar);

    CUIFrameMgr* manager = GetCUIFrameMgr();
    EXPECT_EQ(manager->GetImageSize(), 16);
    // Looks up by name the frame that makeToolbar created, and the handle check confirms that it
    // is the same one.
    ICUIFrame* found = manager->GetICUIFrame(L"Tools");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetHwnd(), frame);
    EXPECT_EQ(found->GetContentType(), CUI_TOOLBAR);
    found->SetSystemWindow(FALSE);
    // Hiding the frame must reach the window itself, not just a flag in the interface.
    found->Hide(TRUE);
    EXPECT_FALSE(found->GetSystemWindow());
    EXPECT_FALSE(IsWindowVisible(frame));
    // Docked first, so that the floating position found afterwards is the result of a real change.
    manager->DockCUIWindow(frame, 4);
    // The rectangle is 96 wide and 26 high, the same size as measured above for four buttons.
    RECT at{510, 290, 606, 316};
    manager->FloatCUIWindow(frame, &at);
    EXPECT_EQ(found->GetCurPosition(), CUI_FLOATING);
    EXPECT_EQ(manager->GetFloatingRect(frame).left, 510);
    ReleaseICUIFrame(found);
    // An unknown name and a null window both give null, so callers have to check before using the
    // result.
    EXPECT_EQ(manager->GetICUIFrame(L"Missing"), nullptr);
    EXPECT_EQ(GetICUIFrame(nullptr), nullptr);
    EXPECT_EQ(GetICustToolbar(frame), nullptr) << "a frame is no toolbar";
}

} // namespace
