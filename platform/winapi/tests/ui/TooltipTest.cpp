/*
 * Checks the tooltip control through its TTM_ messages: adding, updating and deleting tools, where
 * their texts come from, the delays and the maximum width. The fixture creates a dialog, a button
 * in it and a tooltip that has no tools until a test adds one. toolFor() builds the record that
 * names a tool, and textOf() sends such a record to read the text back.
 */
#include "UiTestSupport.h"

#include <string>

namespace {

class TooltipTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        dialog = createWindow();
        control = createControl(WC_BUTTONW, dialog, 7);
        tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, nullptr, nullptr);
        ASSERT_NE(tooltip, nullptr);
    }

    /// The record a dialog fills for one of its controls.
    TOOLINFOW toolFor(const HWND window, const wchar_t* text) const {
        TOOLINFOW info{};
        info.cbSize = sizeof(TOOLINFOW);
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS | TTF_TRANSPARENT;
        info.hwnd = dialog;
        // TTF_IDISHWND makes uId a window handle instead of a number, so a tool is named by the
        // dialog and its control together.
        info.uId = UINT_PTR(window);
        // The field is a writable pointer because TTM_GETTEXTW stores through it; a literal may go
        // only into records whose text is just read.
        info.lpszText = const_cast<LPWSTR>(text);
        return info;
    }
    std::wstring textOf(const HWND window) const {
        // Zeroed first, so a tool without a text, or an unknown one, reads as an empty string if
        // nothing is written. The 80 passed below counts characters, not bytes.
        wchar_t buffer[80] = {};
        TOOLINFOW info = toolFor(window, buffer);
        SendMessageW(tooltip, TTM_GETTEXTW, 80, LPARAM(&info));
        return buffer;
    }
    LRESULT delay(const WPARAM which) const { return SendMessageW(tooltip, TTM_GETDELAYTIME, which, 0); }

    HWND dialog = nullptr;
    HWND control = nullptr;
    HWND tooltip = nullptr;
};

TEST_F(TooltipTest, ToolsKeepTheirTextsUntilUpdated) {
    TOOLINFOW info = toolFor(control, L"Line one\r\nline two");
    ASSERT_TRUE(SendMessageW(tooltip, TTM_ADDTOOLW, 0, LPARAM(&info)));
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(textOf(control), L"Line one\r\nline two");

    info.lpszText = const_cast<LPWSTR>(L"Changed");
    SendMessageW(tooltip, TTM_UPDATETIPTEXTW, 0, LPARAM(&info));
    EXPECT_EQ(textOf(control), L"Changed");

    TOOLINFOW read = toolFor(control, nullptr);
    ASSERT_TRUE(SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, LPARAM(&read)));
    // The three flags set by toolFor(): 0x001 | 0x010 | 0x100.
    EXPECT_EQ(read.uFlags, 0x111u);

    const HWND other = createControl(WC_BUTTONW, dialog, 8);
    TOOLINFOW unknown = toolFor(other, L"ignored");
    SendMessageW(tooltip, TTM_UPDATETIPTEXTW, 0, LPARAM(&unknown));
    EXPECT_FALSE(SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, LPARAM(&unknown))) << "updating adds no tool";
    EXPECT_EQ(textOf(control), L"Changed");

    SendMessageW(tooltip, TTM_DELTOOLW, 0, LPARAM(&info));
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST_F(TooltipTest, TextsComeCopiedOrFromAStringResource) {
    const HINSTANCE module = WinApiStandIn_RegisterModule(L"TooltipTexts.dll", nullptr);
    ASSERT_TRUE(WinApiStandIn_AddStringResource(module, 2289, L"From the table"));
    std::wstring owned = L"Owned by the caller";
    TOOLINFOW copied = toolFor(control, owned.c_str());
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, LPARAM(&copied));
    // Overwrites the characters in place at the same length, so a tooltip that had kept the
    // pointer would now show only x's.
    owned.assign(owned.size(), L'x');
    EXPECT_EQ(textOf(control), L"Owned by the caller");

    const HWND other = createControl(WC_BUTTONW, dialog, 8);
    // MAKEINTRESOURCEW stores the number 2289 in the pointer itself, so it must not be read as a
    // text address; hinst names the module whose string is loaded.
    TOOLINFOW fromResource = toolFor(other, MAKEINTRESOURCEW(2289));
    fromResource.hinst = module;
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, LPARAM(&fromResource));
    EXPECT_EQ(textOf(other), L"From the table");
    WinApiStandIn_RemoveFakeModule(module);
}

TEST_F(TooltipTest, ARecordThatIsTooShortIsRefused) {
    TOOLINFOW info = toolFor(control, L"x");
    // A record of 20 bytes would end before lpszText, so its text could not be read.
    info.cbSize = 20;
    EXPECT_FALSE(SendMessageW(tooltip, TTM_ADDTOOLW, 0, LPARAM(&info)));
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 0);
    EXPECT_FALSE(SendMessageW(tooltip, TTM_ADDTOOLW, 0, 0));
}

TEST_F(TooltipTest, DelaysSwitchTipsOnAndOffAndReset) {
    EXPECT_EQ(delay(TTDT_INITIAL), 500);
    EXPECT_EQ(delay(TTDT_AUTOPOP), 5000);
    struct Case {
        const char* what;
        int autopop;
        int initial;
        LRESULT expectedAutopop;
        LRESULT expectedInitial;
    };
    // Both rows run on the same tooltip, so the second starts from the delays that the first has
    // left.
    const Case cases[] = {
        {"tips off", 0, 32767, 0, 32767},
        {"tips on: the initial delay back to its default", 32767, -1, 32767, 500},
    };
    for (const Case& c : cases) {
        SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(c.autopop, 0));
        // Passed whole, since MAKELPARAM would turn -1 into 65535 and the request for the default
        // would be lost.
        SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, c.initial);
        EXPECT_EQ(delay(TTDT_AUTOPOP), c.expectedAutopop) << c.what;
        EXPECT_EQ(delay(TTDT_INITIAL), c.expectedInitial) << c.what;
    }
    // One value sets all three delays: 200 becomes the initial delay, ten times that the autopop
    // delay and a fifth of it the reshow delay. A negative value goes back to the defaults, 500,
    // 5000 and 100.
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 200);
    EXPECT_EQ(delay(TTDT_INITIAL), 200);
    EXPECT_EQ(delay(TTDT_AUTOPOP), 2000);
    EXPECT_EQ(delay(TTDT_RESHOW), 40);
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, -1);
    EXPECT_EQ(delay(TTDT_AUTOPOP), 5000);
    EXPECT_EQ(delay(TTDT_RESHOW), 100);
}

TEST_F(TooltipTest, TheMaximumTipWidthIsKept) {
    // The answer is the previous width, with -1 for no limit, so the last call below returns 300
    // and not 200.
    EXPECT_EQ(SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 300), -1) << "no limit before";
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETMAXTIPWIDTH, 0, 0), 300);
    EXPECT_EQ(SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 200), 300);
}

} // namespace
