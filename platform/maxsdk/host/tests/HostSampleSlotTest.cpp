/*
 * Checks the previews of sample slots: that renderSlot renders a slot's material or map into an
 * image file, that a shown slot is rendered again after its material changes, and that unusable
 * slots are refused. The description fills the slots, commands then render them, and the log shows
 * what scene the renderer was given. The slots are held by the global interface and not by a
 * single run, so the last test also checks that they are empty afterwards.
 */
#include "HostTestSupport.h"

using namespace HostTest;

namespace {

// Slots 0 and 23 are the first and last valid numbers. One holds a material and the other a bare
// map, which takes a different path because a map has to be put on a material before it can be
// shown.
const std::string SLOT_SCENE = R"({
    "objects": [
        { "name": "checker", "class": "Checker" },
        { "name": "red", "class": "Standard", "parameters": { "diffuse": [1, 0, 0] } },
        { "name": "box", "class": "Editable Mesh" }
    ],
    "nodes": [{ "name": "base", "object": "box", "material": "red" }],
    "sampleSlots": { "0": "red", "23": "checker" }
})";

/// Pixel (x, y) of the test renderer's pattern for a scene of one node, as the image format writes it.
std::string patternLine(const int x, const int y) {
    // The third number is the node count, 1 here, so patternLine(87, 87) gives "87 87 1 1".
    return std::to_string(x) + " " + std::to_string(y) + " 1 1\n";
}

TEST(HostSampleSlots, PreviewsRenderThroughTheMaterialEditorPathAndAreSaved) {
    EventLog log;
    const TempFile scene("slots.json", SLOT_SCENE);
    const TempFile first("slot0.pat");
    const TempFile last("slot23.pat");
    // The paths are pasted into the JSON text as they are, without escaping, so they must contain
    // no quote or backslash.
    const TempFile commands("slot-commands.json", R"({"commands": [{"renderSlot": 0, "output": ")" + first.path() +
                                                      R"("}, {"renderSlot": 23, "output": ")" + last.path() +
                                                      R"("}]})");
    const HostRun run = runHost({"--plugins", pluginFolder("mixed"), "--plugins", pluginFolder("render"), "--scene",
                                 scene.path(), "--commands", commands.path()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "") << "the slots' materials go with the scene";
    // The lines of a slot's render come before the line that reports its command as done, and the
    // second render starts after that.
    EXPECT_EQ(run.out, "scene\t3 objects\t1 nodes\n"
                       "render\ttitle Pattern\nrender\tprogress 88 88\nrender\t" +
                           first.path() +
                           "\ncommand\t1\tdone\n"
                           "render\ttitle Pattern\nrender\tprogress 88 88\nrender\t" +
                           last.path() + "\ncommand\t2\tdone\n");
    // The renderer saw the sample scene (its one node, the slot's material or a material made to show
    // the map), not the scene's own nodes.
    EXPECT_EQ(log.matching(L"Render: open"),
              (std::vector<std::wstring>{
                  L"Render: open 88x88, 1 nodes, material editor sample Sample with Standard, diffuse map none",
                  L"Render: open 88x88, 1 nodes, material editor sample Sample with Standard, diffuse map Checker"}));
    // The pixels alone would not show which scene was rendered, because the described scene also
    // has exactly one node. The node name "Sample" in the log tells them apart.
    const std::string preview = readText(first.path());
    EXPECT_EQ(preview.rfind("pattern 88 88\n" + patternLine(0, 0) + patternLine(1, 0), 0), 0u);
    // The last pixel of an 88x88 image is at 87, 87; finding it shows that the image was written
    // to its end.
    EXPECT_NE(preview.find(patternLine(87, 87)), std::string::npos);
}

// Slot 0 is rendered once by the command. Then a command that moves the time and one that changes
// the red material follow, and only the second may cause another render.
TEST(HostSampleSlots, ASlotIsRenderedAgainOnceAChangeReachesItsMaterial) {
    EventLog log;
    const TempFile scene("slots.json", SLOT_SCENE);
    const TempFile first("slot0.pat");
    const TempFile commands("slot-commands.json", R"({"commands": [
        {"renderSlot": 0, "output": ")" + first.path() +
                                                      R"("},
        {"time": 2400},
        {"set": "diffuse", "object": "red", "value": [0, 1, 0]}
    ]})");
    const HostRun run = runHost({"--plugins", pluginFolder("mixed"), "--plugins", pluginFolder("render"), "--scene",
                                 scene.path(), "--commands", commands.path()});
    ASSERT_EQ(run.code, 0) << run.err;
    // A new time changes nothing the preview shows; the new colour does.
    EXPECT_EQ(run.out.substr(run.out.find("command\t1")),
              "command\t1\tdone\ncommand\t2\tdone\ncommand\t3\tdone\nslot\t0\trendered again\n");
    // One opening belongs to the renderSlot command and one to the render that follows the colour
    // change.
    EXPECT_EQ(log.matching(L"Render: open").size(), 2u) << "slot 23 was never shown, so it is not rendered";
}

// The first three cases build their scene and fail at the command. The others have an empty
// command, because the slots themselves are refused while the scene is built. Number 24 is the
// first one past the valid range.
TEST(HostSampleSlots, SlotsAndSlotRendersThatCannotBeUsedFailWithTheReason) {
    const TempFile output("slot.pat");
    const struct {
        std::string slots;
        std::string command;
        std::string error;
    } cases[] = {
        {R"({"0": "red"})", R"({"renderSlot": 5, "output": ")" + output.path() + R"("})",
         "command 1: Sample slot 5 holds no material or map."},
        {R"({"0": "red"})", R"({"renderSlot": 0, "output": "slot.xyz"})",
         "command 1: no registered image format writes \".xyz\" files"},
        {R"({"0": "red"})", R"({"renderSlot": "0", "output": "slot.pat"})",
         "command 1: it needs a whole-number \"renderSlot\" and an \"output\" file name"},
        {R"({"24": "red"})", "", "sampleSlots: \"24\" is not a slot number from 0 to 23"},
        {R"({"first": "red"})", "", "sampleSlots: \"first\" is not a slot number from 0 to 23"},
        {R"({"0": "box"})", "", "sampleSlots: slot 0 names no material or map of the description"},
        {R"(["red"])", "", "\"sampleSlots\" is not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slots + " " + c.command);
        const TempFile scene("bad-slots.json", R"({
            "objects": [{ "name": "red", "class": "Standard" }, { "name": "box", "class": "Editable Mesh" }],
            "sampleSlots": )" + c.slots + "}");
        // An empty command leaves an empty list, which is valid, so it adds no error of its own.
        const TempFile commands("bad-slot-commands.json", R"({"commands": [)" + c.command + "]}");
        const HostRun run = runHost({"--plugins", pluginFolder("mixed"), "--plugins", pluginFolder("render"), "--scene",
                                     scene.path(), "--commands", commands.path()});
        EXPECT_EQ(run.code, 1);
        // Chooses the start of the message by the place of the failure: the scene file when no
        // command is given, else the command file.
        const std::string where = c.command.empty() ? "the scene \"" + scene.path() + "\" cannot be built: "
                                                    : "the command file \"" + commands.path() + "\": ";
        EXPECT_EQ(run.err, "maxhost: " + where + c.error + "\n");
        // The host runs in this process and shares the interface with the test. A slot still
        // filled here would reach into the next case.
        EXPECT_EQ(GetCOREInterface()->GetMtlSlot(0), nullptr) << "no slot outlives the run";
    }
}

} // namespace
