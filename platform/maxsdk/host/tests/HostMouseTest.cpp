/*
 * Runs the host on a scene with an answer file and a command file, and checks what creating
 * objects by mouse prints, logs and leaves behind. The answers hold sequences of mouse steps, and
 * the two creations of the first test use them up in order, so commands and sequences must line
 * up. The second test pairs creations that must fail with their full error text and exit code 1.
 */
#include "HostTestSupport.h"

#include <maxsdk/PickMode.h>

using namespace HostTest;

namespace {

/// A drag from 10 units right of and above the window centre (the world origin), released 20 units
/// further right; then a press that is cancelled by a right click.
const std::string ANSWERS = R"({ "mouse": [
    [{ "freeMove": [300, 200] }, { "point": [330, 230] }, { "move": [340, 230] }, { "point": [350, 230] }],
    [{ "point": [330, 230] }, { "abort": [331, 230] }]
] })";

TEST(HostMouse, AnswerFileSequencesCreateObjectsByMouseInOrder) {
    EventLog log;
    const TempFile answers("mouse-answers.json", ANSWERS);
    // Class names match whatever their case: "pattern disc" in the second command finds the same
    // class, as the log of its aborted creation shows.
    const TempFile commands("mouse-commands.json", R"({"commands": [
        {"createByMouse": {"class": "Pattern Disc"}, "name": "disc"},
        {"createByMouse": {"class": "pattern disc", "superClass": "0x50"}},
        {"deleteNode": "disc"}
    ]})");
    const HostRun run =
        runHost({"--plugins", pluginFolder("mixed"), "--plugins", pluginFolder("render"), "--scene",
                 example("shared-leaf.json"), "--answers", answers.path(), "--commands", commands.path()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The aborted creation left no node: the one named node is deleted again.
    EXPECT_EQ(run.out, "scene\t3 objects\t0 nodes\ncommand\t1\tnode disc\ncommand\t2\taborted\ncommand\t3\tdone\n");
    // The drag starts at x 330 and is released at x 350, hence radius 20. The position 10 10 is
    // the first point measured from the window centre, with y counted upwards.
    EXPECT_EQ(log.matching(L"Render: disc"),
              (std::vector<std::wstring>{L"Render: disc radius 20 at 10 10", L"Render: disc creation aborted"}));
    // Both sequences must be used up, since one left in the queue would feed the next creation in
    // this process.
    EXPECT_EQ(MaxStandIn::queuedMouseSequences(), 0);
}

TEST(HostMouse, CreationsThatCannotRunFailWithTheReason) {
    const struct {
        std::string command;
        // False writes an empty answer file, so the creation finds nothing queued. In the other
        // cases sequences are waiting, so the error must come from the command itself.
        bool withSequence;
        std::string error;
    } cases[] = {
        {R"({"createByMouse": {"class": "Pattern Disc"}})", false,
         "creating by mouse: No mouse sequence is queued for the creation."},
        {R"({"createByMouse": {"class": "Pattern Renderer"}})", true,
         "creating by mouse: The class makes no object that a node can hold."},
        {R"({"createByMouse": {"class": "Nope"}})", true, "createByMouse: no class named \"Nope\" is registered"},
        {R"({"createByMouse": "Pattern Disc"})", true,
         "\"createByMouse\" does not name a class as a scene description's object does"},
        {R"({"createByMouse": {"class": "Pattern Disc"}, "name": ""})", true, "\"name\" is not a node name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const TempFile answers("mouse-answers.json", c.withSequence ? ANSWERS : "{}");
        const TempFile commands("mouse-commands.json", R"({"commands": [)" + c.command + "]}");
        const HostRun run =
            runHost({"--plugins", pluginFolder("mixed"), "--plugins", pluginFolder("render"), "--scene",
                     example("shared-leaf.json"), "--answers", answers.path(), "--commands", commands.path()});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, "maxhost: the command file \"" + commands.path() + "\": command 1: " + c.error + "\n");
    }
}

} // namespace
