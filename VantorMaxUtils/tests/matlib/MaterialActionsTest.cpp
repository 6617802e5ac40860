/*
 * Checks what the browser's actions do to the scene: dragging an entry out, assigning it to the
 * selection and selecting the nodes that use it. A drag runs a replaceable mouse loop first, then
 * makes the instance and offers it to a scripted drop target, whose answer decides whether a use
 * is counted and whether the material is kept. The tests replace both the loop and the target, so
 * no real mouse is needed. Each test starts the plug-in and opens its browser, except the two that
 * check the drag-and-drop classes directly.
 */
#include "MaterialLibraryFixture.h"

#include "VantorMaxShared/HostVersion.h"
#include "VantorMaxUtils/MaterialLibrary/MaterialActions.h"
#include "VantorMaxUtils/MaterialLibrary/MaterialDragDrop.h"

#include "maxsdk/DragDrop.h"
#include "maxsdk/ForeignPluginFakes.h"
#include "maxsdk/Modifier.h"
#include "maxsdk/ObjectTri.h"
#include "tulmar/core/Exception.h"
#include "winapi/UiStandIn.h"

#include <wx/frame.h>
#include <wx/window.h>

#include <fstream>

using namespace MaterialLibraryTest;

namespace {

// Adds a real source window and control over the drag loop and the drop target. Both of these are
// global, as is the list of recorded drops, so they are reset around each test.
class MaterialActionsTest : public MaterialLibraryFixture {
protected:
    void SetUp() override {
        MaterialLibraryFixture::SetUp();
        MaxStandIn::clearDrops();
        MaxStandIn::scriptDrop(nullptr);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = L"MaterialActionsTestViewport";
        RegisterClassW(&windowClass);
        // The coordinate test relies on the position 100, 50 and subtracts it from the mouse
        // position.
        source = CreateWindowExW(0, L"MaterialActionsTestViewport", L"", WS_VISIBLE, 100, 50, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        // The loop and the drop script can hold lambdas that refer to locals of the finished test
        // body, so they are dropped before anything else is torn down.
        setMaterialDragLoop(nullptr);
        MaxStandIn::scriptDrop(nullptr);
        MaxStandIn::clearDrops();
        DestroyWindow(source);
        MaterialLibraryFixture::TearDown();
    }

    /// The library with Brick (index 0) and Stone (index 1, missing from the resource file), the browser open.
    BrowserFrame& startWithBrowser() {
        writeLibrary({libraryMaterial(L"Brick", L"brick-id")}, {L"Brick", L"Stone"});
        // EXPECT rather than ASSERT, because a function that returns a reference cannot use
        // ASSERT.
        EXPECT_NE(startPlugin(), nullptr);
        return openBrowser();
    }

    // Looks the handle up and compares addresses without following `anim`, so it can be asked
    // about an object that has already been freed.
    static bool alive(Animatable* anim, const AnimHandle handle) { return Animatable::GetAnimByHandle(handle) == anim; }

    HWND source = nullptr;
};

// The same entry is dragged twice, accepted and then refused, and the count ends at 1. `startDrag`
// returns true both times: it tells that the drag ran, not that the target took the material.
TEST_F(MaterialActionsTest, AnAcceptedDropCountsOneUseAndARefusedOneNone) {
    BrowserFrame& browser = startWithBrowser();
    // An empty loop stands for a mouse button released at once, so the drop follows directly.
    setMaterialDragLoop([] {});
    for (const bool accept : {true, false}) {
        MaxStandIn::scriptDrop([accept](const MaxStandIn::DropRecord&) { return accept; });
        ASSERT_TRUE(browser.startDrag(0, source));
    }
    EXPECT_EQ(plugin->getLibrary().getMaterialUsageCount(0), 1);
    const std::vector<MaxStandIn::DropRecord>& drops = MaxStandIn::drops();
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0].source, source);
    EXPECT_EQ(drops[0].type, SClass_ID(MATERIAL_CLASS_ID));
    EXPECT_NE(drops[1].instance, nullptr);
    EXPECT_TRUE(messages().empty());
}

// The drop expects client coordinates while wx reports screen ones. With the pointer at 400, 300
// and the window at 100, 50, both points are 300, 250.
TEST_F(MaterialActionsTest, TheDropTakesTheMouseAtTheStartAndAtTheReleaseInTheSourcesClientCoordinates) {
    BrowserFrame& browser = startWithBrowser();
    // The loop itself moves nothing here: both points are where the pointer is, offset by the window's position.
    setMaterialDragLoop([] {});
    MaxStandIn::scriptDrop([](const MaxStandIn::DropRecord&) { return false; });
    const wxPoint mouse = wxGetMousePosition();
    ASSERT_TRUE(browser.startDrag(0, source));
    ASSERT_EQ(MaxStandIn::drops().size(), 1u);
    EXPECT_EQ(MaxStandIn::drops()[0].start, IPoint2(mouse.x - 100, mouse.y - 50));
    EXPECT_EQ(MaxStandIn::drops()[0].end, IPoint2(mouse.x - 100, mouse.y - 50));
}

TEST_F(MaterialActionsTest, AMaterialTheDropTargetAssignsStaysAliveAndARefusedOneIsFreed) {
    BrowserFrame& browser = startWithBrowser();
    setMaterialDragLoop([] {});
    INode* wall = node(L"wall");
    MaxStandIn::scriptDrop([wall](const MaxStandIn::DropRecord& drop) {
        // The node takes its reference during the drop, before the drag decides whether the
        // instance is still needed.
        wall->SetMtl(static_cast<::Mtl*>(drop.instance));
        return true;
    });
    ASSERT_TRUE(browser.startDrag(0, source));
    ::Mtl* assigned = wall->GetMtl();
    ASSERT_NE(assigned, nullptr);
    EXPECT_TRUE(alive(assigned, Animatable::GetHandleByAnim(assigned)));
    EXPECT_EQ(std::wstring(assigned->GetName().data()), L"Brick");

    ::Mtl* refused = nullptr;
    AnimHandle refusedHandle = 0;
    MaxStandIn::scriptDrop([&](const MaxStandIn::DropRecord& drop) {
        refused = static_cast<::Mtl*>(drop.instance);
        // The handle must be read inside the drop, while the material still exists; after the drag
        // there may be no object left to ask.
        refusedHandle = Animatable::GetHandleByAnim(refused);
        return false;
    });
    ASSERT_TRUE(browser.startDrag(0, source));
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(alive(refused, refusedHandle));
    // The refused drag made an instance of its own, so freeing it must not disturb the one on the
    // wall.
    EXPECT_EQ(wall->GetMtl(), assigned);
}

// Stone is in the catalogue only, so making the instance fails. The drag still starts and runs its
// loop; the error comes after the release, and then there is neither a drop nor a counted use.
TEST_F(MaterialActionsTest, AMissingEntryIsReportedOverTheBrowserAtTheRelease) {
    BrowserFrame& browser = startWithBrowser();
    bool released = false;
    setMaterialDragLoop([&released] {
        EXPECT_TRUE(messages().empty()) << "nothing is shown while the mouse is still down";
        released = true;
    });
    MaxStandIn::scriptDrop([](const MaxStandIn::DropRecord&) { return true; });
    // Each expected box needs a queued answer, since the dialog script fails a test whose box has
    // none.
    answerOk();
    ASSERT_TRUE(browser.startDrag(1, source));
    EXPECT_TRUE(released);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].title, u"Vantor Material Library");
    EXPECT_EQ(messages()[0].text, u"Local material resource file is corrupted. Material \"Stone\" cannot be found.\n"
                                  u"Hence, the material instance cannot be retrieved.");
    EXPECT_EQ(messages()[0].parent, browser.getNativeHandle());
    EXPECT_TRUE(MaxStandIn::drops().empty());
    EXPECT_EQ(plugin->getLibrary().getMaterialUsageCount(1), 0);
}

TEST_F(MaterialActionsTest, TheDropSourceOnlyFollowsTheMouseWithTheArrow) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "browser");
    DummyDragDropRunner runner(frame);
    auto* data = dynamic_cast<wxTextDataObject*>(runner.GetDataObject());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetText(), "dummy");
    for (const wxDragResult effect : {wxDragNone, wxDragCopy, wxDragMove}) {
        // Returning true tells wx that the cursor is already taken care of, so it does not set its
        // default drag cursor.
        EXPECT_TRUE(runner.GiveFeedback(effect)) << "wx shows no cursor of its own";
    }
    frame->Destroy();
}

TEST_F(MaterialActionsTest, TheManagerAnswersAsAMaterialSlotThatIsOnlyADragSource) {
    ::Mtl* brick = material(DMTL_CLASS_ID, L"Brick");
    MaterialDragDropManager manager(brick);
    // The calls go through the base interface, which is how the host sees the manager.
    DADMgr& mgr = manager;
    const POINT p{0, 0};
    EXPECT_EQ(mgr.GetDragType(nullptr, p), SClass_ID(3072));
    EXPECT_FALSE(mgr.IsNew(nullptr, p, 0));
    // The slot gives its material away but accepts none, not even the one it already holds.
    EXPECT_FALSE(mgr.OkToDrop(brick, nullptr, nullptr, p, 0, FALSE));
    EXPECT_EQ(mgr.DropCursor(brick, nullptr, nullptr, p, 0, FALSE), nullptr);
    EXPECT_EQ(mgr.SlotOwner(), 2);
    EXPECT_EQ(mgr.GetInstance(nullptr, p, 0), brick);
    EXPECT_EQ(mgr.GetDropInstance(nullptr, p, 0), brick);
    EXPECT_FALSE(mgr.LetMeHandleLocalDAD());
    EXPECT_FALSE(mgr.AutoTooltip());
    EXPECT_TRUE(mgr.CopyOnly(nullptr, p, 0));
    EXPECT_FALSE(mgr.AlwaysSendButtonMsgsOnDrop());
    EXPECT_EQ(mgr.Execute(0, 0, 0, 0), 0);
    EXPECT_TRUE(mgr.OkToDragFrom());
    try {
        // Since `OkToDrop` refuses every drop tried here, a call to `Drop` breaks the protocol and
        // is answered with an exception rather than ignored.
        mgr.Drop(brick, nullptr, p, 0, nullptr, FALSE);
        ADD_FAILURE() << "no exception";
    } catch (const StopException& stop) {
        // The line and file are part of what is checked, so changing either value in the manager
        // means changing it here.
        EXPECT_EQ(stop.line(), 171);
        EXPECT_EQ(stop.file(), u"MaterialLibrary");
    }
    // The test still owns the material, and the manager goes out of scope only after this, so it
    // must not release what it was given.
    brick->DeleteThis();
}

// The resource is broken on purpose: any attempt to load it would end in an error. With nothing
// selected, the action has to return before it gets that far.
TEST_F(MaterialActionsTest, AssigningWithoutASelectionMakesNothingEvenWithABrokenLibrary) {
    std::ofstream(resourcePath()) << "broken";
    writeCatalogue({L"Brick"});
    ASSERT_NE(startPlugin(), nullptr);
    BrowserFrame& browser = openBrowser();
    const int redraws = GetCOREInterface()->redrawCount();
    // No answer is queued: a message box would fail the test.
    ASSERT_TRUE(browser.chooseMenuAction(0, 0));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(plugin->getLocalMaterials().Count(), 0) << "the resource was not even loaded";
    EXPECT_EQ(GetCOREInterface()->redrawCount(), redraws);
}

// One instance is made for the whole selection instead of one per node, so a later edit of it
// shows on all three nodes. The view is likewise redrawn once, not three times.
TEST_F(MaterialActionsTest, AssigningGivesEverySelectedNodeOneMaterialAndRedraws) {
    BrowserFrame& browser = startWithBrowser();
    INode* unselected = node(L"other");
    Stack<INode*> chosen{node(L"a"), node(L"b"), node(L"c")};
    selectNodes(chosen, 0);
    const int redraws = GetCOREInterface()->redrawCount();
    ASSERT_TRUE(browser.chooseMenuAction(0, 0));
    ::Mtl* shared = chosen[0]->GetMtl();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(chosen[1]->GetMtl(), shared);
    EXPECT_EQ(chosen[2]->GetMtl(), shared);
    EXPECT_EQ(unselected->GetMtl(), nullptr);
    EXPECT_EQ(GetCOREInterface()->redrawCount(), redraws + 1);
    EXPECT_EQ(plugin->getLibrary().getMaterialUsageCount(0), 0) << "assigning counts no use";

    answerOk();
    // Index 1 has no entry in the resource. The failed request is reported, and the first node
    // keeps the material it had.
    ASSERT_TRUE(browser.chooseMenuAction(0, 1));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].parent, browser.getNativeHandle());
    EXPECT_EQ(chosen[0]->GetMtl(), shared);
}

// Three nodes match "brick-id": the wall, its child, and the furry node through its hair material,
// although its own material carries another id.
TEST_F(MaterialActionsTest, SelectingFindsNodesByTheirMaterialOrTheirHairMaterial) {
    BrowserFrame& browser = startWithBrowser();
    INode* wall = node(L"wall", libraryMaterial(L"Wall", L"brick-id"));
    node(L"other", libraryMaterial(L"Other", L"stone-id"));
    auto* hair = new MaxStandIn::FakeHairModifier();
    hair->GetParamBlockByID(0)->SetValue(HairAndFur::PARAM_USE_OWN_MTL, 0, 1);
    hair->GetParamBlockByID(0)->SetValue(HairAndFur::PARAM_MTL, 0, libraryMaterial(L"Fur", L"brick-id"));
    IDerivedObject* stack = CreateDerivedObject(CreateNewTriObject());
    stack->AddModifier(hair);
    INode* furry = GetCOREInterface()->CreateObjectNode(stack);
    furry->SetMtl(libraryMaterial(L"Skin", L"skin-id"));
    INode* child = node(L"child", libraryMaterial(L"Child", L"brick-id"));
    wall->AttachChild(child);

    ASSERT_TRUE(browser.chooseMenuAction(1, 0));
    ASSERT_EQ(GetCOREInterface()->GetSelNodeCount(), 3);
    // The child was created last but comes second, because the search goes down into a node's
    // children before it moves on to the next node.
    EXPECT_EQ(GetCOREInterface()->GetSelNode(0), wall);
    EXPECT_EQ(GetCOREInterface()->GetSelNode(1), child);
    EXPECT_EQ(GetCOREInterface()->GetSelNode(2), furry);
    EXPECT_EQ(plugin->getLibrary().getMaterialUsageCount(0), 0);
}

TEST_F(MaterialActionsTest, SelectingAnEntryNoSceneMaterialCarriesClearsTheSelectionAsOneStep) {
    writeLibrary({libraryMaterial(L"Brick", L"brick-id")}, {L"Brick"});
    ASSERT_NE(startPlugin(), nullptr);
    BrowserFrame& browser = openBrowser();
    INode* other = node(L"other", libraryMaterial(L"Other", L"stone-id"));
    selectNodes(Stack<INode*>{other}, 0);
    // Clears the undo list after the preparation, so the single label found below can only come
    // from the action.
    theHold.Reset();
    ASSERT_TRUE(browser.chooseMenuAction(1, 0));
    EXPECT_EQ(GetCOREInterface()->GetSelNodeCount(), 0);
    ASSERT_EQ(theHold.UndoLabels().size(), 1u);
    EXPECT_EQ(std::wstring(theHold.UndoLabels()[0].data()), L"Select");
    // One undo brings the earlier selection back, so clearing and selecting must share one undo
    // step.
    theHold.Undo();
    EXPECT_EQ(GetCOREInterface()->GetSelNodeCount(), 1);
}

} // namespace
