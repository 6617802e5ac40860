/*
 * Tests single nodes and their hierarchies: attaching, world and object transforms over time,
 * target tracking, groups, external scene entries, wrappers, bake settings and reference slots.
 * Nodes come from the core interface and so hang under the scene root until a test attaches them
 * elsewhere. SetNodeTM takes a world transform, and GetNodeTM composes the node's own with its
 * parents' and narrows the interval it is given, which is why intervals are passed in as FOREVER.
 * Animate mode decides whether setting a transform adds a key or replaces a constant, so it is
 * switched on just around the calls that need keys.
 */
#include "NodesTestSupport.h"

#include <maxsdk/ControlTransform.h>
#include <maxsdk/Hold.h>
#include <maxsdk/Interface.h>

#include <cmath>

namespace {

using namespace NodesTest;

class NodeTest : public SceneFixture {
protected:
    INode* makeNode(const wchar_t* name) {
        INode* node = GetCOREInterface()->CreateObjectNode(triangle());
        node->SetName(name);
        return node;
    }
};

TEST_F(NodeTest, WorldTransformIsTheLocalTransformFollowedByTheParents) {
    INode* parent = makeNode(L"parent");
    INode* child = makeNode(L"child");
    // Points are row vectors, so the left matrix applies first: the parent is turned in place and
    // then moved to x = 10. In the other order the move would be turned as well.
    Matrix3 parentTM = RotateZMatrix(float(M_PI / 2)) * TransMatrix(Point3(10.f, 0.f, 0.f));
    parent->SetNodeTM(0, parentTM);
    Matrix3 childWorld = TransMatrix(Point3(0.f, 5.f, 0.f));
    child->SetNodeTM(0, childWorld);

    // TRUE keeps the world transform, so the child's local transform is worked out anew against
    // the parent.
    parent->AttachChild(child, TRUE);
    EXPECT_EQ(child->GetParentNode(), parent);
    EXPECT_EQ(parent->NumberOfChildren(), 1);
    // Attached keeping its world transform.
    expectNear(childWorld, child->GetNodeTM(0));

    // Turning the parent about its own position carries the child round it.
    Matrix3 turned = RotateZMatrix(float(M_PI)) * TransMatrix(Point3(10.f, 0.f, 0.f));
    // Before the turn the child is at (-10, 5, 0) from the parent, which is (5, 10, 0) in axes
    // turned by 90 degrees. At 180 degrees that becomes (-5, -10, 0), and adding the parent's x =
    // 10 gives (5, -10, 0).
    parent->SetNodeTM(0, turned);
    // In the parent's axes the child sits at (5, 10, 0).
    expectNear(Point3(5.f, -10.f, 0.f), child->GetNodeTM(0).GetTrans());
}

TEST_F(NodeTest, AttachingRefusesLoopsAndReparentingKeepsTheNodeAlive) {
    INode* a = makeNode(L"a");
    INode* b = makeNode(L"b");
    INode* c = makeNode(L"c");
    a->AttachChild(b);
    b->AttachChild(c);
    // The chain is a, b, c, so putting a below c would close a loop. The call changes nothing and
    // a stays under the root. Attaching a node to itself is refused in the same way.
    c->AttachChild(a);
    EXPECT_EQ(a->GetParentNode(), GetCOREInterface()->GetRootNode());
    a->AttachChild(a);
    EXPECT_EQ(a->NumberOfChildren(), 1);

    // Moving c takes it away from its old parent b. The handle shows that it was not destroyed
    // between leaving one parent and joining the other.
    const AnimHandle handle = Animatable::GetHandleByAnim(c);
    a->AttachChild(c);
    EXPECT_EQ(Animatable::GetAnimByHandle(handle), c);
    EXPECT_EQ(c->GetParentNode(), a);
    EXPECT_EQ(b->NumberOfChildren(), 0);
    EXPECT_EQ(a->NumberOfChildren(), 2);

    c->Detach(0);
    // A detached node goes back under the root instead of being left without a parent.
    EXPECT_EQ(c->GetParentNode(), GetCOREInterface()->GetRootNode());
}

TEST_F(NodeTest, AParentChainOneHundredThousandDeepIsBuiltComposedAndReleasedWithoutRecursion) {
    // Each node's release releases its child: done by nesting, a chain this deep overflows the stack.
    INode* bottom = nullptr;
    // Returns the top of the chain and hands back its lowest node through the second argument.
    INode* const top = nodeChain(100000, bottom);
    ASSERT_EQ(bottom->GetParentNode()->GetParentNode()->GetChildNode(0), bottom->GetParentNode());
    // The world transform composes every level above.
    Matrix3 moved = TransMatrix(Point3(1.f, 2.f, 3.f));
    top->SetNodeTM(0, moved);
    expectNear(moved, bottom->GetNodeTM(0));
    const AnimHandle bottomHandle = Animatable::GetHandleByAnim(bottom);
    INode* const root = GetCOREInterface()->GetRootNode();
    // Dropping the root's reference releases the top node and, through it, the whole chain.
    // DeleteNode would not do, as it hands the children to the parent and removes one node.
    for (int i = 0; i < root->NumRefs(); ++i) {
        if (root->GetReference(i) == top) {
            root->DeleteReference(i);
        }
    }
    // The lowest node is the last one a release from the top can reach, so its absence shows that
    // the release ran the full depth.
    EXPECT_EQ(Animatable::GetAnimByHandle(bottomHandle), nullptr);
    EXPECT_EQ(root->NumberOfChildren(), 0);
}

TEST_F(NodeTest, AnimatedTransformsAnswerByTimeWithTheirValidity) {
    INode* node = makeNode(L"moving");
    // While animate mode is on, each SetNodeTM below adds a key at its time, which gives keys at 0
    // and 100.
    AnimateOn();
    Matrix3 at0 = TransMatrix(Point3(0.f, 0.f, 0.f));
    Matrix3 at100 = TransMatrix(Point3(100.f, 0.f, 0.f));
    node->SetNodeTM(0, at0);
    node->SetNodeTM(100, at100);
    AnimateOff();

    struct Case {
        TimeValue t;
        float x;
        Interval valid;
    };
    // Between the keys the position changes linearly, so at 25 it is 25 and holds for that instant
    // alone. Before the first key and from the last one on the value is constant, and the interval
    // is open towards that side. Time 100 itself already belongs to the constant part.
    const Case cases[] = {
        {-50, 0.f, Interval(TIME_NegInfinity, 0)},
        {25, 25.f, Interval(25, 25)},
        {100, 100.f, Interval(100, TIME_PosInfinity)},
        {400, 100.f, Interval(100, TIME_PosInfinity)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        Interval valid = FOREVER;
        const Matrix3 tm = node->GetNodeTM(c.t, &valid);
        EXPECT_NEAR(tm.GetTrans().x, c.x, 1e-4f);
        EXPECT_EQ(valid, c.valid);
        Interval objectValid = FOREVER;
        node->GetObjectTM(c.t, &objectValid);
        // The node has no object offset set, so the object transform changes exactly when the
        // node's does.
        EXPECT_EQ(objectValid, c.valid);
    }

    // A child's transform is only valid while its parent's is.
    INode* child = makeNode(L"child");
    node->AttachChild(child, FALSE);
    Interval valid = FOREVER;
    // The child has no keys of its own. The narrow interval comes entirely from the animated
    // parent.
    child->GetNodeTM(25, &valid);
    EXPECT_EQ(valid, Interval(25, 25));
    // The world state carries the same validity.
    EXPECT_EQ(node->EvalWorldState(25).tmValid(), Interval(25, 25));
}

TEST_F(NodeTest, SettingATransformOutsideAnimateModeKeepsItConstant) {
    INode* node = makeNode(L"still");
    Matrix3 first = TransMatrix(Point3(1.f, 2.f, 3.f));
    node->SetNodeTM(0, first);
    Matrix3 second = TransMatrix(Point3(4.f, 5.f, 6.f));
    // With animate mode off the time is ignored: the new value replaces the old one for all times,
    // so time 0 reads it too and the validity stays FOREVER.
    node->SetNodeTM(500, second);
    Interval valid = FOREVER;
    EXPECT_EQ(node->GetNodeTM(0, &valid).GetTrans(), Point3(4.f, 5.f, 6.f));
    EXPECT_EQ(valid, FOREVER);
}

TEST_F(NodeTest, TransformsSurviveTheDecompositionIntoPositionRotationAndScale) {
    const Matrix3 cases[] = {
        TransMatrix(Point3(1.f, -2.f, 3.f)),
        RotateXMatrix(0.3f) * RotateYMatrix(-0.7f) * RotateZMatrix(1.2f) * TransMatrix(Point3(4.f, 0.f, 0.f)),
        ScaleMatrix(Point3(2.f, 3.f, 0.5f)) * RotateZMatrix(2.5f),
        // Straight up along y: the rotation is in gimbal lock.
        RotateYMatrix(float(M_PI / 2)) * RotateXMatrix(0.4f),
        // Mirrored.
        ScaleMatrix(Point3(-1.f, 1.f, 1.f)) * RotateXMatrix(0.5f),
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        INode* node = makeNode(L"n");
        Matrix3 tm = cases[i];
        node->SetNodeTM(0, tm);
        // Compares matrices and not angles, because in gimbal lock different angles describe the
        // same rotation. The mirrored case needs a negative scale to survive, as no rotation can
        // express it.
        expectNear(tm, node->GetNodeTM(0));
        GetCOREInterface()->DeleteNode(node);
    }
}

TEST_F(NodeTest, ObjectTransformAddsTheObjectOffset) {
    INode* node = makeNode(L"offset");
    Matrix3 tm = TransMatrix(Point3(10.f, 0.f, 0.f));
    node->SetNodeTM(0, tm);
    node->SetObjOffsetPos(Point3(0.f, 1.f, 0.f));
    node->SetObjOffsetScale(ScaleValue(Point3(2.f, 2.f, 2.f)));
    const Matrix3 objectTM = node->GetObjectTM(0);
    expectNear(Point3(10.f, 1.f, 0.f), objectTM.GetTrans());
    // The offset scale applies first, then the offset position, then the node: (1,0,0) becomes
    // (2,0,0), (2,1,0) and (12,1,0). The offset position is not scaled, and the node's own
    // transform stays free of the offset.
    expectNear(Point3(12.f, 1.f, 0.f), Point3(1.f, 0.f, 0.f) * objectTM);
    EXPECT_EQ(node->GetNodeTM(0).GetTrans(), Point3(10.f, 0.f, 0.f));
}

TEST_F(NodeTest, ALookAtControllerAimsTheMinusZAxisAtTheTarget) {
    INode* camera = makeNode(L"camera");
    INode* target = makeNode(L"target");
    Matrix3 targetTM = TransMatrix(Point3(0.f, 10.f, 0.f));
    target->SetNodeTM(0, targetTM);
    ASSERT_TRUE(camera->SetTMController(CreateLookatControl(target)));
    EXPECT_EQ(camera->GetTarget(), target);
    const Matrix3 tm = camera->GetNodeTM(0);
    // The camera is at the origin and the target at y = 10. Minus z points at the target, so the z
    // row is (0,-1,0), and the y row is the world's up direction.
    expectNear(Point3(0.f, -1.f, 0.f), tm.GetRow(2));
    expectNear(Point3(0.f, 0.f, 1.f), tm.GetRow(1));

    // The target's validity reaches the camera.
    AnimateOn();
    // Keys at 0 and 100 make the target move between them, so at 50 the camera's aim holds for
    // that instant alone, although the camera has no keys.
    target->SetNodeTM(0, targetTM);
    Matrix3 later = TransMatrix(Point3(10.f, 10.f, 0.f));
    target->SetNodeTM(100, later);
    AnimateOff();
    Interval valid = FOREVER;
    camera->GetNodeTM(50, &valid);
    EXPECT_EQ(valid, Interval(50, 50));

    // Not a transform controller: refused.
    EXPECT_FALSE(camera->SetTMController(new KeyedControl(KeyedValue::Point3)));
}

TEST_F(NodeTest, ClosedGroupMembersAreHiddenForTheRendererWithTheirHead) {
    INode* head = makeNode(L"group");
    INode* member = makeNode(L"member");
    head->SetGroupHead(TRUE);
    member->SetGroupMember(TRUE);
    head->AttachChild(member);
    head->Hide(TRUE);
    // FALSE asks about the node's own hidden state, which was not set. TRUE asks as the renderer
    // does and takes the hidden head of a closed group into account.
    EXPECT_FALSE(member->IsNodeHidden(FALSE));
    EXPECT_TRUE(member->IsNodeHidden(TRUE));
    // An open member no longer follows its head, so it becomes visible to the renderer while the
    // head stays hidden.
    member->SetGroupMemberOpen(TRUE);
    EXPECT_TRUE(member->IsOpenGroupMember());
    EXPECT_FALSE(member->IsNodeHidden(TRUE));
    // Hidden nodes evaluate to nothing unless asked to.
    EXPECT_EQ(head->EvalWorldState(0, FALSE).obj, nullptr);
    EXPECT_NE(head->EvalWorldState(0, TRUE).obj, nullptr);
}

TEST_F(NodeTest, XRefEntriesOfTheRootKeepTheirFilesTreesAndReloads) {
    INode* root = GetCOREInterface()->GetRootNode();
    root->AddNewXRefFile(MSTR(L"/scenes/a.vmax"));
    ASSERT_EQ(root->GetXRefFileCount(), 1);
    INode* tree = root->GetXRefTree(0);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->IsDependent());
    EXPECT_EQ(root->GetXRefFileName(0), MSTR(L"/scenes/a.vmax"));
    root->SetXRefFileName(0, MSTR(L"/scenes/b.vmax"), TRUE);
    // Changing the file name with TRUE reloads the entry once.
    EXPECT_EQ(root->xrefReloadCount(0), 1);
    // One entry exists, so 3 is past the end and -1 before the start. Both are refused through the
    // return value.
    EXPECT_FALSE(root->ReloadXRef(3));
    EXPECT_EQ(root->GetXRefTree(-1), nullptr);
    root->DeleteXRefFile(0);
    EXPECT_EQ(root->GetXRefFileCount(), 0);
}

TEST_F(NodeTest, AWrappedNodeAnswersForTheNodeWithItsExtraTransform) {
    INode* node = makeNode(L"real");
    Matrix3 tm = TransMatrix(Point3(1.f, 0.f, 0.f));
    node->SetNodeTM(0, tm);
    INodeTransformed wrapped(node, TransMatrix(Point3(0.f, 2.f, 0.f)), 7);
    EXPECT_EQ(wrapped.GetActualINode(), node);
    EXPECT_EQ(std::wstring(wrapped.GetName()), L"real");
    // The extra transform is applied on top of the node's own: (1,0,0) moved by (0,2,0). The node
    // itself is not changed.
    EXPECT_EQ(wrapped.GetNodeTM(0).GetTrans(), Point3(1.f, 2.f, 0.f));
    // The state is cast to non-const just so that GetTM can be called on it, and nothing is
    // written through it.
    EXPECT_EQ(const_cast<ObjectState&>(wrapped.EvalWorldState(0)).GetTM()->GetTrans(), Point3(1.f, 2.f, 0.f));
}

} // namespace

#include <maxsdk/INodeBake.h>

namespace {

class BakeTest : public NodesTest::SceneFixture {};

TEST_F(BakeTest, TheNodeKeepsItsBakeSettingsBehindItsInterface) {
    INode* node = GetCOREInterface()->CreateObjectNode(NodesTest::triangle());
    auto* bake = static_cast<INodeBakeProperties*>(node->GetInterface(NODE_BAKE_PROPERTIES_INTERFACE));
    ASSERT_NE(bake, nullptr);
    // A repeated request returns the same object, so settings written through one pointer are seen
    // through the next. An unknown id gives null.
    EXPECT_EQ(node->GetInterface(NODE_BAKE_PROPERTIES_INTERFACE), bake);
    EXPECT_EQ(node->GetInterface(Interface_ID(1, 1)), nullptr);
    bake->SetBakeMapChannel(3);
    bake->SetNDilations(-4);
    EXPECT_EQ(bake->GetBakeMapChannel(), 3);
    // A negative number of dilations is raised to 0, not refused.
    EXPECT_EQ(bake->GetNDilations(), 0);
    EXPECT_EQ(bake->GetnBakeElements(), 0);
    // With no elements even index 0 is out of range and gives null, and a null element is not
    // accepted.
    EXPECT_EQ(bake->GetBakeElement(0), nullptr);
    EXPECT_FALSE(bake->AddBakeElement(nullptr));
}

TEST_F(BakeTest, TheBakeSettingsAreSavedWithTheNode) {
    INode* node = GetCOREInterface()->CreateObjectNode(NodesTest::triangle());
    node->SetName(L"baked");
    // This node's bake settings are not touched before saving, so after loading it has to show the
    // defaults: disabled, channel 1 and 2 dilations.
    GetCOREInterface()->CreateObjectNode(NodesTest::triangle())->SetName(L"plain");
    auto* bake = static_cast<INodeBakeProperties*>(node->GetInterface(NODE_BAKE_PROPERTIES_INTERFACE));
    bake->SetBakeEnabled(TRUE);
    bake->SetBakeMapChannel(4);
    // All three values differ from the defaults checked below, so a load that skipped them would
    // be noticed.
    bake->SetNDilations(7);

    // Declared in the test's own scope so that it outlives the node pointers taken from it.
    MaxStandIn::Scene loaded;
    INode* root = NodesTest::saveAndLoadScene(loaded);
    INode* baked = NodesTest::childNamed(root, L"baked");
    INode* plain = NodesTest::childNamed(root, L"plain");
    // Both lookups must have succeeded before the nodes are followed below.
    ASSERT_TRUE(baked && plain);
    auto* read = static_cast<INodeBakeProperties*>(baked->GetInterface(NODE_BAKE_PROPERTIES_INTERFACE));
    EXPECT_TRUE(read->GetBakeEnabled());
    EXPECT_EQ(read->GetBakeMapChannel(), 4);
    EXPECT_EQ(read->GetNDilations(), 7);
    EXPECT_EQ(read->GetnBakeElements(), 0);
    auto* defaults = static_cast<INodeBakeProperties*>(plain->GetInterface(NODE_BAKE_PROPERTIES_INTERFACE));
    EXPECT_FALSE(defaults->GetBakeEnabled());
    EXPECT_EQ(defaults->GetBakeMapChannel(), 1);
    EXPECT_EQ(defaults->GetNDilations(), 2);
}

} // namespace

namespace {

class NodeSlotsTest : public NodesTest::SceneFixture {};

TEST_F(NodeSlotsTest, ATargetOfTheWrongKindInTheMaterialSlotIsNotTakenForAMaterial) {
    // What a damaged scene file could hand the node when references are restored.
    INode* node = GetCOREInterface()->CreateObjectNode(NodesTest::triangle());
    TriObject* notAMaterial = NodesTest::triangle();
    // The slot accepts a target of another class, so GetMtl has to check what it holds. Casting
    // without a check would treat the triangle object as a material.
    node->ReplaceReference(2, notAMaterial);
    EXPECT_EQ(node->GetMtl(), nullptr);
    // The node is released with the wrong target still in its slot, so the release must cope with
    // that as well.
    node->DeleteThis();
}

} // namespace
