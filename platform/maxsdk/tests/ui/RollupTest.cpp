/*
 * Drives the command panel's rollup window through its interface and reads the results back by
 * panel index and by dialog handle. The test class's helper appends panels built from the small
 * dialog template, whose procedure logs what it receives, so creation and destruction can be
 * counted from the log. The tests rely on the fixture having registered the templates and emptied
 * that log. An index is a position rather than a lasting name: it shifts when a panel is put in
 * front or removed.
 */
#include "UiFixture.h"

#include <maxsdk/ParamBlockDesc.h>

using namespace UiTest;

namespace {

class RollupTest : public UiFixture {
protected:
    IRollupWindow* rollup() { return MaxStandIn::commandPanelRollup(); }
    // Returns the index given to the new panel. The constant 42 is the dialog's parameter and
    // comes back as the lParam of WM_INITDIALOG.
    int append(const MCHAR* title, const DWORD flags = 0, const int category = ROLLUP_CAT_STANDARD) {
        return rollup()->AppendRollup(MODULE, MAKEINTRESOURCEW(SMALL_DIALOG), recordingProc, title, 42, flags,
                                      category);
    }
};

TEST_F(RollupTest, PanelsAreOrderedByCategoryThenByArrival) {
    struct Case {
        const MCHAR* title;
        int category;
        int index;
    };
    // The index is the one at the time of appending. "Sys" comes third but goes to the front with
    // index 0, which moves A to 1 and B to 2, so "Custom" lands at 3.
    const Case cases[] = {{L"A", ROLLUP_CAT_STANDARD, 0},
                          {L"B", ROLLUP_CAT_STANDARD, 1},
                          {L"Sys", ROLLUP_CAT_SYSTEM, 0},
                          {L"Custom", ROLLUP_CAT_CUSTATTRIB, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(append(c.title, 0, c.category), c.index) << c.title;
    }
    const std::vector<MSTR> expected = {L"Sys", L"A", L"B", L"Custom"};
    ASSERT_EQ(rollup()->GetNumPanels(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rollup()->GetPanelTitle(i), expected[size_t(i)]);
        EXPECT_EQ(rollup()->GetPanelIndex(rollup()->GetPanelDlg(i)), i);
    }
    const auto inits = receivedOf(WM_INITDIALOG);
    ASSERT_EQ(inits.size(), 4u);
    EXPECT_EQ(inits[0].lParam, 42) << "the panel's parameter reaches its dialog";
    EXPECT_EQ(rollup()->GetPanelIndex(nullptr), -1);
    EXPECT_EQ(rollup()->GetPanel(nullptr), nullptr);
}

TEST_F(RollupTest, PanelsOpenAndCloseKeepingTheirTitles) {
    const int open = append(L"Open");
    const int closed = append(L"Closed", APPENDROLL_CLOSED);
    const int sticky = append(L"Sticky", DONTAUTOCLOSE);
    EXPECT_TRUE(rollup()->IsPanelOpen(open));
    EXPECT_FALSE(rollup()->IsPanelOpen(closed));

    rollup()->SetPanelOpen(open, FALSE);
    rollup()->SetPanelOpen(closed, TRUE);
    EXPECT_FALSE(rollup()->IsPanelOpen(open));
    EXPECT_TRUE(rollup()->IsPanelOpen(closed));
    // The last argument tells whether the panel's flags are ignored; with FALSE the sticky panel
    // stays open.
    rollup()->SetPanelOpen(sticky, FALSE, FALSE);
    EXPECT_TRUE(rollup()->IsPanelOpen(sticky)) << "a DONTAUTOCLOSE panel refuses unless flags are ignored";
    rollup()->SetPanelOpen(sticky, FALSE, TRUE);
    EXPECT_FALSE(rollup()->IsPanelOpen(sticky));

    rollup()->SetPanelTitle(open, L"[Off] Open");
    rollup()->SetPanelOpen(open, TRUE);
    EXPECT_EQ(rollup()->GetPanelTitle(open), MSTR(L"[Off] Open"));
    EXPECT_EQ(rollup()->GetPanelTitle(closed), MSTR(L"Closed"));
    EXPECT_FALSE(rollup()->IsPanelOpen(99));
    rollup()->SetPanelOpen(99, TRUE); // harmless
    rollup()->UpdateLayout();
    // Only the explicit UpdateLayout is counted, not the appending, opening and closing before it.
    EXPECT_EQ(MaxStandIn::rollupLayoutCount(rollup()->GetHwnd()), 1);
}

TEST_F(RollupTest, DeletingPanelsDestroysTheirDialogs) {
    append(L"A");
    append(L"B");
    append(L"C");
    // Fetch the handles before deleting, as no index leads to these dialogs afterwards.
    HWND b = rollup()->GetPanelDlg(1);
    HWND c = rollup()->GetPanelDlg(2);
    // The range starts at B and reaches past the last panel, so B and C go and A stays.
    rollup()->DeleteRollup(1, 5);
    EXPECT_EQ(rollup()->GetNumPanels(), 1);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_FALSE(IsWindow(c));
    EXPECT_EQ(receivedOf(WM_DESTROY).size(), 2u);
    rollup()->DeleteRollup(5, 1); // outside: nothing
    EXPECT_EQ(rollup()->GetNumPanels(), 1);
}

TEST_F(RollupTest, PanelsNamedByStringHaveNoResourceId) {
    // Here the template is found by its string name, which the fixture registers; a name without a
    // template gives -1 below.
    const int named = rollup()->AppendRollup(MODULE, L"Named", recordingProc, L"Named");
    ASSERT_GE(named, 0);
    EXPECT_EQ(rollup()->GetPanel(rollup()->GetPanelDlg(named))->GetResID(), 0u);
    EXPECT_EQ(rollup()->AppendRollup(MODULE, L"Missing", recordingProc, L"Missing"), -1);
}

TEST_F(RollupTest, OnlyRollupWindowsGiveTheInterface) {
    IRollupWindow* own = GetIRollup(rollup()->GetHwnd());
    ASSERT_NE(own, nullptr);
    ReleaseIRollup(own);
    // A real window, but of another class, so it yields no interface either.
    HWND dialog = openControls();
    EXPECT_EQ(GetIRollup(dialog), nullptr);
    EXPECT_EQ(GetIRollup(nullptr), nullptr);
}

} // namespace
