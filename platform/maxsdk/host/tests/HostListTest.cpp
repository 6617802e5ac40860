/*
 * Runs the host on folders of test plug-ins and compares exit code, output and error text with
 * what is expected. The plug-ins report each step of their life to an event log, which has to
 * exist before the run starts and shows the order of loading, start-up and shutdown. Since the
 * host runs inside the test process, the tests also compare the process-wide counts of
 * registrations and classes with those from before, and take back what a plug-in leaves behind on
 * purpose.
 */
#include "CommandLine.h"
#include "HostTestSupport.h"

#include <maxsdk/Interface.h>
#include <maxsdk/SceneText.h>

#include <algorithm>

#include <windows.h>

using namespace HostTest;

namespace {

// One folder holds a good file and files that each fail at a different step. A failure is reported
// on the file's own line and does not fail the run, so the exit code stays 0. How far a file came
// decides how it is undone: LibShutdown is called only where LibInitialize had succeeded, as for
// ThrowsIdentity, while RefusesInit and ThrowsInit are just detached.
TEST(HostList, ListsTheGoodPluginsClassesAndEachBrokenFilesError) {
    EventLog log;
    // Both counts are taken before the run and compared after it, because the process may already
    // hold registrations and classes of its own.
    const int registrations = MaxStandIn::notificationRegistrationCount();
    const int classes = GetCOREInterface()->GetDllDir().ClassDir().Count();
    const HostRun run = runHost({"--plugins", pluginFolder("mixed"), "--list"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    // A good file's line has its name, description, version and number of classes, parted by tabs.
    // Each class follows on an indented line with its name, super class, two-part Class_ID and
    // category. A broken file has one line with the step that failed.
    EXPECT_EQ(run.out, "Good.dlr\tGood test plug-in\t0x42680001\t2\n"
                       "\tGood Holder\t0xC00\t0x7E570001 0x00000001\tHost tests\n"
                       "\tGood Leaf\t0xC10\t0x7E570001 0x00000002\tHost tests\n"
                       "NoClassList.dlm\terror: the entry point LibClassDesc is missing (Windows error 127, the "
                       "procedure could not be found)\n"
                       "NotElf.dlo\terror: LoadLibraryExW failed (Windows error 126, the module could not be loaded)\n"
                       "RefusesAttach.dlt\terror: DllMain refused to attach\n"
                       "RefusesInit.gup\terror: LibInitialize failed\n"
                       "ThrowsIdentity.dlo\terror: A class descriptor raised an exception: no identity\n"
                       "ThrowsInit.bmi\terror: LibInitialize raised an exception: broken on purpose\n");
    // Each broken file is detached again (and shut down when it was initialised); the good one runs
    // the whole life cycle, in order.
    EXPECT_EQ(log.events(), (std::vector<std::wstring>{
                                L"Good: DllMain attach",
                                L"Good: LibInitialize",
                                L"NoClassList: DllMain attach",
                                L"NoClassList: DllMain detach",
                                L"RefusesAttach: DllMain attach",
                                L"RefusesAttach: DllMain detach",
                                L"RefusesInit: DllMain attach",
                                L"RefusesInit: LibInitialize",
                                L"RefusesInit: DllMain detach",
                                L"ThrowsIdentity: DllMain attach",
                                L"ThrowsIdentity: LibInitialize",
                                L"ThrowsIdentity: LibShutdown",
                                L"ThrowsIdentity: DllMain detach",
                                L"ThrowsInit: DllMain attach",
                                L"ThrowsInit: LibInitialize",
                                L"ThrowsInit: DllMain detach",
                                L"Good: start-up, 1 files, own class found",
                                L"Good: system shutdown",
                                L"Good: LibShutdown",
                                L"Good: DllMain detach",
                            }));
    EXPECT_EQ(MaxStandIn::notificationRegistrationCount(), registrations);
    // No file may stay in the list of loaded plug-ins, the good one included.
    EXPECT_EQ(GetCOREInterface()->GetDllDir().Count(), 0);
    EXPECT_EQ(GetCOREInterface()->GetDllDir().ClassDir().Count(), classes) << "the files' classes are forgotten";
}

// Runs the same two folders in both orders, so that neither file's behaviour can depend on being
// first.
TEST(HostList, EitherLoadOrderShutsDownInReverseAndUndoesEveryRegistration) {
    // The file loaded second finds its leaf's id taken by the other's class. The file given up while
    // loading is shut down then, before the others.
    const struct {
        // Load order: each folder becomes one --plugins argument, in this sequence.
        std::vector<std::string> folders;
        std::vector<std::wstring> startups;
        // Reverse of the load order, except for ThrowsIdentity, which comes first because it was
        // given up while the others were still loading or in use.
        std::vector<std::wstring> shutdowns;
        // The note names the class of whichever file came second, "Copy of Good Leaf" or "Good
        // Leaf". The start-up entries still say that each file finds its own class.
        std::string duplicateNote;
    } orders[] = {
        {{"mixed", "second"},
         {L"Good: start-up, 2 files, own class found", L"Second: start-up, 2 files, own class found"},
         {L"ThrowsIdentity: LibShutdown", L"Second: LibShutdown", L"Good: LibShutdown"},
         "\tnote: the class \"Copy of Good Leaf\" has the super class and Class_ID of a class already registered\n"},
        {{"second", "mixed"},
         {L"Second: start-up, 2 files, own class found", L"Good: start-up, 2 files, own class found"},
         {L"ThrowsIdentity: LibShutdown", L"Good: LibShutdown", L"Second: LibShutdown"},
         "\tnote: the class \"Good Leaf\" has the super class and Class_ID of a class already registered\n"},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.folders.front());
        // A new log for each order, so the events of the first run do not mix with those of the
        // second.
        EventLog log;
        const int registrations = MaxStandIn::notificationRegistrationCount();
        std::vector<std::string> args;
        for (const std::string& folder : order.folders) {
            args.insert(args.end(), {"--plugins", pluginFolder(folder)});
        }
        args.push_back("--list");
        const HostRun run = runHost(args);
        // A duplicate class or an empty class slot is only noted; the run still succeeds.
        EXPECT_EQ(run.code, 0) << run.err;
        // Compares the shutdown entries alone, in the order they happened; attach and detach
        // events are left out.
        EXPECT_EQ(log.matching(L"LibShutdown"), order.shutdowns);
        EXPECT_EQ(log.matching(L"start-up"), order.startups);
        EXPECT_NE(run.out.find("\tnote: LibClassDesc(1) answered no class\n"), std::string::npos);
        EXPECT_NE(run.out.find(order.duplicateNote), std::string::npos) << run.out;
        EXPECT_EQ(MaxStandIn::notificationRegistrationCount(), registrations);
    }
}

// The plug-in leaves one registration in place when it shuts down. The listing itself works, but
// the host counts what is left at the end and answers with exit code 1.
TEST(HostList, ARegistrationLeftAtShutdownFailsTheRun) {
    // The test holds the module too, so that it can take the leaked registration back afterwards.
    const std::wstring path = MaxStandIn::fromUtf8(pluginFolder("leaky") + "/Leaky.dlr");
    // This adds a reference to the module, so it stays mapped when the host frees its own. Without
    // it the function looked up below would be gone with the file.
    const HMODULE held = LoadLibraryW(path.c_str());
    ASSERT_NE(held, nullptr);
    const HostRun run = runHost({"--plugins", pluginFolder("leaky"), "--list"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "maxhost: shutdown: 1 notification registration was not undone\n");
    const auto cleanUp = reinterpret_cast<void (*)()>(GetProcAddress(held, "HostTestTakeBackLeak"));
    ASSERT_NE(cleanUp, nullptr);
    // The registration has to go before the module does: it points at a handler inside the file,
    // which a later broadcast would otherwise call.
    cleanUp();
    FreeLibrary(held);
}

// The file fails in LibInitialize after registering handlers. Unloading it would leave those
// handlers pointing at code that is gone, so the host keeps it, and the expected events contain no
// detach. It is not counted as a plug-in, hence "0 files".
TEST(HostList, AFileGivenUpWithItsRegistrationsInPlaceStaysLoaded) {
    EventLog log;
    const HostRun run = runHost({"--plugins", pluginFolder("refusal-leak"), "--list"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "RefusesInitLeaky.gup\terror: LibInitialize failed; it left notification registrations "
                       "behind, so it stays loaded\n");
    EXPECT_EQ(run.err, "maxhost: shutdown: 1 notification registration was not undone\n");
    // Its handlers were still there when the broadcasts called them.
    EXPECT_EQ(log.events(), (std::vector<std::wstring>{
                                L"RefusesInitLeaky: DllMain attach",
                                L"RefusesInitLeaky: LibInitialize",
                                L"RefusesInitLeaky: start-up, 0 files, own class missing",
                                L"RefusesInitLeaky: system shutdown",
                            }));
    // This lookup finds the module only if it is still loaded, and adds no reference. The
    // FreeLibrary at the end therefore drops the reference the host left, not one taken here.
    const HMODULE kept = GetModuleHandleW(L"RefusesInitLeaky.gup");
    ASSERT_NE(kept, nullptr);
    const auto takeBack = reinterpret_cast<void (*)()>(GetProcAddress(kept, "HostTestTakeBackLeak"));
    ASSERT_NE(takeBack, nullptr);
    // Takes the registration back while the module is still loaded, so later tests start without
    // it.
    takeBack();
    FreeLibrary(kept);
}

// Code 2 stands for a command line that is refused, code 1 for a run that fails later, as with the
// folder that cannot be read.
TEST(HostCommandLine, FailuresAreOneLineWithTheReason) {
    // Several cases lack --plugins as well but expect the message about their own fault, so the
    // order of the host's checks matters here. For the frame rates, at 4800 ticks per second 7
    // would give 685.7 ticks per frame and 9600 half a tick, and both are refused.
    const struct {
        std::vector<std::string> args;
        int code;
        // Only the beginning of the message, since the rest holds the usage or a system text.
        std::string start;
    } cases[] = {
        {{}, 2, "maxhost: nothing to do: give --list or --scene (usage: "},
        {{"--plugins"}, 2, "maxhost: --plugins needs a value ("},
        {{"--list", "--frob"}, 2, "maxhost: unknown argument \"--frob\" ("},
        {{"--list", "--render", "out.vxr"}, 2, "maxhost: --render needs --scene ("},
        {{"--scene", "a.json", "--scene", "b.json"}, 2, "maxhost: --scene is given twice ("},
        {{"--list", "--save", "a.vscene"}, 2, "maxhost: --save needs --scene ("},
        {{"--list", "--gamma", "bright"}, 2, "maxhost: --gamma needs a number from 0.01 to 10 ("},
        {{"--list", "--gamma", "0"}, 2, "maxhost: --gamma needs a number from 0.01 to 10 ("},
        {{"--list", "--units", "parsecs"}, 2, "maxhost: --units needs a unit name ("},
        {{"--list", "--units", "meters:-1"}, 2, "maxhost: --units needs a unit name ("},
        {{"--list", "--temp-dir"}, 2, "maxhost: --temp-dir needs a value ("},
        {{"--list", "--frame-rate", "7"}, 2, "maxhost: --frame-rate needs a whole number of frames per second that "},
        {{"--list", "--frame-rate", "0"}, 2, "maxhost: --frame-rate needs a whole number "},
        {{"--list", "--frame-rate", "-30"}, 2, "maxhost: --frame-rate needs a whole number "},
        {{"--list", "--frame-rate", "9600"}, 2, "maxhost: --frame-rate needs a whole number "},
        {{"--list", "--frame-rate", "25fps"}, 2, "maxhost: --frame-rate needs a whole number "},
        {{"--list", "--answers", "a.json"}, 2, "maxhost: --answers needs --scene ("},
        {{"--scene", "a.json", "--save-frame", "a.jpg"}, 2, "maxhost: --save-frame needs --render ("},
        {{"--scene", "a.json", "--summary"}, 2, "maxhost: --summary needs --render ("},
        {{"--scene", "a.json", "--size", "4x2"}, 2, "maxhost: --size needs --render ("},
        {{"--scene", "a.json", "--render", "a.vxr", "--size", "4x"}, 2, "maxhost: --size needs WIDTHxHEIGHT, "},
        {{"--scene", "a.json", "--render", "a.vxr", "--size", "0x2"}, 2, "maxhost: --size needs WIDTHxHEIGHT, "},
        {{"--list", "--scene", "a.json", "--render", "a.vxr", "--summary"},
         2,
         "maxhost: --summary and --list cannot be given together ("},
        {{"--list"}, 2, "maxhost: --list needs --plugins ("},
        {{"--list", "--quiet"}, 2, "maxhost: --list needs --plugins ("},
        {{"--plugins", "/nonexistent/plugins", "--list"},
         1,
         "maxhost: cannot read the plug-in folder \"/nonexistent/plugins\": "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        const HostRun run = runHost(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.out, "");
        // Searching backwards from position 0 can match at the very start only, so this tests for
        // a prefix.
        EXPECT_EQ(run.err.rfind(c.start, 0), 0u) << run.err;
        // Exactly one line break: neither the usage nor the reason may spread over several lines.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// The list has to be extended by hand with each new option; an option missing here is not checked.
TEST(HostCommandLine, HelpPrintsTheUsageAndEveryOptionAndDoesNothingElse) {
    static const char* const options[] = {"--help",       "--plugins",     "--list",       "--scene",   "--save",
                                          "--commands",   "--answers",     "--render",     "--size",    "--save-frame",
                                          "--save-format", "--summary",    "--quiet",      "--net-server",
                                          "--dr-slave",   "--gamma",       "--units",      "--frame-rate",
                                          "--image-dir",  "--plugcfg-dir", "--temp-dir"};
    // The second line also holds --list without --plugins and the unknown --frob, both errors by
    // themselves. Help must win over them and give code 0.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"--list", "--help", "--frob"}}) {
        SCOPED_TRACE(args.size());
        EventLog log;
        const HostRun run = runHost(args);
        EXPECT_EQ(run.code, 0);
        // The usage line comes first, followed by the options.
        EXPECT_EQ(run.out.rfind(std::string(MaxHost::USAGE) + "\n", 0), 0u) << run.out;
        for (const char* option : options) {
            // Each option starts a line of its own that says what it does.
            EXPECT_NE(run.out.find(std::string("\n  ") + option + ' '), std::string::npos) << option;
        }
        EXPECT_EQ(run.err, "");
        // An empty log shows that no plug-in reported a step.
        EXPECT_TRUE(log.events().empty());
    }
}

// Neither file offers a class, which is no error: the count is 0 and no class lines follow. The
// file for another version is listed like the other, with a note below its line, and the exit code
// stays 0.
TEST(HostList, AFileOfAnotherVersionIsNotedAsSuch) {
    const HostRun run = runHost({"--plugins", pluginFolder("noclasses"), "--list"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "FoundNothing.dlt\tFoundNothing test plug-in\t0x4268000C\t0\n"
                       "OtherRelease.dlr\tOtherRelease test plug-in\t0x3E80000B\t0\n"
                       "\tnote: not for this 3ds Max version\n");
}

} // namespace
