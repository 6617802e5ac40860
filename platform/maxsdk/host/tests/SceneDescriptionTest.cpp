/*
 * Builds scenes from JSON with `buildSceneFromJson` and checks the objects, their shared
 * references, their parameters and the error texts. The fixture loads one plug-in into a `DllDir`
 * of its own, whose class directory supplies the classes, and the tests build into the fixture's
 * scene. Objects must be gone before the plug-in that holds their code is unloaded, so the scene
 * is cleared first. The last test runs the whole host on files instead, and for that it takes the
 * fixture down early.
 */
#include "SceneDescription.h"
#include "HostTestSupport.h"

#include <iparamb2.h>
#include <maxsdk/DllDir.h>
#include <maxsdk/SceneText.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace HostTest;

namespace {

const std::string EXAMPLE = std::string(MAXHOST_EXAMPLES) + "/shared-leaf.json";

/// The good test plug-in loaded into a directory of its own, shut down as the host does.
class SceneDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dlls.loadDll(MaxStandIn::fromUtf8(pluginFolder("mixed") + "/Good.dlr")).loaded());
        // Counted after loading, so whatever the plug-in itself created is included and later
        // differences come from the scene alone.
        liveBefore = Animatable::LiveCount();
    }
    // Runs twice in the last test, once by hand and once by the framework, so every step must also
    // work on an empty scene and an empty directory.
    void TearDown() override {
        // The destructors of the objects are code in the plug-in file, so they have to run before
        // `unloadAll`.
        scene.clear();
        // Sent while the plug-in is still loaded, or it could not hear of the shutdown.
        BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN);
        EXPECT_TRUE(dlls.unloadAll().empty());
    }

    // Declared before `scene` on purpose or not, the order matters: members are destroyed in
    // reverse, so the scene goes while the directory still exists.
    DllDir dlls;
    MaxStandIn::Scene scene;
    long liveBefore = 0;
};

TEST_F(SceneDescriptionTest, BuildsTheExampleByNameAndIdWithSharedReferences) {
    ASSERT_EQ(MaxHost::buildSceneFromJson(readText(EXAMPLE), dlls.ClassDir(), scene), "");
    const std::vector<ReferenceTarget*> roots = scene.roots();
    ASSERT_EQ(roots.size(), 3u);
    ReferenceTarget* leaf = roots[0];
    EXPECT_EQ(leaf->SuperClassID(), TEXMAP_CLASS_ID);
    // These checks compare pointers: the holders must refer to the very same leaf, not to equal
    // copies of it.
    EXPECT_EQ(roots[1]->GetReference(0), leaf);
    EXPECT_EQ(roots[2]->ClassID(), Class_ID(0x7E570001, 1));
    EXPECT_EQ(roots[2]->GetReference(0), leaf);
    EXPECT_EQ(roots[2]->GetReference(1), roots[1]);
    EXPECT_EQ(roots[1]->GetReference(1), nullptr);

    // The block belongs to its object and is not deleted here. The numbers passed to its getters
    // below are parameter ids, not positions in a list.
    IParamBlock2* block = roots[1]->GetParamBlock(0);
    ASSERT_NE(block, nullptr);
    EXPECT_FLOAT_EQ(block->GetFloat(1), 2.5f);
    EXPECT_EQ(block->GetInt(2), 4);
    EXPECT_EQ(block->GetInt(3), TRUE);
    EXPECT_STREQ(block->GetStr(4), L"from the example");
    EXPECT_FLOAT_EQ(block->GetColor(5).g, 0.5f);
    EXPECT_FLOAT_EQ(block->GetPoint3(6).z, 10.f);
    EXPECT_EQ(block->GetReferenceTarget(7), leaf);
    // Fatal, because the next line reads entry 1, which exists only if there are two.
    ASSERT_EQ(block->Count(8), 2);
    // The arguments are the parameter id, the time and the index in the list, so this reads the
    // second weight at time 0.
    EXPECT_FLOAT_EQ(block->GetFloat(8, 0, 1), 1.f);
    EXPECT_FLOAT_EQ(roots[2]->GetParamBlock(0)->GetFloat(1), 1.f) << "parameters not given keep their defaults";
}

// Objects are numbered from 1 in the errors, while reference slots keep the number written in the
// JSON, counted from 0. A reference may name a later object: in the last case "a" refers to "b"
// without complaint, and only the way back from "b" to "a" closes the loop, so object 2 is
// reported.
TEST_F(SceneDescriptionTest, FaultyDescriptionsAreRefusedAndLeaveNothingBehind) {
    // The limits are tried one step too far: 4294967296 is 2^32, the first value beyond 32 bits,
    // and slot 3 is the first beyond a class with three. The number 3088 is 0xC10, which is how
    // the error prints it. JSON positions count from 1: the first text has 13 characters, so its
    // end is column 14. The number 1E400 is well-formed but too large for a double, and its error
    // carries no position.
    const struct {
        const char* json;
        std::string error;
    } cases[] = {
        {"{\"objects\": [", "the scene description is not valid JSON at line 1, column 14: syntax error while parsing "
                            "value - unexpected end of input; expected '[', '{', or a literal"},
        {"{\n  \"objects\": [\n    {\"class\": }\n  ]\n}",
         "the scene description is not valid JSON at line 3, column 15: syntax error while parsing value - unexpected "
         "'}'; expected '[', '{', or a literal"},
        {"{\"objects\": [1E400]}", "the scene description is not valid JSON: number overflow parsing '1E400'"},
        {"[]", "the scene description has no \"objects\" list"},
        {"{\"objects\": {}}", "the scene description has no \"objects\" list"},
        {"{\"objects\": [1]}", "object 1 is not a JSON object"},
        {"{\"objects\": [{}]}", "object 1: it names no class (\"class\" or \"classId\")"},
        {"{\"objects\": [{\"class\": 5}]}", "object 1: \"class\" is not a text"},
        {"{\"objects\": [{\"class\": \"Good Leaf\"}, {\"class\": \"Nope\"}]}",
         "object 2: no class named \"Nope\" is registered"},
        {"{\"objects\": [{\"class\": \"Good Leaf\", \"superClass\": \"0xC00\"}]}",
         "object 1: no class named \"Good Leaf\" is registered"},
        {"{\"objects\": [{\"class\": \"Good Leaf\", \"superClass\": 4294967296}]}",
         "object 1: \"superClass\" is not a 32-bit id"},
        {"{\"objects\": [{\"classId\": [1, 2]}]}", "object 1: \"classId\" needs \"superClass\""},
        {"{\"objects\": [{\"classId\": [\"0x7E570001\", \"0xZZ\"], \"superClass\": 3088}]}",
         "object 1: \"classId\" is not two 32-bit ids"},
        {"{\"objects\": [{\"classId\": [1], \"superClass\": 3088}]}", "object 1: \"classId\" is not two 32-bit ids"},
        {"{\"objects\": [{\"classId\": [1, 2], \"superClass\": 3088}]}",
         "object 1: no class with super class 0xC10 and Class_ID (0x1, 0x2) is registered"},
        {"{\"objects\": [{\"name\": \"a\", \"class\": \"Good Leaf\"}, {\"name\": \"a\", \"class\": \"Good Leaf\"}]}",
         "object 2: \"name\" is not a text or names an earlier object"},
        {"{\"objects\": [{\"class\": \"Good Holder\", \"references\": {\"0\": \"missing\"}}]}",
         "object 1: reference 0 names no object of the description"},
        {"{\"objects\": [{\"name\": \"a\", \"class\": \"Good Leaf\"},"
         " {\"class\": \"Good Holder\", \"references\": {\"3\": \"a\"}}]}",
         "object 2: reference \"3\" is not a slot of its class (it has 3)"},
        {"{\"objects\": [{\"name\": \"a\", \"class\": \"Good Leaf\"},"
         " {\"class\": \"Good Holder\", \"references\": {\"0x\": \"a\"}}]}",
         "object 2: reference \"0x\" is not a slot of its class (it has 3)"},
        {"{\"objects\": [{\"class\": \"Good Holder\", \"references\": [\"a\"]}]}",
         "object 1: \"references\" is not an object of slot numbers"},
        {"{\"objects\": [{\"class\": \"Good Holder\", \"parameters\": [1]}]}",
         "object 1: \"parameters\" is not an object of parameter names"},
        {"{\"objects\": [{\"class\": \"Good Leaf\", \"parameters\": {\"size\": 1}}]}",
         "object 1: its class has no parameter \"size\""},
        {"{\"objects\": [{\"class\": \"Good Holder\", \"parameters\": {\"count\": 1.5}}]}",
         "object 1: parameter \"count\" needs a whole number that its block accepts"},
        {"{\"objects\": [{\"class\": \"Good Holder\", \"parameters\": {\"enabled\": 1}}]}",
         "object 1: parameter \"enabled\" needs true or false that its block accepts"},
        {"{\"objects\": [{\"class\": \"Good Holder\", \"parameters\": {\"tint\": [1, 2]}}]}",
         "object 1: parameter \"tint\" needs three numbers that its block accepts"},
        {"{\"objects\": [{\"class\": \"Good Holder\", \"parameters\": {\"label\": 3}}]}",
         "object 1: parameter \"label\" needs a text that its block accepts"},
        {"{\"objects\": [{\"class\": \"Good Holder\", \"parameters\": {\"weights\": [1, \"x\"]}}]}",
         "object 1: parameter \"weights\" needs a list of a number that its block accepts"},
        {"{\"objects\": [{\"class\": \"Good Holder\", \"parameters\": {\"map\": \"nobody\"}}]}",
         "object 1: parameter \"map\" needs the name of an object of the description, or null that its block "
         "accepts"},
        // Change messages would run round a loop for ever.
        {"{\"objects\": [{\"name\": \"h\", \"class\": \"Good Holder\", \"parameters\": {\"map\": \"h\"}}]}",
         "object 1: parameter \"map\" would close a loop of references"},
        {"{\"objects\": [{\"name\": \"h\", \"class\": \"Good Holder\", \"references\": {\"1\": \"h\"}}]}",
         "object 1: reference 1 would close a loop of references"},
        {"{\"objects\": [{\"name\": \"a\", \"class\": \"Good Holder\", \"references\": {\"0\": \"b\"}},"
         " {\"name\": \"b\", \"class\": \"Good Holder\", \"references\": {\"0\": \"a\"}}]}",
         "object 2: reference 0 would close a loop of references"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // All cases build into the same scene, so anything left by one would disturb the next.
        EXPECT_EQ(MaxHost::buildSceneFromJson(c.json, dlls.ClassDir(), scene), c.error);
        // Matters most where an earlier object was fine, as with "Good Leaf" before "Nope": a
        // failure must not leave half a scene.
        EXPECT_TRUE(scene.roots().empty());
        // Also finds objects that are no longer in the scene but were never deleted, which the
        // check of the roots cannot see.
        EXPECT_EQ(Animatable::LiveCount(), liveBefore) << "what was made is deleted again";
    }
}

TEST_F(SceneDescriptionTest, TheHostBuildsDescriptionsAndSavedScenes) {
    ASSERT_EQ(MaxHost::buildSceneFromJson(readText(EXAMPLE), dlls.ClassDir(), scene), "");
    // The saved bytes give the host a second kind of input with the same content as the JSON
    // example.
    const MaxStandIn::SceneSaveResult saved = scene.save();
    ASSERT_EQ(saved.error, L"");
    const std::string savedPath = ::testing::TempDir() + "/shared-leaf.vscene";
    // Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
    // statement, before the host opens the file.
    std::ofstream(savedPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.bytes.data()), std::streamsize(saved.bytes.size()));
    // The host loads the plug-in itself: the fixture's copy goes first, as a host's shutdown would take it.
    TearDown();

    // From here on the fixture's scene and directory are empty, so only the host's own output is
    // checked. Both files must give the same summary, which shows that the three objects survive
    // saving and loading.
    for (const std::string& file : {EXAMPLE, savedPath}) {
        SCOPED_TRACE(file);
        const HostRun built = runHost({"--plugins", pluginFolder("mixed"), "--scene", file});
        EXPECT_EQ(built.code, 0) << built.err;
        EXPECT_EQ(built.out, "scene\t3 objects\t0 nodes\n");
    }
    // A scene that cannot be read is named with the system's reason.
    const struct {
        std::string path;
        std::string reason;
    } unreadable[] = {
        {savedPath + ".missing", "Cannot open \"" + savedPath + ".missing\": " + std::strerror(ENOENT) + "."},
        {::testing::TempDir(), "Cannot read \"" + ::testing::TempDir() + "\": it is not a regular file."},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.path);
        const HostRun missing = runHost({"--plugins", pluginFolder("mixed"), "--scene", c.path});
        EXPECT_EQ(missing.code, 1);
        // The whole error output is compared, so no second message may follow the first.
        EXPECT_EQ(missing.err, "maxhost: cannot read the scene \"" + c.path + "\": " + c.reason + "\n");
    }
    // The loops above use EXPECT, which carries on after a failure, so the file is removed even
    // when a check in them fails.
    std::filesystem::remove(savedPath);
}

} // namespace
