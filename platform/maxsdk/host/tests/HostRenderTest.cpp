/*
 * Runs the host from the command line arguments up to its exit code, output, error text and
 * written files, for rendering, saving, summaries and command files. The plug-ins in the "render"
 * folder bring a renderer and the ".pat" image format, whose text files let a test compare pixels
 * as strings. An EventLog collects the lines the plug-ins log during a run, which show what the
 * renderer was handed. Failing runs are kept in tables of input and expected message, and their
 * whole error text is compared, so a reworded message has to be changed here too.
 */
#include "HostTestSupport.h"
#include "Summary.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

using namespace HostTest;

namespace {

// The ".pat" text: a header with width and height, then one line per pixel with x running fastest,
// so 4 by 2 gives eight lines. In "3 1 4 1" the pixel is at x 3, y 1 and the renderer had 4 nodes.
const std::string PATTERN_4X2 = "pattern 4 2\n"
                                "0 0 4 1\n1 0 4 1\n2 0 4 1\n3 0 4 1\n"
                                "0 1 4 1\n1 1 4 1\n2 1 4 1\n3 1 4 1\n";

TEST(HostRender, RendersTheDescribedSceneThroughTheRendererAndTheImageFormat) {
    EventLog log;
    const TempFile output("render.pat");
    const HostRun run = runHost({"--plugins", pluginFolder("mixed"), "--plugins", pluginFolder("render"), "--scene",
                                 example("nodes.json"), "--render", output.path()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Output is tab-separated, one line per event. The progress line shows the final step and
    // total, which follow the image height: 2 2 for a 4x2 image, 1 1 for 2x1.
    EXPECT_EQ(run.out, "scene\t4 objects\t4 nodes\n"
                       "render\ttitle Pattern\n"
                       "render\tprogress 2 2\n"
                       "render\t" +
                           output.path() + "\n");
    // Each pixel holds its position and the number of nodes the renderer was given.
    EXPECT_EQ(readText(output.path()), PATTERN_4X2);
    EXPECT_EQ(log.matching(L"Render: open"), std::vector<std::wstring>{L"Render: open 4x2, 4 nodes, 2 default lights"});
    // The renderer must be closed exactly once for the one time it was opened.
    EXPECT_EQ(log.matching(L"Render: close").size(), 1u);
}

// Follows camera, environment and render elements from the description to the renderer's log, and
// from there to one image file per element. A table of faulty descriptions then shows each of
// these settings being refused while the scene is built.
TEST(HostRender, TheDescriptionsViewEnvironmentAndElementsReachTheRendererAndTheElementsTheirFiles) {
    EventLog log;
    // The second element has neither name nor parameters. It shows the defaults: an empty name, no
    // lights and depth 0.
    const TempFile scene("elements.json", R"({
        "objects": [{ "name": "box", "class": "Editable Mesh" }, { "name": "sky", "class": "Checker" }],
        "nodes": [{ "name": "base", "object": "box" }, { "name": "view", "object": "box" }],
        "environment": "sky",
        "renderElements": [
            { "class": "Pattern Element", "name": "Depth", "parameters": { "lights": ["base", "view"], "depth": 3 } },
            { "class": "Pattern Element" }],
        "render": { "renderer": "Pattern Renderer", "width": 2, "height": 1, "camera": "view" } })");
    const TempFile output("framed.pat");
    // Cuts the four characters of ".pat" off, because an element's file name is the output's stem,
    // an underscore, the element's name and the extension: "framed" with "Depth" gives
    // "framed_Depth.pat".
    const std::string stem = output.path().substr(0, output.path().size() - 4);
    const TempFile depth("framed_Depth.pat");
    const TempFile copy("framed-copy.pat");
    const HostRun run = runHost({"--plugins", pluginFolder("mixed"), "--plugins", pluginFolder("render"), "--scene",
                                 scene.path(), "--render", output.path(), "--save-frame", copy.path()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Each element without a file of its own is saved beside the output, named after it.
    EXPECT_EQ(run.out, "scene\t2 objects\t2 nodes\nrender\ttitle Pattern\nrender\tprogress 1 1\nrender\t" +
                           output.path() + "\nrender\t" + stem + "_Depth.pat\nrender\t" + stem + "_.pat\nrender\t" +
                           copy.path() + "\n");
    EXPECT_EQ(log.matching(L"Render: open"),
              std::vector<std::wstring>{L"Render: open 2x1, 2 nodes, view view, environment Checker, 2 default lights"});
    // The doubled spaces in the second line are where its empty name and empty list of lights
    // stand.
    EXPECT_EQ(log.matching(L"Render: element"),
              (std::vector<std::wstring>{L"Render: element Depth lights base,view depth 3",
                                         L"Render: element  lights  depth 0"}));
    // The frame saved by --save-frame must match the render output byte for byte.
    EXPECT_EQ(readText(copy.path()), readText(output.path()));
    // The element's bitmap is the renderer's to fill; this one leaves it empty.
    EXPECT_EQ(readText(depth.path()), "pattern 2 1\n0 0 0 0\n0 0 0 0\n");
    // The unnamed element's file has no TempFile of its own here, so it is removed by hand.
    std::filesystem::remove(stem + "_.pat");

    // What the renderer is handed is checked before anything is made.
    const struct {
        const char* json;
        std::string error;
    } faults[] = {
        {R"({"objects": [], "environment": "none"})", "\"environment\" names no map of the description"},
        {R"({"objects": [], "render": {"camera": "nobody"}})", "render: \"camera\" names no node"},
        {R"({"objects": [], "render": {"parameters": {"x": 1}}})",
         "render: \"parameters\" needs the \"renderer\" they are set on"},
        {R"({"objects": [], "render": {"renderer": "Pattern Renderer", "parameters": {"x": 1}}})",
         "render: its class has no parameter \"x\""},
        {R"({"objects": [], "renderElements": [{"class": "Checker"}]})",
         "render element 1: its class made no render element"},
        {R"({"objects": [], "renderElements": [{"class": "Pattern Element", "parameters": {"lights": ["x"]}}]})",
         "render element 1: parameter \"lights\" needs a list of the name of a node of the description, or null "
         "that its block accepts"},
    };
    for (const auto& c : faults) {
        SCOPED_TRACE(c.json);
        const TempFile faulty("faulty.json", c.json);
        // No --render is given, so the refusal has to come from building the scene and not from
        // starting a render.
        const HostRun refused = runHost({"--plugins", pluginFolder("mixed"), "--plugins", pluginFolder("render"),
                                         "--scene", faulty.path()});
        EXPECT_EQ(refused.code, 1);
        EXPECT_EQ(refused.err, "maxhost: the scene \"" + faulty.path() + "\" cannot be built: " + c.error + "\n");
    }
}

// The render time differs from run to run, so the output cannot be compared whole. It is checked
// in pieces around the time: the steps up to the label, the unit with its explanation, and the
// exact end of the text.
TEST(HostRender, ASummaryTellsTheRunForAPerson) {
    const TempFile output("summary.pat");
    const HostRun run = runHost({"--plugins", pluginFolder("mixed"), "--plugins", pluginFolder("render"), "--scene",
                                 example("nodes.json"), "--render", output.path(), "--summary"});
    ASSERT_EQ(run.code, 0) << run.err;
    // A file that cannot be loaded is named with the reason, one line; the run goes on.
    EXPECT_NE(run.out.find("\nCould not load NotElf.dlo: LoadLibraryExW failed (Windows error 126, "), std::string::npos);
    // Not a terminal: no bar is drawn.
    const std::string expectedSteps = "\nPlug-ins loaded: Good.dlr (2 classes), Pattern.dlr (6 classes)\n"
                                      "Scene built: " +
                                      example("nodes.json") + "\nWritten: " + output.path() +
                                      "\n\nSummary\n  render time  ";
    EXPECT_NE(run.out.find(" s (wall clock, from the render's start to its output written)\n"), std::string::npos)
        << run.out;
    // The steps are searched for as one unbroken string. A progress bar drawn between "Scene
    // built" and "Written" would split it and fail the search.
    EXPECT_NE(run.out.find(expectedSteps), std::string::npos) << run.out;
    // The renderer's error window showed nothing during the run.
    const std::string expectedEnd = "\n  scene        4 nodes, 3 instances, 0 triangles, 0 lights, 1 material, 1 map\n"
                                    "  messages     0 warnings, 0 errors\n"
                                    "  written      " +
                                    output.path() + "\n";
    // Without this check a shorter output would make the unsigned subtraction below wrap round,
    // and substr would throw instead of giving a readable failure.
    ASSERT_GE(run.out.size(), expectedEnd.size());
    EXPECT_EQ(run.out.substr(run.out.size() - expectedEnd.size()), expectedEnd) << run.out;
}

// The "noclasses" folder holds one plug-in built for another release and one that loads but offers
// no classes. Neither stops the run: each gets its own line below the loaded plug-ins, with the
// description of the classless one in brackets.
TEST(HostRender, ASummaryTellsApartFilesOfAnotherVersionAndFilesThatFoundNothing) {
    const TempFile output("classless.pat");
    const TempFile empty("empty.json", R"({"objects": []})");
    const HostRun run = runHost({"--plugins", pluginFolder("noclasses"), "--plugins", pluginFolder("render"),
                                 "--scene", empty.path(), "--render", output.path(), "--summary"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("Plug-ins loaded: Pattern.dlr (6 classes)\n"
                           "  not for this 3ds Max version: OtherRelease.dlr\n"
                           "  loaded without classes: FoundNothing.dlt (\"FoundNothing test plug-in\")\n"),
              std::string::npos)
        << run.out;
}

// One step of two puts the bar at 50 %. Finishing a completed render must still take it to 100 %,
// while finishing an unfinished one leaves it where it stood, so a failed render does not look
// complete.
TEST(HostRender, TheBarOfACompletedRenderEndsFull) {
    struct Case {
        bool completed;
        const char* end;
    };
    for (const Case c : {Case{true, "]  100 %\n"}, Case{false, "]  50 %\n"}}) {
        std::ostringstream out;
        // The bar writes to a string stream, so the text it draws can be read back; passing true
        // has it drawn although the stream is no terminal.
        MaxHost::ProgressBar bar(out, true);
        bar.Progress(1, 2);
        bar.finish(c.completed);
        const std::string text = out.str();
        const std::string end = c.end;
        // Guards the subtraction below, which would wrap round if the text were shorter than the
        // expected end.
        ASSERT_GE(text.size(), end.size());
        EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
    }
}

// One run builds a scene and saves it, and a second run takes the saved file as its --scene. The
// second run names no renderer, and the file holds no render settings, so the host has to fall
// back on the one renderer that is registered.
TEST(HostRender, ASavedSceneLoadsBackWithItsNodesAndRendersWithTheOnlyRenderer) {
    EventLog log;
    const TempFile saved("nodes.vscene");
    const TempFile output("loaded.pat");
    // This run does not render, so the single "Render: open" line expected further down can come
    // from the second run alone.
    const HostRun save = runHost({"--plugins", pluginFolder("mixed"), "--plugins", pluginFolder("render"), "--scene",
                                  example("nodes.json"), "--save", saved.path()});
    ASSERT_EQ(save.code, 0) << save.err;
    EXPECT_EQ(save.out, "scene\t4 objects\t4 nodes\nsaved\t" + saved.path() + "\n");
    const HostRun load = runHost({"--plugins", pluginFolder("mixed"), "--plugins", pluginFolder("render"), "--scene",
                                  saved.path(), "--render", output.path()});
    ASSERT_EQ(load.code, 0) << load.err;
    // Searching backwards from position 0 finds the text only at the very start, so this is a
    // "starts with" check. The counts must equal those printed when the scene was saved.
    EXPECT_EQ(load.out.rfind("scene\t4 objects\t4 nodes\n", 0), 0u) << load.out;
    // The file holds no render settings: the frame has the host's default size.
    EXPECT_EQ(log.matching(L"Render: open"), std::vector<std::wstring>{L"Render: open 640x480, 4 nodes, 2 default lights"});
    // Checking the header and the first pixel is enough here: the third number of the pixel shows
    // that all 4 nodes reached the renderer.
    EXPECT_EQ(readText(output.path()).rfind("pattern 640 480\n0 0 4 1\n", 0), 0u);
}

TEST(HostRender, SavingReplacesTheSceneFileWholeAndSpecialFilesAreNoScenes) {
    // The file starts with known bytes, so both the replacement and the survival of the old
    // content can be seen.
    const TempFile saved("replaced.vscene", "old scene");
    const TempFile kept("replaced-kept.vscene");
    // A second name of the old file keeps the old bytes only when the new ones went to a new file.
    std::filesystem::create_hard_link(saved.path(), kept.path());
    const HostRun save = runHost({"--plugins", pluginFolder("mixed"), "--plugins", pluginFolder("render"), "--scene",
                                  example("nodes.json"), "--save", saved.path()});
    ASSERT_EQ(save.code, 0) << save.err;
    EXPECT_EQ(readText(kept.path()), "old scene");
    // Completes the check above: had the save written nowhere, the kept name would still hold the
    // old bytes.
    EXPECT_NE(readText(saved.path()), "old scene");

    const TempFile pipe("scene.fifo");
    // mkfifo fails if the path exists, so this relies on a TempFile made without content giving a
    // path with no file behind it.
    ASSERT_EQ(::mkfifo(pipe.path().c_str(), 0600), 0);
    // Opening a pipe for reading blocks until something writes to it, and reading /dev/zero never
    // reaches an end. The host must therefore look at the kind of file before it reads, or the
    // test would hang here.
    for (const std::string& special : {pipe.path(), std::string("/dev/zero")}) {
        const HostRun run = runHost({"--plugins", pluginFolder("mixed"), "--scene", special});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, "maxhost: cannot read the scene \"" + special + "\": Cannot read \"" + special +
                               "\": it is not a regular file.\n");
    }
}

// Each case changes the plug-in folders or the output path and expects one message. Leaving out
// "render" takes the ".pat" format away, which gives the same error as an unknown extension. The
// last path has an extension that can be written but no folder, so it passes the format check and
// fails when the file is written.
TEST(HostRender, ARenderThatCannotRunFailsWithTheReason) {
    const TempFile output("unwritten.pat");
    const struct {
        std::vector<std::string> folders;
        std::string output;
        std::string error;
    } cases[] = {
        {{"mixed", "render"},
         "out.xyz",
         "maxhost: cannot render to \"out.xyz\": no registered image format writes "
         "\".xyz\" files\n"},
        {{"mixed", "render"},
         "out",
         "maxhost: cannot render to \"out\": no registered image format writes \"\" files\n"},
        // The host's PNG format reads bitmaps; it writes no render output.
        {{"mixed", "render"},
         "out.png",
         "maxhost: cannot render to \"out.png\": no registered image format writes \".png\" files\n"},
        {{"mixed"},
         "out.pat",
         "maxhost: cannot render to \"out.pat\": no registered image format writes \".pat\" "
         "files\n"},
        {{"mixed", "render"},
         "/nonexistent/folder/out.pat",
         "maxhost: cannot render to \"/nonexistent/folder/out.pat\": The render output could not be written to "
         "/nonexistent/folder/out.pat (error 5).\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        std::vector<std::string> args;
        for (const std::string& folder : c.folders) {
            // Every folder needs a --plugins of its own in front of it.
            args.insert(args.end(), {"--plugins", pluginFolder(folder)});
        }
        args.insert(args.end(), {"--scene", example("shared-leaf.json"), "--render", c.output});
        const HostRun run = runHost(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, c.error);
    }
}

// Each command prints its number, counted from 1, and then the type and value it returned, or
// "done" when there is no value to show, as for the action. The action is confirmed by the
// plug-in's own log line as well.
TEST(HostCommands, CallsPublishedFunctionsWithTypedArgumentsAndRunsActions) {
    EventLog log;
    const HostRun run = runHost({"--plugins", pluginFolder("mixed"), "--plugins", pluginFolder("render"), "--scene",
                                 example("shared-leaf.json"), "--commands", example("commands.json")});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "scene\t3 objects\t0 nodes\n"
                       "command\t1\tint 5\n"
                       "command\t2\tfloat 0.75\n"
                       "command\t3\tstring hello scene\n"
                       "command\t4\tbool false\n"
                       "command\t5\tdone\n");
    EXPECT_EQ(log.matching(L"Render: action"), std::vector<std::wstring>{L"Render: action 1"});
}

// The cases go from an unreadable file through unknown names to calls that fail while running.
// Interface names match whatever their case, since "hosttestfp" is found and only its function 9
// is missing. A number such as 2.5 is refused for an int rather than cut to 2. With two actions of
// which the second fails, the error names command 2.
TEST(HostCommands, AFaultyCommandStopsTheRunWithTheReason) {
    const struct {
        // This is the whole content of the command file, not a single command, so that broken JSON
        // and a missing "commands" list can be covered too.
        std::string commands;
        std::string error;
    } cases[] = {
        {"[", "the command file is not valid JSON at line 1, column 2: syntax error while parsing value - unexpected "
              "end of input; expected '[', '{', or a literal"},
        {R"({"calls": []})", "the command file has no \"commands\" list"},
        {R"({"commands": [{"say": 1}]})",
         "command 1: it is none of a function call (\"interface\"), an action (\"actionTable\"), a parameter "
         "(\"set\"), a transform (\"transform\"), a new node (\"addNode\"), a deletion (\"deleteNode\"), a copy "
         "(\"cloneNode\"), a node's target (\"target\"), a time (\"time\"), a sample slot render (\"renderSlot\") "
         "or a creation by mouse (\"createByMouse\")"},
        {R"({"commands": [{"interface": "Nope", "function": 1}]})",
         "command 1: no interface named \"Nope\" is published"},
        {R"({"commands": [{"interface": "hosttestfp", "function": 9}]})",
         "command 1: \"hosttestfp\" has no function 9"},
        {R"({"commands": [{"interface": "HostTestFp", "function": 1, "arguments": [{"int": 2}]}]})",
         "command 1: function 1 of \"HostTestFp\" failed: Argument index out of bounds, passed into a "
         "MaxSDK::Array::operator[]"},
        {R"({"commands": [{"interface": "HostTestFp", "function": 1, "arguments": [{"int": 2.5}, {"int": 1}]}]})",
         "command 1: argument 1 is not one of {\"int\": N}, {\"float\": X}, {\"bool\": B}, {\"string\": S}"},
        {R"({"commands": [{"interface": "HostTestFp", "function": "add"}]})",
         "command 1: it needs an \"interface\" name and a whole-number \"function\" id"},
        {R"({"commands": [{"actionTable": 32343, "action": 1}, {"actionTable": 32343, "action": 2}]})",
         "command 2: action 2 of table 32343 is missing, disabled or did not run"},
        {R"({"commands": [{"actionTable": 1, "action": 1}]})", "command 1: no action table 1 is registered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        const TempFile file("commands.json", c.commands);
        const HostRun run = runHost({"--plugins", pluginFolder("mixed"), "--plugins", pluginFolder("render"), "--scene",
                                     example("shared-leaf.json"), "--commands", file.path()});
        EXPECT_EQ(run.code, 1);
        // The file's path stands in front of every reason, whether the fault lies in the file as a
        // whole or in one command.
        EXPECT_EQ(run.err, "maxhost: the command file \"" + file.path() + "\": " + c.error + "\n");
    }
}

} // namespace
