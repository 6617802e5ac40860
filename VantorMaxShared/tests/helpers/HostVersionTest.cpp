/*
 * Checks the mapping from host release numbers to years and the node selection helpers with their
 * undo steps. The selection tests share a fixture that reads back the selection and the undo
 * labels from the host. Broken preconditions are expected as StopException with a fixed file name
 * and line, so those values are part of what is tested.
 */
#include "VantorMaxShared/HostVersion.h"

#include "HelpersFixture.h"

#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;

TEST(MaxVersionYearTest, EveryKnownReleaseNumberGivesItsYear) {
    // Numbers from 900 up in one thousand share the year of the next full thousand: 16900 and
    // 17000 both give 2015.
    const std::pair<i32, i32> table[] = {
        {15900, 2014}, {15901, 2014}, {16000, 2014}, {16900, 2015}, {17000, 2015}, {18000, 2016}, {18900, 2017},
        {19000, 2017}, {19900, 2018}, {20000, 2018}, {20900, 2019}, {20901, 2019}, {21000, 2019}, {21900, 2020},
        {22000, 2020}, {22900, 2021}, {23000, 2021}, {23900, 2022}, {24000, 2022},
    };
    for (const auto& [release, year] : table) {
        EXPECT_EQ(maxVersionYearOfRelease(release), year) << release;
    }
    EXPECT_EQ(maxVersionYear(), VANTOR_MAX_VERSION);
}

TEST(MaxVersionYearTest, AnUnknownReleaseIsABrokenInvariant) {
    // 16001 and 17001 lie right beside known releases, so a lookup that rounded to the nearest one
    // would fail here.
    for (const i32 release : {0, 16001, 17001, 25000, -1}) {
        try {
            maxVersionYearOfRelease(release);
            // Reports without leaving the loop, so the remaining numbers are still tried.
            ADD_FAILURE() << release << " gave a year";
        } catch (const StopException& e) {
            EXPECT_EQ(e.file(), String(u"SharedMaxUtils"));
            EXPECT_EQ(e.line(), 367);
        }
    }
}

namespace {

class SelectNodesTest : public HelpersTest::SceneFixture {
protected:
    // Keeps the host's order, so the comparisons check the order of the nodes as well as their
    // presence.
    Stack<INode*> selection() {
        Stack<INode*> nodes;
        for (int i = 0; i < GetCOREInterface()->GetSelNodeCount(); ++i) {
            nodes.push(GetCOREInterface()->GetSelNode(i));
        }
        return nodes;
    }
    std::vector<MSTR> labels() { return theHold.UndoLabels(); }
};

} // namespace

TEST_F(SelectNodesTest, EachKindIsOneUndoStepWithItsLabel) {
    INode* a = node(L"a");
    INode* b = node(L"b");
    INode* c = node(L"c");
    GetCOREInterface()->SelectNode(c, 1);

    // Kind 0 replaces the selection: c goes, and the repeated a is selected once.
    selectNodes({a, b, a}, 0);
    EXPECT_EQ(selection(), (Stack<INode*>{a, b}));
    selectNodes({c}, 1);
    EXPECT_EQ(selection(), (Stack<INode*>{a, b, c}));
    // Kind 2 removes from the selection, and naming a twice still makes a single step.
    selectNodes({a, a}, 2);
    EXPECT_EQ(selection(), (Stack<INode*>{b, c}));
    EXPECT_EQ(labels(), (std::vector<MSTR>{L"Select", L"Select", L"Deselect"}));

    // Each undo takes back one call, down to c, which was selected before the first of them and
    // has no label of its own.
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(selection(), (Stack<INode*>{a, b, c}));
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(selection(), (Stack<INode*>{a, b}));
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(selection(), (Stack<INode*>{c}));
}

TEST_F(SelectNodesTest, AnUnknownKindStopsBeforeTheUndoHoldOpens) {
    INode* a = node(L"a");
    for (const i32 kind : {-1, 3}) {
        try {
            selectNodes({a}, kind);
            ADD_FAILURE() << kind << " was accepted";
        } catch (const StopException& e) {
            EXPECT_EQ(e.file(), String(u"SharedMaxUtils"));
            EXPECT_EQ(e.line(), 930);
        }
        // An open hold would swallow later undo steps, so the refusal must come before it begins.
        EXPECT_FALSE(theHold.Holding());
    }
    EXPECT_TRUE(labels().empty());
    EXPECT_EQ(selection().size(), 0);
}

TEST_F(SelectNodesTest, SingleNodesAndHandlesSelectThroughTheSameStep) {
    INode* a = node(L"a");
    INode* b = node(L"b");
    selectSingleNode(a);
    EXPECT_EQ(selection(), (Stack<INode*>{a}));
    // A handle of no live node is left out.
    selectNodesByHandle({b->GetHandle(), 999999u, a->GetHandle()}, 0);
    // The order follows the handles as given, b before a, with the unknown one skipped.
    EXPECT_EQ(selection(), (Stack<INode*>{b, a}));
    EXPECT_EQ(labels(), (std::vector<MSTR>{L"Select", L"Select"}));
}
