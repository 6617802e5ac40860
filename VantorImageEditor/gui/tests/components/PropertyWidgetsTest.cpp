/*
 * Exercises the property widgets against a Settings store in both directions: a store change must
 * show only once the GUI thread handles its events, and a user edit must be written exactly once.
 * The fixture holds the store and creates the widgets as children of the shown frame. WriteCounter
 * observes the store directly, while recordShown reads a widget behind each queued update. A new
 * widget also fetches its stored value through the queue, so tests that rely on the display call
 * runEvents after building, and again after each change they want to see.
 */
#include "GuiFixture.h"

#include "gui/components/PropertyCheckBox.h"
#include "gui/components/PropertyColorPicker.h"
#include "gui/components/PropertyComboBox.h"
#include "gui/components/PropertyRadioButton.h"
#include "gui/components/PropertySpinner.h"
#include "tulmar/core/CallbackLifetime.h"
#include "tulmarwx/Convert.h"

#include <wx/dcclient.h>

#include <cmath>
#include <limits>
#include <span>
#include <thread>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace Tulmar::Vantor::Wx;

namespace {

constexpr i32 APPLY_TONE_MAPPING = 331; // bool, default true
constexpr i32 EXPOSURE = 340;           // float -100..100, default 0
constexpr i32 COLOR_TINT = 344;         // Vec3, default white
constexpr i32 STREAK_COUNT = 355;       // int 1..16, default 3
constexpr i32 LIGHT_INTENSITIES = 363;  // float array
constexpr i32 LUT_PATH = 384;           // string, default empty
constexpr i32 DENOISE_MODE = 996;       // int 0..5

/// Counts the store's notifications of one id, as every other listener of the store would see them.
class WriteCounter {
public:
    // Registered without passToMainThread, so the callback runs inside setValue and count is right
    // before any event is handled. The lambda keeps this, so a counter has to stay at its address.
    WriteCounter(Settings& settings, const i32 id)
        : mLifetime(settings.addCallback(id, [this](i32, const Property& value) {
            ++count;
            last = value;
        })) {}
    i32 count = 0;
    Property last;

private:
    // Declared last, so it is set up after count and last and destroyed before them: the callback
    // never meets members that are not alive.
    CallbackLifetime mLifetime;
};

/// Records what `widget` shows right after each change of `id` reached it: the recorder is handed over through the
/// widget's own queue and registered after the widget's callback, so it runs right behind each apply step.
template <typename TWidget, typename TRead>
CallbackLifetime recordShown(Settings& settings, TWidget* widget, const i32 id, TRead read,
                             std::vector<Property>& shown) {
    // The notified value is ignored and the widget is read instead, so the record proves what was
    // displayed, not what was sent. shown is held by reference and must outlive the queued calls.
    return CallbackLifetime(settings.addCallback(
        id, widget->passToMainThread([read, &shown](i32, const Property&) { shown.push_back(read()); })));
}

class PropertyWidgetsTest : public GuiFixture {
protected:
    // The id needs a descriptor, since it is dereferenced here; the spinner's range and the value
    // it shows at first come from it.
    template <typename T> PropertySpinner<T>* spinner(const i32 id, const i32 precision = 2) {
        return new PropertySpinner<T>(frame, &settings, *PropertyDescriptor::get(id), precision, 0.f, 80);
    }
    PropertyCheckBox* toneMappingBox() {
        return new PropertyCheckBox(frame, &settings, APPLY_TONE_MAPPING, u"Tone mapping", true, false);
    }
    PropertyColorPicker* tintButton() { return new PropertyColorPicker(frame, &settings, COLOR_TINT, u"Tint", 40); }
    /// A combo box whose owner ignores unlisted values.
    PropertyComboBox* comboBox(const i32 id, const i32 width, const std::span<const Property> values = {}) {
        auto* box = new PropertyComboBox(frame, &settings, id, width);
        // Set before the list is filled, so a stored value missing from the list already finds a
        // handler when the first update runs.
        box->onUnmatchedValue = [](i32, const Property&) {};
        box->setValues(values);
        return box;
    }

    // A fixture member rather than a local: TearDown destroys the frame and its widgets while the
    // store they are registered with still exists.
    Settings settings;
};

} // namespace

TEST_F(PropertyWidgetsTest, WorkerChangesShowOnlyAfterTheEventLoopRunsInOrderEachWithItsOwnValue) {
    auto* exposure = spinner<f32>(EXPOSURE);
    auto* streaks = spinner<i32>(STREAK_COUNT, 0);
    auto* toneMapping = toneMappingBox();
    auto* tint = tintButton();
    const Property weak(Stack<f32>{0.5f, 0.5f});
    const Property strong(Stack<f32>{2.f, 4.f});
    const Property choices[] = {weak, strong};
    auto* intensities = comboBox(LIGHT_INTENSITIES, 120, choices);
    // Lets the updates queued by construction run first, so what is asserted after the join is the
    // settled default display.
    runEvents();
    ASSERT_TRUE(toneMapping->getValue());
    std::vector<Property> exposureShown, streaksShown, toneMappingShown, tintShown;
    // Created after the widgets, because the recorders must be notified behind the widgets' own
    // callbacks, and after the vectors, so that the registrations end before the vectors they
    // fill.
    const CallbackLifetime recorders[] = {
        recordShown(
            settings, exposure, EXPOSURE, [=] { return Property(exposure->getValue()); }, exposureShown),
        recordShown(
            settings, streaks, STREAK_COUNT, [=] { return Property(streaks->getValue()); }, streaksShown),
        recordShown(
            settings, toneMapping, APPLY_TONE_MAPPING, [=] { return Property(toneMapping->getValue()); },
            toneMappingShown),
        recordShown(
            settings, tint, COLOR_TINT, [=] { return Property(tint->getColor()); }, tintShown),
    };

    // Changes of different ids are interleaved, and each differs from the value before it. Tone
    // mapping goes from its default true to false, true, false: three changes, so three recorded
    // states.
    std::thread worker([&] {
        settings.setValue(EXPOSURE, 1.5f);
        settings.setValue(STREAK_COUNT, 7);
        settings.setValue(APPLY_TONE_MAPPING, false);
        settings.setValue(COLOR_TINT, Rgb(0.f, 1.f, 0.f));
        settings.setValue(LIGHT_INTENSITIES, weak);
        settings.setValue(APPLY_TONE_MAPPING, true);
        settings.setValue(COLOR_TINT, Rgb(0.25f, 0.5f, 0.75f));
        settings.setValue(EXPOSURE, -2.25f);
        settings.setValue(STREAK_COUNT, 9);
        settings.setValue(APPLY_TONE_MAPPING, false);
        settings.setValue(LIGHT_INTENSITIES, strong);
    });
    worker.join();
    // The store already holds the final values here; only the display lags behind, still at the
    // defaults and with no combo box entry selected.
    EXPECT_EQ(exposure->getValue(), 0.f);
    EXPECT_EQ(streaks->getValue(), 3.f);
    EXPECT_TRUE(toneMapping->getValue());
    EXPECT_EQ(tint->getColor(), Rgb(1.f, 1.f, 1.f));
    EXPECT_FALSE(intensities->selectedValue());

    runEvents();
    EXPECT_EQ(exposure->getValue(), -2.25f);
    EXPECT_EQ(streaks->getValue(), 9.f);
    EXPECT_FALSE(toneMapping->getValue());
    EXPECT_EQ(tint->getColor(), Rgb(0.25f, 0.5f, 0.75f));
    ASSERT_TRUE(intensities->selectedValue());
    EXPECT_EQ(**intensities->selectedValue(), strong);
    // Every change was shown in turn, each with its own value (the combo box reads the store instead).
    EXPECT_EQ(exposureShown, (std::vector<Property>{1.5f, -2.25f}));
    // An integer spinner's getValue is a float as well, so the stored ints 7 and 9 are recorded as
    // float Properties.
    EXPECT_EQ(streaksShown, (std::vector<Property>{7.f, 9.f}));
    EXPECT_EQ(toneMappingShown, (std::vector<Property>{false, true, false}));
    EXPECT_EQ(tintShown, (std::vector<Property>{Rgb(0.f, 1.f, 0.f), Rgb(0.25f, 0.5f, 0.75f)}));
}

TEST_F(PropertyWidgetsTest, ANewSpinnerShowsTheDefaultUntilTheFirstQueuedEvent) {
    // Stored before the spinners exist, so no change notification can bring them 5 and 12. Only
    // the update queued by construction does, and until it runs they show 0 and 3.
    settings.setValue(EXPOSURE, 5.f);
    settings.setValue(STREAK_COUNT, 12);
    auto* exposure = spinner<f32>(EXPOSURE);
    auto* streaks = spinner<i32>(STREAK_COUNT, 0);
    EXPECT_EQ(exposure->getValue(), 0.f);
    EXPECT_EQ(streaks->getValue(), 3.f);
    EXPECT_EQ(exposure->GetMin(), -100.0);
    EXPECT_EQ(exposure->GetMax(), 100.0);
    runEvents();
    EXPECT_EQ(exposure->getValue(), 5.f);
    EXPECT_EQ(streaks->getValue(), 12.f);
}

TEST_F(PropertyWidgetsTest, AUserEditWritesOnceAndItsEchoChangesNothing) {
    auto* exposure = spinner<f32>(EXPOSURE);
    // One decimal, so that this integer spinner can display the 2.9 used below.
    auto* streaks = spinner<i32>(STREAK_COUNT, 1);
    auto* toneMapping = toneMappingBox();
    auto* tint = tintButton();
    const Property modes[] = {1, 2, 4};
    auto* mode = comboBox(DENOISE_MODE, 120, modes);
    runEvents();

    // Each row edits a widget as a user would, with true as the last argument so that the edit is
    // written. written is what the store must receive and shows tests the display afterwards. The
    // two can differ: the integer spinner goes on showing 2.9 while 2 is stored, and the combo box
    // writes modes[2], which is 4.
    const struct {
        const char* name;
        i32 id;
        Function<void()> edit;
        Property written;
        Function<bool()> shows;
    } cases[] = {
        {"float spinner", EXPOSURE, [&] { exposure->setValue(4.25f, true); }, 4.25f,
         [&] { return exposure->getValue() == 4.25f; }},
        {"int spinner showing 2.9", STREAK_COUNT, [&] { streaks->setValue(2.9f, true); }, 2,
         [&] { return std::abs(streaks->getValue() - 2.9f) < 1e-6f; }},
        {"check box", APPLY_TONE_MAPPING, [&] { toneMapping->setValue(false, true); }, false,
         [&] { return !toneMapping->getValue(); }},
        {"colour button", COLOR_TINT, [&] { tint->setColor(Rgb(0.f, 1.f, 0.f), true); }, Rgb(0.f, 1.f, 0.f),
         [&] { return tint->getColor() == Rgb(0.f, 1.f, 0.f); }},
        {"combo box", DENOISE_MODE, [&] { mode->selectIndex(2, true); }, 4,
         [&] { return mode->getSelectedIndex() == 2; }},
    };
    for (const auto& c : cases) {
        // Lives for one row only, and each row has its own id, so no count includes another row's
        // edit.
        WriteCounter writes(settings, c.id);
        c.edit();
        EXPECT_EQ(writes.count, 1) << c.name;
        EXPECT_EQ(writes.last, c.written) << c.name;
        // Delivers the store's notification back to the widget that caused it. For the integer
        // spinner the echo is 2, which equals the shown 2.9 truncated, so the display must stay at
        // 2.9 and not drop to 2.
        runEvents();
        EXPECT_EQ(writes.count, 1) << c.name << ": the echo writes nothing";
        EXPECT_TRUE(c.shows()) << c.name << ": the echo leaves the display as the user left it";
    }
}

TEST_F(PropertyWidgetsTest, SpinnersApplyStoredValuesAsTheirTypeReadsThem) {
    auto* exposure = spinner<f32>(EXPOSURE);
    auto* streaks = spinner<i32>(STREAK_COUNT, 1);
    runEvents();
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    // before primes the store, shown is then put on the display silently, and stored is the change
    // under test. In the first row the store goes from 1 to 3 while 3.4 is displayed; 3.4
    // truncates to 3, so it stays. Storing 5 differs from 3 and replaces it. The NaN row keeps its
    // 1.
    const struct {
        const char* name;
        Tulmar::Wx::Spinner* spinner;
        i32 id;
        Property before;
        f32 shown;
        Property stored;
        f32 expected;
    } cases[] = {
        {"int: a stored 3 while showing 3.4 (truncation equals)", streaks, STREAK_COUNT, 1, 3.4f, 3, 3.4f},
        {"int: a stored 5 while showing 3.4", streaks, STREAK_COUNT, 1, 3.4f, 5, 5.f},
        {"int: a float 6.7 reads as 6", streaks, STREAK_COUNT, 1, 3.f, 6.7f, 6.f},
        {"float: a new value", exposure, EXPOSURE, 0.f, 1.f, 2.5f, 2.5f},
        {"float: NaN is never applied", exposure, EXPOSURE, 0.f, 1.f, nan, 1.f},
        {"float: an int reads as float", exposure, EXPOSURE, 0.f, 1.f, 7, 7.f},
    };
    for (const auto& c : cases) {
        settings.setValue(c.id, c.before); // so the stored value below is a change
        // The primed value has to be applied before the display is set below; left in the queue,
        // it would overwrite shown later.
        runEvents();
        // false keeps this from being written, so the store still holds before and the display
        // alone moves.
        c.spinner->setValue(c.shown, false);
        settings.setValue(c.id, c.stored);
        runEvents();
        EXPECT_NEAR(c.spinner->getValue(), c.expected, 1e-5f) << c.name;
    }
}

TEST_F(PropertyWidgetsTest, CheckBoxIsCheckedOnlyForItsCheckedValue) {
    auto* box = toneMappingBox();
    const struct {
        Property stored;
        bool checked;
    } cases[] = {{true, true}, {false, false}, {true, true}, {1, false}, {String(u"true"), false}, {Property(), false}};
    // The second true checks the box again, so the int 1 after it has a check to clear. The
    // checked value is a bool true, and neither 1, the text "true" nor an empty Property equals
    // it.
    for (const auto& c : cases) {
        settings.setValue(APPLY_TONE_MAPPING, c.stored);
        runEvents();
        EXPECT_EQ(box->getValue(), c.checked) << c.stored;
    }
    EXPECT_TRUE(box->Enable(false));
    EXPECT_FALSE(box->IsEnabled());
    // Disabling must not leave the box frozen, as a frozen window is not repainted.
    EXPECT_FALSE(box->IsFrozen());
}

TEST_F(PropertyWidgetsTest, SwitchingARadioGroupWritesTheNewButtonsValueOnceAndSilentSetsSendNothing) {
    settings.setValue(DENOISE_MODE, 1);
    auto* fireflies = new PropertyRadioButton(frame, &settings, DENOISE_MODE, u"Fireflies", 1, true);
    auto* quality = new PropertyRadioButton(frame, &settings, DENOISE_MODE, u"High quality", 2, false);
    runEvents();
    ASSERT_TRUE(fireflies->GetValue());
    ASSERT_FALSE(quality->GetValue());

    WriteCounter writes(settings, DENOISE_MODE);
    i32 events = 0;
    // Command events travel up from a button to its parent, so the frame counts those that the
    // buttons' own handlers let through.
    frame->Bind(wxEVT_RADIOBUTTON, [&](wxCommandEvent&) { ++events; });
    quality->SetValue(true); // as the user's click does: the new button goes on, the old one off
    EXPECT_EQ(events, 0) << "a programmatic SetValue sends nothing";
    EXPECT_EQ(writes.count, 0);
    // SetValue sends no event, so the click is built by hand. The button is already on at this
    // point, which is the state its handler finds after a real click.
    wxCommandEvent click(wxEVT_RADIOBUTTON, quality->GetId());
    click.SetEventObject(quality);
    click.SetInt(1);
    quality->ProcessWindowEvent(click);
    EXPECT_EQ(writes.count, 1);
    EXPECT_EQ(writes.last, Property(2));
    runEvents();
    EXPECT_EQ(writes.count, 1);
    EXPECT_TRUE(quality->GetValue());
    EXPECT_FALSE(fireflies->GetValue());

    // A button that is off writes nothing even when an event reaches it.
    wxCommandEvent stray(wxEVT_RADIOBUTTON, fireflies->GetId());
    stray.SetEventObject(fireflies);
    fireflies->ProcessWindowEvent(stray);
    EXPECT_EQ(writes.count, 1);

    // A change from outside must move the group back without an event; the event count below
    // confirms that.
    settings.setValue(DENOISE_MODE, 1);
    runEvents();
    EXPECT_TRUE(fireflies->GetValue());
    EXPECT_FALSE(quality->GetValue());
    EXPECT_EQ(events, 2) << "only the two synthesised events reached the frame";
}

TEST_F(PropertyWidgetsTest, ComboBoxWithoutASelectionWritesNothing) {
    const Property modes[] = {1, 2};
    auto* mode = comboBox(DENOISE_MODE, 120, modes);
    EXPECT_FALSE(mode->selectedValue()) << "setting the list selects nothing";
    WriteCounter writes(settings, DENOISE_MODE);
    // Sent to the inner list, where a real selection change comes from. With nothing selected
    // there is no value to write, so the handler has to leave the store alone.
    wxCommandEvent changed(wxEVT_COMBOBOX, mode->list()->GetId());
    changed.SetEventObject(mode->list());
    mode->list()->ProcessWindowEvent(changed);
    EXPECT_EQ(writes.count, 0);
}

TEST_F(PropertyWidgetsTest, UnlistedValueIsReportedOnceAndNotAgainFromInsideTheHandler) {
    settings.setValue(LUT_PATH, Property(String(u"/luts/film.cube")));
    auto* lut = new PropertyComboBox(frame, &settings, LUT_PATH, 200);
    std::vector<Property> reported;
    lut->onUnmatchedValue = [&](const i32 id, const Property& value) {
        EXPECT_EQ(id, LUT_PATH);
        reported.push_back(value);
        // The handler makes the store miss the list again and asks for the selection at once.
        settings.setValue(LUT_PATH, Property(String(u"/luts/other.cube")));
        // Asks again while the first report is still running, with a value that is also unlisted.
        // If this were reported, the handler would call itself without end.
        lut->update(false);
    };
    const Property listed[] = {Property(String()), Property(String(u"/luts/neutral.cube"))};
    lut->setValues(listed);
    // Reports during the call itself: the size is checked before any event is handled.
    lut->update(true);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], Property(String(u"/luts/film.cube")));

    // The handler's own change comes back through the queue: a report of its own, for the new value, after which
    // the handler's write changes nothing and nothing more comes.
    runEvents();
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1], Property(String(u"/luts/other.cube")));
    // During the second report the handler stored "/luts/other.cube" over the same value, which is
    // no change and notifies nobody. This run shows that the chain has ended.
    runEvents();
    EXPECT_EQ(reported.size(), 2u);

    // A listed value at last: it selects index 1 and the handler stays silent.
    settings.setValue(LUT_PATH, Property(String(u"/luts/neutral.cube")));
    runEvents();
    EXPECT_EQ(lut->getSelectedIndex(), 1);
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(PropertyWidgetsTest, ComboLabelsWiderThanTheWidthLessMarginAreCutInTheMiddle) {
    const String longPath = u"/studio/colour/luts/a-very-long-folder-name/and-a-long-file-name.cube";
    const Property values[] = {Property(String(u"/a.cube")), Property(longPath)};
    auto* lut = comboBox(LUT_PATH, 150, values);

    // 35 is the margin the combo box keeps free of text and has to match the widget's own figure;
    // a box 150 wide leaves 115 for the label.
    const i32 room = lut->GetSize().x - 35;
    // A client DC starts with its window's font, so the extents measured here are comparable with
    // the width the label was cut to.
    wxClientDC dc(lut);
    const wxString shortLabel = Tulmar::Wx::toWxString(lut->item(0).label);
    const wxString longLabel = Tulmar::Wx::toWxString(lut->item(1).label);
    EXPECT_EQ(shortLabel, "\"/a.cube\"") << "the settings-file text, whole when it fits";
    EXPECT_LE(dc.GetTextExtent(longLabel).x, room);
    EXPECT_TRUE(longLabel.StartsWith("\"/stud")) << longLabel;
    EXPECT_TRUE(longLabel.EndsWith(".cube\"")) << longLabel;
    EXPECT_NE(longLabel.Find("..."), wxNOT_FOUND) << longLabel;
    // A cut label no longer identifies its value; the id does, being the position in the list.
    EXPECT_EQ(lut->item(1).id, 1);

    // Set before setValues, which makes the labels. The new list replaces the old one, so the
    // count drops from 2 to 1.
    lut->formatter = [](const Property& value) { return value.asString().isEmpty() ? String(u"None") : String(u"A"); };
    const Property plain[] = {Property(String())};
    lut->setValues(plain);
    EXPECT_EQ(lut->getCount(), 1);
    EXPECT_EQ(lut->item(0).label, u"None");
}

TEST_F(PropertyWidgetsTest, ComboBoxBorderFollowsTheEnabledState) {
    auto* mode = comboBox(DENOISE_MODE, 120);
    // borderFlags can carry other bits as well, so the enabled bit is tested alone, and in both
    // directions to show that disabling can be undone.
    EXPECT_TRUE(mode->borderFlags() & DivoBorder::BORDER_ENABLED);
    mode->Enable(false);
    EXPECT_FALSE(mode->borderFlags() & DivoBorder::BORDER_ENABLED);
    EXPECT_FALSE(mode->IsEnabled());
    mode->Enable(true);
    EXPECT_TRUE(mode->borderFlags() & DivoBorder::BORDER_ENABLED);
}

TEST_F(PropertyWidgetsTest, ChangesQueuedForADestroyedWidgetAreDiscardedAndLaterOnesReachNobody) {
    // Under AddressSanitizer this shows that nothing touches the spinner once it is gone.
    auto* exposure = spinner<f32>(EXPOSURE);
    runEvents();
    settings.setValue(EXPOSURE, 3.f); // queued for the widget, then the widget goes
    exposure->Destroy();
    runEvents();
    // Both a GUI thread write and a worker write follow the spinner's end. The store must still
    // accept them, which the final 5 confirms, although no widget listens any more.
    settings.setValue(EXPOSURE, 4.f);
    std::thread([&] { settings.setValue(EXPOSURE, 5.f); }).join();
    runEvents();
    EXPECT_EQ(settings.getValue(EXPOSURE), Property(5.f));
}

TEST_F(PropertyWidgetsTest, TooltipIsMadeOnceAndThenRetexted) {
    auto* box = toneMappingBox();
    box->setTooltip(u"Applies the tone mapping");
    ASSERT_TRUE(box->GetToolTip());
    EXPECT_EQ(box->GetToolTipText(), "Applies the tone mapping");
    // A tooltip already exists by now, so this call has to change its text instead of adding the
    // first one.
    box->setTooltip(u"Second text");
    EXPECT_EQ(box->GetToolTipText(), "Second text");
}
