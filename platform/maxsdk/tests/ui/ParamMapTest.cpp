/*
 * Opens a parameter map over a block with six parameters and checks both directions: block values
 * appear in the controls, and user actions on the controls are written to the block as undo steps.
 * The fixture builds the descriptor, an owner that holds the block, and then the map, and takes
 * the map down before the owner. RecordingProc notes what the map forwards, which lets a test
 * check the order of writing and notifying. The undo system is global, so it is reset before and
 * after each test.
 */
#include "UiFixture.h"

#include <maxsdk/Hold.h>
#include <maxsdk/Interface.h>
#include <maxsdk/ParamMap.h>

#include <algorithm>
#include <memory>
#include <numbers>

using namespace UiTest;

namespace {

enum : ParamID { pAmount = 0, pCount, pOn, pTint, pAngle, pName };

/// Holds one block as reference 0.
class Owner : public ReferenceTarget {
public:
    // The reference is dropped while the object is still whole, because doing so calls back into
    // its virtual functions.
    ~Owner() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return block; }
    // The cast turns null or a target of another type into null, so block is either a parameter
    // block or empty.
    void SetReference(int, RefTargetHandle target) override { block = dynamic_cast<IParamBlock2*>(target); }
    IParamBlock2* block = nullptr;
};

/// Records what the map hands it, with the block's value at the time of each spinner change.
class RecordingProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue, IParamMap2* map, HWND hWnd, const UINT msg, WPARAM, LPARAM) override {
        messages.push_back(msg);
        if (msg == WM_INITDIALOG) {
            initMap = map;
            initWindow = hWnd;
        } else if (msg == CC_SPINNER_CHANGE) {
            // The value is read while the message is handled, so the list shows whether the block
            // was already written at that moment.
            amountsSeen.push_back(map->GetParamBlock()->GetFloat(pAmount));
        }
        return FALSE;
    }
    // Nothing is deleted here, since the proc is a member of the fixture and not an object of its
    // own on the heap.
    void DeleteThis() override {}
    std::vector<UINT> messages;
    std::vector<float> amountsSeen;
    IParamMap2* initMap = nullptr;
    HWND initWindow = nullptr;
};

class ParamMapTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        theHold.Reset();
        desc = std::make_unique<ParamBlockDesc2>(0, L"params", 0, nullptr, P_AUTO_CONSTRUCT);
        desc->AddParam(pAmount, L"amount", TYPE_FLOAT, P_ANIMATABLE, 0)
            .Default(1.5f)
            .Range(0.f, 10.f)
            .BindControl(TYPE_SPINNER, {FLOAT_EDIT, FLOAT_SPIN});
        desc->AddParam(pCount, L"count", TYPE_INT, 0, 0)
            .Default(3)
            .Range(0, 5)
            .BindControl(TYPE_SPINNER, {INT_EDIT, INT_SPIN});
        desc->AddParam(pOn, L"on", TYPE_BOOL, 0, 0).Default(TRUE).BindControl(TYPE_SINGLECHEKBOX, {CHECK_BOX});
        desc->AddParam(pTint, L"tint", TYPE_RGBA, 0, 0)
            .Default(Color(1.f, 0.f, 0.f))
            .BindControl(TYPE_COLORSWATCH, {SWATCH});
        // The default is in radians but the range is in degrees, the unit the spinner shows: pi /
        // 2 appears as 90.
        desc->AddParam(pAngle, L"angle", TYPE_ANGLE, 0, 0)
            .Default(std::numbers::pi_v<float> / 2)
            .Range(-180.f, 180.f)
            .BindControl(TYPE_SPINNER, {ANGLE_EDIT, ANGLE_SPIN});
        desc->AddParam(pName, L"name", TYPE_STRING, 0, 0).Default(L"first").BindControl(TYPE_EDITBOX, {NAME_EDIT});
        owner = std::make_unique<Owner>();
        // The new block reaches owner->block through SetReference. pb is a plain copy of that
        // pointer and is valid only as long as the owner lives.
        owner->ReplaceReference(0, CreateParameterBlock2(desc.get(), owner.get()));
        pb = owner->block;
        map = CreateCPParamMap2(pb, nullptr, MODULE, MAKEINTRESOURCEW(CONTROLS_DIALOG), L"Parameters", 0, &proc);
        ASSERT_NE(map, nullptr);
    }
    void TearDown() override {
        // map is null when creation failed or when a test has already destroyed it. The map must
        // go before the owner, whose block it displays.
        if (map) {
            DestroyCPParamMap2(map);
        }
        owner.reset();
        theHold.Reset();
        UiFixture::TearDown();
    }
    HWND item(const int id) const { return GetDlgItem(map->GetHWnd(), id); }
    // Reads the state of the window directly, so no interface has to be fetched and released.
    float spinnerValue(const int id) const { return MaxStandIn::customControlState(item(id))->value; }

    std::unique_ptr<ParamBlockDesc2> desc;
    std::unique_ptr<Owner> owner;
    IParamBlock2* pb = nullptr;
    RecordingProc proc;
    IParamMap2* map = nullptr;
};

TEST_F(ParamMapTest, OpensAPanelShowingTheBlock) {
    EXPECT_EQ(pb->GetMap(), map);
    EXPECT_EQ(proc.initMap, map);
    EXPECT_EQ(proc.initWindow, map->GetHWnd());
    IRollupWindow* rollup = map->GetIRollup();
    const int panel = rollup->GetPanelIndex(map->GetHWnd());
    ASSERT_GE(panel, 0);
    EXPECT_EQ(rollup->GetPanelTitle(panel), MSTR(L"Parameters"));
    EXPECT_EQ(rollup->GetPanel(map->GetHWnd())->GetResID(), DWORD(CONTROLS_DIALOG));

    EXPECT_FLOAT_EQ(spinnerValue(FLOAT_SPIN), 1.5f);
    EXPECT_FLOAT_EQ(spinnerValue(INT_SPIN), 3.f);
    EXPECT_NEAR(spinnerValue(ANGLE_SPIN), 90.f, 1e-4f) << "angles are shown in degrees";
    EXPECT_EQ(SendMessageW(item(CHECK_BOX), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(MaxStandIn::customControlState(item(SWATCH))->color, AColor(1.f, 0.f, 0.f, 1.f));
    wchar_t text[32];
    GetWindowTextW(item(FLOAT_EDIT), text, 32);
    EXPECT_STREQ(text, L"1.500");
    GetWindowTextW(item(NAME_EDIT), text, 32);
    EXPECT_STREQ(text, L"first");
    EXPECT_FLOAT_EQ(MaxStandIn::customControlState(item(FLOAT_SPIN))->high, 10.f) << "the range limits the spinner";
}

TEST_F(ParamMapTest, ASpinnerDragWritesTheParameterAsOneUndoStep) {
    // The three steps write 2, 4 and, limited by the range, 10, yet the whole drag leaves a single
    // undo label. One Undo therefore returns to the default 1.5 and not to 4.
    ASSERT_TRUE(MaxStandIn::dragSpinner(item(FLOAT_SPIN), {2.f, 4.f, 50.f}));
    EXPECT_FLOAT_EQ(pb->GetFloat(pAmount), 10.f) << "limited to the range";
    EXPECT_EQ(proc.amountsSeen, (std::vector<float>{2.f, 4.f, 10.f})) << "the block is written before the proc hears";
    EXPECT_EQ(theHold.UndoLabels(), (std::vector<MSTR>{MSTR(L"Parameter Change")}));

    ASSERT_TRUE(theHold.Undo());
    EXPECT_FLOAT_EQ(pb->GetFloat(pAmount), 1.5f);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_FLOAT_EQ(pb->GetFloat(pAmount), 10.f);
}

TEST_F(ParamMapTest, ACancelledDragPutsTheValueBackWithoutAnUndoStep) {
    // The false at the end cancels the drag after its one step.
    ASSERT_TRUE(MaxStandIn::dragSpinner(item(FLOAT_SPIN), {6.f}, false));
    EXPECT_FLOAT_EQ(pb->GetFloat(pAmount), 1.5f);
    EXPECT_FLOAT_EQ(spinnerValue(FLOAT_SPIN), 1.5f) << "the spinner shows the restored value";
    EXPECT_TRUE(theHold.UndoLabels().empty());
}

TEST_F(ParamMapTest, EachControlWritesItsParameterInItsOwnUndoStep) {
    ISpinnerControl* angle = GetISpinner(item(ANGLE_SPIN));
    // The reset value is given in degrees as shown, so 45 must arrive in the block as pi / 4.
    angle->SetResetValue(45.f);
    ReleaseISpinner(angle);
    ASSERT_TRUE(MaxStandIn::resetSpinner(item(ANGLE_SPIN)));
    EXPECT_NEAR(pb->GetFloat(pAngle), std::numbers::pi_v<float> / 4, 1e-5f) << "stored in radians";
    // The parameter is an integer, so 4.4 is stored as 4.
    ASSERT_TRUE(MaxStandIn::dragSpinner(item(INT_SPIN), {4.4f}));
    EXPECT_EQ(pb->GetInt(pCount), 4);
    ASSERT_TRUE(MaxStandIn::pickSwatchColor(item(SWATCH), AColor(0.f, 0.5f, 1.f, 1.f)));
    EXPECT_EQ(pb->GetColor(pTint), Color(0.f, 0.5f, 1.f));
    // BM_SETCHECK changes the box without telling its parent, so the command that a real click
    // would send follows by hand.
    SendMessageW(item(CHECK_BOX), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(map->GetHWnd(), WM_COMMAND, MAKEWPARAM(CHECK_BOX, BN_CLICKED), LPARAM(item(CHECK_BOX)));
    EXPECT_EQ(pb->GetInt(pOn), 0);
    ASSERT_TRUE(MaxStandIn::enterEditText(item(NAME_EDIT), L"second"));
    EXPECT_STREQ(pb->GetStr(pName), L"second");
    // Angle, count, colour, check box and name make one step each, so the five undos below bring
    // back the defaults.
    EXPECT_EQ(theHold.UndoLabels().size(), 5u);

    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(theHold.Undo());
    }
    EXPECT_FLOAT_EQ(pb->GetFloat(pAngle), std::numbers::pi_v<float> / 2);
    EXPECT_EQ(pb->GetInt(pCount), 3);
    EXPECT_EQ(pb->GetInt(pOn), 1);
    EXPECT_STREQ(pb->GetStr(pName), L"first");
}

TEST_F(ParamMapTest, InvalidateShowsValuesSetElsewhere) {
    // A value set directly in the block does not move the spinner, which keeps 1.5 until
    // Invalidate makes the map read the block again. With an id, Invalidate is asked for that
    // parameter alone.
    pb->SetValue(pAmount, 0, 7.f);
    EXPECT_FLOAT_EQ(spinnerValue(FLOAT_SPIN), 1.5f);
    map->Invalidate();
    EXPECT_FLOAT_EQ(spinnerValue(FLOAT_SPIN), 7.f);
    pb->SetValue(pCount, 0, 1);
    map->Invalidate(pCount);
    EXPECT_FLOAT_EQ(spinnerValue(INT_SPIN), 1.f);
}

TEST_F(ParamMapTest, MapsShowAndEditValuesAtTheSceneTime) {
    // Animate mode is on for the write, so the value becomes a key at 4800 instead of replacing
    // the constant value.
    AnimateOn();
    ASSERT_TRUE(pb->SetValue(pAmount, 4800, 8.f));
    AnimateOff();
    GetCOREInterface()->SetTime(4800, FALSE);
    // The maps are told of the new time explicitly, after the scene time has been set.
    MaxStandIn::paramMapsTimeChanged(4800);
    EXPECT_FLOAT_EQ(spinnerValue(FLOAT_SPIN), 8.f);

    AnimateOn();
    ASSERT_TRUE(MaxStandIn::dragSpinner(item(FLOAT_SPIN), {6.f}));
    AnimateOff();
    EXPECT_FLOAT_EQ(pb->GetFloat(pAmount, 4800), 6.f) << "the key at the scene time changed";
    GetCOREInterface()->SetTime(0, FALSE);
    MaxStandIn::paramMapsTimeChanged(0);
    EXPECT_FLOAT_EQ(spinnerValue(FLOAT_SPIN), pb->GetFloat(pAmount, 0));
    // Had the drag written the value for all times, time 0 would read 6 as well.
    EXPECT_NE(pb->GetFloat(pAmount, 0), 6.f);
}

TEST_F(ParamMapTest, EnableAndTooltipsReachEveryControlOfTheParameter) {
    // The parameter is bound to an edit and a spinner, and one call by parameter id must reach
    // both.
    map->Enable(pAmount, FALSE);
    EXPECT_FALSE(IsWindowEnabled(item(FLOAT_SPIN)));
    EXPECT_FALSE(IsWindowEnabled(item(FLOAT_EDIT)));
    EXPECT_FALSE(MaxStandIn::dragSpinner(item(FLOAT_SPIN), {3.f}));
    map->Enable(pAmount, TRUE);
    EXPECT_TRUE(MaxStandIn::customControlState(item(FLOAT_SPIN))->enabled);

    map->SetTooltip(pOn, true, L"Switch");
    EXPECT_EQ(MaxStandIn::tooltipOf(item(CHECK_BOX)), MSTR(L"Switch")) << "also on a standard control";
    map->SetTooltip(pAmount, true, L"How much");
    EXPECT_EQ(MaxStandIn::tooltipOf(item(FLOAT_EDIT)), MSTR(L"How much"));
    // Setting was checked on the edit and clearing is checked on the spinner, so both controls of
    // the pair are covered.
    map->SetTooltip(pAmount, false, L"");
    EXPECT_EQ(MaxStandIn::tooltipOf(item(FLOAT_SPIN)), MSTR());
}

TEST_F(ParamMapTest, DestroyingTheMapClosesItsPanel) {
    IRollupWindow* rollup = map->GetIRollup();
    const int panels = rollup->GetNumPanels();
    HWND dialog = map->GetHWnd();
    DestroyCPParamMap2(map);
    // Without this, TearDown would destroy the map a second time.
    map = nullptr;
    EXPECT_NE(std::find(proc.messages.begin(), proc.messages.end(), UINT(WM_DESTROY)), proc.messages.end());
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(rollup->GetNumPanels(), panels - 1);
    EXPECT_EQ(pb->GetMap(), nullptr);
}

TEST_F(ParamMapTest, AMissingDialogMakesNoMap) {
    // No dialog has the id 999. The failed creation must also leave the link from the block to its
    // first map untouched.
    EXPECT_EQ(CreateCPParamMap2(pb, nullptr, MODULE, MAKEINTRESOURCEW(999), L"None", 0), nullptr);
    EXPECT_EQ(pb->GetMap(), map) << "the working map stays the block's";
}

} // namespace
