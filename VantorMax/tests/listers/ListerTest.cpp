/*
 * Checks the lister from the scene up to its dialog: which nodes become rows, how the columns map
 * to parameters, and how changes travel back. Scene changes do not touch rows or listeners
 * directly but wait in the main thread's queue, so the tests act, often check that nothing has
 * moved yet, then call pumpMainThread and look again. Some tests go through the open dialog,
 * others build a row straight on a node. SetUp starts each test with an empty scene, and TearDown
 * closes a dialog that is still open.
 */
#include "VantorMax/tests/support/HostReset.h"
#include "VantorMax/tests/support/PluginCamera.h"

#include "VantorMax/core/RendererServices.h"
#include "VantorMax/tools/Lister.h"

#include "VantorMaxShared/ScatterFpInterface.h"
#include "VantorMaxShared/scatter/ScatterParams.h"

#include "maxsdk/MaxScript.h"
#include "tulmar/thread/MainThread.h"
#include "vantorui/ListerDialog.h"

#include "iparamb2.h"

#include <gtest/gtest.h>

#include <functional>

namespace Tulmar::Vantor {

namespace {

/// An object whose validity a test sets.
class ValidityObject : public GeomObject {
public:
    // Ignores the time it is asked about, so a test has full control over the answer.
    Interval ObjectValidity(TimeValue) override { return validity; }
    Interval validity = FOREVER;
};

/// A scatter as its published interface shows it: seven instances once it is brought up to date.
class CountingScatter final : public ValidityObject, public Scatter::FpInterface {
public:
    // Carries the scatter's class id, so the object can take the place of a real scatter in a row.
    Class_ID ClassID() override { return LISTER_SCATTER_CLASS_ID; }
    BaseInterface* GetInterface(const Interface_ID id) override {
        // The class has two bases, and the caller gets a BaseInterface pointer, so the cast must
        // pick the published interface's part of the object. Other ids go on to the geometry base.
        return id == Scatter::SCATTER_FP_INTERFACE_ID ? static_cast<Scatter::FpInterface*>(this)
                                                      : ValidityObject::GetInterface(id);
    }
    FPInterfaceDesc* GetDesc() override { return nullptr; }
    int update(Interval, const TimeValue t) override {
        updatedAt = t;
        return 0;
    }
    int getModelCount() override { return 0; }
    INode* getModelNode(int) override { return nullptr; }
    int getInstanceCountOfModel(int, TimeValue) override { return 0; }
    // Zero until update has run: the count therefore shows whether the caller brought the scatter
    // up to date first.
    int getInstanceCount() override { return updatedAt >= 0 ? 7 : 0; }
    bool getInstanceTransform(int, TimeValue, InstanceRecord&) override { return false; }

    // The time of the last update; -1 means none, so tests must use times from 0 up.
    TimeValue updatedAt = -1;
};

} // namespace

/// The scene-objects plug-in's own lights and scatters, in an empty scene of the host.
class ListerTest : public testing::Test {
protected:
    void SetUp() override {
        TestDoubles::resetHost();
        MaxStandIn::resetScripts();
        // A failed assertion in SetUp keeps the test body from running without the classes it
        // creates objects from.
        ASSERT_TRUE(TestSupport::registerPluginClasses());
        MaxStandIn::resetScene();
    }

    void TearDown() override {
        // A test may leave its dialog open, also when an assertion ends it early. It is closed
        // before the last pump, so work the closing puts in the queue still runs in this test.
        if (const SharedPtr<ListerDialog> dialog = ListerDialog::getOpen()) {
            dialog->close();
        }
        pumpMainThread();
    }

    MainThreadBinding mMainThread;

    static INode* addLight(const wchar_t* name) {
        INode* const node = GetCOREInterface()->CreateObjectNode(TestSupport::newPluginLight(LISTER_LIGHT_CLASS_ID));
        node->SetName(name);
        return node;
    }

    static INode* addScatter(const wchar_t* name) {
        INode* const node = GetCOREInterface()->CreateObjectNode(
            TestSupport::newPluginSceneObject(GEOMOBJECT_CLASS_ID, LISTER_SCATTER_CLASS_ID));
        node->SetName(name);
        return node;
    }

    /// Opens the dialog over a new model and hands it the scene's rows.
    static SharedPtr<ListerDialog> open() {
        showListerDialog(nullptr, 0);
        // The rows come through the queue, so without this pump the caller would see a dialog that
        // is not filled yet.
        pumpMainThread();
        return ListerDialog::getOpen();
    }

    // Keeps the dialog's row order, which the comparisons in the tests depend on.
    static Stack<String> lightNames(const ListerDialog& dialog) {
        Stack<String> names;
        for (const SharedPtr<ILightListerNode>& row : dialog.getLightRows()) {
            names.push(row->getName());
        }
        return names;
    }

    // FindBaseObject reaches below any modifiers to the object that owns the parameters. The node
    // must hold an object with a parameter block at index 0.
    static IParamBlock2* blockOf(INode* node) { return node->GetObjectRef()->FindBaseObject()->GetParamBlock(0); }
};

TEST_F(ListerTest, TheSceneIsListedAndANewLightIsOneRowFromTheQueueUntilItIsDeleted) {
    addLight(L"Key");
    addScatter(L"Grass");
    // A mesh that is neither light nor scatter; the row counts below show that it is left out.
    GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
    const SharedPtr<ListerDialog> dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(lightNames(*dialog), (Stack<String>{u"Key"}));
    ASSERT_EQ(dialog->getScatterRows().size(), 1);
    EXPECT_EQ(dialog->getScatterRows()[0]->getName(), String(u"Grass"));

    INode* const fill = addLight(L"Fill");
    EXPECT_EQ(dialog->getLightRows().size(), 1) << "rows reach the dialog from the queue only";
    pumpMainThread();
    EXPECT_EQ(lightNames(*dialog), (Stack<String>{u"Key", u"Fill"}));

    GetCOREInterface()->DeleteNode(fill);
    pumpMainThread();
    EXPECT_EQ(lightNames(*dialog), (Stack<String>{u"Key"}));
    EXPECT_EQ(dialog->getScatterRows().size(), 1);
}

TEST_F(ListerTest, SceneNotificationsClearTheRowsAndALoadedSceneIsListedAgain) {
    // The new-scene notification passes a pointer to its mode: 1 clears the rows, while 2 or a
    // null pointer leaves them.
    int keepObjects = 2;
    int newAll = 1;
    const struct {
        const char* what;
        int code;
        void* param;
        i32 rowsLeft;
    } cases[] = {
        {"a new scene that discards everything", NOTIFY_SYSTEM_PRE_NEW, &newAll, 0},
        {"a new scene that keeps the objects", NOTIFY_SYSTEM_PRE_NEW, &keepObjects, 1},
        {"a new scene without a mode", NOTIFY_SYSTEM_PRE_NEW, nullptr, 1},
        {"a reset", NOTIFY_SYSTEM_PRE_RESET, nullptr, 0},
        {"a file about to open", NOTIFY_FILE_PRE_OPEN, nullptr, 0},
    };
    // The cases only broadcast notifications and never delete this light, so each newly opened
    // dialog starts with one row again, even after a case that cleared them.
    addLight(L"Key");
    for (const auto& c : cases) {
        const SharedPtr<ListerDialog> dialog = open();
        ASSERT_EQ(dialog->getLightRows().size(), 1) << c.what;
        BroadcastNotification(c.code, c.param);
        pumpMainThread();
        EXPECT_EQ(dialog->getLightRows().size(), c.rowsLeft) << c.what;
    }

    const SharedPtr<ListerDialog> dialog = open();
    BroadcastNotification(NOTIFY_FILE_PRE_OPEN);
    // Added between the two file notifications, this light gets its row from its own announcement.
    // The listing after the load then adds Key behind it and must not add Loaded twice, which
    // gives the order checked below.
    addLight(L"Loaded");
    BroadcastNotification(NOTIFY_FILE_POST_OPEN);
    pumpMainThread();
    // The node announced while the scene loaded keeps its one row.
    EXPECT_EQ(lightNames(*dialog), (Stack<String>{u"Loaded", u"Key"}));
}

TEST_F(ListerTest, LightColumnsReadAndWriteTheirParametersAndEveryWriteRedraws) {
    using Row = ILightListerNode;
    const struct {
        ParamID id;
        std::function<bool(const Row&)> get;
        std::function<void(Row&, bool)> set;
    } flags[] = {
        {120, &Row::getEnabled, &Row::setEnabled},
        {141, &Row::getTwoSidedEmission, &Row::setTwoSidedEmission},
        {122, &Row::getVisibleDirectly, &Row::setVisibleDirectly},
        {128, &Row::getVisibleInReflections, &Row::setVisibleInReflections},
        {119, &Row::getVisibleInRefractions, &Row::setVisibleInRefractions},
        {143, &Row::getVisibleCaustics, &Row::setVisibleCaustics},
        {129, &Row::getOccludeOtherLights, &Row::setOccludeOtherLights},
        {124, &Row::getIesEnabled, &Row::setIesEnabled},
    };
    INode* const node = addLight(L"Key");
    IParamBlock2* const pb = blockOf(node);
    LightListerNode row(node);
    for (const auto& flag : flags) {
        // Sets the parameter behind the row's back to test the getter; the setter is then checked
        // against the block. A getter and setter that were wrong in the same way would not pass.
        pb->SetValue(flag.id, 0, 1);
        EXPECT_TRUE(flag.get(row)) << flag.id;
        // Taken after the direct write, so the difference of one counts the row's own setter
        // alone.
        const int redraws = GetCOREInterface()->redrawCount();
        flag.set(row, false);
        EXPECT_EQ(pb->GetInt(flag.id, 0), 0) << flag.id;
        EXPECT_FALSE(flag.get(row)) << flag.id;
        EXPECT_EQ(GetCOREInterface()->redrawCount(), redraws + 1) << flag.id;
    }

    row.setIntensity(42.f);
    EXPECT_FLOAT_EQ(pb->GetFloat(131, 0), 42.f);
    row.setDirectionality(0.25f);
    EXPECT_FLOAT_EQ(pb->GetFloat(162, 0), 0.25f);
    row.setTemperature(3200.f);
    EXPECT_FLOAT_EQ(row.getTemperature(), 3200.f);
    // Units and shape are written to the block directly, as only their getters are checked here.
    pb->SetValue(136, 0, 2);
    EXPECT_EQ(row.getIntensityUnits(), 2);
    pb->SetValue(121, 0, 3);
    EXPECT_EQ(row.getShape(), 3);

    // A picked colour replaces the black body's.
    row.setColorMode(1);
    EXPECT_EQ(pb->GetInt(132, 0), 1);
    // Choosing a colour also switches parameter 132 from 1 back to 0. The three components are
    // powers of two, so they survive the conversion between colour types and can be compared
    // exactly.
    row.setColor(Rgb(0.5f, 0.25f, 0.125f));
    EXPECT_EQ(pb->GetInt(132, 0), 0);
    EXPECT_EQ(pb->GetColor(130, 0), Color(0.5f, 0.25f, 0.125f));
    EXPECT_EQ(row.getColor(), Rgb(0.5f, 0.25f, 0.125f));
}

TEST_F(ListerTest, ScatterCountAndDensityColumnsFollowTheScatterType) {
    using namespace Scatter;
    INode* const node = addScatter(L"Grass");
    IParamBlock2* const pb = blockOf(node);
    ScatterListerNode row(node);
    // One column stands for different parameters depending on the type: volumes have their own
    // three, while splines share those of surfaces.
    const struct {
        int type;
        ParamID count;
        ParamID useDensity;
        ParamID densitySize;
    } cases[] = {
        {SCATTER_ON_SURFACES, SP_SURFACE_COUNT, SP_INSTANCES_USE_DENSITY, SP_DENSITY_SQUARE_SIZE},
        {SCATTER_IN_VOLUME, SP_VOLUME_COUNT, SP_INSTANCES_USE_DENSITY_VOLUME, SP_VOLUME_CUBE_SIZE},
        {SCATTER_ON_SPLINES, SP_SURFACE_COUNT, SP_INSTANCES_USE_DENSITY, SP_DENSITY_SQUARE_SIZE},
    };
    for (const auto& c : cases) {
        row.setScatterType(c.type);
        EXPECT_EQ(pb->GetInt(SP_SCATTER_TYPE, 0), c.type);
        // Adding the type gives each case its own number, so a value left in the shared surface
        // parameter by the first case cannot satisfy the spline case.
        row.setCount(1234 + c.type);
        EXPECT_EQ(pb->GetInt(c.count, 0), 1234 + c.type) << c.type;
        EXPECT_EQ(row.getCount(), 1234 + c.type) << c.type;
        row.setUseDensity(true);
        EXPECT_EQ(pb->GetInt(c.useDensity, 0), 1) << c.type;
        row.setUseDensity(false);
        row.setDensitySize(7.f + f32(c.type));
        EXPECT_FLOAT_EQ(pb->GetFloat(c.densitySize, 0), 7.f + f32(c.type)) << c.type;
    }

    row.setSeed(99);
    EXPECT_EQ(pb->GetInt(SP_SEED, 0), 99);
    row.setMaximumCount(5000);
    EXPECT_EQ(row.getMaximumCount(), 5000);
    row.setDisplayCount(17);
    EXPECT_EQ(pb->GetInt(SP_DISPLAY_COUNT, 0), 17);
    row.setEnabled(false);
    EXPECT_EQ(pb->GetInt(SP_ENABLE, 0), 0);
    // The loop ends on splines, and the description depends on the type, so surfaces must be
    // chosen again before the pattern is read.
    row.setScatterType(SCATTER_ON_SURFACES);
    pb->SetValue(SP_SURFACE_TYPE, 0, SURFACE_UV_PATTERN);
    EXPECT_EQ(row.getDistributionDescription(), String(u"On surfaces, UV pattern"));

    INode* const ground = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
    ground->SetName(L"Ground");
    INode* const hill = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
    hill->SetName(L"Hill");
    // The list needs its two places before nodes can be set by index.
    pb->SetCount(SP_DISTRIBUTION_OBJECTS, 2);
    pb->SetValue(SP_DISTRIBUTION_OBJECTS, 0, ground, 0);
    pb->SetValue(SP_DISTRIBUTION_OBJECTS, 0, hill, 1);
    EXPECT_EQ(row.getDistributionObjectNames(), String(u"Ground, Hill"));
    EXPECT_EQ(row.getModelNames(), String());
}

TEST_F(ListerTest, ARenameKeepsQuotesBackslashesAndLineFeedsThroughTheScriptAndItsFallback) {
    INode* const node = addLight(L"Key");
    LightListerNode row(node);
    const String name = u"a \"b\" c:\\d\ne";
    const std::wstring script =
        L"(maxOps.getNodeByHandle " + std::to_wstring(node->GetHandle()) + L").name = \"a \\\"b\\\" c:\\\\d\\ne\"";

    // The prepared result answers this exact text without running it, so the name stays Key. That
    // shows the row leaves the renaming to the script.
    MaxStandIn::setScriptResult(script.c_str(), FPValue());
    row.rename(name);
    ASSERT_FALSE(MaxStandIn::executedScripts().empty());
    EXPECT_EQ(MaxStandIn::executedScripts().back().text, script);
    EXPECT_EQ(row.getName(), String(u"Key")) << "the script renames";

    // With the script failing, the row has to set the name itself, and then unescaped.
    MaxStandIn::setScriptFailure(script.c_str());
    row.rename(name);
    EXPECT_EQ(row.getName(), name);
}

TEST_F(ListerTest, BlockChangesReachTheRowListenerFromTheQueueWithTheColumnsParameter) {
    using namespace Scatter;
    INode* const light = addLight(L"Key");
    INode* const scatter = addScatter(L"Grass");
    LightListerNode lightRow(light);
    ScatterListerNode scatterRow(scatter);
    Stack<RowChange> changes;
    const RowChangedListener record = [&changes](const RowChange& change) { changes.push(change); };
    lightRow.setRowChangedListener(record);
    scatterRow.setRowChangedListener(record);

    const struct {
        INode* node;
        ParamID written;
        // The parameter that identifies the column, not always the one written: a change of the
        // volume count is reported as the surface count, because both feed the same column.
        i32 reported;
    } cases[] = {
        {light, 131, 131},
        {scatter, SP_VOLUME_COUNT, SP_SURFACE_COUNT},
        {scatter, SP_INSTANCES_USE_DENSITY_VOLUME, SP_INSTANCES_USE_DENSITY},
        {scatter, SP_VOLUME_CUBE_SIZE, SP_DENSITY_SQUARE_SIZE},
        {scatter, SP_SEED, SP_SEED},
    };
    for (const auto& c : cases) {
        changes.clear();
        IParamBlock2* const pb = blockOf(c.node);
        // Integers and switches are read and written as int, the rest as float. Starting from the
        // current value and adding one makes sure that the block really changes.
        if (pb->GetParameterType(c.written) == TYPE_INT || pb->GetParameterType(c.written) == TYPE_BOOL) {
            pb->SetValue(c.written, 0, pb->GetInt(c.written, 0) + 1);
        } else {
            pb->SetValue(c.written, 0, pb->GetFloat(c.written, 0) + 1.f);
        }
        // The write has already sent its message, yet the listener must hear nothing until the
        // queue is pumped.
        EXPECT_TRUE(changes.empty()) << "never from inside the scene message";
        pumpMainThread();
        ASSERT_FALSE(changes.empty()) << c.written;
        EXPECT_EQ(changes.back().message, i32(REFMSG_CHANGE));
        EXPECT_EQ(changes.back().paramId, c.reported) << c.written;
    }

    // An announcement keeps the change that follows it from being reported; the one after that is.
    changes.clear();
    IParamBlock2* const pb = blockOf(light);
    // The part 4096 marks the announcement. It swallows the PART_ALL change after it, so the list
    // is still empty after the pump.
    pb->NotifyDependents(FOREVER, 4096, REFMSG_CHANGE);
    pb->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    pumpMainThread();
    EXPECT_TRUE(changes.empty());
    pb->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    // A change with part 0 is not reported, so of these two only the first counts.
    pb->NotifyDependents(FOREVER, 0, REFMSG_CHANGE);
    pumpMainThread();
    EXPECT_EQ(changes.size(), 1);

    // These messages come from the node instead of its block, and each must arrive once under its
    // own number.
    for (const RefMessage message : {128u, 247u, 528u}) {
        changes.clear();
        light->NotifyDependents(FOREVER, PART_ALL, message);
        pumpMainThread();
        ASSERT_EQ(changes.size(), 1) << message;
        EXPECT_EQ(changes[0].message, i32(message));
    }
}

TEST_F(ListerTest, AnEventOfADeletedNodeRunsHarmlessly) {
    INode* const node = addLight(L"Key");
    const SharedPtr<ListerDialog> dialog = open();
    ASSERT_EQ(dialog->getLightRows().size(), 1);
    // Holding the row keeps it alive after the dialog has dropped it, so it can still be called
    // once its node is gone.
    const SharedPtr<ILightListerNode> row = dialog->getLightRows()[0];
    // Leaves an event in the queue, and the node is deleted before the pump, so the event runs for
    // a node that no longer exists.
    blockOf(node)->SetValue(131, 0, 5.f);
    GetCOREInterface()->DeleteNode(node);
    pumpMainThread();
    EXPECT_TRUE(dialog->getLightRows().empty());
    EXPECT_EQ(row->getName(), String());
    EXPECT_FALSE(row->getEnabled());
    // Setters on a row without a node must do nothing and return; there is no value to compare,
    // getting past them is the check.
    row->setIntensity(1.f);
    row->rename(u"gone");
}

TEST_F(ListerTest, ValidityClassesAndTheInstanceCountOfAnInvalidScatter) {
    ValidityObject object;
    // At time 10, an interval of just that instant gives 0, an empty one 2, one that misses the
    // time, such as 20 to 30, gives 3, and one that reaches beyond the instant, such as 0 to 30,
    // gives 4. A null object gives 1.
    const struct {
        Interval validity;
        i32 expected;
    } cases[] = {
        {Interval(10, 10), 0},
        {NEVER, 2},
        {Interval(20, 30), 3},
        {Interval(0, 30), 4},
    };
    for (const auto& c : cases) {
        object.validity = c.validity;
        EXPECT_EQ(validityClass(&object, 10), c.expected);
    }
    EXPECT_EQ(validityClass(nullptr, 10), 1);

    ScatterListerNode row(addScatter(L"Empty"));
    EXPECT_EQ(row.getInstanceCount(), 0) << "nothing to distribute on";
}

TEST_F(ListerTest, OnlyAScatterValidNowIsRebuiltForItsInstanceCount) {
    // The row takes the current time from the host, so it is set before any row is asked.
    GetCOREInterface()->SetTime(10, FALSE);
    const struct {
        Interval validity;
        // The first two intervals contain time 10, so the scatter is updated and counts 7. The
        // other two do not, and the count stays 0 without an update.
        i32 count;
    } cases[] = {{Interval(10, 10), 7}, {FOREVER, 7}, {NEVER, 0}, {Interval(20, 30), 0}};
    for (const auto& c : cases) {
        // A fresh scatter for each case, so updatedAt starts at -1 and no earlier update can show
        // through.
        auto* const scatter = new CountingScatter();
        scatter->validity = c.validity;
        INode* const node = GetCOREInterface()->CreateObjectNode(scatter);
        ScatterListerNode row(node);
        EXPECT_EQ(row.getInstanceCount(), c.count);
        // Tells a skipped update (-1) from one made at the current time (10), which the count
        // alone would not show.
        EXPECT_EQ(scatter->updatedAt, c.count > 0 ? 10 : -1);
    }
}

TEST_F(ListerTest, SelectingARowAddsOrRemovesItsNodeOnly) {
    INode* const key = addLight(L"Key");
    INode* const fill = addLight(L"Fill");
    // Another node is selected first, so the test notices if selecting the row replaced the
    // selection or deselecting it cleared everything.
    GetCOREInterface()->SelectNode(fill, 1);
    LightListerNode row(key);
    row.select(true);
    EXPECT_TRUE(row.isSelected());
    EXPECT_TRUE(fill->Selected());
    row.select(false);
    EXPECT_FALSE(row.isSelected());
    EXPECT_TRUE(fill->Selected());
}

} // namespace Tulmar::Vantor
