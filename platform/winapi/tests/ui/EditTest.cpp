/*
 * Drives edit and static controls through window messages and checks their text, their style bits
 * and the WM_COMMAND messages the parent receives. The fixture makes one parent window per test,
 * and the tests put their controls on it. Tests that count notifications empty the message record
 * first, so that only the action under test shows up in it.
 */
#include "UiTestSupport.h"

#include <string>

namespace {

class EditTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        dialog = createWindow();
    }
    HWND dialog = nullptr;
};

TEST_F(EditTest, TypingNeedsAnEnabledWritableEditAndNotifiesTheChange) {
    const HWND edit = createControl(WC_EDITW, dialog, 9);
    // Emptied after the control exists, so the count of one below covers the typing alone: three
    // characters arrive as one change.
    received().clear();
    EXPECT_TRUE(WinApiStandIn_typeText(edit, L"abc"));
    ASSERT_EQ(receivedOf(WM_COMMAND).size(), 1u);
    // The low word is the control id and the high word the notification code.
    EXPECT_EQ(receivedOf(WM_COMMAND)[0].wParam, MAKEWPARAM(9, EN_CHANGE));

    struct Case {
        const char* what;
        void (*change)(HWND);
    };
    const Case cases[] = {
        {"read-only", [](const HWND window) { SendMessageW(window, EM_SETREADONLY, TRUE, 0); }},
        {"disabled", [](const HWND window) { EnableWindow(window, FALSE); }},
    };
    for (const Case& c : cases) {
        const HWND other = createControl(WC_EDITW, dialog, 10);
        SetWindowTextW(other, L"kept");
        c.change(other);
        // Setting the text and changing the state may record messages too, so the record is
        // emptied only just before the typing that must leave none.
        received().clear();
        EXPECT_FALSE(WinApiStandIn_typeText(other, L"typed")) << c.what;
        wchar_t text[16] = {};
        GetWindowTextW(other, text, 16);
        EXPECT_EQ(std::wstring(text), L"kept") << c.what;
        EXPECT_TRUE(receivedOf(WM_COMMAND).empty()) << c.what;
        DestroyWindow(other);
    }
}

TEST_F(EditTest, ReadOnlyIsAStyleBitProgramsCanStillWriteThrough) {
    const HWND edit = createControl(WC_EDITW, dialog, 9, ES_MULTILINE | ES_READONLY);
    EXPECT_TRUE(SetWindowTextW(edit, L"statistics")) << "the program sets the text of a read-only edit";
    EXPECT_TRUE(SendMessageW(edit, EM_SETREADONLY, FALSE, 0));
    EXPECT_FALSE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY);
    SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
    EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY);
}

TEST_F(EditTest, LinesAreCountedAndTheVerticalScrollBarToggled) {
    const HWND multi = createControl(WC_EDITW, dialog, 1, ES_MULTILINE | ES_READONLY);
    const HWND single = createControl(WC_EDITW, dialog, 2);
    struct Case {
        const wchar_t* text;
        LRESULT lines;
    };
    // The count is the number of line breaks plus one: "a\r\n" gives 2 because the empty piece
    // after the last break is a line, and an empty text gives 1. The single-line control stays at
    // 1 for the same texts.
    for (const Case& c : {Case{L"", 1}, Case{L"one", 1}, Case{L"a\r\nb\r\nc", 3}, Case{L"a\r\n", 2}}) {
        SetWindowTextW(multi, c.text);
        SetWindowTextW(single, c.text);
        EXPECT_EQ(SendMessageW(multi, EM_GETLINECOUNT, 0, 0), c.lines);
        EXPECT_EQ(SendMessageW(single, EM_GETLINECOUNT, 0, 0), 1);
    }
    EXPECT_TRUE(ShowScrollBar(multi, SB_VERT, TRUE));
    EXPECT_TRUE(GetWindowLongPtrW(multi, GWL_STYLE) & WS_VSCROLL);
    EXPECT_FALSE(GetWindowLongPtrW(multi, GWL_STYLE) & WS_HSCROLL);
    EXPECT_TRUE(ShowScrollBar(multi, SB_BOTH, FALSE));
    EXPECT_FALSE(GetWindowLongPtrW(multi, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
    // The two successful ShowScrollBar calls make up the count, so it is read before the refused
    // call below.
    EXPECT_EQ(WinApiStandIn_touchCount(multi, WinApiStandIn_State::STYLE), 2);
    EXPECT_FALSE(ShowScrollBar(multi, 7, TRUE));
}

TEST_F(EditTest, FocusChangesAreNotifiedToTheParent) {
    const HWND first = createControl(WC_EDITW, dialog, 1);
    const HWND second = createControl(WC_EDITW, dialog, 2);
    received().clear();
    SetFocus(first);
    SetFocus(second);
    std::vector<WPARAM> commands;
    for (const Received& r : receivedOf(WM_COMMAND)) {
        commands.push_back(r.wParam);
    }
    // The order matters: the edit losing the focus reports before the one gaining it.
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(1, EN_SETFOCUS), MAKEWPARAM(1, EN_KILLFOCUS),
                                             MAKEWPARAM(2, EN_SETFOCUS)}));
}

TEST_F(EditTest, StaticTextKeepsItsText) {
    const HWND label = CreateWindowExW(0, WC_STATICW, L"Quality:", WS_CHILD | SS_RIGHT, 0, 0, 40, 10, dialog, HMENU(5),
                                       nullptr, nullptr);
    wchar_t text[16] = {};
    EXPECT_EQ(GetDlgItemTextW(dialog, 5, text, 16), 8u);
    EXPECT_EQ(std::wstring(text), L"Quality:");
    // Compared with the whole value because the alignment of a static control is a number in the
    // low style bits, not a flag of its own.
    EXPECT_EQ(GetWindowLongPtrW(label, GWL_STYLE) & SS_RIGHT, SS_RIGHT);
}

} // namespace
