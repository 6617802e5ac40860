#include "UiTestSupport.h"

#include "VantorMaxShared/DlgProcBase.h"

#include "tulmar/core/Exception.h"
#include "tulmar/win/TranslationTable.h"

#include <numbers>
#include <string>

using namespace UiTest;
using Tulmar::String;
using Tulmar::TranslationTable;
using Tulmar::Vantor::DlgProcBase;

namespace {

enum : int { DIALOG = 300, BROKEN_DIALOG = 301, TITLE = 310, LONG_TITLE = 311, MISSING_TITLE = 312 };
enum : int {
    FLOAT_EDIT = 1001,
    FLOAT_SPIN,
    WORLD_EDIT,
    WORLD_SPIN,
    INT_EDIT,
    INT_SPIN,
    TIME_EDIT,
    TIME_SPIN,
    ANGLE_EDIT,
    ANGLE_SPIN,
    PX_EDIT,
    PX_SPIN,
    PY_EDIT,
    PY_SPIN,
    TAB0_EDIT,
    TAB0_SPIN,
    TAB1_EDIT,
    TAB1_SPIN,
    OTHER_EDIT,
    OTHER_SPIN,
    CHECK,
    BUTTON,
};
enum : ParamID { pFloat = 0, pWorld, pInt, pTime, pAngle, pPoint, pTable, pOtherMap, pOn };

/// Shows values at 2.5 times their stored size.
class ScaledDim : public ParamDimension {
public:
    explicit ScaledDim(const float scale)
        : mScale(scale) {}
    float Convert(const float value) override { return value * mScale; }
    float UnConvert(const float value) override { return value / mScale; }

private:
    float mScale;
};

/// Records each hook with what it was given.
class RecordingProc : public DlgProcBase {
public:
    struct Call {
        std::string hook;
        TimeValue t;
        IParamBlock2* pb;
        HWND hwnd;
        WPARAM wParam;
        bool operator==(const Call&) const = default;
    };

    void onInitDialog(const TimeValue t, IParamBlock2* pb, HWND hwnd) override {
        calls.push_back({"init", t, pb, hwnd, 0});
    }
    void onDestroy(const TimeValue t, IParamBlock2* pb, HWND hwnd) override {
        calls.push_back({"destroy", t, pb, hwnd, 0});
    }
    void onCommand(const TimeValue t, IParamBlock2* pb, HWND hwnd, const WPARAM wParam, LPARAM) override {
        calls.push_back({"command", t, pb, hwnd, wParam});
    }
    void onPaint(const TimeValue t, IParamBlock2* pb, HWND hwnd) override {
        calls.push_back({"paint", t, pb, hwnd, 0});
    }
    INT_PTR onDropFiles(const TimeValue t, IParamBlock2* pb, HWND hwnd, const WPARAM wParam) override {
        calls.push_back({"dropFiles", t, pb, hwnd, wParam});
        return TRUE;
    }
    void onSpinnerChange(const TimeValue t, IParamBlock2* pb, HWND hwnd, const WPARAM wParam, LPARAM) override {
        calls.push_back({"spinnerChange", t, pb, hwnd, wParam});
    }
    INT_PTR onSetCursor(const TimeValue t, IParamBlock2* pb, HWND hwnd, const WPARAM wParam, LPARAM) override {
        calls.push_back({"setCursor", t, pb, hwnd, wParam});
        return TRUE;
    }
    void initTooltips(IParamMap2*) override {
        calls.push_back({"tooltips", 0, nullptr, nullptr, 0});
        setParamTooltip(pFloat, String(u"Amount"));
    }

    std::vector<std::string> hooks() const {
        std::vector<std::string> names;
        for (const Call& call : calls) {
            names.push_back(call.hook);
        }
        return names;
    }

    std::vector<Call> calls;
};

/// Sits between the map and the procedure to see what the procedure answers.
class AnswerSpy : public ParamMap2UserDlgProc {
public:
    explicit AnswerSpy(ParamMap2UserDlgProc& inner)
        : mInner(inner) {}
    INT_PTR DlgProc(const TimeValue t, IParamMap2* map, HWND hWnd, const UINT msg, const WPARAM wParam,
                    const LPARAM lParam) override {
        const INT_PTR answer = mInner.DlgProc(t, map, hWnd, msg, wParam, lParam);
        answers.push_back(answer);
        return answer;
    }
    void DeleteThis() override {}
    std::vector<INT_PTR> answers;

private:
    ParamMap2UserDlgProc& mInner;
};

const std::string GERMAN_TABLE = "English,German\r\nAmount,Menge\r\n";

class DlgProcBaseTest : public UiTestBase {
protected:
    static void SetUpTestSuite() {
        const HINSTANCE m = module();
        WinApiStandIn_AddResource(m, RT_RCDATA, L"UiTest.csv", GERMAN_TABLE.data(), DWORD(GERMAN_TABLE.size()));
        WinApiStandIn_AddStringResource(m, TITLE, L"Sun parameters");
        WinApiStandIn_AddStringResource(m, LONG_TITLE, L"Displacement and subdivision");
        ASSERT_TRUE(TranslationTable::getInstance().loadTable(m, String(u"UiTest.csv")));
    }

    void SetUp() override {
        UiTestBase::SetUp();
        std::vector<WinApiStandIn_DialogControl> controls;
        for (int id = FLOAT_EDIT; id <= OTHER_SPIN; id += 2) {
            controls.push_back(control(id, CUSTEDITWINDOWCLASS));
            controls.push_back(control(id + 1, SPINNERWINDOWCLASS));
        }
        controls.push_back(control(CHECK, WC_BUTTONW, BS_AUTOCHECKBOX));
        controls.push_back(control(BUTTON, CUSTBUTTONWINDOWCLASS));
        addDialog(DIALOG, controls);

        desc = std::make_unique<ParamBlockDesc2>(0, L"params", 0, nullptr, USHORT(P_AUTO_CONSTRUCT | P_MULTIMAP));
        desc->AddRollout({0, DIALOG, TITLE, 0, 0, &proc});
        desc->AddParam(pFloat, L"amount", TYPE_FLOAT, 0, 0)
            .Default(1.5f)
            .BindControl(TYPE_SPINNER, {FLOAT_EDIT, FLOAT_SPIN});
        desc->AddParam(pWorld, L"size", TYPE_WORLD, 0, 0)
            .Default(1.25f)
            .Dimension(&twoAndAHalf)
            .BindControl(TYPE_SPINNER, {WORLD_EDIT, WORLD_SPIN});
        desc->AddParam(pInt, L"steps", TYPE_INT, 0, 0)
            .Default(-7)
            .Dimension(&nearlyHalf)
            .BindControl(TYPE_SPINNER, {INT_EDIT, INT_SPIN});
        desc->AddParam(pTime, L"start", TYPE_TIMEVALUE, 0, 0)
            .Default(4800)
            .BindControl(TYPE_SPINNER, {TIME_EDIT, TIME_SPIN});
        desc->AddParam(pAngle, L"angle", TYPE_ANGLE, 0, 0)
            .Default(std::numbers::pi_v<float> / 2)
            .Dimension(stdAngleDim)
            .BindControl(TYPE_SPINNER, {ANGLE_EDIT, ANGLE_SPIN});
        desc->AddParam(pPoint, L"offset", TYPE_POINT3, 0, 0)
            .Default(Point3(1.f, 2.f, 3.f))
            .BindControl(TYPE_SPINNER, {PX_EDIT, PX_SPIN, PY_EDIT, PY_SPIN, 0, 0});
        desc->AddParam(pTable, L"weights", TYPE_FLOAT_TAB, 0, 0)
            .Default(0.75f)
            .TableSize(2)
            .BindControl(TYPE_SPINNER, {TAB0_EDIT, TAB0_SPIN, TAB1_EDIT, TAB1_SPIN});
        desc->AddParam(pOtherMap, L"elsewhere", TYPE_FLOAT, 0, 0)
            .Default(9.f)
            .BindControl(TYPE_SPINNER, {OTHER_EDIT, OTHER_SPIN}, 1);
        desc->AddParam(pOn, L"on", TYPE_BOOL, 0, 0).Default(TRUE).BindControl(TYPE_SINGLECHEKBOX, {CHECK});
        pb = makeBlock(*desc);
        GetCOREInterface()->SetTime(160, FALSE);
    }

    void TearDown() override {
        closeMap();
        GetCOREInterface()->SetTime(0, FALSE);
        TranslationTable::getInstance().switchLanguage(String(u"English"));
        UiTestBase::TearDown();
    }

    void openMap(ParamMap2UserDlgProc* dlgProc, const int dialog = DIALOG) {
        closeMap();
        map = CreateCPParamMap2(pb, GetCOREInterface(), module(), MAKEINTRESOURCEW(dialog), L"Parameters", 0, dlgProc);
        ASSERT_NE(map, nullptr);
    }
    void closeMap() {
        if (map) {
            DestroyCPParamMap2(map);
            map = nullptr;
        }
    }
    HWND dialog() const { return map->GetHWnd(); }
    HWND item(const int id) const { return GetDlgItem(dialog(), id); }
    float resetValue(const int id) const { return MaxStandIn::customControlState(item(id))->resetValue; }
    void paint() const { SendMessageW(dialog(), WM_PAINT, 0, 0); }
    IRollupWindow* rollup() const { return map->GetIRollup(); }
    int panel() const { return rollup()->GetPanelIndex(dialog()); }

    ScaledDim twoAndAHalf{2.5f};
    ScaledDim nearlyHalf{0.55f};
    RecordingProc proc;
    std::unique_ptr<ParamBlockDesc2> desc;
    IParamBlock2* pb = nullptr;
    IParamMap2* map = nullptr;
};

TEST_F(DlgProcBaseTest, OpeningAndClosingTheRolloutAttachesAndDetaches) {
    EXPECT_FALSE(proc.isAttached());
    openMap(&proc);
    ASSERT_EQ(proc.calls.size(), 1u);
    EXPECT_EQ(proc.calls[0], (RecordingProc::Call{"init", 160, pb, dialog(), 0}));
    EXPECT_TRUE(proc.isAttached());
    EXPECT_EQ(proc.windowHandle(), dialog());
    EXPECT_EQ(proc.paramMapParamBlock(), pb);

    HWND shown = dialog();
    closeMap();
    ASSERT_EQ(proc.calls.size(), 2u);
    EXPECT_EQ(proc.calls[1], (RecordingProc::Call{"destroy", 160, pb, shown, 0}));
    EXPECT_FALSE(proc.isAttached());
    EXPECT_EQ(proc.windowHandle(), nullptr);
}

TEST_F(DlgProcBaseTest, ADestroyWithoutAnInitCallsNoHook) {
    EXPECT_EQ(proc.DlgProc(0, nullptr, nullptr, WM_DESTROY, 0, 0), FALSE);
    EXPECT_TRUE(proc.calls.empty());
    EXPECT_FALSE(proc.isAttached());
}

TEST_F(DlgProcBaseTest, RoutesEachMessageToItsHookAndAlwaysAnswersFalse) {
    AnswerSpy spy(proc);
    openMap(&spy);
    paint();
    proc.calls.clear();
    spy.answers.clear();

    struct Row {
        UINT message;
        WPARAM wParam;
        const char* hook; // null: no hook
    };
    const Row rows[] = {
        {WM_COMMAND, MAKEWPARAM(BUTTON, BN_CLICKED), "command"},
        {WM_DROPFILES, 0x1234, "dropFiles"},
        {CC_SPINNER_CHANGE, MAKEWPARAM(4321, 0), "spinnerChange"},
        {WM_SETCURSOR, 77, "setCursor"},
        {WM_PAINT, 0, "paint"},
        {WM_SIZE, 3, nullptr},
        {WM_USER + 77, 5, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        proc.calls.clear();
        SendMessageW(dialog(), row.message, row.wParam, 0);
        if (row.hook) {
            ASSERT_EQ(proc.calls.size(), 1u);
            EXPECT_EQ(proc.calls[0],
                      (RecordingProc::Call{row.hook, 160, pb, dialog(), row.message == WM_PAINT ? 0 : row.wParam}));
        } else {
            EXPECT_TRUE(proc.calls.empty());
        }
    }
    EXPECT_EQ(spy.answers, std::vector<INT_PTR>(std::size(rows), FALSE)) << "hooks that answer TRUE do not change it";
    closeMap();
}

TEST_F(DlgProcBaseTest, TooltipsAreSetOncePerShowingAndAgainAfterALanguageSwitch) {
    openMap(&proc);
    EXPECT_EQ(MaxStandIn::tooltipOf(item(FLOAT_SPIN)), MSTR()) << "nothing before the first paint";
    paint();
    paint();
    EXPECT_EQ(proc.hooks(), (std::vector<std::string>{"init", "tooltips", "paint", "paint"}));
    EXPECT_EQ(MaxStandIn::tooltipOf(item(FLOAT_SPIN)), MSTR(L"Amount"));

    ASSERT_TRUE(TranslationTable::getInstance().switchLanguage(String(u"German")));
    EXPECT_EQ(proc.hooks().size(), 4u) << "the switch itself only marks the tooltips";
    paint();
    paint();
    EXPECT_EQ(proc.hooks(),
              (std::vector<std::string>{"init", "tooltips", "paint", "paint", "tooltips", "paint", "paint"}));
    EXPECT_EQ(MaxStandIn::tooltipOf(item(FLOAT_SPIN)), MSTR(L"Menge"));

    openMap(&proc);
    proc.calls.clear();
    paint();
    EXPECT_EQ(proc.hooks(), (std::vector<std::string>{"tooltips", "paint"})) << "a new showing sets them again";
}

TEST_F(DlgProcBaseTest, SpinnersGetTheirParametersDefaultsAsResetValues) {
    openMap(&proc);
    struct Row {
        int spinner;
        float expected;
        const char* why;
    };
    const Row rows[] = {
        {FLOAT_SPIN, 1.5f, "a float: its default"},
        {WORLD_SPIN, 3.125f, "a world unit through its dimension"},
        {INT_SPIN, -3.f, "an integer through its dimension, -3.85 truncated toward zero"},
        {TIME_SPIN, 30.f, "a time through its time dimension: 4800 ticks are frame 30"},
        {ANGLE_SPIN, 90.f, "an angle through the degree dimension"},
        {PX_SPIN, 1.f, "a point's x"},
        {PY_SPIN, 2.f, "a point's y"},
        {TAB0_SPIN, 0.75f, "each spinner of a float table"},
        {TAB1_SPIN, 0.75f, "each spinner of a float table"},
        {OTHER_SPIN, 0.f, "a parameter of another map of the block is left alone"},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(resetValue(row.spinner), row.expected, 1e-4f) << row.why;
    }
    EXPECT_TRUE(loggedErrors().empty());
    EXPECT_EQ(MaxStandIn::liveControlInterfaces(), 0) << "every spinner interface is released";
}

TEST_F(DlgProcBaseTest, ABrokenSpinnerParameterStopsTheInitWithoutLeavingTheProcedure) {
    addDialog(BROKEN_DIALOG, {control(FLOAT_EDIT, CUSTEDITWINDOWCLASS), control(FLOAT_SPIN, SPINNERWINDOWCLASS)});
    struct Row {
        ParamType2 type;
        std::vector<int> controls;
        const wchar_t* logged;
    };
    const Row rows[] = {
        {TYPE_PCNT_FRAC, {FLOAT_EDIT, FLOAT_SPIN}, L"Internal error in SharedMaxUiUtils:785"},
        {TYPE_FLOAT, {FLOAT_EDIT}, L"Invalid index passed into a Max SDK Tab::operator[]"},
    };
    for (const Row& row : rows) {
        GetLogSys()->clear();
        proc.calls.clear();
        ParamBlockDesc2 broken(1, L"broken", 0, nullptr, P_AUTO_CONSTRUCT);
        broken.AddParam(0, L"value", row.type, 0, 0).Default(0.5f).BindControl(TYPE_SPINNER, row.controls);
        pb = makeBlock(broken);
        openMap(&proc, BROKEN_DIALOG);
        const std::vector<MSTR> errors = loggedErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(std::wstring(errors[0].data()).find(row.logged), std::wstring::npos) << errors[0].data();
        EXPECT_TRUE(proc.calls.empty()) << "the init hook does not run after the stop";
        closeMap();
    }
}

TEST_F(DlgProcBaseTest, ControlsAreTouchedOnlyWhenTheirStateDiffers) {
    openMap(&proc);
    for (HWND shown = dialog(); shown; shown = GetParent(shown)) {
        ShowWindow(shown, SW_SHOW); // the command panel is shown, as in the host
    }
    HWND check = item(CHECK);
    const int enabledWrites = WinApiStandIn_touchCount(check, WinApiStandIn_State::ENABLED);
    proc.setControlEnabled(CHECK, true);
    EXPECT_EQ(WinApiStandIn_touchCount(check, WinApiStandIn_State::ENABLED), enabledWrites);
    proc.setControlEnabled(nullptr, CHECK, false);
    proc.setControlEnabled(CHECK, false);
    EXPECT_FALSE(IsWindowEnabled(check));
    EXPECT_EQ(WinApiStandIn_touchCount(check, WinApiStandIn_State::ENABLED), enabledWrites + 1);

    const int visibleWrites = WinApiStandIn_touchCount(check, WinApiStandIn_State::VISIBLE);
    proc.setControlVisible(CHECK, true);
    EXPECT_EQ(WinApiStandIn_touchCount(check, WinApiStandIn_State::VISIBLE), visibleWrites);
    proc.setControlVisible(CHECK, false);
    proc.setControlVisible(nullptr, CHECK, false);
    EXPECT_FALSE(IsWindowVisible(check));
    EXPECT_EQ(WinApiStandIn_touchCount(check, WinApiStandIn_State::VISIBLE), visibleWrites + 1);
}

TEST_F(DlgProcBaseTest, ParameterTooltipsReachEveryTableIndexAndAnEmptyTextSwitchesThemOff) {
    openMap(&proc);
    proc.setParamTooltip(pTable, String(u"Weight"), 2);
    EXPECT_EQ(MaxStandIn::tooltipOf(item(TAB0_SPIN)), MSTR(L"Weight"));
    EXPECT_EQ(MaxStandIn::tooltipOf(item(TAB1_SPIN)), MSTR(L"Weight"));

    proc.setParamTooltip(pTable, String(u"Other"), 0);
    EXPECT_EQ(MaxStandIn::tooltipOf(item(TAB0_SPIN)), MSTR(L"Weight")) << "a count of 0 does nothing";

    proc.setParamTooltip(pTable, String(), 2);
    EXPECT_EQ(MaxStandIn::tooltipOf(item(TAB0_SPIN)), MSTR());
    EXPECT_EQ(MaxStandIn::tooltipOf(item(TAB1_SPIN)), MSTR());

    ASSERT_TRUE(TranslationTable::getInstance().switchLanguage(String(u"German")));
    proc.setParamTooltipText(pFloat, String(u"Amount"));
    EXPECT_EQ(MaxStandIn::tooltipOf(item(FLOAT_SPIN)), MSTR(L"Amount")) << "a text taken as it is";
}

TEST_F(DlgProcBaseTest, ACustomControlTooltipIsLocalisedAndSwitchedOn) {
    openMap(&proc);
    ASSERT_TRUE(TranslationTable::getInstance().switchLanguage(String(u"German")));
    ICustButton* button = GetICustButton(item(BUTTON));
    Tulmar::Vantor::setLocalizedControlTooltip(button, String(u"Amount"));
    ReleaseICustButton(button);
    EXPECT_TRUE(MaxStandIn::customControlState(item(BUTTON))->tooltipOn);
    EXPECT_EQ(MaxStandIn::tooltipOf(item(BUTTON)), MSTR(L"Menge"));
}

TEST_F(DlgProcBaseTest, TheOffLabelPrefixesTheTitleAndClosesThePanel) {
    openMap(&proc);
    ASSERT_EQ(proc.rolloutPanelIndex(), panel());
    proc.refreshOffLabel();
    EXPECT_EQ(rollup()->GetPanelTitle(panel()), MSTR(L"[Off] Sun parameters"));
    EXPECT_FALSE(rollup()->IsPanelOpen(panel()));
    proc.refreshOffLabel(true);
    EXPECT_EQ(rollup()->GetPanelTitle(panel()), MSTR(L"Sun parameters"));
    EXPECT_TRUE(rollup()->IsPanelOpen(panel()));

    const struct {
        StringResID title;
        bool on;
        const wchar_t* expected;
    } rows[] = {
        {LONG_TITLE, false, L"[Off] Displacement and ..."},
        {LONG_TITLE, true, L"Displacement and subdiv..."},
        {MISSING_TITLE, false, L"[Off] "},
    };
    for (const auto& row : rows) {
        desc->GetRollout(0)->titleId = row.title;
        proc.refreshOffLabel(row.on);
        EXPECT_EQ(rollup()->GetPanelTitle(panel()), MSTR(row.expected));
    }
}

TEST_F(DlgProcBaseTest, TheOffLabelStopsWithoutItsRolloutOrItsPanel) {
    openMap(&proc);
    desc->GetRollout(0)->dialogId = DIALOG + 50;
    try {
        proc.refreshOffLabel(true);
        ADD_FAILURE() << "no panel shows the rollout's dialog";
    } catch (const Tulmar::StopException& e) {
        EXPECT_EQ(e.file(), String(u"SharedMaxUiUtils"));
        EXPECT_EQ(e.line(), 627);
    }
    desc->GetRollout(0)->dlgProc = nullptr;
    EXPECT_EQ(proc.ownRolloutSpec(), nullptr);
    try {
        proc.refreshOffLabel(true);
        ADD_FAILURE() << "no rollout names the procedure";
    } catch (const Tulmar::StopException& e) {
        EXPECT_EQ(e.file(), String(u"SharedMaxUiUtils"));
        EXPECT_EQ(e.line(), 592);
    }
}

TEST_F(DlgProcBaseTest, TheSharedEmptyProcedureIsOneObjectThatStillSetsResetValues) {
    DlgProcBase* shared = Tulmar::Vantor::sharedEmptyDlgProc();
    EXPECT_EQ(shared, Tulmar::Vantor::sharedEmptyDlgProc());
    openMap(shared);
    EXPECT_FLOAT_EQ(resetValue(FLOAT_SPIN), 1.5f);
    EXPECT_TRUE(shared->isAttached());
    closeMap();
    EXPECT_FALSE(shared->isAttached());
}

} // namespace
