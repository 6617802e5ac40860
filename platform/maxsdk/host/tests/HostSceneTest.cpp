/*
 * Builds scenes from JSON text directly, without the host's command line, and looks at the
 * resulting nodes, objects and settings through the SDK's interfaces. The helpers at the top turn
 * a node tree into text, so that a scene can be compared before saving and after loading as two
 * strings. Success is an empty error string from buildSceneFromJson. The faulty descriptions also
 * compare the count of live objects with a count taken beforehand, which shows that a refused
 * build gives back all it made. The fixture supplies the loaded plug-ins, the interface and the
 * scene that the builds fill.
 */
#include "HostTestSupport.h"
#include "SceneDescription.h"
#include "Session.h"

#include <iparamb2.h>
#include <maxsdk/Camera.h>
#include <maxsdk/INode.h>
#include <maxsdk/INodeBake.h>
#include <maxsdk/Light.h>
#include <maxsdk/Interface.h>
#include <maxsdk/Mtl.h>
#include <maxsdk/Renderer.h>
#include <maxsdk/SceneText.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

using namespace HostTest;

namespace {

const std::string NODES_EXAMPLE = std::string(MAXHOST_EXAMPLES) + "/nodes.json";

// Null gives "-", so callers can pass a node's object or material without checking it first; a
// node that has neither still gets a full line in the summary.
std::string className(Animatable* object) {
    if (!object) {
        return "-";
    }
    MSTR name;
    object->GetClassName(name);
    return MaxStandIn::toUtf8(name.data());
}

/// A parameter's block and id in `object`, found by name.
IParamBlock2* findParameter(ReferenceTarget* object, const wchar_t* name, ParamID& id) {
    // A null object ends the loop before its first pass and gives null. `id` is written only when
    // a block is found, so callers must not read it after a null result.
    for (int b = 0; object && b < object->NumParamBlocks(); ++b) {
        IParamBlock2* block = object->GetParamBlock(b);
        // NameToIndex gives a negative index for an unknown name. A block that is missing is
        // treated the same way and the search goes on with the next one.
        const int index = block ? block->GetDesc()->NameToIndex(name) : -1;
        if (index >= 0) {
            // The position of a parameter in its block and its id can differ, and the block's
            // getters take the id, so the index has to be converted.
            id = block->GetDesc()->IndextoID(index);
            return block;
        }
    }
    return nullptr;
}

std::string position(INode* node, const TimeValue t) {
    // Row 3 of a node's matrix is its translation, and GetNodeTM is in world space. A child
    // without movement of its own therefore shows its parent's position.
    const Point3 p = node->GetNodeTM(t).GetRow(3);
    // A finite float takes at most 12 characters with %g, as in -3.40282e+38. Three of them with
    // brackets and spaces need 40, so the text is not cut.
    char text[64];
    std::snprintf(text, sizeof(text), "(%g %g %g)", p.x, p.y, p.z);
    return text;
}

/// One line per node below `node`, indented by depth: what the description sets and a scene file
/// must keep.
std::string summary(INode* node, const std::string& indent = "") {
    // The node passed in is not printed itself, which is why the root does not appear in the
    // expected text.
    std::string text;
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        INode* child = node->GetChildNode(i);
        text += indent + MaxStandIn::toUtf8(child->GetName()) + " object " + className(child->GetObjectRef()) +
                " material " + className(child->GetMtl());
        ParamID id = 0;
        // A node without a material, or with one that has no such parameter, gets null here and
        // simply has no colour in its line.
        if (IParamBlock2* block = findParameter(child->GetMtl(), L"diffuse", id)) {
            const Color c = block->GetColor(id);
            char color[64];
            std::snprintf(color, sizeof(color), " diffuse (%g %g %g)", c.r, c.g, c.b);
            text += color;
        }
        if (IParamBlock2* block = findParameter(child->GetMtl(), L"diffuseMap", id)) {
            text += " map " + className(block->GetReferenceTarget(id));
        }
        // Two times are printed so that an animated node can be told from a still one: base stands
        // at x 0 at time 0 and at x 5 at time 2400.
        text += " at 0 " + position(child, 0) + " at 2400 " + position(child, 2400) +
                (child->IsGroupHead() ? " group head" : "") + (child->IsGroupMember() ? " group member" : "") +
                (child->IsOpenGroupHead() ? " open" : "") + "\n";
        // Children follow directly below their parent with two more spaces, so a node hung under
        // the wrong parent changes the text.
        text += summary(child, indent + "  ");
    }
    return text;
}

using HostSceneTest = LoadedPlugins;

// Builds the example, checks it piece by piece, then saves it, loads it into a second scene and
// compares the two summaries. Checks that the summary does not cover, such as wire colour,
// selection and render size, are made on the built scene.
TEST_F(HostSceneTest, NodesWithObjectsMaterialsKeysAndGroupsSurviveSavingAndLoading) {
    ASSERT_EQ(MaxHost::buildSceneFromJson(readText(NODES_EXAMPLE), ip->GetDllDir().ClassDir(), scene), "");
    INode* root = ip->GetRootNode();
    const std::string built = summary(root);
    EXPECT_EQ(built,
              "base object Editable Mesh material Standard diffuse (1 0 0) map Checker at 0 (0 0 5) at 2400 (5 0 "
              "5)\n"
              "  copy object Editable Mesh material - at 0 (0 0 5) at 2400 (5 0 5)\n"
              "group object - material - at 0 (0 0 0) at 2400 (0 0 0) group head open\n"
              "  member object Editable Mesh material - at 0 (0 0 0) at 2400 (0 0 0) group member\n");
    // The summary prints class names and cannot show sharing, so the pointers themselves are
    // compared.
    EXPECT_EQ(root->GetChildNode(0)->GetObjectRef(), root->GetChildNode(0)->GetChildNode(0)->GetObjectRef())
        << "nodes naming one object share it";
    // Red 1, green 0.5 and blue 0 as a COLORREF: 0xFF, 0x80 (127.5 rounded) and 0 from the lowest byte up.
    EXPECT_EQ(root->GetChildNode(0)->GetWireColor(), DWORD(0x0080FF));
    ASSERT_EQ(ip->GetSelNodeCount(), 1);
    EXPECT_STREQ(ip->GetSelNode(0)->GetName(), L"copy");
    ASSERT_EQ(root->GetXRefFileCount(), 1);
    EXPECT_EQ(ip->GetRendWidth(), 4);
    // Passing false asks for the renderer without having a default one made, so a null result
    // would mean that the description set none.
    ASSERT_NE(ip->GetRenderer(RS_Production, false), nullptr);
    EXPECT_EQ(className(ip->GetRenderer(RS_Production, false)), "Pattern Renderer");

    // The order counts: the root is added first and is therefore expected as the first root after
    // loading. The description's objects follow, since those that no node uses would not be
    // reached through the root.
    MaxStandIn::Scene saving;
    saving.add(root);
    for (ReferenceTarget* object : scene.roots()) {
        saving.add(object);
    }
    const MaxStandIn::SceneSaveResult saved = saving.save();
    ASSERT_EQ(saved.error, L"");
    saving.clear();

    // A separate scene is filled from the saved bytes alone, so nothing of the first one can stand
    // in for data that was lost.
    MaxStandIn::Scene loaded;
    ASSERT_EQ(loaded.load(saved.bytes, ip->GetDllDir().ClassDir()), L"");
    EXPECT_TRUE(loaded.loadWarnings().empty());
    ASSERT_EQ(loaded.roots().size(), 5u) << "the root and the four objects of the description";
    auto* loadedRoot = dynamic_cast<INode*>(loaded.roots()[0]);
    ASSERT_NE(loadedRoot, nullptr);
    // Makes the loaded node the interface's root, so the GetRootNode calls below see the loaded
    // tree and not the one that was built.
    MaxStandIn::adoptRootNode(loadedRoot);
    // Equal text means that names, nesting, objects, materials, keyed positions and group flags
    // came through the file. The referenced scene file is not part of the text and is compared on
    // its own.
    EXPECT_EQ(summary(ip->GetRootNode()), built);
    EXPECT_EQ(ip->GetRootNode()->GetXRefFileName(0), MSTR(L"props.vscene"));
    loaded.clear();
}

// Each case must return its exact error and leave no node, selection, root or live object behind.
// Failures in a later node matter most, as earlier nodes have been described correctly and have to
// be undone.
TEST_F(HostSceneTest, FaultyNodesAreRefusedAndLeaveNothingBehind) {
    // One object that a node can hold and one material, so a name can be known and still be of the
    // wrong kind for the place it is used in.
    const std::string objects = R"("objects": [{"name": "box", "class": "Editable Mesh"},
                                               {"name": "red", "class": "Standard"}])";
    // The two huge key times are 2^63 - 1 and 2^64 - 1; cut to 32 bits, both would turn into -1
    // and pass as valid. The time -2147483648 does fit 32 bits, but it is the value of
    // TIME_NegInfinity and so cannot be the time of a key.
    const struct {
        std::string nodes;
        std::string error;
    } cases[] = {
        {R"([{"object": "ghost"}])", "node 1: \"object\" names no object of the description"},
        {R"([{"object": "red"}])", "node 1: \"object\" names no object that a node can hold"},
        {R"([{"object": "box", "material": "box"}])", "node 1: \"material\" names no material"},
        {R"([{"name": "a"}, {"name": "b", "parent": "c"}])", "node 2: \"parent\" names no earlier node"},
        {R"([{"name": "a"}, {"name": "a"}])", "node 2: \"name\" is not a text or names an earlier node"},
        {R"([{"transform": [[1, 0, 0], [0, 1, 0], [0, 0, 1]]}])",
         "node 1: \"transform\" is not four rows of three numbers"},
        {R"([{"keys": [{"time": 0.5, "transform": [[1, 0, 0], [0, 1, 0], [0, 0, 1], [0, 0, 0]]}]}])",
         "node 1: a key needs a whole-number \"time\" (ticks, within the time range) and a \"transform\""},
        // Times outside TimeValue's range must not wrap round into it.
        {R"([{"keys": [{"time": 9223372036854775807, "transform": [[1, 0, 0], [0, 1, 0], [0, 0, 1], [0, 0, 0]]}]}])",
         "node 1: a key needs a whole-number \"time\" (ticks, within the time range) and a \"transform\""},
        {R"([{"keys": [{"time": 18446744073709551615, "transform": [[1, 0, 0], [0, 1, 0], [0, 0, 1], [0, 0, 0]]}]}])",
         "node 1: a key needs a whole-number \"time\" (ticks, within the time range) and a \"transform\""},
        {R"([{"keys": [{"time": -2147483648, "transform": [[1, 0, 0], [0, 1, 0], [0, 0, 1], [0, 0, 0]]}]}])",
         "node 1: a key needs a whole-number \"time\" (ticks, within the time range) and a \"transform\""},
        {R"([{"object": "box", "target": [0, 0, 1]}])", "node 1: \"target\" is given, but the node has no target"},
        {R"([{"object": "box", "target": [0, 1]}])", "node 1: \"target\" is not three numbers"},
        {R"([{"name": "a"}, {"parent": "a", "group": "leader"}])",
         "node 2: \"group\" is neither \"head\" nor \"member\""},
        {R"([{"selected": 1}])", "node 1: \"selected\" is not true or false"},
        {R"([{"wireColor": [1, 0]}])", "node 1: \"wireColor\" is not three numbers from 0 to 1"},
        {R"([{"wireColor": [1, 0, 2]}])", "node 1: \"wireColor\" is not three numbers from 0 to 1"},
        {R"([{"name": "a", "object": "box", "selected": true}, {"parent": "b"}])",
         "node 2: \"parent\" names no earlier node"},
        {R"({"name": "a"})", "the scene description's \"nodes\" is not a list"},
    };
    // The scene's root and what the node step makes on first use stay; take the count once they exist.
    MaxHost::buildSceneFromJson("{" + objects + ", \"nodes\": " + cases[0].nodes + "}", ip->GetDllDir().ClassDir(),
                                scene);
    ip->GetRootNode();
    // Taken after one failed build and after the root exists, because what they create once and
    // keep would otherwise look like a leak in the first case.
    const long liveWithRoot = Animatable::LiveCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nodes);
        const std::string json = "{" + objects + ", \"nodes\": " + c.nodes + "}";
        // The same scene object goes into every build, so anything left in it by one case would
        // show up in the next.
        EXPECT_EQ(MaxHost::buildSceneFromJson(json, ip->GetDllDir().ClassDir(), scene), c.error);
        EXPECT_EQ(ip->GetRootNode()->NumberOfChildren(), 0);
        // The case with a selected node followed by a faulty one is what gives this check its
        // meaning: the selection must go with the node.
        EXPECT_EQ(ip->GetSelNodeCount(), 0);
        EXPECT_TRUE(scene.roots().empty());
        EXPECT_EQ(Animatable::LiveCount(), liveWithRoot) << "a refused description leaves nothing behind";
    }
    // The render settings as JSON. A width of 0 is the value just below the accepted range.
    const struct {
        std::string render;
        std::string error;
    } renders[] = {
        {R"({"renderer": "Good Leaf"})", "render: \"renderer\" names no registered renderer"},
        {R"({"rendererClassId": ["0x7E5700F1", 2]})", "render: \"rendererClassId\" names no registered renderer"},
        {R"({"width": 0})", "render: \"width\" is not a whole number from 1 to 65535"},
    };
    for (const auto& c : renders) {
        SCOPED_TRACE(c.render);
        // The node is valid here and the fault lies in the render settings, so a build that is
        // refused this late must still take the node away again.
        const std::string json = "{" + objects + R"(, "nodes": [{"object": "box"}], "render": )" + c.render + "}";
        EXPECT_EQ(MaxHost::buildSceneFromJson(json, ip->GetDllDir().ClassDir(), scene), c.error);
        EXPECT_EQ(ip->GetRootNode()->NumberOfChildren(), 0);
        // With false no default renderer is made, so null shows that the refused settings did not
        // install one.
        EXPECT_EQ(ip->GetRenderer(RS_Production, false), nullptr);
    }
}

// Objects are listed before nodes, yet their parameters may name nodes. Such parameters can be set
// only once the nodes exist, which this covers for a single reference and for a list.
TEST_F(HostSceneTest, NodeParametersNameNodesMadeAfterTheObjects) {
    // The holder comes first and names nodes made later, one of them twice.
    const std::string json = R"({"objects": [
            {"name": "holder", "class": "Good Holder", "parameters": {"watched": "second", "crowd": ["first", "second"]}},
            {"name": "box", "class": "Editable Mesh"}],
        "nodes": [{"name": "first", "object": "box"}, {"name": "second", "object": "box"}]})";
    ASSERT_EQ(MaxHost::buildSceneFromJson(json, ip->GetDllDir().ClassDir(), scene), "");
    // The holder is the first object of the description and so the first root of the scene.
    IParamBlock2* block = scene.roots()[0]->GetParamBlock(0);
    ASSERT_NE(block, nullptr);
    INode* const first = ip->GetRootNode()->GetChildNode(0);
    INode* const second = ip->GetRootNode()->GetChildNode(1);
    // Ids 9 and 10 are the holder's "watched" and "crowd" parameters.
    EXPECT_EQ(block->GetReferenceTarget(9), second);
    ASSERT_EQ(block->Count(10), 2);
    // The last argument is the place in the list, which has to keep the order of the names in the
    // description.
    EXPECT_EQ(block->GetReferenceTarget(10, 0, 0), first);
    EXPECT_EQ(block->GetReferenceTarget(10, 0, 1), second);
}

// The first node sets channel and dilations and leaves out "enabled"; the second does the reverse.
// Together they show each given value and each default.
TEST_F(HostSceneTest, ABakeSetUpGivesTheNodeItsBakeSettingsAndTheRenderItsType) {
    const std::string json = R"({"objects": [{"name": "box", "class": "Editable Mesh"}],
        "nodes": [{"object": "box", "selected": true, "bake": {"channel": 3, "dilations": 5}},
                  {"object": "box", "bake": {"enabled": false}}],
        "render": {"type": 7}})";
    // The render type is kept by the interface and outlasts the scene, so the old value is noted
    // here and put back at the end.
    const int typeBefore = ip->GetRendType();
    ASSERT_EQ(MaxHost::buildSceneFromJson(json, ip->GetDllDir().ClassDir(), scene), "");
    EXPECT_EQ(ip->GetRendType(), 7);
    // One row per node. The first has bake enabled without asking for it, and the second falls
    // back to channel 1 and 2 dilations.
    const struct {
        BOOL enabled;
        int channel;
        int dilations;
    } expected[] = {{TRUE, 3, 5}, {FALSE, 1, 2}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // GetInterface returns a general base pointer, so the cast relies on the id asked for; the
        // null check has to come before any use.
        auto* bake = static_cast<INodeBakeProperties*>(
            ip->GetRootNode()->GetChildNode(i)->GetInterface(NODE_BAKE_PROPERTIES_INTERFACE));
        ASSERT_NE(bake, nullptr);
        EXPECT_EQ(bake->GetBakeEnabled(), expected[i].enabled);
        EXPECT_EQ(bake->GetBakeMapChannel(), expected[i].channel) << "1 unless given";
        EXPECT_EQ(bake->GetNDilations(), expected[i].dilations) << "2 unless given";
        EXPECT_EQ(bake->GetnBakeElements(), 0);
    }
    ip->SetRendType(typeBefore);
}

// These cases give the whole description, since the faults lie in objects, nodes and render
// settings alike. Several name something that exists but is of the wrong kind, such as a material
// used as a modifier, a shadow type or a bake element. The numbers are the first ones past their
// range: channel 100 where 99 is the highest, and type 10 where 9 is.
TEST_F(HostSceneTest, FaultyNodeParametersModifiersAndShadowTypesAreRefusedAndLeaveNothingBehind) {
    const struct {
        std::string json;
        std::string error;
    } cases[] = {
        {R"({"objects": [{"class": "Good Holder", "parameters": {"watched": "nobody"}}], "nodes": [{"name": "a"}]})",
         "object 1: parameter \"watched\" needs the name of a node of the description, or null that its block "
         "accepts"},
        // A node parameter names a node, never another object of the description.
        {R"({"objects": [{"name": "h", "class": "Good Holder"}, {"class": "Good Holder", "parameters": {"watched": "h"}}]})",
         "object 2: parameter \"watched\" needs the name of a node of the description, or null that its block "
         "accepts"},
        {R"({"objects": [{"name": "box", "class": "Editable Mesh"}, {"name": "red", "class": "Standard"}],
             "nodes": [{"object": "box", "modifiers": ["red"]}]})",
         "node 1: \"modifiers\" names red, which is no modifier of the description"},
        {R"({"objects": [{"name": "box", "class": "Editable Mesh"}], "nodes": [{"object": "box", "modifiers": "box"}]})",
         "node 1: \"modifiers\" is not a list of names"},
        {R"({"objects": [{"name": "red", "class": "Standard", "shadowGenerator": "red"}]})",
         "object 1: \"shadowGenerator\" needs a standard light"},
        {R"({"objects": [{"name": "red", "class": "Standard"}, {"class": "Omni", "shadowGenerator": "red"}]})",
         "object 2: \"shadowGenerator\" names no shadow type of the description"},
        {R"({"objects": [{"name": "red", "class": "Standard"}], "nodes": [{"bake": {"elements": ["red"]}}]})",
         "node 1: \"bake\": \"elements\" names red, which is no bake element of the description"},
        {R"({"objects": [], "nodes": [{"bake": {"channel": 100}}]})",
         "node 1: \"bake\": \"channel\" is not a whole number from 0 to 99"},
        {R"({"objects": [], "nodes": [{"bake": true}]})", "node 1: \"bake\" is not a JSON object"},
        {R"({"objects": [], "nodes": [{}], "render": {"type": 10}})", "render: \"type\" is not a render type from 0 to 9"},
    };
    // The root is created on request and then stays, so it must exist before the count is taken.
    ip->GetRootNode();
    const long liveWithRoot = Animatable::LiveCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(MaxHost::buildSceneFromJson(c.json, ip->GetDllDir().ClassDir(), scene), c.error);
        EXPECT_EQ(ip->GetRootNode()->NumberOfChildren(), 0);
        EXPECT_TRUE(scene.roots().empty());
        // Also covers objects made before the fault was found, such as the box and the material
        // that are complete when the node is refused.
        EXPECT_EQ(Animatable::LiveCount(), liveWithRoot) << "a refused description leaves nothing behind";
    }
}

} // namespace

// Lights and cameras take their values under script names such as "multiplier" and "fov". The name
// matches whatever its case: "RGB" is accepted here, and "rgb" is recognised in the refusals
// below.
TEST_F(HostSceneTest, StandardLightsAndCamerasTakeTheirPropertiesByScriptName) {
    // Filled by the build with the objects under the names the description gives them, so the test
    // need not rely on their order.
    MaxHost::NamedObjects named;
    ASSERT_EQ(MaxHost::buildSceneFromJson(R"({"objects": [
                  {"name": "lamp", "class": "Target Spot", "parameters": {"multiplier": 2.5, "RGB": [0.25, 0.5, 1]}},
                  {"name": "view", "class": "Free", "parameters": {"fov": 0.5}}]})",
                                          ip->GetDllDir().ClassDir(), scene, &named),
              "");
    // The cast doubles as a check of the class: a null result means that the name led to something
    // other than a light.
    auto* lamp = dynamic_cast<GenLight*>(named.at("lamp"));
    auto* view = dynamic_cast<GenCamera*>(named.at("view"));
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(lamp->GetIntensity(0), 2.5f);
    // The numbers 0.25, 0.5 and 1 are exact in binary, so the colour can be compared without a
    // tolerance.
    EXPECT_EQ(lamp->GetRGBColor(0), Point3(0.25f, 0.5f, 1.f));
    EXPECT_FLOAT_EQ(view->GetFOV(0), 0.5f);

    // A value of the wrong form and a name the class does not have give different errors. A list
    // with one number is not taken as a number, and a well-formed colour is still refused on a
    // camera.
    const struct {
        std::string object;
        std::string error;
    } refused[] = {
        {R"({"class": "Omni", "parameters": {"multiplier": "bright"}})", "parameter \"multiplier\" needs a number"},
        {R"({"class": "Omni", "parameters": {"rgb": [1, 1]}})", "parameter \"rgb\" needs three numbers"},
        {R"({"class": "Free", "parameters": {"fov": [1]}})", "parameter \"fov\" needs a number"},
        // A camera has no colour, a light no field of view.
        {R"({"class": "Free", "parameters": {"rgb": [1, 1, 1]}})", "its class has no parameter \"rgb\""},
        {R"({"class": "Omni", "parameters": {"fov": 1}})", "its class has no parameter \"fov\""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.object);
        // Each object stands alone in its description, so the error names it as object 1, and it
        // repeats the parameter's name as it was written.
        EXPECT_EQ(MaxHost::buildSceneFromJson("{\"objects\": [" + c.object + "]}", ip->GetDllDir().ClassDir(), scene),
                  "object 1: " + c.error);
    }
}
