/*
 * Drives wx widgets in a live frame and checks the values, callbacks and events that come out,
 * with no user at hand. Widgets are made with plain `new` under the fixture's `frame` or a panel
 * in it; the parent owns them, so `Destroy` serves only to drop one early. Input comes from direct
 * calls, hand-made wx events, or answers queued before a picker opens. Some events are counted at
 * the frame, which they reach only if handlers on the way call `Skip`.
 */
#include "WxFixture.h"

#include "tulmarwx/Buttons.h"
#include "tulmarwx/CheckBox.h"
#include "tulmarwx/ColorPicker.h"
#include "tulmarwx/ColorPickerButton.h"
#include "tulmarwx/ComboBox.h"
#include "tulmarwx/Spinner.h"
#include "tulmarwx/StaticText.h"

#include <wx/app.h>
#include <wx/clrpicker.h>
#include <wx/spinctrl.h>

#include <cmath>
#include <map>

using namespace Tulmar;
using namespace Tulmar::Wx;

using WidgetsTest = WxFixture;

namespace {

/// One widget seen through the "set with notify" rule: a silent set and a notifying set of the same new value,
/// what the change function received, and how many of the widget's wx events reached the frame.
struct Notifier {
    const char* name;
    wxEventType eventType;
    Function<void(wxWindow* parent, i32* calls, String* lastValue)> create;
    Function<void(bool notify)> set;
    Function<String()> read;
};

String text(const f32 value) {
    return String(std::to_wstring(value));
}

} // namespace

TEST_F(WidgetsTest, SetWithNotifyCallsTheChangeFunctionAndSendsTheEventOnceSilentSetDoesNeither) {
    // The table's functions capture these variables by reference: `create` fills one, and the same
    // row's `set` and `read` go through it. Either of them before `create` would meet a null
    // pointer.
    CheckBox* check = nullptr;
    Spinner* spinner = nullptr;
    ComboBox* combo = nullptr;
    ColorPickerButton* colour = nullptr;
    ToggleButton* toggle = nullptr;
    const Notifier widgets[] = {
        {"check box", wxEVT_CHECKBOX,
         [&](wxWindow* parent, i32* calls, String* last) {
             check = new CheckBox(parent, wxID_ANY, u"On");
             // Captured by copy: `calls` and `last` are parameters of the enclosing function and
             // are gone by the time the change function runs.
             check->setChangeFunction([=](bool on) { ++*calls, *last = on ? u"on" : u"off"; });
         },
         [&](bool notify) { check->setValue(true, notify); },
         [&] { return String(check->getValue() ? u"on" : u"off"); }},
        {"spinner", wxEVT_SPINCTRLDOUBLE,
         [&](wxWindow* parent, i32* calls, String* last) {
             spinner = new Spinner(parent, wxID_ANY, 60, 0.f, 10.f, 1.f, 2, 0.f);
             // The spinner is observed through its own event. Without `Skip` the event would end
             // at this handler and the frame's count would stay 0.
             spinner->Bind(wxEVT_SPINCTRLDOUBLE, [=](wxSpinDoubleEvent& event) {
                 ++*calls, *last = text(f32(event.GetValue()));
                 event.Skip();
             });
         },
         [&](bool notify) { spinner->setValue(2.5f, notify); }, [&] { return text(spinner->getValue()); }},
        {"combo box", wxEVT_COMBOBOX,
         [&](wxWindow* parent, i32* calls, String* last) {
             combo = new ComboBox(
                 parent, wxID_ANY, 100, [=](i32 id) { ++*calls, *last = String(std::to_wstring(id)); }, nullptr);
             // Ids differ from positions, so index 1 must report 11 and not 1; with nothing
             // selected, `read` gives "-1".
             combo->setData({{u"Brightness", 10, 0}, {u"Red", 11, 1}, {u"Green", 12, 2}});
         },
         [&](bool notify) { combo->selectIndex(1, notify); },
         [&] { return String(std::to_wstring(combo->getSelectedId().value_or(-1))); }},
        {"colour button", wxEVT_COLOURPICKER_CHANGED,
         [&](wxWindow* parent, i32* calls, String* last) {
             colour = new ColorPickerButton(parent, u"Color", wxSize(40, 17));
             colour->setChangeFunction([=](const Rgb& c) { ++*calls, *last = text(c.g); });
         },
         [&](bool notify) { colour->setColor(Rgb(0.1f, 0.5f, 0.9f), notify); },
         [&] { return text(colour->getColor().g); }},
        {"toggle button", wxEVT_TOGGLEBUTTON,
         [&](wxWindow* parent, i32* calls, String* last) {
             toggle =
                 new ToggleButton(parent, wxID_ANY, u"Pick", [=](bool on) { ++*calls, *last = on ? u"on" : u"off"; });
         },
         [&](bool notify) { toggle->setValue(true, notify); },
         [&] { return String(toggle->getValue() ? u"on" : u"off"); }},
    };
    std::map<wxEventType, i32> atFrame;
    for (const Notifier& widget : widgets) {
        // `Bind` wants a typed tag, while the table holds bare event types; `wxEvent` as the
        // common base lets one handler serve all five.
        frame->Bind(wxEventTypeTag<wxEvent>(widget.eventType), [&atFrame](wxEvent& event) {
            ++atFrame[event.GetEventType()];
            event.Skip();
        });
    }
    for (const Notifier& widget : widgets) {
        SCOPED_TRACE(widget.name);
        i32 calls = 0;
        String last;
        // `operator[]` creates the entry at zero, and a `std::map` keeps references valid as other
        // keys are added, so this count stays live while the handler raises it.
        const i32& eventsAtFrame = atFrame[widget.eventType];
        widget.create(frame, &calls, &last);
        const String before = widget.read();

        widget.set(false);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(eventsAtFrame, 0);
        const String after = widget.read();
        EXPECT_NE(after, before) << "the silent set changes the value";

        widget.set(true); // same value again: notify still tells
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(eventsAtFrame, 1);
        EXPECT_EQ(last, after);
    }
}

TEST_F(WidgetsTest, ComboBoxIgnoresIndicesOutsideItsItemsAndReportsPopupEvents) {
    i32 changes = 0;
    Stack<i32> windowEvents;
    auto* combo = new ComboBox(
        frame, wxID_ANY, 100, [&](i32) { ++changes; }, [&](i32 e) { windowEvents.push(e); });
    EXPECT_FALSE(combo->getSelectedId());
    combo->setData({{u"A", 7, 0}, {u"B", 9, 0}});
    EXPECT_EQ(combo->getCount(), 2);
    // With two items the valid indices are 0 and 1, so 2 is the first one past the end. Notify is
    // on so that an accepted index would show in `changes`.
    for (const i32 outside : {-1, 2, 100}) {
        combo->selectIndex(outside, true);
    }
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(combo->getSelectedId());
    combo->selectIndex(0, false);
    EXPECT_EQ(combo->getSelectedId(), 7);
    combo->setData({{u"C", 3, 0}});
    EXPECT_FALSE(combo->getSelectedId()) << "new items start without a selection";

    for (const wxEventType type : {wxEVT_COMBOBOX_DROPDOWN, wxEVT_COMBOBOX_CLOSEUP}) {
        // Opening and closing are imitated by handing the events to the inner list control, with
        // its own id and object filled in; no popup has to appear.
        wxCommandEvent event(type, combo->list()->GetId());
        event.SetEventObject(combo->list());
        combo->list()->ProcessWindowEvent(event);
    }
    EXPECT_EQ(windowEvents, (Stack<i32>{ComboBox::POPUP_OPENED, ComboBox::POPUP_CLOSED}));
}

TEST_F(WidgetsTest, SpinnerClampsToItsRangeAndConfigureKeepsOrResetsTheValue) {
    auto* spinner = new Spinner(frame, wxID_ANY, 60, 0.f, 100.f, 1.f, 3, 0.f);
    struct Case {
        f32 set;
        f32 expected;
    };
    // 50 stays; -3 rises to the minimum 0; 1.0e6 falls to the maximum 100; 0.1234 is rounded to
    // the three decimals of the precision, giving 0.123.
    for (const Case c : {Case{50.f, 50.f}, Case{-3.f, 0.f}, Case{1.0e6f, 100.f}, Case{0.1234f, 0.123f}}) {
        spinner->setValue(c.set, false);
        EXPECT_NEAR(spinner->getValue(), c.expected, 1e-6) << c.set;
    }
    spinner->setValue(40.f, false);
    // Minimum 2, maximum 20, default 5; the last argument says whether to reset. With false the
    // present 40 is kept as far as the range allows and becomes 20; the same call with true goes
    // to the default.
    spinner->configure(2.f, 20.f, 5.f, 0, 0.f, false);
    EXPECT_FLOAT_EQ(spinner->getValue(), 20.f) << "kept, clamped to the new range";
    EXPECT_FLOAT_EQ(spinner->defaultValue(), 5.f);
    spinner->configure(2.f, 20.f, 5.f, 0, 0.f, true);
    EXPECT_FLOAT_EQ(spinner->getValue(), 5.f);
    spinner->setTooltip(u"Streak count");
    EXPECT_EQ(spinner->GetToolTipText(), "Streak count");
}

TEST_F(WidgetsTest, SpinnerStepsByATenthOfTheValuesMagnitude) {
    struct Case {
        const char* what;
        f32 value;
        i32 precision;
        f32 speed;
        f64 step;
    };
    // The magnitude is the power of ten at or below the value's size: 6500 gives 1000 and a step
    // of 100, -25 gives 10 and a step of 1. Sizes below 1 count as 1, hence 0.1 for 0.05. Two
    // floors then apply: precision 0 allows no step under 1, so 3 steps by 1, and a speed of 0.2
    // lifts the 0.1 at zero to 0.2.
    const Case cases[] = {
        {"exposure at 0", 0.f, 3, 0.f, 0.1},
        {"intensity at 1", 1.f, 3, 0.f, 0.1},
        {"below 1", 0.05f, 3, 0.f, 0.1},
        {"ISO 100", 100.f, 3, 0.f, 10.0},
        {"white balance 6500 K", 6500.f, 0, 1.f, 100.0},
        {"negative values step by their size too", -25.f, 3, 0.f, 1.0},
        {"streak count 3, whole numbers", 3.f, 0, 0.2f, 1.0},
        {"rotation 0, the speed is the smallest step", 0.f, 3, 0.2f, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* spinner = new Spinner(frame, wxID_ANY, 60, -100000.f, 100000.f, c.value, c.precision, c.speed);
        EXPECT_NEAR(spinner->step(), c.step, 1e-6);
        EXPECT_NEAR(spinner->GetIncrement(), c.step, 1e-6) << "what the arrows take";
        spinner->Destroy();
    }

    // The step follows the value, and the wheel steps as the arrows do, with an event, within the range.
    auto* spinner = new Spinner(frame, wxID_ANY, 60, 0.f, 10.f, 9.95f, 3, 0.f);
    i32 events = 0;
    spinner->Bind(wxEVT_SPINCTRLDOUBLE, [&](wxSpinDoubleEvent& e) { ++events, e.Skip(); });
    // One notch is a rotation of 120 at a delta of 120, positive being up. The event goes straight
    // to the spinner's handlers.
    const auto wheel = [spinner](const i32 rotation) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        event.SetEventObject(spinner);
        spinner->ProcessWindowEvent(event);
    };
    // From 9.95 with step 0.1, one notch down gives 9.85, one up 9.95 again, and the next would
    // give 10.05 but stops at 10.
    wheel(-120);
    EXPECT_NEAR(spinner->getValue(), 9.85f, 1e-5);
    wheel(120);
    wheel(120);
    EXPECT_FLOAT_EQ(spinner->getValue(), 10.f) << "clamped to the maximum";
    // At 10 the magnitude has moved from 1 to 10, so the step grows from 0.1 to 1.
    EXPECT_NEAR(spinner->GetIncrement(), 1.0, 1e-9);
    wheel(120);
    EXPECT_EQ(events, 3) << "at the maximum the wheel changes nothing";
}

TEST_F(WidgetsTest, DisabledButtonsAndSpinnersShowDimmedText) {
    GuiSkin skin;
    skin.colors[0] = Rgb(200.f / 255.f, 200.f / 255.f, 200.f / 255.f);
    skin.colors[2] = Rgb(68.f / 255.f, 68.f / 255.f, 68.f / 255.f);
    const wxColour text(200, 200, 200);
    // Halfway between the skin's two colours set above: (200 + 68) / 2 = 134.
    const wxColour dimmed(134, 134, 134);
    auto* panel = new wxPanel(frame);
    auto* button = new Button(panel, skin, wxID_ANY, u"Editor...", wxBitmap(), wxBitmap(), {}, 0, true,
                              DivoBorder::BORDER_ENABLED);
    auto* spinner = new Spinner(panel, wxID_ANY, 60, 0.f, 10.f, 1.f, 3, 0.f);
    applySkinRecursive(spinner, skin);
    for (wxWindow* control : std::initializer_list<wxWindow*>{button, spinner}) {
        SCOPED_TRACE(control->GetClassInfo()->GetClassName());
        EXPECT_EQ(control->GetForegroundColour(), text);
        control->Enable(false);
        EXPECT_EQ(control->GetForegroundColour(), dimmed);
        control->Enable(true);
        EXPECT_EQ(control->GetForegroundColour(), text);
        // Disabled through its panel, as a section's controls are: seen by the time the window system is idle.
        panel->Enable(false);
        wxTheApp->ProcessIdle();
        EXPECT_EQ(control->GetForegroundColour(), dimmed);
        panel->Enable(true);
        wxTheApp->ProcessIdle();
        EXPECT_EQ(control->GetForegroundColour(), text);
    }
}

TEST_F(WidgetsTest, WrappedTextKeepsEveryCharacterWithinTheWidth) {
    struct Case {
        const char* what;
        const char16_t* text;
    };
    for (const Case& c :
         {Case{"one long name", u"LightSelectLampOverTheTable"},
          Case{"words", u"Denoising is not possible because auxiliary data are missing."},
          Case{"a path among words", u"Cannot merge /renders/a-very-long-folder-name/frame0001.vxr now"}}) {
        SCOPED_TRACE(c.what);
        auto* label = new StaticText(frame, wxID_ANY, c.text);
        // Measured in the label's own font, so the limit fits whichever font the system supplies.
        // The first text is wider and has no space to break at, so it must be split between
        // characters.
        const i32 width = label->GetTextExtent("LightSelect").x;
        label->Wrap(width);
        // Line breaks come in place of spaces or between characters: without breaks and spaces the text is whole.
        const auto letters = [](std::u16string text) {
            // Spaces go on both sides of the comparison because a break may replace one: "is not"
            // must equal the same words on two lines.
            std::erase_if(text, [](const char16_t ch) { return ch == u' ' || ch == u'\n'; });
            return text;
        };
        EXPECT_EQ(letters(label->text().units()), letters(String(c.text).units())) << "nothing is lost";
        for (const wxString& line : wxSplit(label->GetLabel(), '\n')) {
            EXPECT_LE(label->GetTextExtent(line.Strip(wxString::both)).x, width) << line;
        }
        label->Destroy();
    }
}

TEST_F(WidgetsTest, ButtonClickRunsItsFunctionAndBorderFlagsChooseTheMargin) {
    i32 clicks = 0;
    i32 atFrame = 0;
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { ++atFrame, e.Skip(); });
    auto* button = new Button(
        frame, GuiSkin{}, wxID_ANY, u"Editor...", wxBitmap(), wxBitmap(), [&] { ++clicks; }, 0, true,
        DivoBorder::BORDER_ENABLED);
    button->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(atFrame, 1);
    EXPECT_EQ(button->innerMargin(), 4);
    // The flags are independent bits: the small margin brings 4 down to 2 while the border stays
    // enabled, and clearing the border below leaves only the small-margin bit.
    button->setBorderFlag(DivoBorder::BORDER_SMALL_MARGIN, true);
    EXPECT_EQ(button->innerMargin(), 2);
    button->setBorderFlag(DivoBorder::BORDER_ENABLED, false);
    EXPECT_EQ(button->borderFlags(), u32(DivoBorder::BORDER_SMALL_MARGIN));
}

TEST_F(WidgetsTest, DropDownButtonRunsTheChosenEntry) {
    Stack<String> ran;
    auto* button = new DropDownButton(
        frame, GuiSkin{}, {{u"Reset", [&] { ran.push(u"Reset"); }}, {u"Reset All", [&] { ran.push(u"All"); }}});
    EXPECT_EQ(button->entryCount(), 2);
    EXPECT_EQ(button->entryLabel(1), String(u"Reset All"));
    // Chosen in reverse order so that `ran` proves the index picks the entry; 5 lies past the two
    // entries and must run nothing.
    button->chooseEntry(1);
    button->chooseEntry(0);
    button->chooseEntry(5);
    EXPECT_EQ(ran, (Stack<String>{u"All", u"Reset"}));
}

TEST_F(WidgetsTest, ColorPickerButtonTakesTheColourAcceptedInThePicker) {
    auto* button = new ColorPickerButton(frame, u"Light color", wxSize(40, 17));
    Stack<Rgb> changes;
    button->setChangeFunction([&](const Rgb& c) { changes.push(c); });
    button->setColor(Rgb(0.2f, 0.2f, 0.2f), false);

    // The answer must be queued before `openPicker`, which takes it in place of a user. The last
    // value tells whether the picker is accepted: true here, false for the second one.
    ColorPickerScript::push({{Rgb(0.5f, 0.25f, 1.f)}, false, true});
    button->openPicker();
    ColorPickerScript::push({{Rgb(0.9f, 0.9f, 0.9f)}, false, false});
    button->openPicker();

    EXPECT_EQ(changes, (Stack<Rgb>{Rgb(0.5f, 0.25f, 1.f)})) << "a cancelled picker changes nothing";
    EXPECT_EQ(button->getColor(), Rgb(0.5f, 0.25f, 1.f));
    const Stack<ColorPickerRecord> shown = ColorPickerScript::shown();
    // Stops here on a wrong count because the lines below index into the list. The first record
    // holds the colour the picker opened with, 0.2 grey, not the one accepted in it.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, String(u"Light color"));
    EXPECT_EQ(shown[0].color, Rgb(0.2f, 0.2f, 0.2f));
}

TEST_F(WidgetsTest, StaticLineLengthScaleIsClampedToAWholeLine) {
    auto* line = new StaticLine(frame);
    EXPECT_FLOAT_EQ(line->lengthScale(), 1.f);
    struct Case {
        f32 set;
        f32 expected;
    };
    // Below 0 gives 0 and above 1 gives 1. NAN fails every ordered comparison, so a plain pair of
    // limit checks could let it through; it has to end at 0.
    for (const Case c : {Case{0.25f, 0.25f}, Case{-1.f, 0.f}, Case{3.f, 1.f}, Case{NAN, 0.f}}) {
        line->setLengthScale(c.set);
        EXPECT_FLOAT_EQ(line->lengthScale(), c.expected) << c.set;
    }
    auto* label = new StaticText(frame, wxID_ANY, u"Denoise amount:");
    EXPECT_EQ(label->text(), String(u"Denoise amount:"));
}

TEST_F(WidgetsTest, WidgetsShowInAFrame) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new CheckBox(frame, wxID_ANY, u"Enabled"));
    sizer->Add(new Spinner(frame, wxID_ANY, 35, 0.f, 100000.f, 1.f, 3, 0.f));
    sizer->Add(new ComboBox(frame, wxID_ANY, 80, nullptr, nullptr));
    sizer->Add(new ColorPickerButton(frame, u"c", wxSize(40, 17)));
    sizer->Add(new StaticLine(frame), 0, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Layout();
    LibWx::processAllPendingEvents();
    for (wxWindow* child : frame->GetChildren()) {
        // True only when the widget and its parents up to the frame are shown; the fixture has
        // already shown the frame.
        EXPECT_TRUE(child->IsShownOnScreen()) << child->GetClassInfo()->GetClassName();
    }
}
