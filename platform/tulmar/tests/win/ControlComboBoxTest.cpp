/*
 * Drives a real combo box window through ComboBoxWrapper and reads back index, item data and text.
 * Items are added with a text and a number, and the selection decides which of them the selected
 * getters return; without a selection, or without a control, they answer NONE. The last test goes
 * the other way, from a user's choice through the parent's message handler back into the wrapper.
 */
#include "tulmar/win/ComboBoxWrapper.h"

#include "WindowTestSupport.h"

namespace {

using Tulmar::NONE;
using Tulmar::String;
using Tulmar::WinApi::ComboBoxWrapper;

class ControlComboBoxTest : public WindowTest {};

TEST_F(ControlComboBoxTest, FillSelectAndReadBack) {
    addControl(WC_COMBOBOXW, 16373, CBS_DROPDOWNLIST);
    ComboBoxWrapper box = ComboBoxWrapper::fromChild(dialog, 16373);
    EXPECT_EQ(box.selectedIndex(), NONE);
    EXPECT_EQ(box.selectedData(), NONE);
    EXPECT_EQ(box.selectedText(), NONE);

    const String names[] = {u"constant", u"density", u"temperatüre"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box.add(names[i], 100 + i), i);
    }
    // This value needs 33 bits, so item data passed through a 32-bit integer would come back as
    // 0x23456789.
    EXPECT_EQ(box.add(u"big data", 0x123456789LL), 3);
    EXPECT_EQ(box.count(), 4);

    EXPECT_TRUE(box.select(2));
    EXPECT_EQ(box.selectedIndex(), 2);
    EXPECT_EQ(box.selectedData(), 102);
    EXPECT_EQ(box.selectedText(), String(u"temperatüre"));
    EXPECT_TRUE(box.select(3));
    EXPECT_EQ(box.selectedData(), 0x123456789LL) << "item data is pointer-sized";

    EXPECT_FALSE(box.select(4));
    EXPECT_EQ(box.selectedIndex(), NONE) << "a bad index clears the selection, as the control does";
    // Index -1 is the request to select nothing and counts as success, unlike index 4, which is
    // just past the last item. CB_SETCURSEL itself answers CB_ERR in both cases.
    EXPECT_TRUE(box.select(-1));
    EXPECT_EQ(box.text(7), NONE);

    box.reset();
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.selectedText(), NONE);
}

TEST_F(ControlComboBoxTest, AMissingControlHasNoSelection) {
    ComboBoxWrapper box = ComboBoxWrapper::fromChild(dialog, 999);
    EXPECT_TRUE(box.window().isNull());
    EXPECT_EQ(box.add(u"x", 1), -1);
    EXPECT_EQ(box.selectedIndex(), NONE);
    EXPECT_EQ(box.selectedData(), NONE);
    EXPECT_EQ(box.selectedText(), NONE);
}

TEST_F(ControlComboBoxTest, EnablingGoesToTheWindow) {
    ComboBoxWrapper box(addControl(WC_COMBOBOXW, 1, CBS_DROPDOWNLIST));
    box.setEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(box.window().hwnd()));
    box.setEnabled(true);
    EXPECT_TRUE(IsWindowEnabled(box.window().hwnd()));
}

TEST_F(ControlComboBoxTest, TheUsersChoiceIsSeenByTheParent) {
    ComboBoxWrapper box(addControl(WC_COMBOBOXW, 77, CBS_DROPDOWNLIST));
    box.add(u"a", 10);
    box.add(u"b", 20);
    Tulmar::Optional<Tulmar::i64> dataSeen;
    handler() = [&](const UINT message, const WPARAM wParam, LPARAM) -> LRESULT {
        // WM_COMMAND carries the control id in the low word of wParam and the notification code in
        // the high word.
        if (message == WM_COMMAND && LOWORD(wParam) == 77 && HIWORD(wParam) == CBN_SELCHANGE) {
            dataSeen = box.selectedData();
        }
        return 0;
    };
    // The choice is made as a user would make it, since selecting by CB_SETCURSEL sends no
    // CBN_SELCHANGE. Item 1 is "b", so the handler reads 20.
    WinApiStandIn_chooseComboBoxItem(box.window().hwnd(), 1);
    EXPECT_EQ(dataSeen, 20);
}

} // namespace
