/*
 * Tests the tooltips on a real dialog with a button and an edit control, reading the results back
 * from the tooltip windows through Win32 messages. The holder is attached to the dialog first and
 * then given texts by control id; it makes a window at the first text for a control and reuses it
 * later. Switching off keeps the windows and only changes their delays, so most checks compare
 * delay times. A helper finds newly made windows by their handles, since the holder does not hand
 * them out.
 */
#include "UiTestSupport.h"

#include "VantorMaxShared/scatter/ControlTooltips.h"

#include <string>
#include <utility>

using namespace UiTest;
using Tulmar::String;
using Tulmar::Scatter::ControlTooltips;

namespace {

enum : int { DIALOG = 600, FIRST = 4001, SECOND };

class ControlTooltipsTest : public UiTestBase {
protected:
    void SetUp() override {
        UiTestBase::SetUp();
        addDialog(DIALOG, {control(FIRST, WC_BUTTONW), control(SECOND, WC_EDITW)});
        // The dialog procedure only answers WM_INITDIALOG and leaves the other messages to the
        // default handling.
        dialog = CreateDialogParamW(
            module(), MAKEINTRESOURCEW(DIALOG), MaxStandIn::commandPanelRollup()->GetHwnd(),
            [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; }, 0);
        ASSERT_NE(dialog, nullptr);
    }

    /// Adds the tooltip and answers the tooltip windows made meanwhile (window handles grow and are never
    /// reused, and only a tooltip window counts tools).
    std::vector<HWND> add(ControlTooltips& tooltips, const int id, const char16_t* text) const {
        // Two marker windows enclose the call. Handles strictly between them belong to windows
        // made meanwhile: markers 10 and 13 would leave 11 and 12 to be asked.
        HWND before = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, module(), nullptr);
        tooltips.addTooltip(id, String(text));
        HWND after = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, module(), nullptr);
        std::vector<HWND> made;
        for (UINT_PTR h = UINT_PTR(before) + 1; h < UINT_PTR(after); ++h) {
            if (IsWindow(HWND(h)) && SendMessageW(HWND(h), TTM_GETTOOLCOUNT, 0, 0) > 0) {
                made.push_back(HWND(h));
            }
        }
        return made;
    }
    std::wstring textOf(HWND tooltip, const int id) const {
        wchar_t buffer[128] = {};
        TOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.hwnd = dialog;
        // A tool is found by the pair of owner window and id. These tools are registered with
        // TTF_IDISHWND, so the id is the control's window handle and not its dialog id.
        info.uId = UINT_PTR(GetDlgItem(dialog, id));
        info.lpszText = buffer;
        // The 128 is the size of the buffer in characters. The buffer starts zeroed, so it reads
        // as an empty text when nothing is written.
        SendMessageW(tooltip, TTM_GETTEXTW, 128, LPARAM(&info));
        return buffer;
    }

    HWND dialog = nullptr;
};

TEST_F(ControlTooltipsTest, EachControlGetsOneMultiLineTooltipWindow) {
    ControlTooltips tooltips;
    tooltips.attach(dialog, module());
    const std::vector<HWND> made = add(tooltips, FIRST, u"Two\nlines");
    ASSERT_EQ(made.size(), 1u);
    HWND tooltip = made[0];
    EXPECT_EQ(textOf(tooltip, FIRST), L"Two\r\nlines") << "a line feed is sent as carriage return and line feed";
    // A tooltip window breaks lines only once a maximum width is set, so this width is what makes
    // the two lines possible.
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETMAXTIPWIDTH, 0, 0), 300);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 32767);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500) << "the default";
    EXPECT_EQ(GetWindowLongPtrW(tooltip, GWL_STYLE) & (WS_POPUP | TTS_ALWAYSTIP), LONG_PTR(WS_POPUP | TTS_ALWAYSTIP));
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = dialog;
    info.uId = UINT_PTR(GetDlgItem(dialog, FIRST));
    // The window finds the tool by hwnd and uId and fills in the remaining fields, which are
    // checked below.
    ASSERT_TRUE(SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, LPARAM(&info)));
    EXPECT_EQ(info.uFlags, UINT(TTF_IDISHWND | TTF_SUBCLASS | TTF_TRANSPARENT));
    EXPECT_EQ(info.hinst, module());

    // Adding a text to a control that already has a tooltip replaces the text in place, and so no
    // new window appears.
    EXPECT_TRUE(add(tooltips, FIRST, u"Second").empty()) << "the same control keeps its window";
    EXPECT_EQ(textOf(tooltip, FIRST), L"Second");
    EXPECT_EQ(add(tooltips, SECOND, u"").size(), 1u) << "another control, even with an empty text";
    EXPECT_TRUE(add(tooltips, 4999, u"Nowhere").empty()) << "no such control";
}

TEST_F(ControlTooltipsTest, AttachingAgainStartsOver) {
    ControlTooltips tooltips;
    tooltips.attach(dialog, module());
    ASSERT_EQ(add(tooltips, FIRST, u"One").size(), 1u);
    // Attaching clears the holder even for the same dialog, so the control that had a window gets
    // a new one.
    tooltips.attach(dialog, module());
    EXPECT_EQ(add(tooltips, FIRST, u"Two").size(), 1u) << "the earlier entries are forgotten";
}

TEST_F(ControlTooltipsTest, SwitchingSilencesAndRestoresEveryTooltipThroughItsDelays) {
    ControlTooltips tooltips;
    tooltips.attach(dialog, module());
    // Switched off before the first tooltip exists, so the state has to be remembered and applied
    // to windows made later.
    tooltips.setTooltipsEnabled(false);
    EXPECT_FALSE(tooltips.tooltipsEnabled()) << "an empty holder only stores the state";
    const std::vector<HWND> first = add(tooltips, FIRST, u"One\nTwo");
    ASSERT_EQ(first.size(), 1u);
    const auto delays = [](HWND tooltip) {
        return std::pair(SendMessageW(tooltip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0),
                         SendMessageW(tooltip, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
    };
    // Off means a display time of 0 and the long wait of 32767 ms before showing, the normal pair
    // being 32767 and 500.
    EXPECT_EQ(delays(first[0]), std::pair(LRESULT(0), LRESULT(32767))) << "a tooltip added while off is silent";
    tooltips.setTooltipsEnabled(true);
    const std::vector<HWND> second = add(tooltips, SECOND, u"Three");
    ASSERT_EQ(second.size(), 1u);
    // The first window was made while off and gets its delays back from the switch; the second was
    // made while on and has them from the start.
    for (HWND tooltip : {first[0], second[0]}) {
        EXPECT_EQ(delays(tooltip), std::pair(LRESULT(32767), LRESULT(500)));
    }
    tooltips.setTooltipsEnabled(false);
    for (HWND tooltip : {first[0], second[0]}) {
        EXPECT_EQ(delays(tooltip), std::pair(LRESULT(0), LRESULT(32767))) << "every window, none re-created";
    }
    // The holder keeps the text in its converted form, with carriage return and line feed. An id
    // without a tooltip gives an empty text.
    EXPECT_EQ(tooltips.textOf(FIRST), String(u"One\r\nTwo")) << "the shown text is kept";
    EXPECT_EQ(tooltips.textOf(4999), String());
}

} // namespace
