/*
 * Checks which XRef scene file is named for a node or an object. The test nests one XRef scene in
 * another, puts a camera into the inner one, and compares it with a camera of the main scene.
 */
#include "VantorMax/core/PluginServices.h"
#include "VantorMax/tools/DescribeAnimatable.h"

#include "max.h"

#include <gtest/gtest.h>

namespace Tulmar::Vantor {
namespace {

class DescribeAnimatableTest : public testing::Test {
protected:
    void SetUp() override { MaxStandIn::resetScene(); }
    void TearDown() override { MaxStandIn::resetScene(); }

    // Attaching the new node under an XRef tree is what makes it part of that scene.
    static INode* node(::Object* object, INode* parent) {
        INode* const made = GetCOREInterface()->CreateObjectNode(object);
        parent->AttachChild(made);
        return made;
    }
};

TEST_F(DescribeAnimatableTest, NamesTheInnermostXRefSceneOfANodeOrItsObject) {
    INode* const root = GetCOREInterface()->GetRootNode();
    auto* const local = new StdCamera();
    INode* const localNode = GetCOREInterface()->CreateObjectNode(local);
    root->AddNewXRefFile(MSTR(L"/scenes/outer.max"));
    INode* const outer = root->GetXRefTree(0);
    outer->AddNewXRefFile(MSTR(L"/scenes/inner.max"));
    auto* const inner = new StdCamera();
    INode* const innerNode = node(inner, outer->GetXRefTree(0));
    // A node without an object, so its scene can be told only from its parents.
    INode* const innerChild = node(nullptr, innerNode);

    EXPECT_EQ(describeAnimatable(innerNode), u"/scenes/inner.max");
    EXPECT_EQ(describeAnimatable(innerChild), u"/scenes/inner.max");
    // A camera object has no parent of its own; its scene follows from the node that uses it.
    EXPECT_EQ(describeAnimatable(inner), u"/scenes/inner.max");
    EXPECT_EQ(describeAnimatable(localNode), String());
    EXPECT_EQ(describeAnimatable(local), String());
    EXPECT_EQ(describeAnimatable(nullptr), String());
    EXPECT_EQ(xrefSceneFileOfAnimatable(inner), describeAnimatable(inner));
}

} // namespace
} // namespace Tulmar::Vantor
