/*
 * Tests a report-style list view with check boxes: columns, rows, check and selection state, label
 * editing, and the WM_NOTIFY messages sent to its parent. makeView() builds a new parent and a
 * filled view and then empties the message record; the static helpers wrap the messages that read
 * or change rows. Tests that need the parent to reply, or to look at the view in the middle of a
 * notification, install a handler through answer() after the view exists.
 */
#include "UiTestSupport.h"

#include <string>

namespace {

// The check box is a state image number kept in bits 12 to 15 of the item state: 1 gives 0x1000
// for unchecked and 2 gives 0x2000 for checked.
constexpr UINT UNCHECKED = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT CHECKED = INDEXTOSTATEIMAGEMASK(2);

class ListViewTest : public UiTest {
protected:
    HWND makeView(const DWORD style = LVS_REPORT, const int rows = 3) {
        dialog = createWindow();
        const HWND view = createControl(WC_LISTVIEWW, dialog, 2337, style);
        // Switched on before any row is inserted, so that the rows get their unchecked image as
        // they are added.
        SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
        for (const wchar_t* title : {L"IP/Hostname", L"Resolved name"}) {
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.pszText = const_cast<wchar_t*>(title);
            column.cx = 100;
            // An index past the end appends, so the titles become columns 0 and 1 in the order
            // listed.
            SendMessageW(view, LVM_INSERTCOLUMNW, 99, LPARAM(&column));
        }
        for (int i = 0; i < rows; ++i) {
            std::wstring label = L"row" + std::to_wstring(i);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = i;
            item.pszText = label.data();
            SendMessageW(view, LVM_INSERTITEMW, 0, LPARAM(&item));
        }
        // Drops what building the view sent, so that tests counting notifications start from
        // nothing.
        received().clear();
        return view;
    }
    // Column 0 is the row's label. The message answers the number of characters copied without the
    // terminator, so a size of 3 leaves room for two.
    static std::wstring text(const HWND view, const int row, const int column, const int size = 32) {
        std::wstring buffer(size_t(size), L'\0');
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = size;
        buffer.resize(size_t(SendMessageW(view, LVM_GETITEMTEXTW, WPARAM(row), LPARAM(&item))));
        return buffer;
    }
    // Only the bits in `mask` change, to the values they have in `state`. A row of -1 applies the
    // change to all rows.
    static BOOL setState(const HWND view, const int row, const UINT state, const UINT mask) {
        LVITEMW item{};
        item.state = state;
        item.stateMask = mask;
        return BOOL(SendMessageW(view, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item)));
    }
    static std::vector<int> selected(const HWND view) {
        std::vector<int> rows;
        // The search begins after the row it is given, so -1 includes row 0 and passing the last
        // hit moves on. It ends when the answer is -1.
        for (LRESULT row = SendMessageW(view, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED); row >= 0;
             row = SendMessageW(view, LVM_GETNEXTITEM, WPARAM(row), LVNI_SELECTED)) {
            rows.push_back(int(row));
        }
        return rows;
    }
    // Lists the rows in the order they were notified and keeps repeats, so a row that changed
    // twice appears twice.
    static std::vector<int> changedItems() {
        std::vector<int> items;
        for (const Received& r : receivedOf(WM_NOTIFY)) {
            if (r.notifyCode == LVN_ITEMCHANGED) {
                items.push_back(r.item);
            }
        }
        return items;
    }

    HWND dialog = nullptr;
};

TEST_F(ListViewTest, ColumnsKeepTitleAndWidth) {
    const HWND view = makeView();
    wchar_t title[32] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = title;
    column.cchTextMax = 32;
    ASSERT_TRUE(SendMessageW(view, LVM_GETCOLUMNW, 1, LPARAM(&column)));
    EXPECT_EQ(std::wstring(title), L"Resolved name");
    EXPECT_EQ(column.cx, 100);
    EXPECT_TRUE(SendMessageW(view, LVM_SETCOLUMNWIDTH, 1, 170));
    EXPECT_EQ(SendMessageW(view, LVM_GETCOLUMNWIDTH, 1, 0), 170);
    EXPECT_FALSE(SendMessageW(view, LVM_GETCOLUMNW, 2, LPARAM(&column)));
}

TEST_F(ListViewTest, RowsHoldATextPerColumn) {
    const HWND view = makeView();
    LVITEMW item{};
    item.iSubItem = 1;
    item.pszText = const_cast<wchar_t*>(L"name1");
    ASSERT_TRUE(SendMessageW(view, LVM_SETITEMTEXTW, 1, LPARAM(&item)));
    EXPECT_EQ(text(view, 1, 0), L"row1");
    EXPECT_EQ(text(view, 1, 1), L"name1");
    EXPECT_EQ(text(view, 0, 1), L"") << "an unset sub-item is empty";
    EXPECT_EQ(text(view, 1, 1, 3), L"na") << "cut to the buffer with its terminator";

    item.iSubItem = 2;
    EXPECT_FALSE(SendMessageW(view, LVM_SETITEMTEXTW, 1, LPARAM(&item))) << "no such column";
    // Back to the label column, so that the refusal below is due to the row alone. The insertions
    // that follow reuse this item and need it to be 0 as well.
    item.iSubItem = 0;
    EXPECT_FALSE(SendMessageW(view, LVM_SETITEMTEXTW, 3, LPARAM(&item))) << "no such row";

    item.mask = LVIF_TEXT;
    item.iItem = 1;
    item.pszText = const_cast<wchar_t*>(L"between");
    EXPECT_EQ(SendMessageW(view, LVM_INSERTITEMW, 0, LPARAM(&item)), 1);
    // There are four rows after the insertion at 1, so an index of 50 becomes 4. The old row 1 is
    // now row 2 and has taken its "name1" along.
    item.iItem = 50;
    EXPECT_EQ(SendMessageW(view, LVM_INSERTITEMW, 0, LPARAM(&item)), 4) << "past the end appends";
    EXPECT_EQ(text(view, 2, 1), L"name1") << "sub-items move with their row";

    EXPECT_TRUE(SendMessageW(view, LVM_DELETEITEM, 1, 0));
    EXPECT_EQ(text(view, 1, 0), L"row1");
    EXPECT_FALSE(SendMessageW(view, LVM_DELETEITEM, 9, 0));
    EXPECT_TRUE(SendMessageW(view, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, CheckBoxesStartUncheckedAndChangesAreNotified) {
    const HWND view = makeView();
    EXPECT_EQ(UINT(SendMessageW(view, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK)), UNCHECKED);
    ASSERT_TRUE(setState(view, 1, CHECKED, LVIS_STATEIMAGEMASK));
    // Repeats the same state: the call succeeds again, but the list of changes below must hold the
    // row just once.
    ASSERT_TRUE(setState(view, 1, CHECKED, LVIS_STATEIMAGEMASK));
    EXPECT_EQ(UINT(SendMessageW(view, LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK)), CHECKED);
    EXPECT_EQ(changedItems(), (std::vector<int>{1})) << "only a real change is notified";

    ASSERT_TRUE(WinApiStandIn_clickListViewCheckBox(view, 1));
    EXPECT_EQ(UINT(SendMessageW(view, LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK)), UNCHECKED);
    EXPECT_FALSE(setState(view, 3, CHECKED, LVIS_STATEIMAGEMASK));
}

TEST_F(ListViewTest, SelectionByMessagesAndClicks) {
    struct Case {
        const char* what;
        DWORD style;
        std::vector<std::pair<int, bool>> clicks; // row, with Ctrl
        std::vector<int> selected;
    };
    // The second case selects 0, adds 2, adds 1 and then takes 0 out, which leaves 1 and 2. The
    // focus still goes to row 0, the last one clicked, although it is no longer selected.
    const Case cases[] = {
        {"plain clicks select one row", LVS_REPORT, {{0, false}, {2, false}}, {2}},
        {"ctrl-clicks add and remove", LVS_REPORT, {{0, false}, {2, true}, {1, true}, {0, true}}, {1, 2}},
    };
    for (const Case& c : cases) {
        const HWND view = makeView(c.style);
        for (const auto& [row, ctrl] : c.clicks) {
            EXPECT_TRUE(WinApiStandIn_clickListViewItem(view, row, ctrl)) << c.what;
        }
        EXPECT_EQ(selected(view), c.selected) << c.what;
        EXPECT_EQ(SendMessageW(view, LVM_GETSELECTEDCOUNT, 0, 0), LRESULT(c.selected.size())) << c.what;
        EXPECT_EQ(SendMessageW(view, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), c.clicks.back().first) << c.what;
        DestroyWindow(dialog);
    }

    const HWND single = makeView(LVS_REPORT | LVS_SINGLESEL);
    setState(single, 0, LVIS_SELECTED, LVIS_SELECTED);
    setState(single, 2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(selected(single), (std::vector<int>{2})) << "a single-selection view keeps one row selected";
    // Row 0 is notified when it is selected and again when it loses the selection, which is
    // reported before row 2 gains it.
    EXPECT_EQ(changedItems(), (std::vector<int>{0, 0, 2}));
    setState(single, -1, 0, LVIS_SELECTED);
    EXPECT_TRUE(selected(single).empty());
}

TEST_F(ListViewTest, TheStateIsFinalWhenTheParentHearsOfTheChange) {
    const HWND view = makeView(LVS_REPORT | LVS_SINGLESEL);
    // Done before the handler is installed, so `seen` records only the move from row 0 to row 1.
    setState(view, 0, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<std::vector<int>> seen;
    answer() = [&](const HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam) {
        if (message == WM_NOTIFY) {
            seen.push_back(selected(view));
        }
        return DefWindowProcW(window, message, wParam, lParam);
    };
    setState(view, 1, LVIS_SELECTED, LVIS_SELECTED);
    // The move sends two notifications, one for each row. Both times the view already reports row
    // 1 alone, so both rows must be updated before the first message goes out; notifying after
    // each single step would show an empty selection first.
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1}, {1}}));
}

TEST_F(ListViewTest, LabelEditingEndsAsTheParentAnswers) {
    struct Case {
        const char* what;
        const wchar_t* typed;
        LRESULT parentAnswer;
        std::wstring label;
    };
    // In the last case the parent would accept, yet the label stays: cancelling wins over the
    // parent's answer.
    const Case cases[] = {
        {"accepted", L"10.0.0.9", TRUE, L"10.0.0.9"},
        {"refused by the parent", L"10.0.0.9", FALSE, L"row1"},
        {"cancelled by the user", nullptr, TRUE, L"row1"},
    };
    for (const Case& c : cases) {
        const HWND view = makeView();
        // Only the end of the edit gets the case's answer. The start goes to the default
        // procedure, whose 0 lets the editing begin.
        answer() = [&](const HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam) -> LRESULT {
            if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_ENDLABELEDITW) {
                return c.parentAnswer;
            }
            return DefWindowProcW(window, message, wParam, lParam);
        };
        const HWND edit = HWND(SendMessageW(view, LVM_EDITLABELW, 1, 0));
        ASSERT_NE(edit, nullptr) << c.what;
        EXPECT_EQ(HWND(SendMessageW(view, LVM_GETEDITCONTROL, 0, 0)), edit) << c.what;
        EXPECT_EQ(GetWindowTextLengthW(edit), 4) << c.what << ": the edit starts with the label";

        // A null text means that the user cancelled.
        ASSERT_TRUE(WinApiStandIn_endListViewLabelEdit(view, c.typed)) << c.what;
        EXPECT_EQ(text(view, 1, 0), c.label) << c.what;
        EXPECT_FALSE(IsWindow(edit)) << c.what;
        std::vector<UINT> codes;
        for (const Received& r : receivedOf(WM_NOTIFY)) {
            codes.push_back(r.notifyCode);
            EXPECT_EQ(r.item, 1) << c.what;
        }
        EXPECT_EQ(codes, (std::vector<UINT>{LVN_BEGINLABELEDITW, LVN_ENDLABELEDITW})) << c.what;
        EXPECT_FALSE(WinApiStandIn_endListViewLabelEdit(view, L"x")) << c.what << ": no edit is running";
        // The handler refers to this round's case by reference, so it is removed before the round
        // ends and before the window is destroyed.
        answer() = nullptr;
        DestroyWindow(dialog);
    }
}

TEST_F(ListViewTest, ColumnClicksAndKeysReachTheParent) {
    const HWND view = makeView();
    ASSERT_TRUE(WinApiStandIn_clickListViewColumn(view, 1));
    EXPECT_FALSE(WinApiStandIn_clickListViewColumn(view, 2));
    WORD key = 0;
    answer() = [&](const HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam) {
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_KEYDOWN) {
            // The key is read while the message is being handled, because lParam points to a
            // structure of the sender that need not exist afterwards. Checking the code first
            // makes the cast valid: a key notification begins with the same NMHDR.
            key = reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    };
    ASSERT_TRUE(WinApiStandIn_pressListViewKey(view, VK_DELETE));
    EXPECT_EQ(key, VK_DELETE);

    const std::vector<Received> notes = receivedOf(WM_NOTIFY);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].notifyCode, UINT(LVN_COLUMNCLICK));
    // For a column click the recorded item is the column number.
    EXPECT_EQ(notes[0].item, 1);
    EXPECT_EQ(notes[0].wParam, WPARAM(2337));
    // Cast to int because notification codes are negative numbers kept in an unsigned field; -155
    // is LVN_KEYDOWN.
    EXPECT_EQ(int(notes[1].notifyCode), -155);
}

} // namespace
