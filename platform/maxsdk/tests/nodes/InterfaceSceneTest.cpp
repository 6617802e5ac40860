/*
 * Exercises the scene services reached through GetCOREInterface(): creating, naming, finding,
 * selecting, deleting and cloning nodes, then units, redraws, quiet mode, time and folders. A test
 * changes the scene through the interface and reads the result back from it or from the nodes it
 * handed out. The interface and theHold are reached globally, not built by the tests, so counts
 * are compared against a value read beforehand and units are put back at the end. Callbacks are
 * unregistered with the same function and parameter they were registered with.
 */
#include "NodesTestSupport.h"

#include <maxsdk/Hold.h>
#include <maxsdk/Interface.h>
#include <maxsdk/Notify.h>

#include <functional>
#include <vector>

namespace {

using namespace NodesTest;

class InterfaceSceneTest : public SceneFixture {
protected:
    // Initialised once the SceneFixture base has been constructed and before the test body runs.
    // The pointer is borrowed, so the fixture does not delete it.
    Interface* ip = GetCOREInterface();
    // The node first receives a default name and is then renamed. SetName takes the name as given,
    // so two calls with the same name leave two nodes sharing it.
    INode* makeNode(const wchar_t* name) {
        INode* node = ip->CreateObjectNode(triangle());
        node->SetName(name);
        return node;
    }
};

TEST_F(InterfaceSceneTest, CreatedNodesHangUnderTheRootWithUniqueNamesAndAreAnnounced) {
    std::vector<void*> created;
    // The lambda captures nothing, which lets it convert to a plain function pointer. The vector
    // to fill therefore travels through the registration's parameter.
    const NOTIFYPROC record = [](void* param, NotifyInfo* info) {
        static_cast<std::vector<void*>*>(param)->push_back(info->callParam);
    };
    RegisterNotification(record, &created, NOTIFY_NODE_CREATED);
    INode* first = ip->CreateObjectNode(triangle());
    INode* second = ip->CreateObjectNode(triangle());
    // The callback writes into a local vector, so a registration that outlived this test would
    // write to a dead object at the next node creation.
    UnRegisterNotification(record, &created, NOTIFY_NODE_CREATED);

    EXPECT_EQ(std::wstring(first->GetName()), L"Editable Mesh001");
    EXPECT_EQ(std::wstring(second->GetName()), L"Editable Mesh002");
    EXPECT_EQ(first->GetParentNode(), ip->GetRootNode());
    // Comparing the whole vector checks that each creation was announced once, in order, with the
    // node itself as callParam.
    EXPECT_EQ(created, (std::vector<void*>{first, second}));
    EXPECT_EQ(ip->GetINodeByHandle(second->GetHandle()), second);
    EXPECT_NE(first->GetHandle(), second->GetHandle());
    EXPECT_EQ(ip->GetINodeByName(L"Editable Mesh001"), first);
    EXPECT_EQ(ip->GetINodeByHandle(0), nullptr);
}

TEST_F(InterfaceSceneTest, MakeNameUniqueRaisesTheTrailingNumber) {
    makeNode(L"Box");
    makeNode(L"Box001");
    makeNode(L"Sphere007");
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    };
    // The scene holds Box, Box001 and Sphere007. A free name comes back unchanged. For a taken one
    // the trailing number is dropped and the lowest free number is used: Box and Box001 both lead
    // to Box002, while Sphere007 goes back to Sphere001, not on to 008.
    const Case cases[] = {
        {L"Teapot", L"Teapot"},
        {L"Box", L"Box002"},
        {L"Box001", L"Box002"},
        {L"Sphere007", L"Sphere001"},
    };
    for (const Case& c : cases) {
        // The string is edited in place, so each case needs a fresh one. Making a name unique does
        // not reserve it, which is why two cases can both receive Box002.
        MSTR name(c.in);
        ip->MakeNameUnique(name);
        EXPECT_EQ(name.str(), std::wstring(c.out)) << std::wstring(c.in).size();
    }
}

TEST_F(InterfaceSceneTest, ANumberFreedByTheSceneIsGivenAgain) {
    // Four default names, then a change to the scene; the next new node takes the first number free after it.
    struct Case {
        const char* change;
        std::function<void(Interface*, std::vector<INode*>&, INode* outside)> apply;
        const wchar_t* next;
    };
    // The lowest free number wins, whatever the order of deletion: with 2 and 4 gone, 2 is given.
    // Names are compared as spelled, so renaming the first node to "Editable Mesh01" frees 001. A
    // node moved out of the scene gives up its number, whereas one moved below another scene node
    // keeps it, and the next is 005.
    const Case cases[] = {
        {"none", [](Interface*, std::vector<INode*>&, INode*) {}, L"Editable Mesh005"},
        {"the second deleted", [](Interface* ip, std::vector<INode*>& n, INode*) { ip->DeleteNode(n[1]); },
         L"Editable Mesh002"},
        {"the fourth and the second deleted",
         [](Interface* ip, std::vector<INode*>& n, INode*) {
             ip->DeleteNode(n[3]);
             ip->DeleteNode(n[1]);
         },
         L"Editable Mesh002"},
        {"the third renamed", [](Interface*, std::vector<INode*>& n, INode*) { n[2]->SetName(L"Crate"); },
         L"Editable Mesh003"},
        {"the first renamed to a number of its own",
         [](Interface*, std::vector<INode*>& n, INode*) { n[0]->SetName(L"Editable Mesh01"); },
         L"Editable Mesh001"},
        {"the second moved below a node outside the scene",
         [](Interface*, std::vector<INode*>& n, INode* outside) { outside->AttachChild(n[1], FALSE); },
         L"Editable Mesh002"},
        {"the second moved below the third",
         [](Interface*, std::vector<INode*>& n, INode*) { n[2]->AttachChild(n[1], FALSE); }, L"Editable Mesh005"},
        {"a new scene", [](Interface*, std::vector<INode*>&, INode*) { MaxStandIn::resetScene(); },
         L"Editable Mesh001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Default numbering depends on the names already in the scene, so each case must start
        // from an empty one. The interface pointer stays usable across the reset.
        MaxStandIn::resetScene();
        std::vector<INode*> nodes;
        for (int i = 0; i < 4; ++i) {
            nodes.push_back(ip->CreateObjectNode(triangle()));
        }
        // Stops here if the starting point is wrong, since the expected next names assume that 001
        // to 004 are taken.
        ASSERT_EQ(std::wstring(nodes[3]->GetName()), L"Editable Mesh004");
        // Made directly rather than through the interface, so it is in no scene and the test has
        // to release it. That happens after the check, because in one case a scene node hangs
        // below it.
        auto* outside = new INode();
        c.apply(ip, nodes, outside);
        EXPECT_EQ(std::wstring(ip->CreateObjectNode(triangle())->GetName()), c.next);
        outside->DeleteThis();
    }
}

TEST_F(InterfaceSceneTest, NodesAreFoundByTheirNameAsItIsNow) {
    INode* first = makeNode(L"Lamp");
    INode* second = makeNode(L"Lamp");
    auto* outside = new INode();
    outside->SetName(L"Crate");
    EXPECT_EQ(ip->GetINodeByName(L"Lamp"), first);
    EXPECT_EQ(ip->GetINodeByName(L"Crate"), nullptr);
    // Of two nodes with one name the scene's first answers, whichever was named first.
    first->SetName(L"Ball");
    first->SetName(L"Lamp");
    EXPECT_EQ(ip->GetINodeByName(L"Lamp"), first);
    // Once below second, first comes later in the scene's order. The answer changes although
    // neither name did.
    second->AttachChild(first, FALSE);
    EXPECT_EQ(ip->GetINodeByName(L"Lamp"), second);
    first->SetName(L"Ball");
    // The node found here is nested below second, so the search goes deeper than the root's direct
    // children.
    EXPECT_EQ(ip->GetINodeByName(L"Ball"), first);
    EXPECT_EQ(ip->GetINodeByName(L"Lamp"), second);
    ip->DeleteNode(second);
    EXPECT_EQ(ip->GetINodeByName(L"Lamp"), nullptr);
    // Deleting second moved its child up to the root, so first is still in the scene and still
    // found.
    EXPECT_EQ(ip->GetINodeByName(L"Ball"), first);
    // The name was set while the node was outside the scene. Attaching it is enough to make it
    // findable, with no second SetName.
    ip->GetRootNode()->AttachChild(outside, FALSE);
    EXPECT_EQ(ip->GetINodeByName(L"Crate"), outside);
    EXPECT_EQ(ip->GetINodeByName(L"Scene Root"), nullptr);
}

TEST_F(InterfaceSceneTest, SelectionChangesAreUndoable) {
    INode* a = makeNode(L"a");
    INode* b = makeNode(L"b");
    theHold.Begin();
    ip->SelectNode(a);
    // The 0 adds to the selection instead of replacing it, so both nodes end up selected, in the
    // order they were picked.
    ip->SelectNode(b, 0);
    theHold.Accept(L"Select");
    ASSERT_EQ(ip->GetSelNodeCount(), 2);
    EXPECT_EQ(ip->GetSelNode(1), b);
    EXPECT_TRUE(a->Selected());
    // An index equal to the count is already out of range and gives null.
    EXPECT_EQ(ip->GetSelNode(2), nullptr);

    theHold.Begin();
    INodeTab tab;
    tab.Append(1, &a);
    // FALSE deselects just the listed nodes, so b stays selected and the count goes from 2 to 1.
    ip->SelectNodeTab(tab, FALSE);
    theHold.Accept(L"Deselect");
    EXPECT_EQ(ip->GetSelNodeCount(), 1);
    EXPECT_FALSE(a->Selected());

    // Each Begin/Accept pair is one undo step. The first undo brings a back (1 to 2), the second
    // undoes both selections made in the first pair (2 to 0), and one redo restores both at once.
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(ip->GetSelNodeCount(), 2);
    EXPECT_TRUE(a->Selected());
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(ip->GetSelNodeCount(), 0);
    EXPECT_FALSE(b->Selected());
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(ip->GetSelNodeCount(), 2);
    theHold.Reset();
    // Called outside a Begin/Accept pair, where it must work as well.
    ip->ClearNodeSelection();
    EXPECT_EQ(ip->GetSelNodeCount(), 0);
}

TEST_F(InterfaceSceneTest, DeletingANodeHandsItsChildrenToItsParentAndDropsItFromTheSelection) {
    INode* parent = makeNode(L"parent");
    INode* child = makeNode(L"child");
    Matrix3 parentTM = TransMatrix(Point3(5.f, 0.f, 0.f));
    parent->SetNodeTM(0, parentTM);
    // FALSE lets the child keep its local transform instead of its world one. The child sat at the
    // origin, so it now stands at the parent's x = 5, and that world position must survive the
    // parent's deletion.
    parent->AttachChild(child, FALSE);
    ip->SelectNode(parent);
    // Taken while the node is alive. After the deletion the pointer must not be followed, but the
    // handle can still be looked up.
    const AnimHandle handle = Animatable::GetHandleByAnim(parent);

    ip->DeleteNode(parent);
    EXPECT_EQ(Animatable::GetAnimByHandle(handle), nullptr);
    EXPECT_EQ(child->GetParentNode(), ip->GetRootNode());
    EXPECT_EQ(child->GetNodeTM(0).GetTrans(), Point3(5.f, 0.f, 0.f));
    EXPECT_EQ(ip->GetSelNodeCount(), 0);
    // The root cannot be deleted.
    ip->DeleteNode(ip->GetRootNode());
    EXPECT_EQ(ip->GetRootNode()->NumberOfChildren(), 1);
}

TEST_F(InterfaceSceneTest, CloningCopiesOrInstancesTheObjectsOfAHierarchy) {
    INode* parent = makeNode(L"parent");
    INode* child = makeNode(L"child");
    parent->AttachChild(child, FALSE);
    Matrix3 childTM = TransMatrix(Point3(0.f, 1.f, 0.f));
    child->SetNodeTM(0, childTM);

    struct Case {
        CloneType type;
        bool shared;
    };
    // The copies of the first pass stay in the scene during the second. The checks compare with
    // the original nodes, so this does not disturb them.
    for (const Case c : {Case{NODE_COPY, false}, Case{NODE_INSTANCE, true}}) {
        SCOPED_TRACE(int(c.type));
        INodeTab nodes;
        nodes.Append(1, &parent);
        INodeTab sources, copies;
        Point3 offset(10.f, 0.f, 0.f);
        // One node is listed, but the true argument brings its hierarchy along, hence two copies.
        // Sources and copies run in parallel: entry 1 is the child in one and its clone in the
        // other.
        ASSERT_TRUE(ip->CloneNodes(nodes, offset, true, c.type, &sources, &copies));
        ASSERT_EQ(copies.Count(), 2);
        EXPECT_EQ(sources[1], child);
        INode* parentCopy = copies[0];
        INode* childCopy = copies[1];
        EXPECT_EQ(childCopy->GetParentNode(), parentCopy);
        EXPECT_EQ(parentCopy->GetParentNode(), ip->GetRootNode());
        EXPECT_EQ(parentCopy->GetNodeTM(0).GetTrans(), Point3(10.f, 0.f, 0.f));
        // The offset is applied once, at the top of the cloned hierarchy: (0,1,0) becomes
        // (10,1,0). Offsetting the child as well would give x = 20.
        EXPECT_EQ(childCopy->GetNodeTM(0).GetTrans(), Point3(10.f, 1.f, 0.f));
        // An instance refers to the same object as its source, while a copy gets an object of its
        // own.
        EXPECT_EQ(childCopy->GetObjectRef() == child->GetObjectRef(), c.shared);
        EXPECT_NE(std::wstring(childCopy->GetName()), L"child");
        // The copy's controller is its own.
        EXPECT_NE(childCopy->GetTMController(), child->GetTMController());
    }
    INodeTab none;
    Point3 offset;
    // With nothing to clone the call reports failure.
    EXPECT_FALSE(ip->CloneNodes(none, offset));
}

TEST_F(InterfaceSceneTest, MasterScaleConvertsBetweenUnitsAndSystemUnits) {
    struct Case {
        int systemType;
        float systemScale;
        int asked;
        double expected;
    };
    // How many of the asked unit one system unit is.
    const Case cases[] = {
        {UNITS_INCHES, 1.f, UNITS_INCHES, 1.0},
        {UNITS_INCHES, 1.f, UNITS_MILLIMETERS, 25.4},
        {UNITS_INCHES, 1.f, UNITS_METERS, 0.0254},
        {UNITS_MILLIMETERS, 1.f, UNITS_METERS, 0.001},
        {UNITS_METERS, 1.f, UNITS_MILLIMETERS, 1000.0},
        {UNITS_FEET, 1.f, UNITS_INCHES, 12.0},
        // The last scene stays for the refusal below.
        {UNITS_CENTIMETERS, 10.f, UNITS_METERS, 0.1},
    };
    // The system scale multiplies the unit: ten centimetres asked for in metres is 10 × 0.01 =
    // 0.1. The free function has to agree with the interface method.
    for (const Case& c : cases) {
        ip->SetMasterUnitInfo(c.systemType, c.systemScale);
        EXPECT_NEAR(ip->GetMasterScale(c.asked), c.expected, 1e-6) << c.systemType << " " << c.asked;
        EXPECT_NEAR(GetMasterScale(c.asked), c.expected, 1e-6);
    }
    // A scale that is not positive is refused.
    ip->SetMasterUnitInfo(UNITS_FEET, 0.f);
    // Starting values that differ from the expected ones, so a getter that wrote nothing would be
    // noticed.
    int type = -1;
    float scale = 0.f;
    ip->GetMasterUnitInfo(&type, &scale);
    // A refused call changes neither part: the valid type passed along with the zero scale is
    // dropped too.
    EXPECT_EQ(type, UNITS_CENTIMETERS);
    EXPECT_EQ(scale, 10.f);

    // With one millimetre as the system unit, 1500 units print as 1.500 metres and 254 units as
    // 254 / 25.4 = 10 inches. The generic display prints the number itself with no unit.
    ip->SetMasterUnitInfo(UNITS_MILLIMETERS, 1.f);
    ip->SetUnitDisplayType(UNITDISP_METRIC);
    EXPECT_EQ(std::wstring(FormatUniverseValue(1500.f)), L"1.500m");
    ip->SetUnitDisplayType(UNITDISP_US);
    EXPECT_EQ(std::wstring(FormatUniverseValue(254.f)), L"10.000\"");
    ip->SetUnitDisplayType(UNITDISP_METRIC);
    ip->SetUnitDisplayType(UNITDISP_GENERIC);
    EXPECT_EQ(std::wstring(FormatUniverseValue(2.5f)), L"2.500");
    ip->SetMasterUnitInfo(UNITS_INCHES, 1.f);
}

TEST_F(InterfaceSceneTest, AUnitChangeIsBroadcastOnce) {
    static int broadcasts = 0;
    // A static is initialised once per process, so the count has to be cleared by hand for the
    // test to be repeatable.
    broadcasts = 0;
    const NOTIFYPROC count = [](void*, NotifyInfo* info) {
        broadcasts += info->intcode == NOTIFY_UNITS_CHANGE ? 1 : 0;
    };
    RegisterNotification(count, nullptr, NOTIFY_UNITS_CHANGE);
    ip->SetMasterUnitInfo(UNITS_METERS, 1.f);
    // Whether the first call is a change depends on the unit in force before the test, so its
    // effect is taken as the baseline and not checked.
    const int first = broadcasts;
    ip->SetMasterUnitInfo(UNITS_METERS, 1.f);
    ip->SetMasterUnitInfo(UNITS_METERS, 0.f);
    EXPECT_EQ(broadcasts, first) << "an unchanged or refused unit is no change";
    ip->SetMasterUnitInfo(UNITS_CENTIMETERS, 1.f);
    EXPECT_EQ(broadcasts, first + 1);
    // Unregistered before the unit is put back, so that last change is not counted.
    UnRegisterNotification(count, nullptr, NOTIFY_UNITS_CHANGE);
    ip->SetMasterUnitInfo(UNITS_INCHES, 1.f);
}

TEST_F(InterfaceSceneTest, RedrawsAreCountedUnlessSceneRedrawIsDisabled) {
    const int before = ip->redrawCount();
    ip->RedrawViews(0, REDRAW_NORMAL);
    ip->DisableSceneRedraw();
    // Disabling nests: after two calls, one enable still leaves redraws off and the second turns
    // them on.
    ip->DisableSceneRedraw();
    ip->RedrawViews(0);
    ip->EnableSceneRedraw();
    EXPECT_TRUE(ip->IsSceneRedrawDisabled());
    ip->RedrawViews(0);
    ip->EnableSceneRedraw();
    ip->RedrawViews(0);
    // The first and the last redraw count. The two asked for while disabled are dropped, not made
    // up for when redraws come back.
    EXPECT_EQ(ip->redrawCount(), before + 2);
}

TEST_F(InterfaceSceneTest, ANetworkServerIsAlwaysQuietWhenTheServerModeCounts) {
    ip->SetQuietMode(FALSE);
    ip->SetNetServer(TRUE);
    // Quiet mode itself is off. The default argument takes the server mode into account, and
    // passing FALSE leaves it out.
    EXPECT_TRUE(ip->GetQuietMode());
    EXPECT_FALSE(ip->GetQuietMode(FALSE));
    ip->SetNetServer(FALSE);
    EXPECT_FALSE(ip->GetQuietMode());
}

TEST_F(InterfaceSceneTest, TimeAndFoldersAreKept) {
    ip->SetTime(480, FALSE);
    EXPECT_EQ(ip->GetTime(), 480);
    EXPECT_EQ(MaxStandIn::sceneTime(), 480);
    ip->SetDir(APP_PLUGCFG_DIR, L"/cfg/");
    EXPECT_EQ(std::wstring(ip->GetDir(APP_PLUGCFG_DIR)), L"/cfg/");
    EXPECT_EQ(std::wstring(ip->GetDir(APP_DIR_COUNT + 5)), L"");
    // An index past the folder table is ignored: GetDir gives the same answer before and after.
    // That answer must not be null, since a std::wstring is built from it.
    ip->SetDir(APP_DIR_COUNT + 5, L"/nowhere/");
    EXPECT_EQ(std::wstring(ip->GetDir(APP_DIR_COUNT + 5)), L"");
}

} // namespace
