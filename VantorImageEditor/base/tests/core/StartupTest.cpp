/*
 * Checks the remembered directory in the registry and the start of the editor from its command
 * line. runEditorMain() parses the arguments, starts Core, hands the window callback its state and
 * the file to open, and shuts Core down again. EditorRun supplies the callbacks and records what
 * they saw, while Core records its own calls.
 */
#include "base/core/EditorStartup.h"
#include "base/core/LastDirectory.h"

#include "tulmar/win/Registry.h"
#include "vantor/core/Core.h"
#include "winapi/System.h"

#include <gtest/gtest.h>

namespace Tulmar::Vantor {
namespace {

TEST(LastDirectoryTest, ReadsDefaultThenTheLastWrite) {
    WinApiStandIn_ResetRegistry();
    EXPECT_EQ(Registry::readValue(Registry::LAST_DIRECTORY, u"."), u".");
    Registry::writeValue(Registry::LAST_DIRECTORY, u"/home/user/renders");
    Registry::writeValue(Registry::LAST_DIRECTORY, u"/home/user/final");
    EXPECT_EQ(Registry::readValue(Registry::LAST_DIRECTORY, u"."), u"/home/user/final");
    EXPECT_TRUE(WinApi::Registry::keyExists(Registry::EDITOR_KEY));
    WinApiStandIn_ResetRegistry();
}

struct EditorRun {
    Stack<String> events;
    Optional<Io::Path> opened;
    bool throwFromWindow = false;

    // Both callbacks capture this, so the EditorRun has to outlive the run.
    EditorGui gui() {
        return {[this](ApplicationState& state, const Optional<Io::Path>& file) {
                    // The event text shows whether Core was running and the settings existed when
                    // the window opened.
                    events.push(Core::isStarted() && state.settings ? u"window" : u"window without state");
                    opened = file;
                    if (throwFromWindow) {
                        throw Exception(u"closed badly");
                    }
                },
                [this] { events.push(u"unhandled"); }};
    }
};

TEST(EditorStartupTest, ArgumentsAndExitCodes) {
    struct Case {
        std::vector<const char*> argv;
        bool throwFromWindow;
        i32 exitCode;
        Optional<Io::Path> opened;
        Stack<String> events;
    };
    // Two file names open the window without a file. An exception from the window reaches the
    // second callback and gives exit code 1. The version request and the byte 0xFF, which no UTF-8
    // text contains, end before any window opens, with codes 0 and 2.
    const Case cases[] = {
        {{"editor"}, false, 0, {}, {u"window"}},
        {{"editor", "image.vxr"}, false, 0, Io::Path(u"image.vxr"), {u"window"}},
        {{"editor", "a.vxr", "b.vxr"}, false, 0, {}, {u"window"}},
        {{"editor", "image.vxr"}, true, 1, Io::Path(u"image.vxr"), {u"window", u"unhandled"}},
        {{"editor", "--version"}, false, 0, {}, {}},
        {{"editor", "\xff"}, false, 2, {}, {}},
    };
    for (const Case& c : cases) {
        // The record belongs to Core, not to the run, and would otherwise still hold the previous
        // case's calls.
        Core::clearRecordedCalls();
        EditorRun run;
        run.throwFromWindow = c.throwFromWindow;
        EXPECT_EQ(runEditorMain(i32(c.argv.size()), c.argv.data(), run.gui()), c.exitCode) << c.argv.back();
        EXPECT_EQ(run.events, c.events) << c.argv.back();
        EXPECT_EQ(run.opened, c.opened) << c.argv.back();
        EXPECT_FALSE(Core::isStarted());
        const Stack<String> started = {u"startup", u"shutdown"};
        // Shutdown follows startup also when the window throws; without a window Core is not
        // started at all.
        EXPECT_EQ(Core::getRecordedCalls(), c.events.empty() ? Stack<String>{} : started) << c.argv.back();
    }
}

} // namespace
} // namespace Tulmar::Vantor
