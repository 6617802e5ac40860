/*
 * Drives the renderer's helper functions against a test version of the 3ds Max host: a test builds
 * a small scene or folder, sets keys, flags or parameters, calls a helper and compares the result.
 * Scene tests share a fixture that also offers the current selection. Script tests put real files
 * into a temporary folder and read back from the host which of them ran. Held keys, script results
 * and the installation path are global to the host, so the fixtures reset them to keep tests
 * independent. Small classes between the tests act as materials, objects and action items that
 * report or count what the helpers do.
 */
#include "VantorMaxShared/rendererTools/RendererMaxUtils.h"

#include "../helpers/HelpersFixture.h"
#include "VantorMaxShared/SceneHelpers.h"

#include "maxsdk/ForeignPluginFakes.h"
#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "tulmar/win/Registry.h"

#include "winapi/Keyboard.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using HelpersTest::TestModifier;

namespace {

class RendererMaxUtilsTest : public HelpersTest::SceneFixture {
protected:
    // The key state outlives a single test, so a key left down would change how a later test
    // selects.
    void TearDown() override {
        WinApiStandIn_ReleaseAllKeys();
        HelpersTest::SceneFixture::TearDown();
    }
    static Stack<INode*> selection() {
        Stack<INode*> nodes;
        for (int i = 0; i < GetCOREInterface()->GetSelNodeCount(); ++i) {
            nodes.push(GetCOREInterface()->GetSelNode(i));
        }
        return nodes;
    }
};

} // namespace

TEST_F(RendererMaxUtilsTest, TheKeysChooseHowANodeIsSelected) {
    struct Case {
        bool alt, shift, ctrl, alreadySelected;
        bool selectedAfter;
        bool otherStays;
    };
    // Columns are Alt, Shift, Ctrl and whether the node was already selected, then the expected
    // state of the picked node and of the other one. In the last row Ctrl alone would leave the
    // picked node selected, yet it ends up unselected because Shift toggles it.
    const Case cases[] = {
        {false, false, false, false, true, false}, // replace
        {false, false, true, false, true, true},   // Ctrl adds
        {true, false, false, true, false, true},   // Alt removes
        {true, true, true, true, false, true},     // Alt wins over the others
        {false, true, false, false, true, true},   // Shift adds an unselected node
        {false, true, false, true, false, true},   // Shift removes a selected one
        {false, true, true, true, false, true},    // Shift decides, not Ctrl
    };
    for (const Case& c : cases) {
        // All cases run inside one test, so the scene is emptied each round and the nodes are made
        // anew.
        MaxStandIn::resetScene();
        INode* other = node(L"other");
        INode* picked = node(L"picked");
        // The second argument tells whether the old selection is cleared first: 1 leaves only this
        // node selected, 0 below adds the picked node to it.
        GetCOREInterface()->SelectNode(other, 1);
        if (c.alreadySelected) {
            GetCOREInterface()->SelectNode(picked, 0);
        }
        // All three keys are set in each round, up as well as down, so none stays pressed from the
        // case before.
        WinApiStandIn_SetKeyDown(VK_MENU, c.alt);
        WinApiStandIn_SetKeyDown(VK_SHIFT, c.shift);
        WinApiStandIn_SetKeyDown(VK_CONTROL, c.ctrl);
        selectNodesByKeyState(picked);
        const Stack<INode*> now = selection();
        EXPECT_EQ(now.contains(picked), c.selectedAfter) << c.alt << c.shift << c.ctrl << c.alreadySelected;
        EXPECT_EQ(now.contains(other), c.otherStays) << c.alt << c.shift << c.ctrl << c.alreadySelected;
    }
}

TEST_F(RendererMaxUtilsTest, NodesInTheSceneAndInNestedXRefScenes) {
    INode* root = GetCOREInterface()->GetRootNode();
    INode* a = node(L"a");
    INode* child = node(L"child", nullptr, a);
    root->AddNewXRefFile(MSTR(L"/scenes/outer.max"));
    // The first XRef tree is the root node of the referenced scene; a node created below it
    // belongs to that scene and not to the main one.
    INode* outer = root->GetXRefTree(0);
    INode* outerNode = node(L"outerNode", nullptr, outer);
    outer->AddNewXRefFile(MSTR(L"/scenes/inner.max"));
    INode* innerNode = node(L"innerNode", nullptr, outer->GetXRefTree(0));

    EXPECT_TRUE(isNodeInScene(child, 0));
    // Without the flag only the main scene is searched, so a node that lives in an XRef scene is
    // not found.
    EXPECT_FALSE(isNodeInScene(outerNode, 0));
    EXPECT_TRUE(isNodeInScene(outerNode, WALK_XREF_SCENES));

    EXPECT_EQ(xrefSceneFileOfNode(child), String());
    EXPECT_EQ(xrefSceneFileOfNode(outerNode), String(u"/scenes/outer.max"));
    // The file nearest to the node is reported: innerNode sits in inner.max, which outer.max
    // references, and gives inner.max.
    EXPECT_EQ(xrefSceneFileOfNode(innerNode), String(u"/scenes/inner.max"));
    EXPECT_EQ(xrefSceneFileOfNode(nullptr), String());
}

TEST_F(RendererMaxUtilsTest, EnvironmentMapCountFollowsTheMode) {
    HelpersTest::TestBlock test;
    test.desc().AddParam(1057, L"environmentMode", TYPE_INT, 0, 0).Default(1).Range(0, 2);
    test.desc().AddParam(1111, L"environmentMapCount", TYPE_INT, 0, 0).Default(1);
    IParamBlock2* block = test.block();
    struct Case {
        int mode, maps, expected;
    };
    // An out-of-range mode counts as the default mode 1 (one map).
    for (const Case c : {Case{2, 3, 3}, Case{1, 3, 1}, Case{0, 3, 1}, Case{7, 3, 1}, Case{-1, 5, 1}, Case{2, 0, 0}}) {
        block->SetValue(1057, 0, c.mode);
        block->SetValue(1111, 0, c.maps);
        // Mode 2 passes the count parameter through, even when it is 0. Modes 0 and 1 give one map
        // although the parameter says 3.
        EXPECT_EQ(environmentMapCount(block, 0), c.expected) << c.mode << " " << c.maps;
    }
    // Moves the fallback to mode 2: the out-of-range 9 now lets the count of 4 through. This shows
    // that the fallback is taken from the parameter's definition and is not a fixed mode 1.
    test.desc().GetParamDef(1057).Default(2);
    block->SetValue(1057, 0, 9);
    block->SetValue(1111, 0, 4);
    EXPECT_EQ(environmentMapCount(block, 0), 4);
}

TEST_F(RendererMaxUtilsTest, FileOutputGammaOnlyWhileGammaCorrectionIsOn) {
    gammaMgr.Enable(TRUE);
    gammaMgr.SetFileOutGamma(2.2f);
    EXPECT_FLOAT_EQ(fileOutputGamma(), 2.2f);
    // The stored 2.2 is left in place, so the result of 1 comes from the switch alone.
    gammaMgr.Enable(FALSE);
    EXPECT_FLOAT_EQ(fileOutputGamma(), 1.f);
}

namespace {

/// A material whose parameter block (when it has one) reports the change messages it passes on.
class SlotMtl : public MaxStandIn::WithParamBlock<Mtl> {
public:
    SlotMtl(ParamBlockDesc2& desc, const bool withBlock)
        : WithParamBlock(desc) {
        // The base class creates the block; dropping the references afterwards leaves a material
        // without one.
        if (!withBlock) {
            DeleteAllRefsFromMe();
        }
    }
    // The material references its block, so a change message sent by the block arrives here. Only
    // REFMSG_CHANGE for PART_ALL is counted, which keeps other messages out of the comparison.
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID& part, RefMessage message, BOOL) override {
        if (message == REFMSG_CHANGE && part == PART_ALL) {
            ++changes;
        }
        return REF_SUCCEED;
    }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    int changes = 0;
};

} // namespace

TEST_F(RendererMaxUtilsTest, OnlySlotsHoldingAMaterialWithABlockAreNotified) {
    ParamBlockDesc2 desc(0, L"slot", 0, nullptr, 0);
    desc.AddParam(1, L"value", TYPE_INT, 0, 0);
    SlotMtl* first = new SlotMtl(desc, true);
    SlotMtl* blockless = new SlotMtl(desc, false);
    SlotMtl* last = new SlotMtl(desc, true);
    SlotMtl* notInASlot = new SlotMtl(desc, true);
    Interface* max = GetCOREInterface();
    // Slots 0 and 23 are the two ends of the editor's 24 slots, so a loop that starts late or
    // stops early misses one of them. Slot 5 puts the material without a block in between, where
    // it must not end the walk.
    max->PutMtlToMtlEditor(first, 0);
    max->PutMtlToMtlEditor(blockless, 5);
    max->PutMtlToMtlEditor(last, 23);

    refreshMaterialEditorSlots();
    EXPECT_EQ(first->changes, 1);
    EXPECT_EQ(blockless->changes, 0);
    EXPECT_EQ(last->changes, 1);
    EXPECT_EQ(notInASlot->changes, 0);
    // Neither a slot nor a node holds this material, so the test deletes it itself.
    notInASlot->DeleteThis();
}

namespace {

// Gives each test its own folder of script files. The files exist on disk so that they can be
// searched for by name, while running them only goes through the test host, which records the path
// and answers with a result set beforehand.
class InstalledScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep the folders apart when several tests run at the
        // same time.
        mFolder =
            std::filesystem::temp_directory_path() / ("vantorScripts-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        MaxStandIn::resetScripts();
    }
    void TearDown() override {
        std::filesystem::remove_all(mFolder);
        MaxStandIn::resetScripts();
        // Takes back an installation path that a test has set, so the next test starts without
        // one.
        WinApi::setMaxInstallPath(VANTOR_MAX_VERSION, NONE);
    }
    /// A script file that runs when asked.
    void add(const char* name) {
        // The content is never meant to do anything. The result is stored under the full path
        // built by file(), so the helper has to run the script by that same path.
        std::ofstream(mFolder / name) << "-- script\n";
        MaxStandIn::setFileInResult(file(name).nativeStr().toWide().c_str(), true);
    }
    Io::Path folder() const { return Io::Path(String::fromUtf8(mFolder.string() + "/")); }
    Io::Path file(const char* name) const { return folder() / Io::Path(String::fromUtf8(name)); }
    /// The file names that ran, in order.
    std::vector<std::string> ran() const {
        std::vector<std::string> names;
        for (const std::wstring& path : MaxStandIn::fileInScripts()) {
            names.push_back(Io::Path(String(path)).fileName().asUtf8());
        }
        return names;
    }
    // Answers the text of the raised exception. When nothing is raised it gives a marker instead,
    // so a comparison fails with a readable value.
    String failureText() {
        try {
            runInstalledScript(folder(), u"VantorConverter");
        } catch (const Exception& e) {
            return e.message();
        }
        return u"<no exception>";
    }

    std::filesystem::path mFolder;
};

} // namespace

TEST_F(InstalledScriptsTest, TheNewestMatchingScriptRuns) {
    struct Case {
        std::vector<const char*> files;
        const char* runs;
    };
    // Names match without regard to case, and the order in which the files are created has no
    // influence. Version parts compare as numbers: 10 beats 9 and 1.10 beats 1.2, where plain text
    // order would choose the other file. In the last case the version 7 file does not count
    // because of its prefix, so version 3 runs.
    const Case cases[] = {
        {{"vantorconverter_v1.ms", "VantorConverter_v2.ms"}, "VantorConverter_v2.ms"},
        {{"VantorConverter_v2.ms", "vantorconverter_v1.ms"}, "VantorConverter_v2.ms"},
        {{"VantorConverter_v9.ms", "VantorConverter_v10.ms"}, "VantorConverter_v10.ms"},
        {{"VantorConverter_v1.2.ms", "VantorConverter_v1.10.ms"}, "VantorConverter_v1.10.ms"},
        {{"vantorconverter_v3.ms", "vantorconverter_v1.ms.bak", "oldvantorconverter_v7.ms", "notes.txt"},
         "vantorconverter_v3.ms"},
    };
    for (const Case& c : cases) {
        // Called by hand so that each case starts with an empty folder and an empty record of
        // runs. The framework's own calls around the test do no harm, since removing a folder that
        // is already gone is not an error.
        SetUp();
        for (const char* name : c.files) {
            add(name);
        }
        runInstalledScript(folder(), u"VantorConverter");
        EXPECT_EQ(ran(), std::vector<std::string>{c.runs}) << c.runs;
        TearDown();
    }
}

TEST_F(InstalledScriptsTest, NoMatchOrAFailingScriptRaisesTheUsersText) {
    // Neither name fits: the first goes on after .ms and the second has text before the script's
    // name. The folder is therefore not empty, yet it counts as having no script.
    add("vantorconverter_v1.ms.bak");
    add("oldvantorconverter_v3.ms");
    EXPECT_EQ(failureText(), u"There is no VantorConverter_v*.ms MAXScript script installed in " +
                                 folder().nativeStr() + u". Please, try to run installer to fix it.");
    EXPECT_TRUE(ran().empty());

    add("VantorConverter_v4.ms");
    const std::wstring script = file("VantorConverter_v4.ms").nativeStr().toWide();
    // Must follow add(), which has registered success for the same path; this replaces it with a
    // failure and its error text.
    MaxStandIn::setFileInResult(script.c_str(), false, L"syntax error");
    EXPECT_EQ(failureText(), scriptFailureMessage(file("VantorConverter_v4.ms"), u"syntax error"));
    EXPECT_EQ(
        scriptFailureMessage(Io::Path(u"/s/a.ms"), u"line 3"),
        String(u"Execution of MAXScript script /s/a.ms has failed (line 3). Please, try to run installer to fix it."));
    // With an empty error text the parentheses are left out altogether, not printed empty.
    EXPECT_EQ(scriptFailureMessage(Io::Path(u"/s/a.ms"), u""),
              String(u"Execution of MAXScript script /s/a.ms has failed. Please, try to run installer to fix it."));
}

// A quote inside the text would close the literal: for the fourth case the rest would run as a
// deleteFile command. Quotes and backslashes therefore get a backslash in front, and line feed,
// tab and carriage return become \n, \t and \r.
TEST(ScriptStringLiteral, NoTextEndsTheLiteralEarly) {
    const struct {
        const char16_t* text;
        const char16_t* literal;
    } cases[] = {
        {u"", u"\"\""},
        {u"Box001", u"\"Box001\""},
        {u"C:\\tools\\new.dll", u"\"C:\\\\tools\\\\new.dll\""},
        {u"x\" ; deleteFile \"y", u"\"x\\\" ; deleteFile \\\"y\""},
        {u"a\nb\tc\r", u"\"a\\nb\\tc\\r\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scriptStringLiteral(String(c.text)), String(c.literal)) << String(c.text).asUtf8();
    }
}

TEST_F(InstalledScriptsTest, TheScriptsFolderLiesInTheInstallationOrIsAnError) {
    WinApi::setMaxInstallPath(VANTOR_MAX_VERSION, NONE);
    const Expected<Io::Path> missing = installedScriptsDir();
    // The result holds either a path or an error text, so which of them is present is asserted
    // before it is read.
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), u"Unexpectedly failed to get 3ds Max " + String::fromInt(VANTOR_MAX_VERSION) +
                                   u" installation directory.");
    WinApi::setMaxInstallPath(VANTOR_MAX_VERSION, Io::Path(u"/max/"));
    const Expected<Io::Path> present = installedScriptsDir();
    ASSERT_TRUE(present);
    EXPECT_EQ(*present, Io::Path(u"/max/") / Io::Path(u"scripts") / Io::Path(u"VantorRenderer"));
}

// The ids are not sorted, 404 comes after 429, and comparing whole vectors makes that order count.
TEST(IgnoredParameterIdsTest, SixIdsInTheirOrder) {
    const std::span<const u16> ids = ignoredParameterIds();
    EXPECT_EQ(std::vector<u16>(ids.begin(), ids.end()), (std::vector<u16>{401, 415, 429, 404, 430, 414}));
}

namespace {

// An object of which only the class id matters, so a test can place an object of a chosen class in
// a node.
class ClassObject : public Object {
public:
    explicit ClassObject(const Class_ID id)
        : mId(id) {}
    Class_ID ClassID() override { return mId; }

private:
    Class_ID mId;
};

const Class_ID bendId(0xbe0d, 1);
const Class_ID twistId(0xbe0d, 2);

} // namespace

// Two derived objects are nested, the upper one referencing the lower one, which holds the
// triangle. A walk that stopped after the first derived object would miss the twist modifier.
TEST_F(RendererMaxUtilsTest, ModifierStacksAreWalkedThroughEveryDerivedObject) {
    IDerivedObject* lower = CreateDerivedObject(HelpersTest::triangle());
    auto* bottom = new TestModifier(twistId);
    lower->AddModifier(bottom);
    IDerivedObject* upper = CreateDerivedObject(lower);
    auto* off = new TestModifier(bendId);
    // This flag and the 0x20 below are each enough on their own to make a modifier count as not
    // enabled.
    off->SetAFlag(0x200);
    auto* offInRenders = new TestModifier(bendId);
    offInRenders->SetAFlag(0x20);
    upper->AddModifier(off);
    upper->AddModifier(offInRenders);
    INode* stacked = node(L"stacked", upper);

    // The order is from the top of the stack down. A modifier added later lies above the earlier
    // ones, so offInRenders comes before off, and the lower object's modifier is last. Disabled
    // modifiers are listed too.
    EXPECT_EQ(collectModifiers(stacked), (std::vector<Modifier*>{offInRenders, off, bottom}));
    EXPECT_TRUE(collectModifiers(node(L"plain", HelpersTest::triangle())).empty());
    // Both bend modifiers carry a flag, so the class is present but not enabled. Adding the twist
    // class finds the unflagged one, and an empty list of classes matches nothing.
    EXPECT_FALSE(hasEnabledModifierOfClass(stacked, {bendId}));
    EXPECT_TRUE(hasEnabledModifierOfClass(stacked, {bendId, twistId}));
    EXPECT_FALSE(hasEnabledModifierOfClass(stacked, {}));
    // With the last unflagged modifier switched off as well, the twist class is no longer found.
    bottom->SetAFlag(0x20);
    EXPECT_FALSE(hasEnabledModifierOfClass(stacked, {twistId}));
}

TEST_F(RendererMaxUtilsTest, XRefObjectNodesAreKnownByTheirObjectsClass) {
    EXPECT_TRUE(isXRefObjectNode(node(L"xref", new ClassObject(Class_ID(0x92aab38c, 0)))));
    // Both halves of the class id count: the first is the same as above, but a second half of 1
    // makes it another class.
    EXPECT_FALSE(isXRefObjectNode(node(L"other", new ClassObject(Class_ID(0x92aab38c, 1)))));
    EXPECT_FALSE(isXRefObjectNode(node(L"empty")));
    EXPECT_FALSE(isXRefObjectNode(nullptr));
}

TEST_F(RendererMaxUtilsTest, ObjectCreationStartsThroughTheScript) {
    // Clears earlier records, so that the single script expected below can only come from this
    // call.
    MaxStandIn::resetScripts();
    runStartObjectCreation(u"VantorLight");
    ASSERT_EQ(MaxStandIn::executedScripts().size(), 1u);
    EXPECT_EQ(MaxStandIn::executedScripts()[0].text, std::wstring(L"startObjectCreation VantorLight"));
    MaxStandIn::resetScripts();
}

TEST_F(RendererMaxUtilsTest, AViewportsRenderViewTakesItsTransformLensAndCamera) {
    Matrix3 tm;
    tm.SetTrans(Point3(1.f, 2.f, 3.f));
    INode* camera = node(L"camera");
    struct Case {
        bool perspective;
        bool later;
        int projType;
        float zoom;
    };
    // The first case is a perspective view with the later interface and a camera, the second a
    // parallel view without either. The later view reports its own zoom of 2.5; the plain one has
    // none to ask, and the zoom becomes its field of view, 0.6.
    for (const Case c : {Case{true, true, PROJ_PERSPECTIVE, 2.5f}, Case{false, false, PROJ_PARALLEL, 0.6f}}) {
        ViewExp plain;
        ViewExp13 later;
        later.SetZoom(2.5f);
        ViewExp& view = c.later ? later : plain;
        view.setView(tm, 1.f, 640, 480);
        view.setProjection(c.perspective, 0.6f, 42.f);
        view.SetViewCamera(c.later ? camera : nullptr);
        // Starts as a non-null value that is never followed, so a null result proves that the
        // function wrote it.
        INode* found = reinterpret_cast<INode*>(1);
        const ViewParams params = viewParamsFromView(view, found);
        EXPECT_EQ(found, c.later ? camera : nullptr);
        for (int row = 0; row < 4; ++row) {
            // The previous matrix is filled with one bits. As a float that pattern is a NaN, which
            // is unequal even to itself, so the bits are compared instead.
            EXPECT_EQ(std::bit_cast<u32>(params.prevAffineTM.GetRow(row).x), ~u32(0));
            EXPECT_EQ(std::bit_cast<u32>(params.prevAffineTM.GetRow(row).z), ~u32(0));
        }
        EXPECT_EQ(params.affineTM.GetTrans(), Point3(1.f, 2.f, 3.f));
        EXPECT_EQ(params.projType, c.projType);
        EXPECT_EQ(params.hither, 0.f);
        EXPECT_TRUE(std::isinf(params.yon));
        EXPECT_EQ(params.distance, 42.f);
        EXPECT_EQ(params.fov, 0.6f);
        EXPECT_EQ(params.zoom, c.zoom);
        EXPECT_EQ(params.nearRange, 0.f);
        EXPECT_EQ(params.farRange, 500.f);
    }
}

// The outer plug-in light delegates to the inner one and that to the plain light, so resolving
// takes two steps. A plain light is its own result, and a plug-in light without a delegate gives
// null.
TEST_F(RendererMaxUtilsTest, ScriptedLightsResolveToTheirInnermostDelegate) {
    auto* light = new ClassObject(Class_ID(0x1234, 0));
    auto* inner = new MSPluginLight(Class_ID(0x51, 1), light);
    auto* outer = new MSPluginLight(Class_ID(0x51, 2), inner);
    auto* empty = new MSPluginLight(Class_ID(0x51, 3));
    EXPECT_EQ(resolveScriptedLight(outer), light);
    EXPECT_EQ(resolveScriptedLight(light), light);
    EXPECT_EQ(resolveScriptedLight(empty), nullptr);
    EXPECT_EQ(resolveScriptedLight(nullptr), nullptr);
    // The nodes own them from here, so the scene's reset deletes them.
    node(L"outer", outer);
    node(L"empty", empty);
}

TEST_F(RendererMaxUtilsTest, AnExclusionListCopiesItsNodesTheirDescendantsAndItsMode) {
    INode* a = node(L"a");
    INode* a1 = node(L"a1", nullptr, a);
    INode* b = node(L"b");
    node(L"c");
    ExclList list;
    list.AddNode(a);
    list.AddNode(b);
    // This node is already covered as a child of a; the set holds it once all the same.
    list.AddNode(a1);
    NodeSet set = copyExclList(list);
    EXPECT_EQ(set.nodes, (std::set<INode*>{a, a1, b}));
    EXPECT_FALSE(set.include);
    list.SetInclude(TRUE);
    // Only b and a1 remain listed. a1 stays in the copy because it was added in its own right, not
    // just as a descendant of a.
    list.RemoveNode(a);
    set = copyExclList(list);
    EXPECT_EQ(set.nodes, (std::set<INode*>{a1, b}));
    EXPECT_TRUE(set.include);
}

TEST_F(RendererMaxUtilsTest, TheViewportImageRectIsTheWholeWindowInFloatViewCoordinates) {
    // The host's fourth view sits at (640, 480)-(1280, 960) of its panel.
    ViewExp13& view = *MaxStandIn::viewAt(3);
    view.setView(Matrix3(), 1.f, 800, 600);
    // The view's 640 x 480 pixels cover 0.8 x 0.6 units, so a pixel is 0.8 / 640 = 0.00125 units.
    // The window's left edge lies 640 pixels before the view: 0.1 - 0.8 = -0.7. Its right edge
    // lies 800 - 640 = 160 pixels after the view's left edge: 0.1 + 0.2 = 0.3. Vertically 600 -
    // 480 = 120 pixels give 0.2 + 0.15 = 0.35.
    view.SetFloatViewRect(Box2D{{0.1f, 0.2f}, {0.9f, 0.8f}});
    const Optional<FloatRect> rect = viewportImageRect(view);
    ASSERT_TRUE(rect.has_value());
    EXPECT_FLOAT_EQ(rect->x0, 0.1f - 640.f * 0.00125f);
    EXPECT_FLOAT_EQ(rect->y0, 0.2f - 480.f * 0.00125f);
    EXPECT_FLOAT_EQ(rect->x1, 160.f * 0.00125f + 0.1f);
    EXPECT_FLOAT_EQ(rect->y1, 120.f * 0.00125f + 0.2f);

    ViewExp plain;
    EXPECT_FALSE(viewportImageRect(plain).has_value()) << "no later view interface";
    // Has the later interface but is not one of the panel's views, so no position can be worked
    // out and the result is empty.
    ViewExp13 outsideThePanel;
    EXPECT_FALSE(viewportImageRect(outsideThePanel).has_value());
}

namespace {

// The counter lives outside the item, by reference, because it has to be read after the item has
// deleted itself.
class CountedItem final : public ActionItem {
public:
    explicit CountedItem(int& deleted)
        : mDeleted(deleted) {}
    int GetId() override { return 1; }
    BOOL ExecuteAction() override { return FALSE; }
    void GetButtonText(MSTR&) override {}
    void GetMenuText(MSTR&) override {}
    void GetDescriptionText(MSTR&) override {}
    void GetCategoryText(MSTR&) override {}
    void DeleteThis() override {
        ++mDeleted;
        delete this;
    }

private:
    int& mDeleted;
};

} // namespace

TEST(DeleteActionItemTest, TheItemIsFreedOnceThroughItsOwnDeleterAndThePointerEmptied) {
    int deleted = 0;
    ActionItem* item = new CountedItem(deleted);
    deleteActionItem(item);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(deleted, 1);
    // The pointer is null by now, so a repeated call does nothing and the count stays at 1.
    deleteActionItem(item);
    EXPECT_EQ(deleted, 1);
}
