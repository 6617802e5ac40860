/*
 * Exercises the custom controls of a test dialog through their interfaces and compares the results
 * with the windows and with the messages their parent received. The fixture opens a dialog for
 * each test and empties the message record, so counts start from zero. A test gets an interface
 * from a window handle, works through it or through the simulated user actions of MaxStandIn, and
 * releases it at the end. That release matters because the number of live interfaces is counted,
 * and two tests expect it to return to zero.
 */
#include "UiFixture.h"

#include <functional>
#include <string>

using namespace UiTest;

namespace {

class CustControlsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        dialog = openControls();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a null
        // dialog.
        ASSERT_NE(dialog, nullptr);
        received().clear();
    }
    HWND item(const int id) const { return GetDlgItem(dialog, id); }
    HWND dialog = nullptr;
};

TEST_F(CustControlsTest, InterfacesAreOnlyHandedOutForWindowsOfTheirClass) {
    struct Case {
        const char* name;
        int rightId;
        std::function<bool(HWND)> getAndRelease;
    };
    // The pointer is released before the answer is formed, and afterwards it is only compared with
    // null. For a window of another class the release call receives null, so each release function
    // has to accept that.
    const auto probe = [](auto get, auto release) {
        return [=](HWND hwnd) {
            auto* control = get(hwnd);
            release(control);
            return control != nullptr;
        };
    };
    const std::vector<Case> cases = {
        {"button", BUTTON, probe(GetICustButton, ReleaseICustButton)},
        {"spinner", FLOAT_SPIN, probe(GetISpinner, ReleaseISpinner)},
        {"edit", FLOAT_EDIT, probe(GetICustEdit, ReleaseICustEdit)},
        {"swatch", SWATCH, probe([](HWND h) { return GetIColorSwatch(h); }, ReleaseIColorSwatch)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.getAndRelease(item(c.rightId)));
        // PLAIN_EDIT is the right id of no case, so all four getters must refuse it. Each getter
        // thus meets its own window once, four foreign windows and a null handle.
        for (const int other : {BUTTON, FLOAT_SPIN, FLOAT_EDIT, SWATCH, PLAIN_EDIT}) {
            if (other != c.rightId) {
                EXPECT_FALSE(c.getAndRelease(item(other))) << other;
            }
        }
        EXPECT_FALSE(c.getAndRelease(nullptr));
    }
    EXPECT_EQ(MaxStandIn::liveControlInterfaces(), 0);
}

// Values and tooltips belong to the window, not to the interface: what the first interface sets,
// the second reads after the first is released.
TEST_F(CustControlsTest, StateStaysWithTheWindowAcrossInterfacesAndEndsWithIt) {
    ISpinnerControl* first = GetISpinner(item(FLOAT_SPIN));
    first->SetLimits(0.f, 10.f);
    first->SetValue(4.5f, FALSE);
    first->SetTooltip(true, L"Amount");
    ReleaseISpinner(first);

    ISpinnerControl* second = GetISpinner(item(FLOAT_SPIN));
    // The count is 1 rather than 2 because the first interface was given back before the second
    // was fetched.
    EXPECT_EQ(MaxStandIn::liveControlInterfaces(), 1);
    EXPECT_FLOAT_EQ(second->GetFVal(), 4.5f);
    EXPECT_EQ(MaxStandIn::tooltipOf(item(FLOAT_SPIN)), MSTR(L"Amount"));
    second->SetTooltip(false, nullptr);
    EXPECT_EQ(MaxStandIn::tooltipOf(item(FLOAT_SPIN)), MSTR());
    ReleaseISpinner(second);

    // The handle is fetched before the dialog goes, since item() looks it up through the dialog
    // and could not find it afterwards.
    HWND spinner = item(FLOAT_SPIN);
    DestroyWindow(dialog);
    EXPECT_EQ(MaxStandIn::customControlState(spinner), nullptr);
    EXPECT_EQ(GetISpinner(spinner), nullptr);
    EXPECT_EQ(MaxStandIn::liveControlInterfaces(), 0);
}

TEST_F(CustControlsTest, SpinnerLimitsValuesAndKeepsItsEditInStep) {
    ISpinnerControl* spinner = GetISpinner(item(INT_SPIN));
    spinner->LinkToEdit(item(INT_EDIT), EDITTYPE_INT);
    spinner->SetValue(7, FALSE);
    spinner->SetLimits(0, 5, FALSE);
    EXPECT_EQ(spinner->GetIVal(), 7) << "limits apply to the current value only when asked";
    spinner->SetLimits(0, 5, TRUE);
    EXPECT_EQ(spinner->GetIVal(), 5);

    struct Case {
        float set;
        int shown;
        const wchar_t* text;
    };
    // With the range 0 to 5 still set, 2.4 reads as 2 and 2.6 as 3, so fractions are rounded and
    // not cut off. -3 and 99 end at the limits 0 and 5. The linked edit must show the same number
    // each time.
    for (const Case& c : {Case{2.4f, 2, L"2"}, Case{2.6f, 3, L"3"}, Case{-3.f, 0, L"0"}, Case{99.f, 5, L"5"}}) {
        spinner->SetValue(c.set, FALSE);
        EXPECT_EQ(spinner->GetIVal(), c.shown) << c.set;
        wchar_t text[16];
        GetWindowTextW(item(INT_EDIT), text, 16);
        EXPECT_STREQ(text, c.text) << c.set;
    }
    // The indeterminate state empties the linked edit, and the next SetValue ends it.
    spinner->SetIndeterminate(TRUE);
    EXPECT_EQ(GetWindowTextLengthW(item(INT_EDIT)), 0);
    spinner->SetValue(1, FALSE);
    EXPECT_FALSE(spinner->IsIndeterminate());
    EXPECT_TRUE(receivedOf(CC_SPINNER_CHANGE).empty()) << "no notification was asked for";

    // The TRUE asks for a notification. Its low word names the control, its high word is the drag
    // flag, and lParam carries the interface pointer, which is why it can be compared with
    // spinner.
    spinner->SetValue(2, TRUE);
    const auto changes = receivedOf(CC_SPINNER_CHANGE);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(LOWORD(changes[0].wParam), INT_SPIN);
    EXPECT_EQ(HIWORD(changes[0].wParam), 0) << "not a drag";
    EXPECT_EQ(changes[0].lParam, LPARAM(spinner));
    ReleaseISpinner(spinner);
}

TEST_F(CustControlsTest, UserActionsNotifyTheParent) {
    ICustButton* button = GetICustButton(item(BUTTON));
    button->SetType(CBT_CHECK);
    ISpinnerControl* spinner = GetISpinner(item(FLOAT_SPIN));
    spinner->SetLimits(0.f, 1.f);
    spinner->SetResetValue(0.25f);

    // Three clicks give two commands. The left click toggles and notifies, the first right click
    // reports success but sends nothing, and the second one notifies because SetRightClickNotify
    // was called before it.
    EXPECT_TRUE(MaxStandIn::clickButton(item(BUTTON)));
    EXPECT_TRUE(button->IsChecked());
    EXPECT_TRUE(MaxStandIn::clickButton(item(BUTTON), true)) << "a right click without notification is ignored";
    button->SetRightClickNotify(TRUE);
    EXPECT_TRUE(MaxStandIn::clickButton(item(BUTTON), true));
    EXPECT_TRUE(button->IsChecked()) << "a right click does not toggle";
    const auto commands = receivedOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(BUTTON, BN_CLICKED));
    EXPECT_EQ(commands[1].wParam, MAKEWPARAM(BUTTON, BN_RIGHTCLICK));

    received().clear();
    // The steps 0.5 and 3 each send a change between button down and button up. The second is
    // limited to 1 by the range 0 to 1. In the record, index 1 is the first change and index 3 the
    // button up, whose high word tells whether the drag was accepted.
    EXPECT_TRUE(MaxStandIn::dragSpinner(item(FLOAT_SPIN), {0.5f, 3.f}, true));
    std::vector<UINT> messages;
    for (const Received& r : received()) {
        messages.push_back(r.message);
    }
    EXPECT_EQ(messages,
              (std::vector<UINT>{CC_SPINNER_BUTTONDOWN, CC_SPINNER_CHANGE, CC_SPINNER_CHANGE, CC_SPINNER_BUTTONUP}));
    EXPECT_EQ(HIWORD(received()[1].wParam), TRUE) << "changes during a drag say so";
    EXPECT_EQ(HIWORD(received()[3].wParam), TRUE) << "the drag was accepted";
    EXPECT_FLOAT_EQ(spinner->GetFVal(), 1.f) << "the drag is limited to the range";
    EXPECT_TRUE(MaxStandIn::resetSpinner(item(FLOAT_SPIN)));
    EXPECT_FLOAT_EQ(spinner->GetFVal(), 0.25f);

    EXPECT_TRUE(MaxStandIn::pickSwatchColor(item(SWATCH), AColor(1.f, 0.5f, 0.f, 1.f)));
    IColorSwatch* swatch = GetIColorSwatch(item(SWATCH));
    // COLORREF keeps red in the lowest byte: red 1 gives FF, green 0.5 gives 80 and blue 0 gives
    // 00, hence 0x0080FF.
    EXPECT_EQ(swatch->GetColor(), COLORREF(0x0080FF));
    EXPECT_EQ(receivedOf(CC_COLOR_CHANGE).size(), 1u);
    EXPECT_TRUE(MaxStandIn::enterEditText(item(NAME_EDIT), L"Box01"));
    EXPECT_EQ(receivedOf(WM_CUSTEDIT_ENTER).size(), 1u);

    // A disabled control takes no user action.
    received().clear();
    button->Disable();
    spinner->Disable();
    EXPECT_FALSE(IsWindowEnabled(item(BUTTON)));
    EXPECT_FALSE(MaxStandIn::clickButton(item(BUTTON)));
    EXPECT_FALSE(MaxStandIn::dragSpinner(item(FLOAT_SPIN), {0.1f}));
    EXPECT_FALSE(MaxStandIn::clickButton(item(FLOAT_SPIN))) << "a spinner is no button";
    EXPECT_TRUE(received().empty());
    ReleaseICustButton(button);
    ReleaseISpinner(spinner);
    ReleaseIColorSwatch(swatch);
}

// SetCheck has no effect on a push button, and turning a checked check button into a push button
// drops its check.
TEST_F(CustControlsTest, PushButtonsKeepNoCheckState) {
    ICustButton* button = GetICustButton(item(BUTTON));
    button->SetCheck(TRUE);
    EXPECT_FALSE(button->IsChecked());
    button->SetType(CBT_CHECK);
    button->SetCheck(TRUE);
    button->SetType(CBT_PUSH);
    EXPECT_FALSE(button->IsChecked());
    button->SetText(L"Pick");
    MSTR text;
    button->GetText(text);
    EXPECT_EQ(text, MSTR(L"Pick"));
    // Three characters hold two letters and the terminator, so "Pick" arrives as "Pi".
    wchar_t shortText[3];
    button->GetText(shortText, 3);
    EXPECT_STREQ(shortText, L"Pi") << "cut to the buffer";
    ReleaseICustButton(button);
}

TEST_F(CustControlsTest, EditReadsNumbersOnlyWhenTheWholeTextIsOne) {
    ICustEdit* edit = GetICustEdit(item(NAME_EDIT));
    struct Case {
        const wchar_t* text;
        bool intValid;
        int intValue;
        bool floatValid;
        float floatValue;
    };
    // An invalid text still yields the number it starts with: "2.5" read as int gives 2 and "7 cm"
    // gives 7, both flagged invalid. Only the flag separates these from a proper number.
    for (const Case& c : {Case{L"12", true, 12, true, 12.f}, Case{L"2.5", false, 2, true, 2.5f},
                          Case{L"", false, 0, false, 0.f}, Case{L"7 cm", false, 7, false, 7.f}}) {
        edit->SetText(c.text);
        // -1 converts to true, so an invalid case passes only if GetInt really writes the flag.
        BOOL valid = -1;
        EXPECT_EQ(edit->GetInt(&valid), c.intValue) << std::wstring(c.text).size();
        EXPECT_EQ(bool(valid), c.intValid);
        EXPECT_FLOAT_EQ(edit->GetFloat(&valid), c.floatValue);
        EXPECT_EQ(bool(valid), c.floatValid);
    }
    edit->SetText(1.23456f, 2);
    MSTR text;
    edit->GetText(text);
    EXPECT_EQ(text, MSTR(L"1.23"));
    ReleaseICustEdit(edit);
}

} // namespace
