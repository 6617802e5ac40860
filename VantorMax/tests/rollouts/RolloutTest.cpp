/*
 * Exercises the rollout base class and its widgets on a small panel whose template is built in
 * memory. TestRollout opens up the protected add functions and records what reaches a derived
 * class, and the fixture registers the template and creates the panel. Values run both ways:
 * update() shows the stored value in the control, commit() writes the control's value to the
 * store, and a change by the user is written at once. Widgets added by a test's init function
 * exist only after a first paint or refresh(), so those tests paint first. Others build a widget
 * directly on the unpainted panel.
 */
#include "VantorMax/settings/dialogRollouts/IRollout.h"
#include "VantorMax/tests/rollouts/RenderSetupFixture.h"

#include "tulmar/win/Module.h"
#include "tulmar/win/TranslationTable.h"
#include "vantor/props/PropertyRegistry.h"
#include "winapi/UiStandIn.h"

#include <gmock/gmock.h>

#include <functional>
#include <tuple>
#include <numbers>

namespace Tulmar::Vantor {
namespace {

using testing::ElementsAre;

/// The test panel's template and control ids.
enum : int {
    TEMPLATE = 46500,
    BUTTON_1 = 46501,
    BUTTON_2,
    BUTTON_3,
    // A spinner has the id right after its edit field, here 46511 and 46512. panelTemplate()
    // counts on this with id + 1, so nothing may be put between the two.
    INT_EDIT = 46511,
    INT_SPIN,
    FLOAT_EDIT,
    FLOAT_SPIN,
    RADIO_1 = 46520,
    RADIO_2,
    COMBO = 46525,
    HOURS_EDIT = 46530,
    HOURS_SPIN,
    MINUTES_EDIT,
    MINUTES_SPIN,
    SECONDS_EDIT,
    SECONDS_SPIN,
    UNBOUND = 46541,
    TEXTAREA = 46545,
    SWATCH,
    PICK,
};

// Catalogue properties the widgets bind to: an int with a range, one without, and a duration in milliseconds.
constexpr i32 MAX_RAY_DEPTH = 117; // 0..10000, default 25
constexpr i32 UNRANGED = 114;      // default 100
constexpr i32 TIME_LIMIT = 136;    // 0..1000000000 ms
constexpr i32 RENDER_STAMP = 149;  // a String
constexpr i32 BG_COLOR = 192;      // an Rgb
constexpr i32 BG_COLOR_LIST = 1113; // a list of Rgb
constexpr i32 OVERRIDE_EXCLUDE = 1011; // a node list
// Properties of this program only, for the spinner's scaling.
constexpr i32 SCALED = 32001;
constexpr i32 ANGLE = 32002;

WinApiStandIn_DialogTemplate panelTemplate() {
    // A child style, because the panel is created inside the rollup window.
    WinApiStandIn_DialogTemplate dialog{WS_CHILD, 0, L"", 0, 0, 200, 300, {}};
    const auto add = [&dialog](const int id, const wchar_t* type, const DWORD style) {
        // The controls all share one place and size, as the tests reach them by id and never by
        // position.
        dialog.controls.push_back({id, type, DWORD(WS_VISIBLE | style), L"", 0, 0, 10, 10});
    };
    for (const int id : {BUTTON_1, BUTTON_2, BUTTON_3}) {
        add(id, CUSTBUTTONWINDOWCLASS, 0);
    }
    for (const int id : {INT_EDIT, FLOAT_EDIT, HOURS_EDIT, MINUTES_EDIT, SECONDS_EDIT}) {
        add(id, CUSTEDITWINDOWCLASS, 0);
        add(id + 1, SPINNERWINDOWCLASS, 0);
    }
    // With the auto style a click checks one button and unchecks the others of its group without
    // help from the rollout.
    add(RADIO_1, WC_BUTTONW, BS_AUTORADIOBUTTON);
    add(RADIO_2, WC_BUTTONW, BS_AUTORADIOBUTTON);
    add(COMBO, WC_COMBOBOXW, CBS_DROPDOWNLIST);
    add(UNBOUND, WC_BUTTONW, BS_AUTOCHECKBOX);
    add(TEXTAREA, WC_EDITW, ES_MULTILINE);
    add(SWATCH, COLORSWATCHWINDOWCLASS, 0);
    add(PICK, CUSTBUTTONWINDOWCLASS, 0);
    return dialog;
}

void addScalingProperties() {
    // SetUp runs for every test but the registry outlives them, so the descriptors are added only
    // the first time.
    if (PropertyDescriptor::get(SCALED) != nullptr) {
        return;
    }
    PropertyDescriptor scaled;
    scaled.type = PropertyType::INT;
    scaled.id = SCALED;
    scaled.key = u"test_scaledCount";
    // With a scale of 1000 this default shows as 250, and the maximum below as 10000.
    scaled.defaultValue = Property(i32(250000));
    scaled.minimum = Property(i32(0));
    scaled.maximum = Property(i32(10000000));
    PropertyDescriptor angle;
    angle.type = PropertyType::FLOAT;
    angle.id = ANGLE;
    angle.key = u"test_angle";
    // In degrees the default is 90 and the range is 0 to 180.
    angle.defaultValue = Property(f32(std::numbers::pi / 2));
    angle.minimum = Property(f32(0));
    angle.maximum = Property(f32(std::numbers::pi));
    PropertyRegistry::addExtraDescriptors({scaled, angle});
}

/// A rollout whose widgets a test chooses; it records what reaches the derived class.
class TestRollout final : public IRollout {
public:
    explicit TestRollout(MaxSettings& settings, std::function<void(TestRollout&)> init = {})
        : IRollout(settings, TEMPLATE, 6, 2, u"Test", 0)
        , mInit(std::move(init)) {}

    using IRollout::addButton;
    using IRollout::addColorswatch;
    using IRollout::addTextarea;
    using IRollout::addComboBox;
    using IRollout::addPickFromSceneButton;
    using IRollout::addRadio;
    using IRollout::addSpinner;
    using IRollout::addTimeSpinner;

    // The counters and the list start empty with each rollout. controlMessages keeps the control
    // ids in the order in which they arrived.
    int inits = 0;
    int enabledUpdates = 0;
    int paints = 0;
    std::vector<int> controlMessages;

private:
    void initParamsDlg() override {
        ++inits;
        // A rollout made without an init function has no widgets of its own but still counts the
        // call.
        if (mInit) {
            mInit(*this);
        }
    }
    void updateEnabledStates() override { ++enabledUpdates; }
    void onPaintImpl() override { ++paints; }
    void onControlMessage(const int control, UINT, WPARAM, LPARAM) override { controlMessages.push_back(control); }

    std::function<void(TestRollout&)> mInit;
};

class RolloutTest : public RenderSetupTest::RenderSetupFixture {
protected:
    void SetUp() override {
        RenderSetupFixture::SetUp();
        // moduleInstance is set by the base SetUp, which therefore has to run first. Without the
        // template open() could not create a panel.
        ASSERT_TRUE(WinApiStandIn_AddDialogTemplate(moduleInstance, MAKEINTRESOURCEW(TEMPLATE), panelTemplate()));
        addScalingProperties();
    }

    void TearDown() override {
        // The translation table is shared by the program, so a language switched by one test must
        // not reach the next.
        TranslationTable::getInstance().switchLanguage(u"English");
        RenderSetupFixture::TearDown();
    }

    /// The rollout's panel, made as 3ds Max makes a rollup page: not painted yet.
    HWND open(TestRollout& rollout) const {
        // The rollout's address travels as the creation parameter, which is how the static dialog
        // procedure learns whose panel this is.
        return CreateDialogParamW(moduleInstance, MAKEINTRESOURCEW(TEMPLATE), MaxStandIn::commandPanelRollup()->GetHwnd(),
                                  IRollout::dialogProc,
                                  LPARAM(&rollout));
    }
    // The message is sent, not posted, so the paint work is done when this returns.
    static void paint(HWND panel) { SendMessageW(panel, WM_PAINT, 0, 0); }
    // The caller has to give the result back with ReleaseISpinner.
    static ISpinnerControl* spinnerOf(HWND panel, const int id) { return GetISpinner(GetDlgItem(panel, id)); }
    static int shown(HWND panel, const int id) {
        ISpinnerControl* const spinner = spinnerOf(panel, id);
        const int value = spinner->GetIVal();
        ReleaseISpinner(spinner);
        return value;
    }
};

TEST_F(RolloutTest, WidgetsAreMadeAtTheFirstPaintOrByRefresh) {
    TestRollout painted(store(), [](TestRollout& r) { r.addSpinner(MAX_RAY_DEPTH, INT_EDIT, INT_SPIN, {}); });
    HWND panel = open(painted);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(painted.window(), panel);
    EXPECT_FALSE(painted.isInitialized());
    EXPECT_EQ(painted.widgetOf(MAX_RAY_DEPTH), nullptr) << "an unpainted panel has no widgets";
    paint(panel);
    // The second paint must repeat only the paint work: one init and one enabled update, but two
    // paints.
    paint(panel);
    EXPECT_TRUE(painted.isInitialized());
    EXPECT_NE(painted.widgetOf(MAX_RAY_DEPTH), nullptr);
    EXPECT_EQ(painted.inits, 1);
    EXPECT_EQ(painted.enabledUpdates, 1);
    EXPECT_EQ(painted.paints, 2) << "the paint work runs at every paint";
    EXPECT_EQ(shown(panel, INT_SPIN), 25) << "a widget shows the stored value at once";

    TestRollout rolledUp(store());
    open(rolledUp);
    // This early request does not count. Making the widgets brings the first enabled update and
    // the request after that the second, which is the 2 expected at the end.
    rolledUp.requestEnabledUpdate();
    EXPECT_EQ(rolledUp.enabledUpdates, 0) << "no enabled update before the widgets exist";
    rolledUp.refresh();
    EXPECT_TRUE(rolledUp.isInitialized());
    EXPECT_EQ(rolledUp.inits, 1);
    rolledUp.requestEnabledUpdate();
    EXPECT_EQ(rolledUp.enabledUpdates, 2);
}

TEST_F(RolloutTest, ButtonsTakeTheFreeNegativeIdsAndTellLeftFromRightClicks) {
    std::vector<std::pair<int, bool>> clicks;
    TestRollout rollout(store(), [&clicks](TestRollout& r) {
        for (const int button : {BUTTON_1, BUTTON_2, BUTTON_3}) {
            // The button id is captured by value, since the callback runs long after the loop. The
            // clicks list is declared before the rollout and so outlives it.
            r.addButton(button, [&clicks, button](IRollout&, const bool left) { clicks.emplace_back(button, left); },
                        button != BUTTON_1, {});
        }
    });
    HWND panel = open(rollout);
    paint(panel);
    // Buttons have no property id to be filed under, so they get -1, -2 and -3 in the order they
    // were added.
    for (const i32 id : {-1, -2, -3}) {
        EXPECT_NE(rollout.widgetOf(id), nullptr) << id;
    }
    EXPECT_EQ(rollout.widgetOf(-4), nullptr);
    // Three clicks leave two records: a left click on the third button, a right click on the
    // second, and a right click on the first that is not reported.
    MaxStandIn::clickButton(GetDlgItem(panel, BUTTON_3));
    MaxStandIn::clickButton(GetDlgItem(panel, BUTTON_2), true);
    MaxStandIn::clickButton(GetDlgItem(panel, BUTTON_1), true);
    EXPECT_THAT(clicks, ElementsAre(std::pair(int(BUTTON_3), true), std::pair(int(BUTTON_2), false)))
        << "the first button does not ask for right clicks";
}

TEST_F(RolloutTest, AControlWritesItsPropertyTheMomentItChanges) {
    TestRollout rollout(store(), [](TestRollout& r) {
        r.addSpinner(MAX_RAY_DEPTH, INT_EDIT, INT_SPIN, {});
        r.addRadio(UNRANGED, {{100, RADIO_1, {}}, {200, RADIO_2, {}}});
    });
    HWND panel = open(rollout);
    paint(panel);
    // The property's default of 100 is the value of the first radio item.
    EXPECT_EQ(SendMessageW(GetDlgItem(panel, RADIO_1), BM_GETCHECK, 0, 0), BST_CHECKED);

    MaxStandIn::dragSpinner(GetDlgItem(panel, INT_SPIN), {40.f});
    // No commit() is called here, so the new value can only come from the control's own change.
    EXPECT_EQ(store().readProperty(MAX_RAY_DEPTH, 0, nullptr, 0, false).asInt(), 40);
    SendMessageW(GetDlgItem(panel, RADIO_2), BM_CLICK, 0, 0);
    EXPECT_EQ(store().readProperty(UNRANGED, 0, nullptr, 0, false).asInt(), 200);

    // The spinner and the radio may have left entries of their own, and only the next click is of
    // interest.
    rollout.controlMessages.clear();
    SendMessageW(GetDlgItem(panel, UNBOUND), BM_CLICK, 0, 0);
    EXPECT_THAT(rollout.controlMessages, ElementsAre(int(UNBOUND))) << "an unbound control reaches only the rollout";

    // The items stand for 100 and 200, so 300 matches neither.
    store().writeProperty(UNRANGED, Property(i32(300)), 0, 0);
    rollout.widgetOf(UNRANGED)->update(store(), 0);
    EXPECT_EQ(SendMessageW(GetDlgItem(panel, RADIO_1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(GetDlgItem(panel, RADIO_2), BM_GETCHECK, 0, 0), BST_UNCHECKED)
        << "a value no item has leaves all unchecked";
    // A valid value goes into the store while both buttons stay unchecked, so the -1 read
    // afterwards can only come from the commit.
    store().writeProperty(UNRANGED, Property(i32(100)), 0, 0);
    rollout.widgetOf(UNRANGED)->commit(store(), 0);
    EXPECT_EQ(store().readProperty(UNRANGED, 0, nullptr, 0, false).asInt(), -1) << "nothing checked stands for -1";
}

TEST_F(RolloutTest, AComboShowsItsFirstItemForAnUnknownValueWithoutWritingIt) {
    TestRollout rollout(store(), [](TestRollout& r) { r.addComboBox(UNRANGED, COMBO, {{1, u"One"}, {2, u"Two"}}, {}); });
    HWND panel = open(rollout);
    paint(panel);
    EXPECT_EQ(SendMessageW(GetDlgItem(panel, COMBO), CB_GETCURSEL, 0, 0), 0);
    // The stored 100 matches neither item. The combo shows "One", yet merely opening a panel must
    // not change a setting.
    EXPECT_EQ(store().readProperty(UNRANGED, 0, nullptr, 0, false).asInt(), 100);
}

TEST_F(RolloutTest, SpinnersShowTheStoredValueDividedByTheirScale) {
    TestRollout rollout(store());
    HWND panel = open(rollout);
    // The panel is not painted, so the rollout has made no widgets and this one has the controls
    // to itself. The stored 250000 divided by 1000 shows as 250.
    Spinner scaled(panel, INT_EDIT, INT_SPIN, SCALED, 1000.0);
    EXPECT_EQ(shown(panel, INT_SPIN), 250);
    ISpinnerControl* const spinner = spinnerOf(panel, INT_SPIN);
    // The spinner's limits are in shown units: 20000 stops at 10000 and -5 at 0. A shown 7 stands
    // for a stored 7000. FALSE means that no change is reported to the panel.
    spinner->SetValue(20000, FALSE);
    EXPECT_EQ(spinner->GetIVal(), 10000) << "the upper limit is scaled";
    spinner->SetValue(-5, FALSE);
    EXPECT_EQ(spinner->GetIVal(), 0);
    spinner->SetValue(7, FALSE);
    EXPECT_EQ(scaled.storedValue(), 7000.0);
    ReleaseISpinner(spinner);

    // The scale turns radians into degrees, so pi / 2 shows as 90. The entry of 500 stops at 180,
    // which is stored as pi. Rounding makes a tolerance necessary.
    Spinner degrees(panel, FLOAT_EDIT, FLOAT_SPIN, ANGLE, std::numbers::pi / 180);
    ISpinnerControl* const angle = spinnerOf(panel, FLOAT_SPIN);
    EXPECT_NEAR(angle->GetFVal(), 90.f, 1e-3f);
    angle->SetValue(500.f, FALSE);
    EXPECT_NEAR(angle->GetFVal(), 180.f, 1e-3f);
    EXPECT_NEAR(degrees.storedValue(), std::numbers::pi, 1e-5);
    ReleaseISpinner(angle);
}

TEST_F(RolloutTest, IntegerSpinnersKeepCountsPastTheFloatPrecision) {
    // 2^24 + 1 and a value near the top of the photon range: neither has a float of its own.
    struct Case {
        i32 property;
        i32 value;
    };
    // By way of a float these values would become 16777216, 1000000000 and 87654320.
    for (const Case c : {Case{144, 16777217}, Case{250, 999999999}, Case{803, 87654321}}) {
        TestRollout rollout(store());
        HWND panel = open(rollout);
        Spinner spinner(panel, INT_EDIT, INT_SPIN, c.property);
        store().writeProperty(c.property, Property(c.value), 0, 0);
        spinner.update(store(), 0);
        EXPECT_EQ(shown(panel, INT_SPIN), c.value) << c.property;
        // Nothing was edited in between, so a commit has to write back exactly what was shown.
        spinner.commit(store(), 0);
        EXPECT_EQ(store().readProperty(c.property, 0, nullptr, 0, false).asInt(), c.value)
            << c.property << " is not written back rounded";
        // The next pass opens a panel of its own. This one goes while the rollout it refers to is
        // still alive.
        DestroyWindow(panel);
    }
}

TEST_F(RolloutTest, ASpinnerShowsTheKeysOfAnAnimatedParameter) {
    constexpr i32 FILTER_WIDTH = 142; // a float of the scene block
    constexpr TimeValue KEYED = 3200;
    ASSERT_TRUE(block().SetController(ParamID(FILTER_WIDTH), 0, new KeyedControl(KeyedValue::Float)));
    // With animation on, a value set at a time other than 0 becomes a key at that time. It is
    // switched off right away so that nothing later is keyed.
    AnimateOn();
    block().SetValue(ParamID(FILTER_WIDTH), KEYED, 2.5f);
    AnimateOff();
    TestRollout rollout(store());
    HWND panel = open(rollout);
    Spinner spinner(panel, FLOAT_EDIT, FLOAT_SPIN, FILTER_WIDTH);
    // Shows the parameter at time t and tells whether the spinner marks a key there. It should at
    // 3200 and at 0, but not at 1600 between them.
    const auto brackets = [&](const TimeValue t) {
        spinner.update(store(), t);
        return MaxStandIn::customControlState(GetDlgItem(panel, FLOAT_SPIN))->keyBrackets;
    };
    EXPECT_TRUE(brackets(KEYED));
    EXPECT_FALSE(brackets(KEYED / 2));
    EXPECT_TRUE(brackets(0)) << "the first key away from 0 also keys 0";
}

TEST_F(RolloutTest, AComboListsOnlyItsOwnItems) {
    TestRollout rollout(store());
    HWND panel = open(rollout);
    HWND combo = GetDlgItem(panel, COMBO);
    // An entry already in the list has to go when the box is filled, or the count would be 3 and
    // this text would come first.
    SendMessageW(combo, CB_ADDSTRING, 0, LPARAM(L"Left over"));
    const ComboBox box(panel, COMBO, UNRANGED, {{1, u"One"}, {2, u"Two"}});
    ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
    // CB_GETLBTEXT is not told how large the buffer is, so the array has to be longer than any
    // entry used here.
    wchar_t text[32] = {};
    SendMessageW(combo, CB_GETLBTEXT, 0, LPARAM(text));
    EXPECT_EQ(std::wstring(text), L"One");
}

TEST_F(RolloutTest, ATimeSpinnerSplitsTheDurationOverTheSpinnersItHas) {
    constexpr i32 value = 3723000; // 1 h 2 min 3 s
    using Pair = TimeSpinner::Pair;
    const Pair hours{HOURS_EDIT, HOURS_SPIN};
    const Pair minutes{MINUTES_EDIT, MINUTES_SPIN};
    const Pair seconds{SECONDS_EDIT, SECONDS_SPIN};
    struct Case {
        // An empty pair, recognised by its edit id of 0, stands for a spinner the panel does not
        // have.
        Pair hours, minutes;
        std::vector<int> shown; // hours, minutes, seconds as present
    };
    // A missing unit is carried by the next smaller one. Without hours, 1 h 2 min becomes 62 min.
    // With seconds alone it is 3600 + 120 + 3 = 3723.
    for (const Case& c : {Case{hours, minutes, {1, 2, 3}}, Case{{}, minutes, {62, 3}}, Case{{}, {}, {3723}}}) {
        TestRollout rollout(store());
        HWND panel = open(rollout);
        store().writeProperty(TIME_LIMIT, Property(value), 0, 0);
        TimeSpinner spinner(panel, c.hours, c.minutes, seconds, TIME_LIMIT);
        spinner.update(store(), 0);
        std::vector<int> shownValues;
        for (const Pair pair : {c.hours, c.minutes, seconds}) {
            if (pair.edit != 0) {
                shownValues.push_back(shown(panel, pair.spinner));
            }
        }
        EXPECT_EQ(shownValues, c.shown);
        // The zero makes sure that the value read after the commit was added up from the spinners:
        // 3600000 + 120000 + 3000 ms.
        store().writeProperty(TIME_LIMIT, Property(i32(0)), 0, 0);
        spinner.commit(store(), 0);
        EXPECT_EQ(store().readProperty(TIME_LIMIT, 0, nullptr, 0, false).asInt(), value) << "the sum comes back";
        DestroyWindow(panel);
    }
}

TEST_F(RolloutTest, ATextAreaStoresNothingWhileFocusedAndReadsALongTextWhole) {
    TestRollout rollout(store(), [](TestRollout& r) { r.addTextarea(RENDER_STAMP, TEXTAREA); });
    HWND panel = open(rollout);
    paint(panel);
    HWND edit = GetDlgItem(panel, TEXTAREA);
    const std::wstring text(2000, L'x');
    // The notifications are sent by hand in the order of real editing: focus, change, leaving the
    // field. Only the last may store the text.
    SendMessageW(panel, WM_COMMAND, MAKEWPARAM(TEXTAREA, EN_SETFOCUS), LPARAM(edit));
    EXPECT_FALSE(GetCOREInterface()->AreAcceleratorsEnabled()) << "typing must not run shortcuts";
    SetWindowTextW(edit, text.c_str());
    // A multiline edit control does not report a text set by SetWindowTextW, so the change is
    // reported here.
    SendMessageW(panel, WM_COMMAND, MAKEWPARAM(TEXTAREA, EN_CHANGE), LPARAM(edit));
    EXPECT_EQ(store().readProperty(RENDER_STAMP, 0, nullptr, 0, false).asString(), String()) << "still editing";
    SendMessageW(panel, WM_COMMAND, MAKEWPARAM(TEXTAREA, EN_KILLFOCUS), LPARAM(edit));
    EXPECT_TRUE(GetCOREInterface()->AreAcceleratorsEnabled());
    EXPECT_EQ(store().readProperty(RENDER_STAMP, 0, nullptr, 0, false).asString(), String(text));
}

TEST_F(RolloutTest, ASwatchStoresTheColourAndLeavesListEntriesPastTheEnd) {
    TestRollout rollout(store(), [](TestRollout& r) { r.addColorswatch(BG_COLOR, SWATCH, u"Background", {}); });
    HWND panel = open(rollout);
    paint(panel);
    // The fourth component is alpha, for which an Rgb has no place. The other three are exact in
    // binary, so they can be compared for equality.
    MaxStandIn::pickSwatchColor(GetDlgItem(panel, SWATCH), AColor(0.25f, 0.5f, 0.75f, 0.2f));
    const Rgb stored = store().readProperty(BG_COLOR, 0, nullptr, 0, false).asRgb();
    EXPECT_EQ(std::tuple(stored.r, stored.g, stored.b), std::tuple(0.25f, 0.5f, 0.75f));

    IParamBlock2& list = block();
    // Valid entries run from 0 to count - 1, so an index of count is the first one past the end.
    const int count = list.Count(ParamID(BG_COLOR_LIST));
    Colorswatch past(panel, SWATCH, BG_COLOR_LIST, u"Entry", count);
    past.update(store(), 0);
    IColorSwatch* const swatch = GetIColorSwatch(GetDlgItem(panel, SWATCH));
    // The pick above left 0.25 in this same control, so 0 shows that update() did not just leave
    // the old colour standing.
    EXPECT_EQ(swatch->GetAColor().r, 0.f) << "the entry is not shown";
    // Gives the commit a colour it could write. The unchanged count then shows that the list did
    // not grow.
    swatch->SetAColor(AColor(1.f, 1.f, 1.f, 1.f), FALSE);
    ReleaseIColorSwatch(swatch);
    past.commit(store(), 0);
    EXPECT_EQ(list.Count(ParamID(BG_COLOR_LIST)), count) << "nor written";
}

TEST_F(RolloutTest, APickButtonPicksUntilItIsDisabled) {
    TestRollout rollout(store(), [](TestRollout& r) {
        // This button does nothing and only takes up -1, so that the pick button has to be filed
        // under -2.
        r.addButton(BUTTON_1, [](IRollout&, bool) {}, false, {});
        r.addPickFromSceneButton(PICK, OVERRIDE_EXCLUDE, {});
    });
    HWND panel = open(rollout);
    paint(panel);
    ASSERT_NE(rollout.widgetOf(-2), nullptr) << "filed after the button under the next free id";
    // The press is expected to start picking only when nothing is selected, so a selection from
    // elsewhere must go first.
    GetCOREInterface()->ClearNodeSelection();
    MaxStandIn::clickButton(GetDlgItem(panel, PICK));
    EXPECT_NE(GetCOREInterface()->GetCurPickMode(), nullptr) << "nothing selected: the press starts picking";
    // Disabling has to end a pick that is under way, or the user would go on picking for a button
    // that is switched off.
    rollout.widgetOf(-2)->setEnabled(false);
    EXPECT_EQ(GetCOREInterface()->GetCurPickMode(), nullptr);
    EXPECT_EQ(block().Count(ParamID(OVERRIDE_EXCLUDE)), 0) << "the button itself stores nothing";
}

TEST_F(RolloutTest, TooltipsKeepTheirLineBreaksFollowTheLanguageAndEndWithTheRollout) {
    // The first line names the languages, and each further line gives a text and its translation
    // in the same order.
    const std::string table = "English,German\nRay depth,Strahltiefe\n";
    // "#10" is the string form of the raw data resource type. The size leaves out the terminating
    // zero.
    ASSERT_TRUE(WinApiStandIn_AddResource(moduleInstance, L"#10", L"RolloutTest.csv", table.data(),
                                          DWORD(table.size())));
    // Held by pointer so that the test can delete the rollout and still switch the language
    // afterwards.
    auto rollout = std::make_unique<TestRollout>(store(), [](TestRollout& r) {
        r.addSpinner(MAX_RAY_DEPTH, INT_EDIT, INT_SPIN, u"Ray depth");
        r.addRadio(UNRANGED, {{100, RADIO_1, u"First\nline"}, {200, RADIO_2, {}}});
    });
    HWND panel = open(*rollout);
    rollout->setTooltipsEnabled(true);
    paint(panel);
    // Windows tooltips and edit fields want CR LF, so the single line feed of the source text is
    // widened.
    EXPECT_EQ(rollout->tooltips().textOf(RADIO_1), String(u"First\r\nline")) << "each item has its own";
    EXPECT_EQ(rollout->tooltips().textOf(RADIO_2), String());
    EXPECT_EQ(rollout->tooltips().textOf(INT_SPIN), String(u"Ray depth")) << "every control of the widget";

    // The table arrives after the tooltips were made, so the switch has to change texts that
    // already exist.
    TranslationTable::getInstance().loadTable(moduleInstance, u"RolloutTest.csv");
    TranslationTable::getInstance().switchLanguage(u"German");
    EXPECT_EQ(rollout->tooltips().textOf(INT_EDIT), String(u"Strahltiefe"));

    rollout->setTooltipsEnabled(false);
    EXPECT_FALSE(rollout->tooltips().tooltipsEnabled());
    // The panel was given the rollout's address, so it is destroyed before the rollout.
    DestroyWindow(panel);
    rollout.reset();
    EXPECT_TRUE(TranslationTable::getInstance().switchLanguage(u"English")) << "no callback of the deleted rollout";
}

} // namespace
} // namespace Tulmar::Vantor
