/*
 * Runs a report list view through ListViewWrapper: rows, cell texts, check marks, selection and
 * label editing. The fixture gives the tests a view with two columns, and row and column indices
 * count from zero. Label editing takes two steps: editLabel starts it, and the parent's
 * notification handler passes the result to takeEditedText, which stores it in the row.
 */
#include "tulmar/win/ListViewWrapper.h"

#include "WindowTestSupport.h"

namespace {

using Tulmar::Stack;
using Tulmar::String;
using Tulmar::WinApi::ListViewWrapper;

class ControlListViewTest : public WindowTest {
protected:
    // The control is added before it is wrapped, because fromChild looks it up in the dialog by id
    // and wraps nothing if it is missing.
    void SetUp() override {
        WindowTest::SetUp();
        addControl(WC_LISTVIEWW, 2337, LVS_REPORT);
        view = ListViewWrapper::fromChild(dialog, 2337);
        view.setExtendedStyle(LVS_EX_GRIDLINES);
        view.addColumn(u"IP/Hostname", 100);
        view.addColumn(u"Resolved name", 170);
    }

    ListViewWrapper view;
};

TEST_F(ControlListViewTest, WrappingTurnsCheckBoxesOnAndStylesAdd) {
    const LRESULT style = SendMessageW(view.window().hwnd(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    // The fixture asked for grid lines alone; the check boxes come from wrapping. Setting an
    // extended style must therefore add to the present ones instead of replacing them.
    EXPECT_EQ(style, LRESULT(LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES));
    EXPECT_EQ(SendMessageW(view.window().hwnd(), LVM_GETCOLUMNWIDTH, 1, 0), 170);
}

TEST_F(ControlListViewTest, RowsWithTextsAndCheckStates) {
    EXPECT_EQ(view.addRow(u"10.0.0.1", true), 0);
    EXPECT_EQ(view.addRow(u"10.0.0.2"), 1);
    EXPECT_TRUE(view.setText(1, 1, u"render-node-two"));
    EXPECT_EQ(view.rowCount(), 2);
    EXPECT_TRUE(view.isChecked(0));
    EXPECT_FALSE(view.isChecked(1));
    EXPECT_EQ(view.text(1, 0), String(u"10.0.0.2"));
    EXPECT_EQ(view.text(1, 1), String(u"render-node-two"));
    // A cell that was not given a text reads as an empty string.
    EXPECT_EQ(view.text(0, 1), String());

    view.setChecked(1, true);
    view.setChecked(0, false);
    EXPECT_TRUE(view.isChecked(1));
    EXPECT_FALSE(view.isChecked(0));

    EXPECT_TRUE(view.deleteRow(0));
    EXPECT_FALSE(view.deleteRow(5));
    // Deleting row 0 moves the later rows up, so a row index held from before now means another
    // row.
    EXPECT_EQ(view.text(0, 0), String(u"10.0.0.2"));
    view.clear();
    EXPECT_EQ(view.rowCount(), 0);
}

TEST_F(ControlListViewTest, LongTextsAreReadWhole) {
    // Long enough that reading through a single buffer of 260 characters would cut the text.
    const String longName(300, u'n');
    view.addRow(longName);
    EXPECT_EQ(view.text(0, 0), longName);
    EXPECT_EQ(view.text(0, 0).size(), 300);
}

TEST_F(ControlListViewTest, SelectedRowsAscending) {
    for (const char16_t* address : {u"a", u"b", u"c", u"d"}) {
        view.addRow(address);
    }
    EXPECT_TRUE(view.selectedRows().empty());
    const HWND list = view.window().hwnd();
    WinApiStandIn_clickListViewItem(list, 3, false);
    // The row clicked later has the lower index, so the expected 1, 3 shows that the result
    // follows row order and not click order.
    WinApiStandIn_clickListViewItem(list, 1, true);
    EXPECT_EQ(view.selectedRows(), (Stack<int>{1, 3}));
}

TEST_F(ControlListViewTest, AMissingControlHasNoRows) {
    ListViewWrapper missing = ListViewWrapper::fromChild(dialog, 999);
    EXPECT_TRUE(missing.window().isNull());
    EXPECT_EQ(missing.addColumn(u"x", 10), -1);
    EXPECT_EQ(missing.addRow(u"x"), -1);
    EXPECT_EQ(missing.rowCount(), 0);
    EXPECT_TRUE(missing.selectedRows().empty());
    EXPECT_EQ(missing.text(0, 0), String());
    EXPECT_FALSE(missing.editLabel(0));
}

TEST_F(ControlListViewTest, EditedLabelIsTakenFromTheNotification) {
    view.addRow(u"");
    handler() = [&](const UINT message, WPARAM, const LPARAM lParam) -> LRESULT {
        // lParam points to an NMHDR, which is the first member of the larger structure. The code
        // has to be checked before the cast to NMLVDISPINFOW, since other notifications carry
        // other structures.
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_ENDLABELEDITW) {
            view.takeEditedText(*reinterpret_cast<const NMLVDISPINFOW*>(lParam));
        }
        return FALSE; // the row's text is set by the wrapper, not by the answer
    };
    ASSERT_TRUE(view.editLabel(0));
    // A list view has to hold the focus before it accepts LVM_EDITLABEL.
    EXPECT_EQ(GetFocus(), view.window().hwnd());
    WinApiStandIn_endListViewLabelEdit(view.window().hwnd(), L"192.168.1.20");
    EXPECT_EQ(view.text(0, 0), String(u"192.168.1.20"));

    ASSERT_TRUE(view.editLabel(0));
    // A null text is how the control reports a cancelled edit; it must not be taken for an empty
    // one.
    WinApiStandIn_endListViewLabelEdit(view.window().hwnd(), nullptr);
    EXPECT_EQ(view.text(0, 0), String(u"192.168.1.20")) << "a cancelled edit keeps the text";
    EXPECT_FALSE(view.editLabel(3));
}

} // namespace
