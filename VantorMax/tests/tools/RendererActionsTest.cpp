/*
 * Drives the plug-in's action table as the host does: items are found by id and executed, and the
 * outcome is a MAXScript text, a message dialog or a change in the scene. Scripts are recorded by
 * MaxStandIn and dialogs by Wx::DialogScript. These records, like the host's active view, undo
 * list and class directory, outlive a single action, so the tests clear or restore what they
 * depend on. The later tests register small classes in the host's class directory to play the
 * scene-objects plug-in.
 */
#include "VantorMax/tests/tools/ToolsFixture.h"
#include "VantorMax/maxApi/VantorMaxClassDesc.h"
#include "VantorMax/tools/RendererActions.h"

#include "max.h"

#include <gmock/gmock.h>

namespace Tulmar::Vantor {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using RendererActionsTest = ToolsFixture;

// The getters fill an argument instead of returning a value, so the one to call is passed as a
// member pointer and its result converted to UTF-8 for comparing.
std::string text(ActionItem& item, void (ActionItem::*get)(MSTR&)) {
    MSTR value;
    (item.*get)(value);
    return String(value.str()).asUtf8();
}

TEST_F(RendererActionsTest, TheTableHoldsTheFifteenCommandsInIdOrder) {
    // The position in this list is the command's id, the number the other tests pass to execute():
    // 9 docks interactive rendering in the viewport, 11 creates a camera from the view.
    static const char* const NAMES[] = {"Add VantorLight",
                                        "Add VantorSun",
                                        "Add VantorCam",
                                        "Add VScatter",
                                        "Show unified Vantor Lister",
                                        "Add VProxy",
                                        "Run Vantor Proxy Exporter",
                                        "Run Vantor Converter",
                                        "Open Vantor Material Library",
                                        "Start interactive rendering in active viewport",
                                        "Start interactive rendering in Vantor VFB",
                                        "Create VantorCam from active perspective view",
                                        "Show Vantor VFB",
                                        "Resume last render",
                                        "Setup Vantor Interactive LightMix"};
    ActionTable& table = actionTable();
    EXPECT_EQ(vantorMaxClassDesc()->NumActionTables(), 1);
    EXPECT_EQ(vantorMaxClassDesc()->GetActionTable(0), &table);
    // In decimal this is 572340868, the form in which toolbar layout files name the table for each
    // button.
    EXPECT_EQ(table.GetId(), 0x221D3A84);
    EXPECT_EQ(table.GetContextId(), 0);
    EXPECT_EQ(String(table.GetName().str()), u"Vantor Renderer");
    EXPECT_TRUE(GetActionManager()->FindContext(0));
    // An assertion, because the loop below indexes the table up to 14 and must not run on a
    // shorter one.
    ASSERT_EQ(table.Count(), 15);
    for (i32 i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        ActionItem& item = *table[i];
        EXPECT_EQ(item.GetId(), i);
        EXPECT_EQ(text(item, &ActionItem::GetButtonText), NAMES[i]);
        EXPECT_EQ(text(item, &ActionItem::GetMenuText), NAMES[i]);
        EXPECT_EQ(text(item, &ActionItem::GetDescriptionText), NAMES[i]);
        EXPECT_EQ(text(item, &ActionItem::GetCategoryText), "Vantor Renderer");
        EXPECT_FALSE(item.IsChecked());
        EXPECT_TRUE(item.IsEnabled());
        EXPECT_TRUE(item.IsItemVisible());
        EXPECT_EQ(item.GetTable(), &table);
    }
}

TEST_F(RendererActionsTest, SystemStartupActivatesTheTableAndShutdownDeactivatesIt) {
    // The table's state belongs to the process, so this holds only while earlier sessions were
    // shut down.
    EXPECT_FALSE(GetActionManager()->IsActionTableActive(VANTOR_ACTION_TABLE_ID));
    BroadcastNotification(NOTIFY_SYSTEM_STARTUP);
    EXPECT_TRUE(GetActionManager()->IsActionTableActive(VANTOR_ACTION_TABLE_ID));
    BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN);
    EXPECT_FALSE(GetActionManager()->IsActionTableActive(VANTOR_ACTION_TABLE_ID));
    // A second session activates it again.
    BroadcastNotification(NOTIFY_SYSTEM_STARTUP);
    EXPECT_TRUE(GetActionManager()->IsActionTableActive(VANTOR_ACTION_TABLE_ID));
    // Leaves the table inactive again, as the first check needs when the test is repeated in one
    // process.
    BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN);
}

TEST_F(RendererActionsTest, AFreedTableLeavesNoNotificationBehind) {
    // What a session start leaves registered (the toolbar's shutdown) is counted before.
    BroadcastNotification(NOTIFY_SYSTEM_STARTUP);
    BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN);
    const int before = MaxStandIn::notificationRegistrationCount();
    Stack<ActionDefinition> definitions;
    // The empty braces leave the action without a function to run.
    definitions.push(ActionDefinition{7, u"Seven", u"The seventh", u"Tests", {}});
    ActionTableImpl* table = createActionTable(u"Test Table", 0x1234, std::move(definitions), 5);
    GetActionManager()->RegisterActionTable(table);
    BroadcastNotification(NOTIFY_SYSTEM_STARTUP);
    EXPECT_TRUE(GetActionManager()->IsActionTableActive(0x1234));
    // An item without a function reports that it did nothing.
    EXPECT_FALSE(table->GetAction(7)->ExecuteAction());
    // Deleting the table must take it out of the action manager and also drop its notification
    // callbacks; a callback left behind would run on freed memory at the shutdown broadcast below.
    delete table;
    EXPECT_EQ(GetActionManager()->FindTable(0x1234), nullptr);
    BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN);
    EXPECT_EQ(MaxStandIn::notificationRegistrationCount(), before);
}

TEST_F(RendererActionsTest, IconsAreLookedUpOnceByTableNameAndId) {
    Stack<ActionDefinition> definitions;
    definitions.push(ActionDefinition{3, u"Three", u"Three", u"Tests", {}});
    definitions.push(ActionDefinition{14, u"Fourteen", u"Fourteen", u"Tests", {}});
    std::unique_ptr<ActionTableImpl> table(createActionTable(u"Icon Table", 0x4321, std::move(definitions), 0));
    // The icon's name is the table's name without its space, followed by the item's id: "Icon
    // Table" and 3 give IconTable3. Item 14 has no such file when it is first asked.
    MaxStandIn::registerIconFile(L"IconTable3", 2);
    ActionItem& withIcon = *table->GetAction(3);
    ActionItem& withoutIcon = *table->GetAction(14);
    ASSERT_TRUE(withIcon.HasIcon());
    EXPECT_EQ(std::wstring(withIcon.GetIconFileName()), L"IconTable3");
    EXPECT_EQ(withIcon.GetIconIndex(), 1);
    EXPECT_FALSE(withoutIcon.HasIcon());
    // Found or not, the first answer stays.
    MaxStandIn::registerIconFile(L"IconTable14", 1);
    MaxStandIn::forgetIconFiles();
    EXPECT_TRUE(withIcon.HasIcon());
    EXPECT_FALSE(withoutIcon.HasIcon());
    // Spaces are dropped while the colon and the question mark each become an underscore, so "My:
    // Table?" gives My_Table_ and the id 12 follows.
    EXPECT_EQ(actionIconName(u"My: Table?", 12), u"My_Table_12");
}

TEST_F(RendererActionsTest, ObjectCreationStartsTheClassesScript) {
    // Id 4 is left out because it shows the lister and creates no object.
    const std::pair<i32, const wchar_t*> cases[] = {{0, L"startObjectCreation VantorLight"},
                                                    {1, L"startObjectCreation VantorSun"},
                                                    {2, L"startObjectCreation VantorCam"},
                                                    {3, L"startObjectCreation VScatter"},
                                                    {5, L"startObjectCreation VProxy"}};
    for (const auto& [id, script] : cases) {
        // Scripts add up over the process; without the reset the count of one would hold only for
        // the first case.
        MaxStandIn::resetScripts();
        EXPECT_TRUE(execute(id));
        ASSERT_EQ(MaxStandIn::executedScripts().size(), 1u) << id;
        EXPECT_EQ(MaxStandIn::executedScripts()[0].text, script);
    }
    EXPECT_THAT(shownTexts(), IsEmpty());
}

/// The state of the host an action runs in.
struct HostState {
    // When false, the test leaves the host with no production renderer at all.
    bool vantorActive;
    bool rendering;
};

TEST_F(RendererActionsTest, RefusedActionsShowTheirSentences) {
    struct Case {
        i32 id;
        HostState host;
        const char* text;
    };
    // The mixed states show which check comes first. For 9 and 12 with no renderer but a render
    // running, the sentence about the renderer wins. Command 14 complains about the running render
    // with or without the renderer.
    const Case cases[] = {
        {13, {false, false}, "Unable to resume last render.\nSelect Vantor as an active renderer first."},
        {13, {true, true}, "Unable to resume last render.\nRendering is already in progress."},
        {10, {false, false}, "Unable to start interactive rendering in Vantor VFB.\nSelect Vantor as an active renderer first."},
        {10, {true, true}, "Unable to start interactive rendering in Vantor VFB.\nRendering is already in progress."},
        {9, {false, true},
         "Unable to dock and start interactive rendering in active viewport.\nSelect Vantor as an active renderer first."},
        {9, {true, true},
         "Unable to dock and start interactive rendering in active viewport.\nRendering is already in progress."},
        {12, {false, true}, "Unable to show Vantor VFB.\nSelect Vantor as an active renderer first."},
        {14, {false, true}, "Unable to setup Vantor Interactive LightMix.\nRendering is already in progress."},
        {14, {true, true}, "Unable to setup Vantor Interactive LightMix.\nRendering is already in progress."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Wx::DialogScript::clear();
        Wx::DialogScript::setAnswersRequired(true);
        // Takes away the renderer that an earlier case installed, so that each case starts from
        // none.
        GetCOREInterface()->AssignRenderer(RS_Production, nullptr);
        if (c.host.vantorActive) {
            installRenderer();
        }
        MaxEnvironment::instance()->setRenderInProgress(c.host.rendering);
        MaxStandIn::resetScripts();
        // A refused action still counts as executed: the result tells that the item had a function
        // to run, not that the function reached its goal.
        EXPECT_TRUE(execute(c.id));
        EXPECT_THAT(shownTexts(), ElementsAre(c.text));
        ASSERT_EQ(Wx::DialogScript::shown().size(), 1u);
        EXPECT_EQ(Wx::DialogScript::shown()[0].title, u"Vantor Renderer Action");
        EXPECT_EQ(Wx::DialogScript::shown()[0].icon, 1);
        EXPECT_THAT(MaxStandIn::executedScripts(), IsEmpty());
    }
}

TEST_F(RendererActionsTest, DockingRefusesEveryScriptAnswerButTrue) {
    // Without an active renderer, command 9 would stop at its first check and never reach the
    // script.
    installRenderer();
    // The answer is registered under the script's exact text, so the test has to build the same
    // text as the command does.
    const std::wstring script = menuActionScript(u"Vantor Interactive").toWide();
    // An integer 1 would pass as true in C++, but the command looks at the type of the value and
    // refuses what is not a bool.
    FPValue notBool;
    notBool.Load(TYPE_INT, 1);
    FPValue isFalse;
    isFalse.Load(TYPE_BOOL, FALSE);
    const std::string prefix = "Unable to dock and start interactive rendering in active viewport.\n";
    const std::string tail = " This is an internal toolbar error. Please, report it to Vantor Support.";
    // No value stands for a script that fails to run. The first two cases are reported as internal
    // errors; a plain false is an expected answer and gets advice instead.
    const std::pair<Optional<FPValue>, std::string> cases[] = {
        {std::nullopt, prefix + "MAXScript execution has failed." + tail},
        {notBool, prefix + "Result of executed MAXScript is not bool value." + tail},
        {isFalse, prefix + "Make sure that it is not already docked in some other viewport."},
    };
    for (const auto& [result, expected] : cases) {
        Wx::DialogScript::clear();
        Wx::DialogScript::setAnswersRequired(true);
        MaxStandIn::resetScripts();
        if (result) {
            MaxStandIn::setScriptResult(script.c_str(), *result);
        } else {
            MaxStandIn::setScriptFailure(script.c_str());
        }
        execute(9);
        EXPECT_THAT(shownTexts(), ElementsAre(expected));
        // One script per attempt: the command does not try again after a bad answer.
        ASSERT_EQ(MaxStandIn::executedScripts().size(), 1u);
        EXPECT_EQ(MaxStandIn::executedScripts()[0].text, script);
    }
}

TEST_F(RendererActionsTest, TheMenuActionScriptExecutesTheFirstEnabledItemOfTheQuotedName) {
    const String script = menuActionScript(u"Vantor Interactive");
    EXPECT_NE(script.asUtf8().find("findActionIdPair \"Vantor Interactive\""), std::string::npos);
    EXPECT_NE(script.asUtf8().find("if not item.isEnabled do return undefined"), std::string::npos);
    // When no pair was found, the first operand is false and the whole script gives false without
    // executing anything. That is the bool answer for which docking advises to look for another
    // viewport.
    EXPECT_TRUE(script.asUtf8().ends_with("(actionIdPair != undefined) and (actionMan.executeAction actionIdPair[1] "
                                          "(actionIdPair[2] as string))\n)"));
}

TEST_F(RendererActionsTest, ScriptRunnersReportAMissingInstallation) {
    // Both dialogs stay in one record, so the texts below appear in the order of these two calls.
    execute(7);
    execute(6);
    EXPECT_THAT(shownTexts(),
                ElementsAre("Unable to run Vantor Converter.\nUnexpectedly failed to get 3ds Max 2015 installation "
                            "directory.",
                            "Unable to run Vantor Proxy Exporter.\nUnexpectedly failed to get 3ds Max 2015 "
                            "installation directory."));
}

TEST_F(RendererActionsTest, TheMaterialLibraryIsReachedThroughTheSceneObjectsInterface) {
    // No class with the material library's interface is registered at this point, which the
    // command treats as a plug-in that is not loaded.
    execute(8);
    EXPECT_THAT(shownTexts(), ElementsAre("Unable to open Vantor Material Library.\nThe Vantor material library is "
                                          "not available: the Vantor scene objects plug-in is not loaded."));
}

TEST_F(RendererActionsTest, TheCameraIsCreatedOnlyFromAPerspectiveView) {
    // The first argument turns perspective off, which is what the command refuses.
    MaxStandIn::activeView().setProjection(false, 0.8f, 100.0f);
    // Empties the undo list, so that a label found at the end could only come from this command.
    theHold.Reset();
    execute(11);
    EXPECT_THAT(shownTexts(), ElementsAre("Creating VantorCam is supported only from a Perspective view."));
    EXPECT_TRUE(theHold.UndoLabels().empty());
}

/// The scene-objects plug-in's class with its material library interface, recording what it is asked.
class MaterialLibraryClassDouble final : public ClassDesc {
public:
    int IsPublic() override { return FALSE; }
    // The class only carries the interface; nothing is created from it.
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return L"VantorMaterialLibrary"; }
    SClass_ID SuperClassID() override { return 0x10E0; }
    Class_ID ClassID() override { return Class_ID(0x552E486E, 0x23A5460A); }
    const MCHAR* Category() override { return L"Vantor"; }
};

// Answers calls through the function-publishing interface and keeps them for the test. The owner
// passed to the constructor ties the interface to its class, so the class has to outlive it.
class MaterialLibraryFpDouble final : public FPStaticInterface {
public:
    explicit MaterialLibraryFpDouble(ClassDesc& owner)
        : FPStaticInterface(Interface_ID(0x057A44DE, 0x62CE5EE5), L"MaterialLibraryFp", 0, &owner, 0) {
        // Function 1 takes one bool and gives an int; the dispatch below relies on that single
        // parameter being there.
        AppendFunction(1, L"showBrowserIfPossible", 0, TYPE_INT).AddParam(L"show", 0, TYPE_BOOL);
    }
    FPStatus _dispatch_fn(const FunctionID fid, TimeValue, FPValue& result, FPParams* p) override {
        calls.push_back({fid, p->params[0].i});
        // The answer is 0, yet the command returns true and shows no dialog, so this number is not
        // taken for a failure.
        result.Load(TYPE_INT, 0);
        return FPS_OK;
    }
    std::vector<std::pair<FunctionID, int>> calls;
};

TEST_F(RendererActionsTest, TheMaterialLibraryBrowserIsShownThroughItsInterface) {
    MaterialLibraryClassDouble libraryClass;
    ClassDirectory& classes = GetCOREInterface()->GetDllDir().ClassDir();
    classes.addClass(&libraryClass);
    {
        // The inner scope ends the interface before its class leaves the directory. The class in
        // turn has to leave before the function returns, or the directory would keep a pointer to
        // a dead local.
        MaterialLibraryFpDouble library(libraryClass);
        EXPECT_TRUE(execute(8));
        EXPECT_THAT(library.calls, ElementsAre(std::make_pair(FunctionID(1), TRUE)));
    }
    classes.removeClass(&libraryClass);
    EXPECT_THAT(shownTexts(), IsEmpty());
}

/// The scene-objects plug-in's camera class, as far as creating a camera from a view needs it.
class ProductCameraDouble final : public StdCamera {
public:
    // The same id as the descriptor's below, so that an object and the class that made it agree.
    Class_ID ClassID() override { return Class_ID(0xa5843284, 0x654834cc); }
};

class ProductCameraDesc final : public ClassDesc {
public:
    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override { return new ProductCameraDouble(); }
    const MCHAR* ClassName() override { return L"VantorCam"; }
    SClass_ID SuperClassID() override { return CAMERA_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0xa5843284, 0x654834cc); }
    const MCHAR* Category() override { return L"Vantor"; }
};

TEST_F(RendererActionsTest, APerspectiveViewGivesASelectedCameraInOneUndoStep) {
    // Static, so that the descriptor outlives the test and the cameras it made.
    static ProductCameraDesc cameraClass;
    ClassDirectory& classes = GetCOREInterface()->GetDllDir().ClassDir();
    classes.addClass(&cameraClass);
    Matrix3 viewTm;
    // A view matrix leads from the world to the view, so the camera's own matrix is its inverse: a
    // shift of -250 on z puts the camera at z = +250, as checked below.
    viewTm.SetTrans(Point3(0, 0, -250));
    MaxStandIn::activeView().setView(viewTm, 1.f, 640, 480);
    MaxStandIn::activeView().setProjection(true, 0.9f, 250.f);
    theHold.Reset();
    execute(11);
    // Done before the checks, because a failing assertion returns at once and would leave the
    // class registered for later tests.
    classes.removeClass(&cameraClass);
    EXPECT_THAT(shownTexts(), IsEmpty());
    // The command also makes the view look through the new camera, which is how the test finds its
    // node.
    INode* const node = MaxStandIn::activeView().GetViewCamera();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(GetCOREInterface()->GetSelNodeCount(), 1);
    EXPECT_EQ(GetCOREInterface()->GetSelNode(0), node);
    // The cast succeeds only for a camera made by the class registered above, not for a standard
    // one.
    auto* const camera = dynamic_cast<ProductCameraDouble*>(node->GetObjectRef());
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->GetFOV(0), 0.9f);
    EXPECT_FLOAT_EQ(camera->GetTDist(0), 250.f);
    EXPECT_FLOAT_EQ(node->GetNodeTM(0).GetTrans().z, 250.f);
    // Creating, placing and selecting the camera must share one label; a second label would mean
    // that the user has to undo twice.
    ASSERT_EQ(theHold.UndoLabels().size(), 1u);
    EXPECT_EQ(std::wstring(theHold.UndoLabels()[0]), L"Create VantorCam");
    MaxStandIn::activeView().SetViewCamera(nullptr);
}

} // namespace
} // namespace Tulmar::Vantor
