/*
 * Checks how the instance manager finds the nodes that share one object and how it splits chosen
 * nodes off from the rest, separately or together.
 */
#include "NodesTestSupport.h"

#include <maxsdk/INodeInstances.h>
#include <maxsdk/Interface.h>

namespace {

using namespace NodesTest;

class InstanceMgrTest : public SceneFixture {
protected:
    Interface* ip = GetCOREInterface();
    IInstanceMgr* mgr = IInstanceMgr::GetInstanceMgr();
};

TEST_F(InstanceMgrTest, IsACoreInterface) {
    EXPECT_EQ(GetCOREInterface(INSTANCE_MGR_INTERFACE), mgr);
}

TEST_F(InstanceMgrTest, ListsTheNodesSharingAnObjectAndMakesThemUnique) {
    TriObject* shared = triangle();
    INode* a = ip->CreateObjectNode(shared);
    INode* b = ip->CreateObjectNode(shared);
    INode* c = ip->CreateObjectNode(shared);
    INode* alone = ip->CreateObjectNode(triangle());

    INodeTab instances;
    // The count includes the queried node, which also comes first in the table.
    EXPECT_EQ(mgr->GetInstances(*b, instances), 3u);
    EXPECT_EQ(instances[0], b);
    EXPECT_EQ(mgr->GetInstances(*alone, instances), 1u);

    INodeTab table;
    table.Append(1, &alone);
    // A node that shares its object with no other has nothing to be split from, so both calls
    // refuse.
    EXPECT_FALSE(mgr->CanMakeObjectsUnique(table));
    EXPECT_FALSE(mgr->MakeObjectsUnique(table));

    struct Case {
        int mode;
        bool abShare;
    };
    for (const Case cs :
         {Case{IInstanceMgr::MAKE_UNIQUE_INDIVIDUALLY, false}, Case{IInstanceMgr::MAKE_UNIQUE_AS_GROUP, true}}) {
        SCOPED_TRACE(cs.mode);
        // Puts all three nodes back on the shared object, since the previous round moved two of
        // them away.
        a->SetObjectRef(shared);
        b->SetObjectRef(shared);
        c->SetObjectRef(shared);
        INodeTab ab;
        ab.Append(1, &a);
        ab.Append(1, &b);
        ASSERT_TRUE(mgr->CanMakeObjectsUnique(ab));
        ASSERT_TRUE(mgr->MakeObjectsUnique(ab, cs.mode));
        EXPECT_NE(a->GetObjectRef(), shared);
        EXPECT_EQ(c->GetObjectRef(), shared);
        // Individually, each node gets its own copy; as a group, both get the same one.
        EXPECT_EQ(a->GetObjectRef() == b->GetObjectRef(), cs.abShare);
        EXPECT_EQ(static_cast<TriObject*>(a->GetObjectRef())->mesh.verts, shared->mesh.verts);
    }
}

} // namespace
