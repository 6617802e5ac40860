/*
 * Checks which nodes and objects count as XRef items, and how the object XRef manager keeps,
 * updates and removes its records. The first test hands a tree built in memory to the scene's
 * root, so no file is read. The second works on the manager, which is reached through the core
 * interface and emptied after each test.
 */
#include "NodesTestSupport.h"

#include <maxsdk/XRef.h>

namespace {

using namespace NodesTest;

class XRefTest : public SceneFixture {
protected:
    Interface* ip = GetCOREInterface();
    IObjXRefManager* manager = dynamic_cast<IObjXRefManager*>(GetCOREInterface(IID_XREF_OBJECT_MGR));
    // Empties the manager before the scene is reset, so no record reaches the next test. The
    // pointer is null when the interface lookup or the cast fails.
    void TearDown() override {
        while (manager && manager->GetNumRecords() > 0) {
            manager->RemoveRecord(0);
        }
        SceneFixture::TearDown();
    }
};

TEST_F(XRefTest, WhatHangsInAnXRefSceneTreeIsAnXRefItem) {
    INode* tree = new INode();
    INode* member = new INode();
    TriObject* object = triangle();
    member->SetObjectRef(object);
    tree->AttachChild(member);
    INode* local = ip->CreateObjectNode(triangle());
    // The tree is handed over with the name. From here on the root node, the member below it and
    // the member's object count as XRef items.
    ip->GetRootNode()->AddNewXRefFile(MSTR(L"C:\\scenes\\props.max"), tree);

    EXPECT_TRUE(IXRefItem::IsIXRefItem(*tree));
    EXPECT_TRUE(IXRefItem::IsIXRefItem(*member));
    EXPECT_TRUE(IXRefItem::IsIXRefItem(*object));
    EXPECT_FALSE(IXRefItem::IsIXRefItem(*local));
    EXPECT_FALSE(IXRefItem::IsIXRefItem(*local->GetObjectRef()));
    EXPECT_FALSE(IXRefItem::IsIXRefItem(*ip->GetRootNode()));

    ip->GetRootNode()->DeleteXRefFile(0);
    // A new object is used because the old tree's pointers must not be touched after the removal.
    TriObject* kept = triangle();
    EXPECT_FALSE(IXRefItem::IsIXRefItem(*kept)) << "nothing is an XRef item once the scene has none";
    kept->DeleteThis();
}

TEST_F(XRefTest, TheObjectManagerKeepsItsRecordsAndUpdatesThem) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetID(), IID_XREF_OBJECT_MGR);
    IObjXRefRecord* chairs = manager->AddRecord(MSTR(L"\\\\server\\chairs.max"));
    IObjXRefRecord* unnamed = manager->AddRecord(MSTR());
    ASSERT_EQ(manager->GetNumRecords(), 2);
    EXPECT_EQ(manager->GetRecord(0), chairs);
    // With two records the indexes end at 1; one past them answers null.
    EXPECT_EQ(manager->GetRecord(2), nullptr);

    chairs->SetSrcFileName(MSTR(L"D:\\local\\chairs.max"));
    EXPECT_EQ(manager->GetRecord(0)->GetSrcFileName(), MSTR(L"D:\\local\\chairs.max"));
    EXPECT_FALSE(manager->UpdateAllRecords()) << "a record without a file cannot update";
    // The failing record does not stop the run: chairs counts 1 and the unnamed record stays at 0.
    EXPECT_EQ(chairs->GetUpdateCount(), 1) << "the others still update";
    EXPECT_EQ(unnamed->GetUpdateCount(), 0);
    ASSERT_TRUE(manager->RemoveRecord(1));
    // The same index is now past the end, as only chairs is left at 0.
    EXPECT_FALSE(manager->RemoveRecord(1));
    EXPECT_TRUE(manager->UpdateAllRecords());
    EXPECT_EQ(chairs->GetUpdateCount(), 2);
}

} // namespace
