/*
 * Checks that edits to the table parameters of a parameter block can be undone, redone and
 * cancelled as a unit. A typical test fills the tables, opens a scope that names the ones about to
 * change, edits them, calls resume, commit and close in that order, and then drives the global
 * hold and reads the tables back. Other tests leave the scope early, by an exception or without a
 * commit, and check that the hold stays usable. Two tests work with a single restore record
 * directly.
 */
#include "VantorMaxShared/TabRestorer.h"

#include "tulmar/core/Exception.h"

#include "maxsdk/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// The first three are tables; the colour is a plain value, used for the refusal test and for
// ordinary edits recorded without a scope.
enum : ParamID { pWeights, pCounts, pNodes, pColour };

/// Holds one block with a float, an integer and a node table and a colour.
class TableOwner : public ReferenceTarget {
public:
    ~TableOwner() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return block; }
    // The cast yields null for a null target, so the pointer is cleared when the reference is
    // dropped.
    void SetReference(int, RefTargetHandle target) override { block = dynamic_cast<IParamBlock2*>(target); }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }
    IParamBlock2* block = nullptr;
};

class TabRestorerTest : public testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        // There is no class descriptor to build the block, so it is created by hand further down.
        desc = std::make_unique<ParamBlockDesc2>(0, L"tables", 0, nullptr, P_AUTO_CONSTRUCT);
        desc->AddParam(pWeights, L"weights", TYPE_FLOAT_TAB, P_VARIABLE_SIZE, 0);
        desc->AddParam(pCounts, L"counts", TYPE_INT_TAB, P_VARIABLE_SIZE, 0);
        desc->AddParam(pNodes, L"nodes", TYPE_INODE_TAB, P_VARIABLE_SIZE, 0);
        desc->AddParam(pColour, L"colour", TYPE_RGBA, 0, 0);
        owner = new TableOwner;
        owner->ReplaceReference(0, CreateParameterBlock2(desc.get(), owner));
        // ReplaceReference has stored the block through SetReference by now, so this has to come
        // after it.
        pb = owner->block;
    }
    void TearDown() override {
        theHold.Reset();
        // The fixture frees the descriptor after this function, so the block's owner goes while
        // the descriptor still exists.
        owner->DeleteThis();
        MaxStandIn::resetScene();
    }

    // Empties the table before appending value by value, so an empty list leaves a count of zero.
    void setWeights(const std::vector<float>& values) {
        pb->SetCount(pWeights, 0);
        for (float value : values) {
            pb->Append(pWeights, 1, &value);
        }
    }
    std::vector<float> weights() {
        std::vector<float> values;
        for (int i = 0; i < pb->Count(pWeights); ++i) {
            values.push_back(pb->GetFloat(pWeights, 0, i));
        }
        return values;
    }
    std::vector<int> counts() {
        std::vector<int> values;
        for (int i = 0; i < pb->Count(pCounts); ++i) {
            values.push_back(pb->GetInt(pCounts, 0, i));
        }
        return values;
    }
    std::vector<INode*> nodes() {
        std::vector<INode*> values;
        for (int i = 0; i < pb->Count(pNodes); ++i) {
            // A null entry stays null through the cast, which is how a test sees that a node has
            // gone.
            values.push_back(static_cast<INode*>(pb->GetReferenceTarget(pNodes, 0, i)));
        }
        return values;
    }
    INode* newNode() { return GetCOREInterface()->CreateObjectNode(nullptr); }

    std::unique_ptr<ParamBlockDesc2> desc;
    TableOwner* owner = nullptr;
    IParamBlock2* pb = nullptr;
};

TEST_F(TabRestorerTest, UndoRedoUndoSwapsBetweenBothStatesInOrder) {
    setWeights({0.5f, 1.f, 2.f});
    const int before[] = {7, 8};
    pb->SetCount(pCounts, 0);
    pb->Append(pCounts, 2, before);
    {
        // The scope has to open before the first change, since undo brings back the tables as they
        // stood at this point. Each table to be edited must be in the list.
        TabEditUndoScope scope(u"Change list content", pb, {pWeights, pCounts});
        setWeights({3.f});
        const int after = 9;
        pb->Delete(pCounts, 0, 2);
        pb->Append(pCounts, 1, &after);
        scope.resume();
        scope.commit();
        scope.close();
    }
    ASSERT_EQ(theHold.UndoLabels().size(), 1u) << "the whole edit is one step";
    EXPECT_EQ(theHold.UndoLabels()[0], MSTR(L"Change list content"));

    // Round 0 undoes and redoes, and round 1 undoes again. The second undo shows that restoring
    // one state does not use up the other.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(theHold.Undo());
        EXPECT_EQ(weights(), (std::vector<float>{0.5f, 1.f, 2.f}));
        EXPECT_EQ(counts(), (std::vector<int>{7, 8}));
        if (round == 0) {
            ASSERT_TRUE(theHold.Redo());
            EXPECT_EQ(weights(), (std::vector<float>{3.f}));
            EXPECT_EQ(counts(), (std::vector<int>{9}));
        }
    }
    EXPECT_GT(desc->InvalidateUICount(), 0) << "open rollouts are told to show the restored tables";
}

TEST_F(TabRestorerTest, EmptyTableRestoresEmpty) {
    // Zero elements is a state of its own: undo must bring the count back to 0, not leave the two
    // added values.
    setWeights({});
    {
        TabEditUndoScope scope(u"Add to list", pb, {pWeights});
        setWeights({1.f, 2.f});
        scope.resume();
        scope.commit();
        scope.close();
    }
    ASSERT_TRUE(theHold.Undo());
    EXPECT_TRUE(weights().empty());
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(weights(), (std::vector<float>{1.f, 2.f}));
}

TEST_F(TabRestorerTest, NodeDeletedAfterTheSnapshotRestoresAsAnEmptyEntry) {
    INode* kept = newNode();
    INode* deleted = newNode();
    INode* const start[] = {kept, deleted};
    pb->Append(pNodes, 2, start);
    {
        TabEditUndoScope scope(u"Clear list", pb, {pNodes});
        pb->SetCount(pNodes, 0);
        scope.resume();
        scope.commit();
        scope.close();
    }
    // The node goes after the edit was filed, so the record refers to something that no longer
    // exists. Undo must still restore two entries, with null in the second, so that the kept node
    // stays at index 0.
    GetCOREInterface()->DeleteNode(deleted);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(nodes(), (std::vector<INode*>{kept, nullptr}));
}

TEST_F(TabRestorerTest, ScopeClosedWithoutCommitFilesNothing) {
    setWeights({1.f});
    {
        TabEditUndoScope scope(u"Remove from list", pb, {pWeights});
        scope.resume();
        // Closing alone files no step; that is the job of commit.
        scope.close();
    }
    EXPECT_TRUE(theHold.UndoLabels().empty());
    EXPECT_EQ(weights(), (std::vector<float>{1.f}));
    EXPECT_FALSE(theHold.IsSuspended());
}

TEST_F(TabRestorerTest, ExceptionDuringTheEditClosesTheScopeAndLeavesTheHoldUsable) {
    setWeights({1.f});
    try {
        TabEditUndoScope scope(u"Add to list", pb, {pWeights});
        setWeights({1.f, 2.f});
        // The throw skips resume, commit and close, which leaves the cleanup to the scope's
        // destructor during unwinding.
        throw std::runtime_error("edit failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(theHold.IsSuspended()) << "a failed edit must not leave undo switched off";
    EXPECT_TRUE(theHold.UndoLabels().empty());

    // The next edit is recorded normally.
    theHold.Begin();
    pb->SetValue(pColour, 0, Color(1.f, 0.f, 0.f));
    theHold.Accept(L"Colour");
    // A count of 1 also shows that the failed edit was not filed along with this one.
    EXPECT_EQ(theHold.UndoLabels().size(), 1u);
}

TEST_F(TabRestorerTest, CancelledHoldRestoresTheSnapshot) {
    setWeights({4.f, 5.f});
    theHold.Begin();
    // Taken before the table is emptied, so the record holds 4 and 5 although it is put into the
    // hold later.
    RestoreObj* record = createTabRestoreObj(pb, pWeights);
    setWeights({});
    // The hold owns the record from here on, so the test does not delete it.
    theHold.Put(record);
    theHold.Cancel();
    EXPECT_EQ(weights(), (std::vector<float>{4.f, 5.f}));
}

TEST_F(TabRestorerTest, SizeCountsReservedElements) {
    setWeights({});
    // This record is not handed to the hold, so the test has to free it.
    std::unique_ptr<RestoreObj> empty(createTabRestoreObj(pb, pWeights));
    EXPECT_EQ(empty->Size(), 64);
    setWeights({1.f, 2.f, 3.f});
    std::unique_ptr<RestoreObj> three(createTabRestoreObj(pb, pWeights));
    // Three floats of 4 bytes on top of the base of 64 make 76. The check is a lower bound because
    // a table may reserve more elements than it uses.
    EXPECT_GE(three->Size(), 64 + 4 * 3);
}

TEST_F(TabRestorerTest, OtherParameterTypesStopBeforeTheHoldBegins) {
    try {
        // The valid table comes first, so the refusal happens partway through the list. A
        // constructor that throws gets no destructor call, so it must not leave a hold level open
        // behind it.
        TabEditUndoScope scope(u"Add to list", pb, {pWeights, pColour});
        FAIL() << "a colour parameter is no table the record can keep";
    } catch (const StopException& stop) {
        EXPECT_EQ(stop.file(), String(u"TabRestorer"));
        EXPECT_EQ(stop.line(), 169);
    }
    EXPECT_FALSE(theHold.IsSuspended());
    theHold.Begin();
    pb->SetValue(pColour, 0, Color(1.f, 0.f, 0.f));
    theHold.Accept(L"Colour");
    EXPECT_EQ(theHold.UndoLabels().size(), 1u) << "no hold level was left open";
}

} // namespace
