/*
 * Checks the helpers that look up parameters, read strings and node lists from a parameter block
 * and write class ids as text. The fixture builds one block with a string, a file name, a node
 * table and a switch, and the tests fill it before reading it back. A null block is accepted by
 * the lookups and readers tested here, which then give their "nothing" result.
 */
#include "VantorMaxShared/ParamBlockHelpers.h"

#include "HelpersFixture.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

enum : ParamID { pName = 7, pFile = 9, pNodes = 117, pInclude = 118 };

class ParamBlockHelpersTest : public HelpersTest::SceneFixture {
protected:
    // Describes the parameters on the first call only, because tests call this repeatedly and
    // another round would add the same ids again.
    IParamBlock2* block() {
        if (!mMade) {
            mBlock.desc().AddParam(pName, L"label", TYPE_STRING, 0, 0);
            mBlock.desc().AddParam(pFile, L"fileName", TYPE_FILENAME, 0, 0);
            mBlock.desc().AddParam(pNodes, L"excludeList", TYPE_INODE_TAB, 0, 0);
            mBlock.desc().AddParam(pInclude, L"excludeListInclude", TYPE_BOOL, 0, 0).Default(0);
            mMade = true;
        }
        return mBlock.block();
    }

private:
    HelpersTest::TestBlock mBlock;
    bool mMade = false;
};

} // namespace

TEST_F(ParamBlockHelpersTest, ParametersAreFoundByNameAndId) {
    // Finds "fileName", so names compare without regard to case.
    EXPECT_EQ(paramIdByName(block(), u"FILENAME"), pFile);
    EXPECT_EQ(paramIdByName(block(), u"nothing"), ParamID(-1));
    EXPECT_EQ(paramIdByName(nullptr, u"label"), ParamID(-1));
    EXPECT_TRUE(hasParameter(block(), pName));
    EXPECT_FALSE(hasParameter(block(), 8));
    EXPECT_FALSE(hasParameter(nullptr, pName));
}

TEST_F(ParamBlockHelpersTest, StringsReadAsTextAndEmptyWhenUnset) {
    EXPECT_EQ(readPbString(block(), pName, 0), String());
    block()->SetValue(pFile, 0, L"C:/maps/wood.png");
    EXPECT_EQ(readPbString(block(), pFile, 0), String(u"C:/maps/wood.png"));
    // An id the block lacks reads like an unset string, so the result alone does not tell the two
    // apart.
    EXPECT_EQ(readPbString(block(), 99, 0), String());
    EXPECT_EQ(readPbString(nullptr, pFile, 0), String());
}

TEST(ClassIdTextTest, PartsAreHexadecimalPartAFirst) {
    EXPECT_EQ(classIdText(Class_ID(0x3d6b1cec, 0xdeadc001)), String(u"0x3D6B1CEC 0xDEADC001"));
    EXPECT_EQ(classIdText(Class_ID(2, 0)), String(u"0x2 0x0"));
}

TEST_F(ParamBlockHelpersTest, ANodeListHoldsEveryListedNodeWithItsDescendants) {
    INode* head = node(L"head");
    head->SetGroupHead(TRUE);
    INode* member = node(L"member", nullptr, head);
    member->SetGroupMember(TRUE);
    INode* grandChild = node(L"grandChild", nullptr, member);
    INode* lone = node(L"lone");
    node(L"unlisted");
    // The null slot must be skipped. Three entries become four handles: head brings member and
    // grandChild with it, and lone adds itself.
    INode* listed[] = {head, nullptr, lone};
    block()->Append(pNodes, 3, listed);
    block()->SetValue(pInclude, 0, 1);

    const ExcludedNodes list = readNodeTabParam(block(), pNodes, pInclude);
    EXPECT_TRUE(list.include);
    const Stack<OpaqueHandle> expected = {OpaqueHandle::of(head), OpaqueHandle::of(member),
                                          OpaqueHandle::of(grandChild), OpaqueHandle::of(lone)};
    EXPECT_EQ(list.nodes, expected);
    // With include set, a listed node passes; grandChild is on the list only through its ancestor
    // head.
    EXPECT_TRUE(list.passes(OpaqueHandle::of(grandChild)));

    block()->SetValue(pInclude, 0, 0);
    EXPECT_FALSE(readNodeTabParam(block(), pNodes, pInclude).include);
    EXPECT_EQ(readNodeTabParam(nullptr, pNodes, pInclude), ExcludedNodes());
}
