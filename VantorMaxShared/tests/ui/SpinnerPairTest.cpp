/*
 * Exercises a spinner and edit control pair that shows one element of a float table parameter and
 * writes it back. The fixture builds a dialog with both controls and a three-element block, then
 * attaches the pair, so each test starts linked but with nothing loaded. The tests cover loading,
 * indices outside the table and committing through the undo system.
 */
#include "UiTestSupport.h"

#include "VantorMaxShared/SpinnerPair.h"

using namespace UiTest;
using Tulmar::Vantor::SpinnerPair;

namespace {

enum : int { DIALOG = 500, EDIT = 3001, SPIN };
enum : ParamID { pWeights = 0 };

class SpinnerPairTest : public UiTestBase {
protected:
    void SetUp() override {
        UiTestBase::SetUp();
        addDialog(DIALOG, {control(EDIT, CUSTEDITWINDOWCLASS), control(SPIN, SPINNERWINDOWCLASS)});
        dialog = CreateDialogParamW(
            module(), MAKEINTRESOURCEW(DIALOG), MaxStandIn::commandPanelRollup()->GetHwnd(),
            [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; }, 0);
        ASSERT_NE(dialog, nullptr);
        desc = std::make_unique<ParamBlockDesc2>(0, L"weights", 0, nullptr, P_AUTO_CONSTRUCT);
        // Three elements, 0.25 by default and limited to 0 to 2; the tests read these numbers back
        // as the spinner's reset value and limits.
        desc->AddParam(pWeights, L"weights", TYPE_FLOAT_TAB, 0, 0).Default(0.25f).Range(0.f, 2.f).TableSize(3);
        pb = makeBlock(*desc);
        // Only element 1 differs from the default, so loading a wrong index would show 0.25
        // instead of 1.5.
        pb->SetValue(pWeights, 0, 1.5f, 1);
        pair.attach(dialog, EDIT, SPIN);
    }
    const MaxStandIn::CustomControlState& spinner() const {
        return *MaxStandIn::customControlState(GetDlgItem(dialog, SPIN));
    }

    HWND dialog = nullptr;
    std::unique_ptr<ParamBlockDesc2> desc;
    IParamBlock2* pb = nullptr;
    SpinnerPair pair;
};

TEST_F(SpinnerPairTest, StartsDisabledAndLinkedToItsEdit) {
    EXPECT_FALSE(spinner().enabled);
    EXPECT_TRUE(spinner().indeterminate);
    EXPECT_EQ(spinner().edit, GetDlgItem(dialog, EDIT));
    EXPECT_EQ(pair.spinnerId(), SPIN);
}

TEST_F(SpinnerPairTest, LoadsAnElementInsideTheTableOnly) {
    pair.load(pb, pWeights, 0, 1);
    EXPECT_FLOAT_EQ(spinner().value, 1.5f);
    EXPECT_TRUE(spinner().enabled);
    EXPECT_FALSE(spinner().indeterminate);
    EXPECT_FLOAT_EQ(spinner().resetValue, 0.25f) << "the parameter's default";
    EXPECT_FLOAT_EQ(spinner().low, 0.f);
    EXPECT_FLOAT_EQ(spinner().high, 2.f);
    EXPECT_TRUE(spinner().autoScale);

    // One below and one past the valid indices 0 to 2; both must disable the spinner that the load
    // above enabled.
    for (const int index : {-1, 3}) {
        pair.load(pb, pWeights, 0, index);
        EXPECT_FALSE(spinner().enabled) << index;
        EXPECT_TRUE(spinner().indeterminate) << index;
    }
    pair.setActive(true);
    EXPECT_TRUE(spinner().enabled);
    EXPECT_FALSE(spinner().indeterminate);
}

TEST_F(SpinnerPairTest, CommitsTheSpinnerValueAsOneUndoStep) {
    pair.load(pb, pWeights, 0, 2);
    ASSERT_TRUE(MaxStandIn::dragSpinner(GetDlgItem(dialog, SPIN), {0.75f}));
    pair.commit(pb, pWeights, 0, 2);
    EXPECT_FLOAT_EQ(pb->GetFloat(pWeights, 0, 2), 0.75f);
    EXPECT_EQ(theHold.UndoLabels(), (std::vector<MSTR>{MSTR(L"Parameter Changed")}));
    ASSERT_TRUE(theHold.Undo());
    EXPECT_FLOAT_EQ(pb->GetFloat(pWeights, 0, 2), 0.25f);

    pair.commit(pb, pWeights, 0, 5);
    // The undo above emptied the list, so a size of 0 shows that the rejected commit recorded
    // nothing.
    EXPECT_EQ(theHold.UndoLabels().size(), 0u) << "an index outside the table changes nothing";
    EXPECT_EQ(pb->Count(pWeights), 3);
}

} // namespace
