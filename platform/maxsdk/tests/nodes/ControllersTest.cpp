/*
 * Tests the controllers that tie nodes together or combine other controllers: links, path
 * positions, attachments, transform lists and wrappers. Values go in through SetValue and come out
 * through GetValue, which also reports how long the result holds. Target nodes are referenced and
 * not owned, so the tests also look at what remains after a target is deleted, a controller
 * cloned, or a scene saved and loaded.
 */
#include "NodesTestSupport.h"

#include <maxsdk/ControlConstraints.h>
#include <maxsdk/Interface.h>

namespace {

using namespace NodesTest;

class ControllersTest : public SceneFixture {
protected:
    Interface* ip = GetCOREInterface();
    // Makes a triangle's node, named and placed at `p` at time 0. The name is needed by the
    // loading test, which finds its nodes again by name.
    INode* at(const Point3& p, const wchar_t* name) {
        INode* node = ip->CreateObjectNode(triangle());
        node->SetName(name);
        Matrix3 tm = TransMatrix(p);
        node->SetNodeTM(0, tm);
        return node;
    }
};

TEST_F(ControllersTest, ALinkFollowsTheTargetOfItsTimeWithTheValidityOfThatLink) {
    INode* a = at(Point3(10.f, 0.f, 0.f), L"a");
    INode* b = at(Point3(0.f, 20.f, 0.f), L"b");
    INode* linked = at(Point3(0.f, 0.f, 0.f), L"linked");
    auto* link = new LinkControl();
    ASSERT_TRUE(linked->SetTMController(link));
    Matrix3 offset = TransMatrix(Point3(0.f, 0.f, 1.f));
    // This is the linked node's own offset, and targets are added on top of it. Before the first
    // link the result is (0, 0, 1); once `a` at (10, 0, 0) takes over it is (10, 0, 1).
    link->SetValue(0, &offset);
    EXPECT_FALSE(link->AddNewLink(nullptr, 0));
    ASSERT_TRUE(link->AddNewLink(b, 1600));
    // Links are kept in order of time, whatever the order of the calls: `a` at 800 takes index 0
    // and moves `b` at 1600 to index 1.
    ASSERT_TRUE(link->AddNewLink(a, 800)) << "an earlier link goes first";
    ASSERT_EQ(link->GetNumTargets(), 2);
    EXPECT_EQ(link->GetNode(0), a);
    EXPECT_EQ(link->GetNode(1), b);
    EXPECT_EQ(link->GetLinkTime(1), 1600);
    EXPECT_EQ(link->GetNode(2), nullptr);

    struct Case {
        TimeValue t;
        Point3 position;
        Interval valid;
    };
    // A link holds from its own time to one tick before the next, so `a` is valid over 800 to
    // 1599. The stretch before the first link and the one after the last are open-ended.
    const Case cases[] = {
        {0, Point3(0.f, 0.f, 1.f), Interval(TIME_NegInfinity, 799)},
        {800, Point3(10.f, 0.f, 1.f), Interval(800, 1599)},
        {4800, Point3(0.f, 20.f, 1.f), Interval(1600, TIME_PosInfinity)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        Interval valid = FOREVER;
        Matrix3 tm;
        link->GetValue(c.t, &tm, valid);
        expectNear(c.position, tm.GetTrans());
        EXPECT_EQ(valid, c.valid);
    }

    // Deleting the node clears the pointer but keeps the slot, so the index of `b` stays 1. Only
    // DeleteTarget closes the gap and moves `b` to 0, after which index 1 is out of range and
    // refused.
    ip->DeleteNode(a);
    EXPECT_EQ(link->GetNumTargets(), 2) << "a deleted target leaves its slot";
    EXPECT_EQ(link->GetNode(0), nullptr);
    ASSERT_TRUE(link->DeleteTarget(0));
    EXPECT_EQ(link->GetNode(0), b);
    EXPECT_EQ(link->GetLinkTime(0), 1600);
    EXPECT_FALSE(link->DeleteTarget(1));
}

TEST_F(ControllersTest, PathAndAttachmentKeepTheirTargetsThroughCloning) {
    INode* path = at(Point3(), L"path");
    INode* surface = at(Point3(), L"surface");
    PathPosition positions;
    ASSERT_TRUE(positions.AppendTarget(path, 30.f));
    EXPECT_FALSE(positions.AppendTarget(nullptr));
    AttachControl attach;
    ASSERT_TRUE(attach.SetObject(surface));

    RemapDir remap;
    auto* pathCopy = static_cast<PathPosition*>(positions.Clone(remap));
    auto* attachCopy = static_cast<AttachControl*>(attach.Clone(remap));
    ASSERT_EQ(pathCopy->GetNumTargets(), 1);
    EXPECT_EQ(pathCopy->GetNode(0), path) << "the targets are other nodes: shared, not copied";
    EXPECT_FLOAT_EQ(pathCopy->GetTargetWeight(0), 30.f);
    EXPECT_EQ(attachCopy->GetObject(), surface);
    pathCopy->DeleteThis();
    attachCopy->DeleteThis();

    Point3 position(1.f, 2.f, 3.f);
    Interval valid = FOREVER;
    // GetValue leaves the caller's position as it was passed in, so (1, 2, 3) comes back
    // unchanged.
    positions.GetValue(0, &position, valid);
    EXPECT_EQ(position, Point3(1.f, 2.f, 3.f));
    // The attachment does not keep its surface alive; deleting the node clears the reference.
    ip->DeleteNode(surface);
    EXPECT_EQ(attach.GetObject(), nullptr);
}

TEST_F(ControllersTest, TheListAppliesItsTransformControllersInOrderAndIsFoundByItsInterface) {
    auto* list = new TMListControl();
    auto* first = static_cast<PRSControl*>(NewDefaultMatrix3Controller());
    auto* second = static_cast<PRSControl*>(NewDefaultMatrix3Controller());
    Matrix3 move = TransMatrix(Point3(1.f, 0.f, 0.f));
    Matrix3 scale = ScaleMatrix(Point3(2.f, 2.f, 2.f));
    first->SetValue(0, &move);
    second->SetValue(0, &scale);
    ASSERT_TRUE(list->Append(first));
    ASSERT_TRUE(list->Append(second));
    // This controller can live on the stack because the list refuses it and so takes no reference
    // to it.
    KeyedControl floats(KeyedValue::Float);
    EXPECT_FALSE(list->Append(&floats)) << "only transform controllers";

    auto* found = static_cast<IListControl*>(list->GetInterface(LIST_CONTROLLER_INTERFACE));
    // The list has several bases, so its IListControl part may lie at another address than the
    // object. Converting first makes the comparison one of like pointers.
    ASSERT_EQ(found, static_cast<IListControl*>(list));
    ASSERT_EQ(found->GetListCount(), 2);
    EXPECT_EQ(found->GetSubCtrl(1), second);
    EXPECT_EQ(found->GetSubCtrl(2), nullptr);

    // For the point (0.5, 0, 0), scaling first gives 1 and the move makes it 2. The opposite order
    // would give (0.5 + 1) * 2 = 3.
    Matrix3 tm;
    Interval valid = FOREVER;
    list->GetValue(0, &tm, valid);
    // The second entry works inside the space the first one gives: scaled, then moved.
    expectNear(Point3(2.f, 0.f, 0.f), Point3(0.5f, 0.f, 0.f) * tm);

    ASSERT_TRUE(list->SetActive(1));
    EXPECT_FALSE(list->SetActive(2));
    Matrix3 identity;
    // A new Matrix3 is the identity, so this wipes out the scale held by the second entry. Had the
    // first entry been written instead, its move would be lost and the translation below would be
    // zero.
    list->SetValue(0, &identity);
    // Interval and matrix are both reset, so nothing from the evaluation above can carry over into
    // this one.
    valid = FOREVER;
    tm = Matrix3();
    list->GetValue(0, &tm, valid);
    // The set went to the active entry.
    expectNear(Point3(1.f, 0.f, 0.f), tm.GetTrans());
    list->DeleteThis();
}

TEST_F(ControllersTest, AWrapperAnswersTheWrapperInterfaceAndPassesThrough) {
    WrapperControl outer;
    auto* inner = new WrapperControl(FALSE);
    ASSERT_TRUE(outer.SetWrappedControl(inner));
    ASSERT_TRUE(inner->SetWrappedControl(NewDefaultMatrix3Controller()));
    // Null is refused and the wrapped control stays in place, as the lookups below confirm.
    EXPECT_FALSE(outer.SetWrappedControl(nullptr));

    auto* wrapper = static_cast<IWrapperControl*>(outer.GetInterface(I_WRAPPER_CONTROL));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_TRUE(wrapper->IsWrapping());
    // Unwrapping goes one step at a time: ask the wrapped control for the same interface, and stop
    // when it gives null, as the default matrix controller does. IsWrapping is a separate flag;
    // `inner` says FALSE although it does hold a control.
    auto* next = static_cast<IWrapperControl*>(wrapper->GetWrappedControl()->GetInterface(I_WRAPPER_CONTROL));
    ASSERT_EQ(next, static_cast<IWrapperControl*>(inner));
    EXPECT_FALSE(next->IsWrapping());
    EXPECT_EQ(next->GetWrappedControl()->GetInterface(I_WRAPPER_CONTROL), nullptr);
    EXPECT_EQ(KeyedControl(KeyedValue::Float).GetInterface(I_WRAPPER_CONTROL), nullptr);

    Matrix3 move = TransMatrix(Point3(0.f, 3.f, 0.f));
    // The value passes through both wrappers into the matrix controller and comes back out by the
    // same way.
    outer.SetValue(0, &move);
    Matrix3 tm;
    Interval valid = FOREVER;
    outer.GetValue(0, &tm, valid);
    expectNear(Point3(0.f, 3.f, 0.f), tm.GetTrans());
}

TEST_F(ControllersTest, LinksPathsAndListsLoadBackFromASavedScene) {
    INode* target = at(Point3(5.f, 0.f, 0.f), L"target");
    INode* linked = at(Point3(), L"linked");
    auto* link = new LinkControl();
    link->AddNewLink(target, 160);
    auto* list = new TMListControl();
    list->Append(link);
    list->Append(NewDefaultMatrix3Controller());
    list->SetActive(1);
    ASSERT_TRUE(linked->SetTMController(list));
    INode* follower = at(Point3(), L"follower");
    auto* path = new PathPosition();
    path->AppendTarget(target, 75.f);
    // The cast relies on a new node having a PRS controller, which has separate slots for
    // position, rotation and scale.
    auto* prs = static_cast<PRSControl*>(follower->GetTMController());
    ASSERT_TRUE(prs->SetPositionController(path));

    MaxStandIn::Scene loaded;
    INode* root = saveAndLoadScene(loaded);
    INode* loadedTarget = childNamed(root, L"target");
    INode* loadedLinked = childNamed(root, L"linked");
    INode* loadedFollower = childNamed(root, L"follower");
    ASSERT_TRUE(loadedTarget && loadedLinked && loadedFollower);

    auto* loadedList =
        static_cast<IListControl*>(loadedLinked->GetTMController()->GetInterface(LIST_CONTROLLER_INTERFACE));
    ASSERT_NE(loadedList, nullptr);
    ASSERT_EQ(loadedList->GetListCount(), 2);
    EXPECT_EQ(loadedList->GetActive(), 1);
    auto* loadedLink = dynamic_cast<ILinkCtrl*>(loadedList->GetSubCtrl(0));
    ASSERT_NE(loadedLink, nullptr);
    ASSERT_EQ(loadedLink->GetNumTargets(), 1);
    // The reference must lead to the node of the loaded scene and not back to the original
    // `target`.
    EXPECT_EQ(loadedLink->GetNode(0), loadedTarget);
    EXPECT_EQ(loadedLink->GetLinkTime(0), 160);
    // Time 320 lies after the link time of 160, so the target's position applies; the list's
    // second entry is the identity and adds nothing.
    expectNear(Point3(5.f, 0.f, 0.f), loadedLinked->GetNodeTM(320).GetTrans());

    auto* loadedPath = dynamic_cast<PathPosition*>(
        static_cast<TMControl*>(loadedFollower->GetTMController())->GetPositionController());
    ASSERT_NE(loadedPath, nullptr);
    EXPECT_EQ(loadedPath->GetNode(0), loadedTarget);
    EXPECT_FLOAT_EQ(loadedPath->GetTargetWeight(0), 75.f);
}

} // namespace
