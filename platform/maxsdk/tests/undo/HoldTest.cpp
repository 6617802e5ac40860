/*
 * Checks the undo system by putting records that change a string and then undoing, redoing,
 * cancelling or suspending. Each record makes its change when constructed, so the value moves even
 * if the hold refuses the record. The optional log shows the order in which records are restored
 * and replayed. The hold is a global object, so it is reset before and after each test.
 */
#include <maxsdk/Hold.h>

#include <gtest/gtest.h>

#include <string>

namespace {

/// Sets `target` to `after`, undoable back to its former value.
class SetValue : public RestoreObj {
public:
    // The old value is copied while the members are initialised, before the body overwrites the
    // target. The target and the log are kept by reference and pointer, so both must outlive the
    // record.
    SetValue(std::string& target, std::string after, std::string* log = nullptr)
        : mTarget(target)
        , mBefore(target)
        , mAfter(std::move(after))
        , mLog(log) {
        mTarget = mAfter;
    }
    void Restore(int) override {
        mTarget = mBefore;
        if (mLog) {
            *mLog += "R" + mBefore;
        }
    }
    void Redo() override {
        mTarget = mAfter;
        if (mLog) {
            *mLog += "D" + mAfter;
        }
    }

private:
    std::string& mTarget;
    std::string mBefore;
    std::string mAfter;
    std::string* mLog;
};

class HoldTest : public testing::Test {
protected:
    void SetUp() override { theHold.Reset(); }
    // Runs while the strings below still exist; records left in the hold refer to them.
    void TearDown() override { theHold.Reset(); }
    std::string value = "0";
    std::string log;
};

TEST_F(HoldTest, UndoRestoresInReverseAndRedoReplaysInOrder) {
    theHold.Begin();
    theHold.Put(new SetValue(value, "1", &log));
    // This record's former value is "1", the first one's is "0". Undo runs backwards and logs R1
    // then R0, ending at "0"; in the other order the value would end at "1".
    theHold.Put(new SetValue(value, "2", &log));
    theHold.Accept(L"Parameter Changed");
    ASSERT_EQ(theHold.UndoLabels(), (std::vector<MSTR>{MSTR(L"Parameter Changed")}));

    EXPECT_TRUE(theHold.Undo());
    EXPECT_EQ(value, "0");
    EXPECT_EQ(log, "R1R0");
    EXPECT_TRUE(theHold.Redo());
    EXPECT_EQ(value, "2");
    EXPECT_EQ(log, "R1R0D1D2");
    EXPECT_FALSE(theHold.Redo());
}

TEST_F(HoldTest, NestedHoldsMergeAndANewEntryClearsRedo) {
    theHold.Begin();
    theHold.Put(new SetValue(value, "1"));
    theHold.Begin();
    theHold.Put(new SetValue(value, "2"));
    // Closing the inner hold makes no entry of its own; its record joins the outer one, and only
    // the outer label shows.
    theHold.Accept(L"inner");
    theHold.Accept(L"Select");
    EXPECT_EQ(theHold.UndoLabels(), (std::vector<MSTR>{MSTR(L"Select")}));
    theHold.Undo();
    EXPECT_EQ(theHold.RedoCount(), 1);
    theHold.Begin();
    theHold.Put(new SetValue(value, "3"));
    theHold.Accept(L"Deselect");
    EXPECT_EQ(theHold.RedoCount(), 0);
}

TEST_F(HoldTest, CancelRestoresAndDiscards) {
    theHold.Begin();
    theHold.Put(new SetValue(value, "1"));
    theHold.Cancel();
    EXPECT_EQ(value, "0");
    EXPECT_FALSE(theHold.Holding());
    EXPECT_TRUE(theHold.UndoLabels().empty());
}

TEST_F(HoldTest, SuspendedOrIdleHoldDiscardsRecords) {
    // The record is discarded but its constructor has already set the value to "1".
    theHold.Put(new SetValue(value, "1")); // no hold open
    theHold.Begin();
    {
        // The first argument suspends the hold. Resume ends that early, and the destructor at the
        // end of the block must then do nothing.
        SuspendAll suspend(TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE);
        EXPECT_TRUE(theHold.IsSuspended());
        theHold.Put(new SetValue(value, "2"));
        suspend.Resume();
        EXPECT_FALSE(theHold.IsSuspended());
    }
    EXPECT_FALSE(theHold.IsSuspended()) << "a resumed SuspendAll does not resume twice";
    // Neither record was kept, so accepting adds no undo entry.
    theHold.Accept(L"nothing held");
    EXPECT_TRUE(theHold.UndoLabels().empty());
    EXPECT_EQ(value, "2");
}

TEST_F(HoldTest, SuspendAllSuspendsAnimateMode) {
    AnimateOn();
    {
        // The third argument covers animate mode, which the destructor turns on again.
        SuspendAll suspend(FALSE, FALSE, TRUE);
        EXPECT_FALSE(Animating());
    }
    EXPECT_TRUE(Animating());
    AnimateOff();
}

} // namespace
