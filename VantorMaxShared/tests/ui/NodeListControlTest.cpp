#include "UiTestSupport.h"

#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxShared/NodeListControl.h"

#include "tulmar/core/Exception.h"

#include <string>

using namespace UiTest;
using Tulmar::String;
using Tulmar::Vantor::NodeListControl;
using Tulmar::Vantor::PickModeButton;

namespace {

enum : int { DIALOG = 400 };
// The ids run on from 2001, so OTHER_PICK is 2005 and the LIST + 100 = 2101 used further down
// belongs to none of these controls.
enum : int { LIST = 2001, PICK, REMOVE, EDIT, OTHER_PICK };
// The node table has id 0, which leaves 0 free to mean "no include flag" where
// formatNodeListSummary takes an include parameter.
enum : ParamID { pNodes = 0, pWeights, pIds, pInclude, pNames };

/// Refuses the nodes named in `refused`.
class NameValidator : public PBValidator {
public:
    BOOL Validate(PB2Value& value) override {
        auto* node = dynamic_cast<INode*>(value.r);
        // The node's name is searched for inside `refused`, so a refused "m12" would also refuse
        // "m1". A value that is no node fails the cast and is refused as well.
        return node && refused.find(node->GetName()) == std::wstring::npos;
    }
    std::wstring refused;
};

/// Reads `looping` back as an empty entry, as the host stores a reference that would make a loop.
class LoopAccessor : public PBAccessor {
public:
    void Get(PB2Value& value, ReferenceMaker*, ParamID, int, TimeValue, Interval&) override {
        // Only the value handed to the reader is blanked. Without a `looping` node the test is
        // skipped and entries read back as they are.
        if (looping && value.r == looping) {
            value.r = nullptr;
        }
    }
    INode* looping = nullptr;
};

/// The rollout of a node list: binds the control when the dialog opens and hands it the commands.
class NodeListRollout : public Tulmar::Vantor::DlgProcBase {
public:
    // Both parts write to the same node table and the same two co-parameters, so picks from either
    // button must keep the three tables equally long.
    void onInitDialog(TimeValue, IParamBlock2* pb, HWND hwnd) override {
        list = std::make_unique<NodeListControl>();
        list->bind(hwnd, LIST, PICK, REMOVE, EDIT, pb, pNodes, {pWeights, pIds});
        other = std::make_unique<PickModeButton>();
        other->attach(pb, hwnd, OTHER_PICK, pNodes, addSelectionOnPress, {pWeights, pIds});
    }
    void onDestroy(TimeValue, IParamBlock2*, HWND) override {
        // Releasing the parts here ties them to the dialog's life: a test expects that closing the
        // rollout ends picking and leaves no control interface alive.
        list.reset();
        other.reset();
    }
    void onCommand(TimeValue, IParamBlock2*, HWND, const WPARAM wParam, LPARAM) override {
        // The list gets the command first, and the second button sees it only when the list
        // declines. The low word holds the control id, the high word the notification that tells a
        // right click from a press.
        if (!list->handleCommand(wParam) && LOWORD(wParam) == OTHER_PICK) {
            other->onButton(HIWORD(wParam) == BN_RIGHTCLICK);
        }
    }
    std::unique_ptr<NodeListControl> list;
    std::unique_ptr<PickModeButton> other;
    // Read when the dialog opens, so a test has to set it before openRollout().
    bool addSelectionOnPress = false;
};

/// What the block holds: the node table by name ("-" for an empty entry) and its co-parameters.
struct Tables {
    std::vector<std::wstring> nodes;
    std::vector<float> weights;
    std::vector<int> ids;
    // Weights are compared without tolerance, so an undo has to bring back the very same floats.
    bool operator==(const Tables&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print both tables when a
// comparison fails. Names are narrowed character by character, which is enough for the plain ASCII
// names used here.
void PrintTo(const Tables& tables, std::ostream* os) {
    *os << "nodes:";
    for (const std::wstring& name : tables.nodes) {
        *os << " " << std::string(name.begin(), name.end());
    }
    *os << " weights:";
    for (const float w : tables.weights) {
        *os << " " << w;
    }
    *os << " ids:";
    for (const int id : tables.ids) {
        *os << " " << id;
    }
}

// Holds one block with parallel node, weight and id tables, and a small scene of named nodes. The
// rollout stays closed until a test calls openRollout(), so a test can prepare its settings first.
class NodeListControlTest : public UiTestBase {
protected:
    void SetUp() override {
        UiTestBase::SetUp();
        MaxStandIn::resetScene();
        WinApiStandIn_ResetMessageBoxes();
        // The list box must allow several selected rows: tests remove two at once, and
        // LB_GETSELCOUNT reports an error for a single-selection list.
        addDialog(DIALOG, {control(LIST, WC_LISTBOXW, LBS_MULTIPLESEL), control(PICK, CUSTBUTTONWINDOWCLASS),
                           control(REMOVE, CUSTBUTTONWINDOWCLASS), control(EDIT, CUSTBUTTONWINDOWCLASS),
                           control(OTHER_PICK, CUSTBUTTONWINDOWCLASS)});
        desc = std::make_unique<ParamBlockDesc2>(0, L"lists", 0, nullptr, P_AUTO_CONSTRUCT);
        // The descriptor keeps the addresses of the validator and accessor, so a test can change
        // `refused` or `looping` after the block has been made.
        desc->AddParam(pNodes, L"nodes", TYPE_INODE_TAB, 0, 0)
            .Validator(&validator)
            .Accessor(&accessor)
            .BindControl(TYPE_NODELISTBOX, {LIST, PICK, REMOVE});
        // Every row added without explicit values gets these defaults, so a new node shows up in
        // the expected tables with weight 0.5 and id 3.
        desc->AddParam(pWeights, L"weights", TYPE_FLOAT_TAB, 0, 0).Default(0.5f);
        desc->AddParam(pIds, L"ids", TYPE_INT_TAB, 0, 0).Default(3);
        desc->AddParam(pInclude, L"include", TYPE_BOOL, 0, 0).Default(FALSE);
        // A table of a type that cannot be a co-parameter, for the test that expects it to be
        // rejected.
        desc->AddParam(pNames, L"names", TYPE_STRING_TAB, 0, 0);
        pb = makeBlock(*desc);
        for (const wchar_t* name : {L"a", L"b", L"c", L"d"}) {
            nodes[name] = makeNode(name);
        }
        // A closed group: head g with the members m1 and m2; m2 has a child m3.
        INode* head = nodes[L"g"] = makeNode(L"g");
        head->SetGroupHead(TRUE);
        for (const wchar_t* name : {L"m1", L"m2", L"m3"}) {
            INode* member = nodes[name] = makeNode(name);
            member->SetGroupMember(TRUE);
        }
        head->AttachChild(nodes[L"m1"]);
        head->AttachChild(nodes[L"m2"]);
        // m3 sits one level deeper, so taking the group has to walk the whole subtree and not just
        // the head's direct children. The expected order is g, m1, m2, m3.
        nodes[L"m2"]->AttachChild(nodes[L"m3"]);
    }
    void TearDown() override {
        // The map goes first, because its onDestroy releases parts that work on the block and the
        // nodes cleared below. It is null when a test never opened the rollout or has closed it
        // itself.
        if (map) {
            DestroyCPParamMap2(map);
        }
        MaxStandIn::clearPickMode();
        MaxStandIn::placeNodesUnder({});
        owners.clear();
        MaxStandIn::resetScene();
        UiTestBase::TearDown();
    }

    static INode* makeNode(const wchar_t* name) {
        INode* node = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
        node->SetName(name);
        return node;
    }
    // Creating the map runs onInitDialog on `rollout`, so `rollout.list` and `rollout.other` exist
    // once this returns.
    void openRollout() {
        map = CreateCPParamMap2(pb, GetCOREInterface(), module(), MAKEINTRESOURCEW(DIALOG), L"List", 0, &rollout);
        ASSERT_NE(map, nullptr);
    }
    // Needs an open rollout, since the window is taken from `map`.
    HWND item(const int id) const { return GetDlgItem(map->GetHWnd(), id); }
    bool checked(const int id) const { return MaxStandIn::customControlState(item(id))->checked; }
    /// Shows the node table in the list box, as the host's parameter map does.
    void showTable() const {
        // Emptying the box first makes row i show table entry i, however often this is called.
        // Removing and selectedIndex() rely on that match.
        SendMessageW(item(LIST), LB_RESETCONTENT, 0, 0);
        for (const std::wstring& name : tables().nodes) {
            SendMessageW(item(LIST), LB_ADDSTRING, 0, LPARAM(name.c_str()));
        }
    }
    /// Picks, in the viewport, the node lying under the mouse.
    static BOOL pickInView(INode* node) {
        // The return value tells whether the pick mode accepted the node, so a test can check a
        // refusal as well as a hit.
        MaxStandIn::placeNodesUnder({node});
        return MaxStandIn::clickInView(IPoint2(10, 10));
    }
    // Each table is read by its own count, so tables that have got out of step show up as vectors
    // of different lengths instead of being hidden.
    Tables tables() const {
        Tables t;
        for (int i = 0; i < pb->Count(pNodes); ++i) {
            INode* node = nullptr;
            Interval valid = FOREVER;
            pb->GetValue(pNodes, 0, node, valid, i);
            t.nodes.push_back(node ? node->GetName() : L"-");
        }
        for (int i = 0; i < pb->Count(pWeights); ++i) {
            t.weights.push_back(pb->GetFloat(pWeights, 0, i));
        }
        for (int i = 0; i < pb->Count(pIds); ++i) {
            t.ids.push_back(pb->GetInt(pIds, 0, i));
        }
        return t;
    }
    // Appends a row to all three tables, which keeps them in step, but outside any undo step:
    // tests rely on undoLabels() still being empty afterwards.
    void appendNodes(std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* name : names) {
            INode* node = nodes[name];
            pb->Append(pNodes, 1, &node);
            Tulmar::Vantor::appendCoParamDefault(pb, pWeights);
            Tulmar::Vantor::appendCoParamDefault(pb, pIds);
        }
    }
    // Labels come oldest first, so the last one names the step that the next Undo() takes back.
    static std::vector<std::wstring> undoLabels() {
        std::vector<std::wstring> labels;
        for (const MSTR& label : theHold.UndoLabels()) {
            labels.emplace_back(label.data());
        }
        return labels;
    }
    static std::vector<std::wstring> selectedNames() {
        std::vector<std::wstring> names;
        for (int i = 0; i < GetCOREInterface()->GetSelNodeCount(); ++i) {
            names.emplace_back(GetCOREInterface()->GetSelNode(i)->GetName());
        }
        return names;
    }

    // The validator and accessor are declared before `desc`, which points to them, so they are
    // destroyed after it.
    NameValidator validator;
    LoopAccessor accessor;
    NodeListRollout rollout;
    std::unique_ptr<ParamBlockDesc2> desc;
    IParamBlock2* pb = nullptr;
    IParamMap2* map = nullptr;
    std::map<std::wstring, INode*> nodes;
};

// Runs each editing command once, then walks back and forth through the undo steps. Every state is
// compared as whole tables, so a co-parameter left behind by an undo would show.
TEST_F(NodeListControlTest, AnEditSessionUndoesAndRedoesToTheExactTables) {
    openRollout();
    ASSERT_TRUE(MaxStandIn::clickButton(item(PICK)));
    ASSERT_TRUE(checked(PICK));
    ASSERT_TRUE(pickInView(nodes[L"a"]));
    ASSERT_TRUE(pickInView(nodes[L"m1"])) << "a member of a closed group stands for the group";
    ASSERT_TRUE(pickInView(nodes[L"b"]));
    EXPECT_TRUE(checked(PICK)) << "picking goes on";
    // Picking m1 brings in the head and everything below it: one row for a, four for the group and
    // one for b make six rows, all with default weight and id.
    const Tables picked{{L"a", L"g", L"m1", L"m2", L"m3", L"b"}, std::vector<float>(6, 0.5f), std::vector<int>(6, 3)};
    ASSERT_EQ(tables(), picked);
    // Pressing the button while it is checked ends the picking.
    ASSERT_TRUE(MaxStandIn::clickButton(item(PICK)));
    EXPECT_EQ(MaxStandIn::currentPickMode(), nullptr);
    // Entry 5 is b. It is deleted from the three tables directly, so no undo step records it.
    pb->Delete(pNodes, 5, 1);
    pb->Delete(pWeights, 5, 1);
    pb->Delete(pIds, 5, 1);
    for (int i = 0; i < 5; ++i) {
        // Every row gets its own weight and id, 0.1 and 10 up to 0.5 and 14, so a value that
        // slides to the wrong node is noticed.
        pb->SetValue(pWeights, 0, 0.1f * float(i + 1), i);
        pb->SetValue(pIds, 0, 10 + i, i);
    }
    const Tables five{{L"a", L"g", L"m1", L"m2", L"m3"}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, {10, 11, 12, 13, 14}};
    ASSERT_EQ(tables(), five);

    showTable();
    // Row 3 (m2) is clicked before row 1 (g). Deleting 1 first would move m2 to index 2 and let
    // index 3 hit m3, so the remove must not depend on click order or shifting indices.
    ASSERT_TRUE(WinApiStandIn_clickListBoxItem(item(LIST), 3));
    ASSERT_TRUE(WinApiStandIn_clickListBoxItem(item(LIST), 1));
    ASSERT_TRUE(MaxStandIn::clickButton(item(REMOVE)));
    const Tables removed{{L"a", L"m1", L"m3"}, {0.1f, 0.3f, 0.5f}, {10, 12, 14}};
    ASSERT_EQ(tables(), removed);
    EXPECT_EQ(SendMessageW(item(LIST), LB_GETSELCOUNT, 0, 0), 0) << "the selection is dropped";

    // The choice has to be queued before the right click, because the menu opens and is answered
    // during that click.
    WinApiStandIn_queuePopupMenuChoice(L"Clear list");
    ASSERT_TRUE(MaxStandIn::clickButton(item(PICK), true));
    const Tables cleared{};
    ASSERT_EQ(tables(), cleared);
    ASSERT_EQ(WinApiStandIn_shownMenus().size(), 1u);
    EXPECT_EQ(WinApiStandIn_shownMenus()[0].items, (std::vector<std::wstring>{L"Clear list", L"Select objects in scene",
                                                                              L"Add objects to scene selection"}));

    // The scripted dialog returns d before c. Neither is in the cleared list, so both are appended
    // in that order with the default values.
    MaxStandIn::scriptExclusionDialog(true, {nodes[L"d"], nodes[L"c"]}, false);
    ASSERT_TRUE(MaxStandIn::clickButton(item(EDIT)));
    const Tables confirmed{{L"d", L"c"}, {0.5f, 0.5f}, {3, 3}};
    ASSERT_EQ(tables(), confirmed);

    // Six steps were filed, one per command. The deletion of b and the new weights and ids set
    // directly left no label.
    EXPECT_EQ(undoLabels(), (std::vector<std::wstring>{L"Add to list", L"Add to list", L"Add to list",
                                                       L"Remove from list", L"Clear list", L"Change list content"}));
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(tables(), cleared);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(tables(), confirmed);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(tables(), cleared);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(tables(), removed);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(tables(), five) << "values set outside any undo step are kept by the next step's snapshot";
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(tables(), removed);
    EXPECT_TRUE(loggedErrors().empty());
}

// With the group open, m2 stands for itself and its child only. Neither the head g nor its sibling
// m1 may appear.
TEST_F(NodeListControlTest, PickingFiltersListedAndRefusedNodesAndTakesAnOpenGroupMemberAlone) {
    openRollout();
    validator.refused = L"d";
    nodes[L"g"]->SetGroupHeadOpen(TRUE);
    for (const wchar_t* name : {L"m1", L"m2", L"m3"}) {
        nodes[name]->SetGroupMemberOpen(TRUE);
    }
    ASSERT_TRUE(MaxStandIn::clickButton(item(PICK)));
    ASSERT_TRUE(pickInView(nodes[L"m2"]));
    EXPECT_EQ(tables().nodes, (std::vector<std::wstring>{L"m2", L"m3"})) << "the member and what is below it";
    EXPECT_FALSE(pickInView(nodes[L"m2"])) << "a listed node is no hit";
    EXPECT_FALSE(pickInView(nodes[L"d"])) << "a node the validator refuses is no hit";
    // Only the first of the three picks added something, so one label is expected, not three.
    EXPECT_EQ(undoLabels().size(), 1u) << "a pick that adds nothing files no step";

    ASSERT_TRUE(MaxStandIn::clickInView(IPoint2(1, 1), true));
    EXPECT_FALSE(checked(PICK)) << "a right click in the viewport ends picking";
    EXPECT_EQ(MaxStandIn::currentPickMode(), nullptr);
}

// Pressing one button while another is picking must hand the pick mode over, and a button that
// goes away must not leave its mode behind.
TEST_F(NodeListControlTest, OnlyOnePickButtonPicksAtATime) {
    openRollout();
    ASSERT_TRUE(MaxStandIn::clickButton(item(PICK)));
    ASSERT_TRUE(MaxStandIn::clickButton(item(OTHER_PICK)));
    EXPECT_FALSE(checked(PICK));
    EXPECT_TRUE(checked(OTHER_PICK));
    // The current mode names its owner, which proves that the second button took over and not just
    // that some mode is running.
    auto* mode = dynamic_cast<PickModeButton::SelectPickMode*>(MaxStandIn::currentPickMode());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(&mode->owner(), rollout.other.get());

    PickModeButton::destroyParts(rollout.other);
    EXPECT_EQ(MaxStandIn::currentPickMode(), nullptr) << "destroying the part ends its picking";
    ASSERT_TRUE(MaxStandIn::clickButton(item(PICK)));
    DestroyCPParamMap2(map);
    // Cleared so that TearDown does not destroy the same map a second time.
    map = nullptr;
    EXPECT_EQ(MaxStandIn::currentPickMode(), nullptr) << "closing the rollout ends picking";
    EXPECT_EQ(MaxStandIn::liveControlInterfaces(), 0);
}

// With a foreign command mode in charge, a press must neither check the button nor start a pick
// mode.
TEST_F(NodeListControlTest, ABlockingCommandModeKeepsTheButtonUp) {
    class Blocking : public CommandMode {
    public:
        int Class() override { return 0; }
        int ID() override { return 400; }
    } blocking;
    openRollout();
    MaxStandIn::setCommandMode(&blocking);
    ASSERT_TRUE(MaxStandIn::clickButton(item(PICK)));
    EXPECT_FALSE(checked(PICK));
    EXPECT_EQ(MaxStandIn::currentPickMode(), nullptr);
    // `blocking` is a local object, so the host has to let go of it before the test returns.
    MaxStandIn::setCommandMode(nullptr);
}

TEST_F(NodeListControlTest, PressingWithASelectionAddsItUnlessEverySelectedNodeIsListed) {
    rollout.addSelectionOnPress = true;
    openRollout();
    GetCOREInterface()->SelectNode(nodes[L"b"]);
    // The 0 keeps the earlier selection, which gives the order b, a.
    GetCOREInterface()->SelectNode(nodes[L"a"], 0);
    // Drops any steps recorded while setting up the selection, so the labels below come from the
    // button alone.
    theHold.Reset();
    ASSERT_TRUE(MaxStandIn::clickButton(item(OTHER_PICK)));
    EXPECT_EQ(tables().nodes, (std::vector<std::wstring>{L"b", L"a"})) << "in selection order";
    EXPECT_FALSE(checked(OTHER_PICK));
    EXPECT_EQ(MaxStandIn::currentPickMode(), nullptr);
    EXPECT_EQ(undoLabels(), (std::vector<std::wstring>{L"Add to list"}));

    // Both selected nodes are listed by now, so the same press falls back to picking and files no
    // second step.
    ASSERT_TRUE(MaxStandIn::clickButton(item(OTHER_PICK)));
    EXPECT_TRUE(checked(OTHER_PICK)) << "nothing to add: the button picks instead";
    EXPECT_NE(MaxStandIn::currentPickMode(), nullptr);
    EXPECT_EQ(undoLabels().size(), 1u);
}

// The accessor makes c read back as empty, which is how addNode can tell that the host did not
// keep it. The row must then vanish from all three tables, not only from the node table.
TEST_F(NodeListControlTest, ANodeTheHostRefusesAsALoopIsTakenOutAgainWithAWarning) {
    openRollout();
    accessor.looping = nodes[L"c"];
    EXPECT_FALSE(rollout.list->pickButton().addNode(nodes[L"c"]));
    EXPECT_EQ(tables(), Tables{});
    const std::vector<WinApiStandIn_MessageBox> boxes = WinApiStandIn_GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Vantor warning");
    EXPECT_EQ(boxes[0].owner, GetCOREInterface()->GetMAXHWnd());
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(boxes[0].text,
              L"Cannot add object 'c' - it would create a dependency loop.\n\nThis is caused by a 3ds Max "
              L"limitation - for example when trying to pick an object for a Texmap include/exclude "
              L"list whose material uses the same Texmap.");
    // Node d does not loop and is accepted, so the earlier refusal left the list usable. Adding it
    // again returns false without a message.
    EXPECT_TRUE(rollout.list->pickButton().addNode(nodes[L"d"]));
    EXPECT_FALSE(rollout.list->pickButton().addNode(nodes[L"d"])) << "listed already";
    EXPECT_EQ(WinApiStandIn_GetMessageBoxes().size(), 1u) << "only the loop is reported";
}

// Calls the static function with the block directly, so the result depends on the block and the
// scripted dialog, not on the bound control.
TEST_F(NodeListControlTest, TheIncludeExcludeDialogChangesNothingOnCancelAndStillFilesAnUnchangedOk) {
    openRollout();
    appendNodes({L"a", L"b"});
    // A weight other than the default marks b's row, so the checks can tell a kept row from one
    // removed and added again.
    pb->SetValue(pWeights, 0, 0.9f, 1);
    const Tables before = tables();

    MaxStandIn::scriptExclusionDialog(false);
    NodeListControl::changeListContent(pb, pNodes, pInclude, {pWeights, pIds});
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(undoLabels().empty());

    // The dialog returns b before a, yet the table stays a, b with b's weight 0.9: kept rows are
    // not reordered.
    MaxStandIn::scriptExclusionDialog(true, {nodes[L"b"], nodes[L"a"]}, true);
    NodeListControl::changeListContent(pb, pNodes, pInclude, {pWeights, pIds});
    EXPECT_EQ(tables(), before) << "the kept nodes stay in their places";
    EXPECT_EQ(undoLabels(), (std::vector<std::wstring>{L"Change list content"}));
    EXPECT_EQ(pb->GetInt(pInclude), 1) << "the dialog's include flag";

    // Here a is dropped, b moves up from row 1 to row 0 with its weight 0.9, and c is appended
    // with the defaults 0.5 and 3.
    MaxStandIn::scriptExclusionDialog(true, {nodes[L"c"], nodes[L"b"]}, false);
    NodeListControl::changeListContent(pb, pNodes, pInclude, {pWeights, pIds});
    EXPECT_EQ(tables(), (Tables{{L"b", L"c"}, {0.9f, 0.5f}, {3, 3}}));
    EXPECT_EQ(pb->GetInt(pInclude), 0);
}

TEST_F(NodeListControlTest, ClearingAnEmptyListDoesNothing) {
    openRollout();
    WinApiStandIn_queuePopupMenuChoice(L"Clear list");
    ASSERT_TRUE(MaxStandIn::clickButton(item(PICK), true));
    EXPECT_TRUE(undoLabels().empty());
    // The descriptor must not even be asked to refresh its controls when there was nothing to
    // clear.
    EXPECT_EQ(desc->InvalidateUICount(), 0);
}

TEST_F(NodeListControlTest, TheMenuSelectsTheListedNodes) {
    openRollout();
    appendNodes({L"c", L"a"});
    GetCOREInterface()->SelectNode(nodes[L"d"]);
    // Adding keeps d selected and appends c and a in table order; the second choice replaces the
    // selection, so d drops out.
    WinApiStandIn_queuePopupMenuChoice(L"Add objects to scene selection");
    ASSERT_TRUE(MaxStandIn::clickButton(item(PICK), true));
    EXPECT_EQ(selectedNames(), (std::vector<std::wstring>{L"d", L"c", L"a"}));
    WinApiStandIn_queuePopupMenuChoice(L"Select objects in scene");
    ASSERT_TRUE(MaxStandIn::clickButton(item(PICK), true));
    EXPECT_EQ(selectedNames(), (std::vector<std::wstring>{L"c", L"a"}));
}

TEST_F(NodeListControlTest, ARemoveOutsideTheTablesIsARangeErrorThatChangesNothing) {
    openRollout();
    appendNodes({L"a", L"b"});
    // Leaves the ids one entry short, so row 1 exists for nodes and weights but lies outside the
    // id table.
    pb->Delete(pIds, 1, 1);
    showTable();
    ASSERT_TRUE(WinApiStandIn_clickListBoxItem(item(LIST), 1));
    const Tables before = tables();
    ASSERT_TRUE(MaxStandIn::clickButton(item(REMOVE)));
    // Nodes and weights could have been deleted at index 1, but they have to stay too, since a
    // partial removal would shift the rows against each other. No undo step may remain either.
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(undoLabels().empty());
    const std::vector<MSTR> errors = loggedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(std::wstring(errors[0].data()).find(L"Invalid index passed into a Max SDK Tab::operator[]"),
              std::wstring::npos);
}

// selectedIndex() yields a value only when exactly one row is selected, every co-parameter is as
// long as the node table and the list box shows as many rows as the table has.
TEST_F(NodeListControlTest, TheSelectedIndexNeedsTablesAndListInStep) {
    openRollout();
    NodeListControl& list = *rollout.list;
    EXPECT_FALSE(list.selectedIndex().has_value()) << "an empty table";
    appendNodes({L"a", L"b", L"c"});
    showTable();
    EXPECT_FALSE(list.selectedIndex().has_value()) << "nothing selected";
    WinApiStandIn_clickListBoxItem(item(LIST), 2);
    EXPECT_EQ(list.selectedIndex(), Tulmar::Optional<Tulmar::i32>(2));
    WinApiStandIn_clickListBoxItem(item(LIST), 0);
    EXPECT_FALSE(list.selectedIndex().has_value()) << "two selected";
    EXPECT_EQ(list.selectedNodes(), (Tulmar::Stack<Tulmar::i32>{0, 2}));
    // A second click on row 0 deselects it, leaving row 2 alone selected, so the next failure can
    // only come from the shorter weight table.
    WinApiStandIn_clickListBoxItem(item(LIST), 0);
    pb->Delete(pWeights, 0, 1);
    EXPECT_FALSE(list.selectedIndex().has_value()) << "a co-parameter out of step";
    // Brings the weights back to three entries, so the extra list row, four against three, is the
    // only mismatch left.
    Tulmar::Vantor::appendCoParamDefault(pb, pWeights);
    SendMessageW(item(LIST), LB_ADDSTRING, 0, LPARAM(L"extra"));
    EXPECT_FALSE(list.selectedIndex().has_value()) << "the list shows more than the table";
    EXPECT_FALSE(list.handleCommand(MAKEWPARAM(LIST + 100, BN_CLICKED))) << "no control of the list";
}

TEST_F(NodeListControlTest, OnlyFloatAndIntegerTablesAreCoParameters) {
    try {
        // The type must be rejected with an exception; reaching the next line means the string
        // table was accepted.
        Tulmar::Vantor::appendCoParamDefault(pb, pNames);
        ADD_FAILURE() << "a string table is no co-parameter";
    } catch (const Tulmar::StopException& e) {
        EXPECT_EQ(e.file(), String(u"SharedMaxUiUtils"));
        EXPECT_EQ(e.line(), 59);
    }
}

TEST_F(NodeListControlTest, TheSummaryCountsSetEntries) {
    struct Row {
        std::vector<const wchar_t*> entries; // null: an empty entry
        ParamID includeParam;
        int include;
        const char16_t* expected;
    };
    // Empty entries are not counted, so a plus an empty entry gives "1 light". Any count but one
    // takes the plural, zero included. With include id 0 the text says "included" even though the
    // stored flag is 0.
    const Row rows[] = {
        {{}, pInclude, 1, u"0 lights included..."},
        {{L"a"}, pInclude, 1, u"1 light included..."},
        {{L"a", nullptr}, pInclude, 0, u"1 light excluded..."},
        {{nullptr, nullptr}, 0, 0, u"0 lights included..."},
        {{L"a", L"b"}, 0, 0, u"2 lights included..."},
    };
    for (const Row& row : rows) {
        // Empties the table left by the previous row, which would otherwise add to the count.
        pb->SetCount(pNodes, 0);
        for (const wchar_t* name : row.entries) {
            INode* node = name ? nodes[name] : nullptr;
            pb->Append(pNodes, 1, &node);
        }
        pb->SetValue(pInclude, 0, row.include);
        EXPECT_EQ(
            Tulmar::Vantor::formatNodeListSummary(pb, pNodes, row.includeParam, String(u"light"), String(u"lights")),
            String(row.expected));
    }
}

} // namespace
