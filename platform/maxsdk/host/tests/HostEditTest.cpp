/*
 * Tests the edit commands, the scripted answers and the frame rate setting of the host. The
 * fixture builds a small scene from JSON, keeps its objects by name and passes command lists to
 * the host's command runner; the tests then compare the text returned, the text printed and the
 * state of the scene. Dialog, script and pick answers live outside the fixture and outlast a host
 * run, so the tests that feed them also use them up or check that they are gone.
 */
#include "Answers.h"
#include "Commands.h"
#include "HostSettings.h"
#include "HostTestSupport.h"
#include "SceneDescription.h"

#include <iparamb2.h>
#include <maxsdk/ControlTransform.h>
#include <maxsdk/ExclList.h>
#include <maxsdk/INode.h>
#include <maxsdk/InterfaceCallbacks.h>
#include <maxsdk/MaxScript.h>
#include <maxsdk/PickMode.h>
#include <maxsdk/Time.h>
#include <windows.h>

#include <tulmar/thread/MainThread.h>

#include <string>
#include <vector>

using namespace HostTest;

namespace {

// The node "base" holds only "box". "holder" is in no node, so the tests reach it by its
// description name, and the scene starts with one node below the root.
const std::string SCENE = R"({
    "objects": [{ "name": "holder", "class": "Good Holder" }, { "name": "box", "class": "Editable Mesh" }],
    "nodes": [{ "name": "base", "object": "box" }]
})";

/// Follows what an edit should reach: the dependents of an object, the node broadcasts and the time
/// callbacks; a time change also queues a job for the main thread, which must run before the next
/// command.
class Observer : public ReferenceMaker, public TimeChangeCallback {
public:
    // Three separate channels lead here: the reference brings the target's change messages, the
    // two registrations the node broadcasts, and the callback the time changes. The destructor has
    // to undo all three, or the host would call into a destroyed object.
    explicit Observer(ReferenceTarget* target) {
        ReplaceReference(0, target, FALSE);
        RegisterNotification(node, this, NOTIFY_NODE_CREATED);
        RegisterNotification(node, this, NOTIFY_NODE_DELETED);
        GetCOREInterface()->RegisterTimeChangeCallback(this);
    }
    ~Observer() override {
        GetCOREInterface()->UnRegisterTimeChangeCallback(this);
        UnRegisterNotification(node, this, NOTIFY_NODE_DELETED);
        UnRegisterNotification(node, this, NOTIFY_NODE_CREATED);
        // Must run in this destructor: it works through the virtual reference methods above, which
        // the base class destructors could no longer reach.
        DeleteAllRefsFromMe();
    }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mTarget; }
    void SetReference(int, RefTargetHandle target) override { mTarget = target; }
    // Other messages are accepted without a log entry, so the log shows value changes only.
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage message, BOOL) override {
        if (message == REFMSG_CHANGE) {
            log.push_back("change");
        }
        return REF_SUCCEED;
    }
    void TimeChanged(const TimeValue t) override {
        log.push_back("time " + std::to_string(t));
        // The job holds this pointer, so it has to run while the observer lives. It is queued
        // rather than run at once, which lets the log show whether the main thread is pumped
        // before the next command.
        Tulmar::executeInMainThread([this] { log.push_back("queued job"); }, Tulmar::MAIN_THREAD_QUEUED);
    }

    std::vector<std::string> log;

private:
    // Static because the broadcast takes a plain function; the observer comes back through param.
    // Function, pointer and code must be the same when registering and unregistering for the entry
    // to be found.
    static void node(void* param, NotifyInfo* info) {
        auto* self = static_cast<Observer*>(param);
        const auto* n = static_cast<INode*>(info->callParam);
        // A new node is announced before the command names it.
        self->log.push_back(info->intcode == NOTIFY_NODE_CREATED
                                ? "created"
                                : "deleted " + MaxStandIn::toUtf8(const_cast<INode*>(n)->GetName()));
    }
    RefTargetHandle mTarget = nullptr;
};

// Adds to the loaded plug-ins a scene, its objects by name and the time before the test's edits.
class HostEditTest : public LoadedPlugins {
protected:
    void SetUp() override {
        LoadedPlugins::SetUp();
        // As the host does after start-up: the plug-ins' queued jobs run while their code is loaded.
        Tulmar::pumpMainThread();
        // Fills both the scene and the name table the commands look objects up in. An empty text
        // means success, here as in the other calls that return an error.
        ASSERT_EQ(MaxHost::buildSceneFromJson(SCENE, ip->GetDllDir().ClassDir(), scene, &named), "");
        time = ip->GetTime();
    }
    void TearDown() override {
        // Pumps before the base fixture tears down, so that jobs a test left in the queue do not
        // run after it.
        Tulmar::pumpMainThread();
        LoadedPlugins::TearDown();
    }

    // Runs a command list against the fixture's session and returns the error, empty when all
    // commands ran. The printed lines replace what `out` held, so a test can use one string for
    // several runs.
    std::string run(const std::string& commands, std::string* out = nullptr) {
        std::ostringstream printed;
        const std::string error = MaxHost::runCommands(commands, *session, named, printed);
        if (out) {
            *out = printed.str();
        }
        return error;
    }

    // A fixture member is constructed before SetUp runs, so the binding is in place for the first
    // pump there.
    const Tulmar::MainThreadBinding mainThread;
    MaxHost::NamedObjects named;
    TimeValue time = 0;
};

// The six commands each touch one channel of the observer or, like the transform of "base", none:
// that node does not depend on the observed holder, so command 3 leaves no entry in the log.
TEST_F(HostEditTest, EditsReachDependentsBroadcastsAndTimeCallbacksWithThePumpBetweenCommands) {
    ReferenceTarget* holder = named.at("holder");
    Observer observer(holder);
    std::string out;
    ASSERT_EQ(run(R"({"commands": [
                  { "time": 2400 },
                  { "set": "size", "object": "holder", "value": 2.5 },
                  { "node": "base", "transform": [[1, 0, 0], [0, 1, 0], [0, 0, 1], [1, 2, 3]] },
                  { "addNode": "extra", "object": "box" },
                  { "set": "weights", "object": "holder", "value": [0.5, 1] },
                  { "deleteNode": "extra" }
              ]})",
                  &out),
              "");
    EXPECT_EQ(out, "command\t1\tdone\ncommand\t2\tdone\ncommand\t3\tdone\ncommand\t4\tdone\ncommand\t5\tdone\n"
                   "command\t6\tdone\n");
    // The time command gives the first two entries, "size" the first change, the new node
    // "created", "weights" the second change and the deletion the last. "queued job" before
    // "change" shows that the queue was emptied between commands 1 and 2.
    const std::vector<std::string> expected{"time 2400", "queued job", "change", "created", "change", "deleted extra"};
    // A table's count and each element may tell the dependents; only the order and the first change matter.
    std::vector<std::string> seen;
    // Folds a run of changes into one entry: "created", "change", "change", "deleted extra"
    // becomes "created", "change", "deleted extra". Changes with another entry between them stay
    // apart.
    for (const std::string& entry : observer.log) {
        if (seen.empty() || entry != "change" || seen.back() != "change") {
            seen.push_back(entry);
        }
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(ip->GetTime(), 2400);
    // The block is read by parameter id: 1 is the "size" the commands set and 8 the "weights"
    // table, whose second element, index 1, was set to 1.
    IParamBlock2* block = holder->GetParamBlock(0);
    EXPECT_FLOAT_EQ(block->GetFloat(1, 2400), 2.5f);
    ASSERT_EQ(block->Count(8), 2);
    EXPECT_FLOAT_EQ(block->GetFloat(8, 0, 1), 1.f);
    INode* base = ip->GetINodeByName(L"base");
    ASSERT_NE(base, nullptr);
    // Row 3 of the matrix is the translation, the fourth row given in the command.
    EXPECT_EQ(base->GetNodeTM(2400).GetRow(3), Point3(1, 2, 3));
    EXPECT_EQ(ip->GetINodeByName(L"extra"), nullptr);
    EXPECT_EQ(ip->GetRootNode()->NumberOfChildren(), 1);
}

TEST_F(HostEditTest, ACloneIsANewNodeOfTheNameGivenAndATargetIsAnsweredByName) {
    std::string out;
    // The second clone gets no name, so the host makes one from the source's name: "base" becomes
    // "base001".
    ASSERT_EQ(run(R"({"commands": [{ "cloneNode": "base", "name": "twin" }, { "cloneNode": "base" }]})", &out), "");
    EXPECT_EQ(out, "command\t1\tnode twin\ncommand\t2\tnode base001\n");
    INode* twin = ip->GetINodeByName(L"twin");
    ASSERT_NE(twin, nullptr);
    EXPECT_NE(twin->GetObjectRef(), ip->GetINodeByName(L"base")->GetObjectRef()) << "a copy, not an instance";
    // A look-at controller gives the node a target, which the next command can then answer. The
    // numbering of the printed commands starts at 1 again because this is a new run.
    twin->SetTMController(CreateLookatControl(ip->GetINodeByName(L"base001")));
    ASSERT_EQ(run(R"({"commands": [{ "target": "twin" }]})", &out), "");
    EXPECT_EQ(out, "command\t1\tnode base001\n");
}

// Each faulty command is followed by a valid time change to 100, so a run that went on after the
// error would show in the time. The state is compared after each case, since all cases share one
// scene.
TEST_F(HostEditTest, FaultyEditsAreRefusedAndChangeNothing) {
    // A well-formed matrix, so that the case using it can only be refused for its missing node
    // name.
    const std::string rows = R"([[1, 0, 0], [0, 1, 0], [0, 0, 1], [1, 2, 3]])";
    const struct {
        std::string command;
        std::string error;
    } cases[] = {
        {R"({"set": "size", "object": "ghost", "value": 1})", "\"object\" names no object of the scene description"},
        {R"({"set": "nope", "object": "holder", "value": 1})", "its class has no parameter \"nope\""},
        {R"({"set": "size", "object": "holder", "value": "big"})",
         "parameter \"size\" needs a number that its block accepts"},
        {R"({"set": "size", "node": "ghost", "value": 1})", "no node is named \"ghost\""},
        {R"({"set": "size", "value": 1})",
         "it needs a parameter name (\"set\"), a \"value\" and either an \"object\" or a \"node\""},
        {R"({"node": "base", "transform": [[1, 0, 0]]})", "\"transform\" is not four rows of three numbers"},
        {R"({"transform": )" + rows + "}", "\"node\" is not a node name"},
        {R"({"addNode": "base", "object": "box"})", "a node is already named \"base\""},
        {R"({"addNode": "other", "object": "holder"})",
         "\"object\" names no object of the scene description that a node can hold"},
        {R"({"addNode": "other"})", "\"object\" names no object of the scene description that a node can hold"},
        {R"({"deleteNode": "ghost"})", "no node is named \"ghost\""},
        {R"({"cloneNode": "ghost"})", "no node is named \"ghost\""},
        {R"({"cloneNode": "base", "name": "base"})", "a node is already named \"base\""},
        {R"({"target": "base"})", "\"base\" has no target"},
        {R"({"time": 1.5})", "\"time\" is not a whole number of ticks"},
        {R"({"time": 4294967296})", "\"time\" is out of range"},
    };
    IParamBlock2* block = named.at("holder")->GetParamBlock(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The error carries the position of the command, counted from 1. The time case 4294967296
        // is 2 to the power of 32, a whole number that does not fit the 32 bits of a time value,
        // so it gets the range message and not the one for 1.5.
        EXPECT_EQ(run(R"({"commands": [)" + c.command + R"(, {"time": 100}]})"), "command 1: " + c.error);
        EXPECT_EQ(ip->GetTime(), time) << "the commands after a refused one do not run";
        EXPECT_EQ(ip->GetRootNode()->NumberOfChildren(), 1);
        // Parameter 1 is "size"; 1 is its value before any edit, so neither "big" nor the commands
        // with a wrong name or object have changed it.
        EXPECT_FLOAT_EQ(block->GetFloat(1, 0), 1.f);
        EXPECT_TRUE(ip->GetINodeByName(L"base")->GetNodeTM(0).IsIdentity());
    }
}

TEST_F(HostEditTest, ScriptedAnswersReachTheDialogsScriptsAndPicks) {
    // One file feeds both stages; the early stage leaves the node answers to the later one.
    const std::string answers = R"json({
        "messageBoxes": [6, 7],
        "scripts": [{ "script": "1 + 1", "result": { "int": 2 } }, { "script": "oops()", "fails": true }],
        "picks": ["base"],
        "exclusionDialog": { "ok": true, "nodes": ["base"], "include": true }
    })json";
    // The early stage takes the message boxes and scripts, which need no scene. Answers are used
    // in order: 6 is IDYES and 7 is IDNO.
    ASSERT_EQ(MaxHost::feedEarlyAnswers(answers), "");
    EXPECT_EQ(MessageBoxW(nullptr, L"Overwrite?", L"Host", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBoxW(nullptr, L"Really?", L"Host", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, L"Done", L"Host", MB_OK), IDOK) << "the script is used up";
    FPValue result;
    // The script's text is that of the first answer, and its typed result arrives in the value
    // passed in. The second script is marked as failing, so its call returns FALSE.
    EXPECT_EQ(ExecuteMAXScriptScript(L"1 + 1", TRUE, &result), TRUE);
    EXPECT_EQ(result.type, TYPE_INT);
    EXPECT_EQ(result.i, 2);
    EXPECT_EQ(ExecuteMAXScriptScript(L"oops()", TRUE, nullptr), FALSE);

    // The file's pick names a node, which is looked up in the second stage only; until then a pick
    // finds nothing.
    EXPECT_EQ(MaxStandIn::pickNode(nullptr, IPoint2(5, 5)), nullptr);
    ASSERT_EQ(MaxHost::feedSceneAnswers(answers), "");
    INode* base = ip->GetINodeByName(L"base");
    EXPECT_EQ(MaxStandIn::pickNode(nullptr, IPoint2(5, 5)), base);
    // The dialog's answer fills the caller's list: the named node, and the include flag in place
    // of the default exclusion.
    ExclList list;
    EXPECT_EQ(MaxStandIn::doExclusionListDialog(&list), TRUE);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], base);
    EXPECT_EQ(list.GetInclude(), TRUE);
    MaxStandIn::placeNodesUnder({});
}

// Most faulty files put a valid entry before the bad one. If answers were fed while the file is
// still being read, that valid entry would stay behind and show in the checks after the call.
TEST_F(HostEditTest, AFaultyAnswerFileIsRefusedAsAWhole) {
    const struct {
        std::string file;
        std::string error;
    } early[] = {
        {"[1]", "the answer file is not a JSON object"},
        {"{", "the answer file is not valid JSON at line 1, column 2: syntax error while parsing object key - "
              "unexpected end of input; expected string literal"},
        {R"({"dialogs": []})", "the answer file has an unknown entry \"dialogs\""},
        {R"({"messageBoxes": [6, 99]})",
         "\"messageBoxes\" holds an answer that is not a button id from 1 (IDOK) to 7 (IDNO)"},
        {R"({"messageBoxes": [6], "scripts": [{"script": "x"}]})",
         "script answer 1 needs a \"script\" text and a typed \"result\" (or \"fails\": true)"},
        {R"({"messageBoxes": [6], "scripts": {}})", "\"scripts\" is not a list"},
        {R"({"messageBoxes": [6], "mouse": {}})", "\"mouse\" is not a list"},
        {R"({"messageBoxes": [6], "mouse": [[{"point": [1, 2]}], [{"click": [1, 2]}]]})",
         "mouse sequence 2 is not a list of steps {\"point\"|\"move\"|\"freeMove\"|\"abort\": [x, y]}"},
        {R"({"messageBoxes": [6], "mouse": [[{"point": [1.5, 2]}]]})",
         "mouse sequence 1 is not a list of steps {\"point\"|\"move\"|\"freeMove\"|\"abort\": [x, y]}"},
    };
    for (const auto& c : early) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(MaxHost::feedEarlyAnswers(c.file), c.error);
        // The unscripted box answers IDOK although it offers Yes and No. A 6 left over from the
        // refused file would come back as IDYES instead.
        EXPECT_EQ(MessageBoxW(nullptr, L"Sure?", L"Host", MB_YESNO), IDOK) << "nothing of a refused file is fed";
        // One of the files has a good first mouse sequence and a bad second one; neither may be
        // queued.
        EXPECT_EQ(MaxStandIn::queuedMouseSequences(), 0);
    }
    // The same rule for the second stage: a good "base" stands before the unknown name or the
    // faulty dialog entry, and the pick after the call must still find nothing.
    const struct {
        std::string file;
        std::string error;
    } scene[] = {
        {R"({"picks": ["base", "ghost"]})", "\"picks\": no node is named \"ghost\""},
        {R"({"picks": [3]})", "\"picks\": a node name is not a text"},
        {R"({"picks": ["base"], "exclusionDialog": {"ok": true, "nodes": 3}})",
         "\"exclusionDialog\" needs \"ok\" and a list of \"nodes\""},
        {R"({"picks": ["base"], "exclusionDialog": {"ok": true, "nodes": ["ghost"]}})",
         "\"exclusionDialog\": no node is named \"ghost\""},
    };
    for (const auto& c : scene) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(MaxHost::feedSceneAnswers(c.file), c.error);
        EXPECT_EQ(MaxStandIn::pickNode(nullptr, IPoint2(5, 5)), nullptr);
    }
}

// Runs the whole host in this process, so the answers it fed can still be asked for after it has
// returned.
TEST(HostAnswers, TheRunTakesBackTheAnswersThatNameItsNodes) {
    const HostRun run = runHost({"--plugins", pluginFolder("mixed"), "--plugins", pluginFolder("render"), "--scene",
                                 std::string(MAXHOST_EXAMPLES) + "/nodes.json", "--answers",
                                 std::string(MAXHOST_EXAMPLES) + "/answers.json"});
    EXPECT_EQ(run.code, 0) << run.err;
    // The nodes are deleted with the scene: a later pick or dialog must not hand them out.
    EXPECT_EQ(MaxStandIn::pickNode(nullptr, IPoint2(5, 5)), nullptr);
    ExclList list;
    // The dialog behaves as cancelled and leaves the list empty, though the run was given an
    // answer file.
    EXPECT_EQ(MaxStandIn::doExclusionListDialog(&list), FALSE);
    EXPECT_EQ(list.Count(), 0);
    // The example's message boxes and scripts were not asked for; use them up.
    EXPECT_EQ(MessageBoxW(nullptr, L"a", L"b", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBoxW(nullptr, L"a", L"b", MB_YESNO), IDNO);
}

TEST(HostFrameRate, HoldsForTheRunOnly) {
    const int former = GetFrameRate();
    MaxHost::Settings settings;
    settings.frameRate = 25;
    {
        // The setting holds as long as this object lives; the inner block ends its life before the
        // former rate is compared.
        const MaxHost::AppliedSettings applied(settings);
        EXPECT_EQ(GetFrameRate(), 25);
        // Time runs at 4800 ticks per second, so 25 frames per second give 4800 / 25 = 192 ticks
        // per frame.
        EXPECT_EQ(GetTicksPerFrame(), 192);
    }
    EXPECT_EQ(GetFrameRate(), former);
    // The folder "p" is never opened, as the line is only parsed; it is given because --list is
    // refused without --plugins.
    const MaxHost::ParsedCommandLine parsed =
        MaxHost::parseCommandLine({"--plugins", "p", "--list", "--frame-rate", "60"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.settings.frameRate, 60);
}

} // namespace
