/*
 * Saves small scenes to bytes, loads them back and checks what came through: names, values, shared
 * references, callback order, warnings and error texts. The objects come from descriptors
 * registered in a class directory that belongs to the fixture, and handWrittenScene builds byte
 * streams by hand for the cases that a normal save would not give. The notification handler and
 * the objects' post-load callbacks write to logs kept in function-local statics, so SetUp has to
 * empty both before a test starts. Leaked or wrongly deleted objects show up as differences in
 * Animatable::LiveCount, measured against a baseline that already includes one scene.
 */
#include "SceneTestClasses.h"

#include <maxsdk/DllDir.h>
#include <maxsdk/Notify.h>
#include <maxsdk/Scene.h>
#include <maxsdk/SceneFile.h>

#include <gtest/gtest.h>

using MaxStandIn::Scene;
using namespace SceneTest;

namespace {

// The handler is registered with a null parameter and knows no fixture, so its log has to be
// reachable from a plain function.
std::vector<int>& broadcastLog() {
    static std::vector<int> log;
    return log;
}

void recordBroadcast(void*, NotifyInfo* info) {
    broadcastLog().push_back(info->intcode);
}

/// Two classes in a directory of their own; records the file broadcasts while it lives.
class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        classes.addClass(&holderDesc);
        classes.addClass(&leafDesc);
        for (const int code : {NOTIFY_FILE_PRE_OPEN, NOTIFY_FILE_POST_OPEN, NOTIFY_FILE_PRE_SAVE}) {
            RegisterNotification(recordBroadcast, nullptr, code);
        }
        broadcastLog().clear();
        postLoadLog().clear();
        // The scene the tests load into is an animatable too.
        liveBefore = Animatable::LiveCount() + 1;
    }
    void TearDown() override {
        // The codes must match the ones registered in SetUp, or a handler would stay behind and go
        // on recording during later tests.
        for (const int code : {NOTIFY_FILE_PRE_OPEN, NOTIFY_FILE_POST_OPEN, NOTIFY_FILE_PRE_SAVE}) {
            UnRegisterNotification(recordBroadcast, nullptr, code);
        }
    }

    Item* holder(const wchar_t* name, int value) {
        // The new item has no owner yet. It is deleted with a scene once it is added as a root or
        // sits in a slot of an object there.
        Item* item = holderDesc.make();
        item->name = name;
        item->value = value;
        return item;
    }
    Item* leaf(const wchar_t* name, int value) {
        Item* item = leafDesc.make();
        item->name = name;
        item->value = value;
        return item;
    }

    /// Two roots that share a leaf: first -> (shared, own), second -> (shared, none).
    void buildSharedGraph(Scene& scene) {
        // Gives four objects: two holders with two slots each and two leaves. The second holder's
        // slot 1 stays null, so an empty slot has to survive the file too.
        Item* shared = leaf(L"shared", 7);
        Item* first = holder(L"first", 1);
        Item* second = holder(L"second", 2);
        first->ReplaceReference(0, shared);
        first->ReplaceReference(1, leaf(L"own", 8));
        second->ReplaceReference(0, shared);
        scene.add(first);
        scene.add(second);
    }

    std::vector<std::uint8_t> saved(Scene& scene) {
        MaxStandIn::SceneSaveResult result = scene.save();
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
        // After a failed save the bytes are still returned and the test goes on.
        EXPECT_EQ(result.error, L"");
        return result.bytes;
    }

    ItemDesc holderDesc{Class_ID(0x5CE1, 1), 2, L"Holder"};
    ItemDesc leafDesc{Class_ID(0x5CE1, 2), 0, L"Leaf"};
    // Declared after the two descriptors whose addresses it is given, so it is destroyed before
    // them.
    ClassDirectory classes;
    // One above the count found in SetUp. With no scene alive the count is liveBefore - 1, with an
    // empty scene it is liveBefore, and a scene holding four objects gives liveBefore + 4.
    long liveBefore = 0;
};

// The cast is unchecked, so the target must really be an Item. A BlockOwner has the same super
// class but needs its own cast.
Item* item(ReferenceTarget* target) {
    return static_cast<Item*>(target);
}

TEST_F(SceneFileTest, RoundTripKeepsValuesAndSharedTargets) {
    std::vector<std::uint8_t> bytes;
    {
        Scene original;
        buildSharedGraph(original);
        bytes = saved(original);
    }
    EXPECT_EQ(broadcastLog(), std::vector<int>{NOTIFY_FILE_PRE_SAVE});
    EXPECT_EQ(Animatable::LiveCount(), liveBefore - 1) << "releasing the scene deletes its objects";

    Scene loaded;
    ASSERT_EQ(loaded.load(bytes, classes), L"");
    EXPECT_TRUE(loaded.loadWarnings().empty());
    const std::vector<ReferenceTarget*> roots = loaded.roots();
    ASSERT_EQ(roots.size(), 2u);
    Item* first = item(roots[0]);
    Item* second = item(roots[1]);
    EXPECT_EQ(first->name, L"first");
    EXPECT_EQ(first->value, 1);
    EXPECT_EQ(first->ClassID(), holderDesc.ClassID());
    EXPECT_EQ(second->name, L"second");
    ASSERT_NE(first->GetReference(0), nullptr);
    EXPECT_EQ(first->GetReference(0), second->GetReference(0)) << "the shared leaf is loaded once";
    EXPECT_EQ(item(first->GetReference(0))->value, 7);
    // Both holders must be counted as dependents of the one leaf, which shows that the links were
    // really made and not just the pointers stored.
    EXPECT_EQ(item(first->GetReference(0))->NumDependents(), 2);
    EXPECT_EQ(item(first->GetReference(1))->name, L"own");
    EXPECT_EQ(second->GetReference(1), nullptr);
    EXPECT_EQ(Animatable::LiveCount(), liveBefore + 4);

    // Comparing bytes also pins down the order of objects and roots, and rules out anything in the
    // file that varies from one save to the next.
    EXPECT_EQ(saved(loaded), bytes) << "saving the loaded scene writes the same file";
}

TEST_F(SceneFileTest, OpenBroadcastsAroundPostLoadCallbacksInPriorityOrder) {
    std::vector<std::uint8_t> bytes;
    {
        Scene original;
        // The first pair is spelled out so that the list's element type can be deduced; the braced
        // entries then convert to it.
        for (const auto& [name, priority] : {std::pair{L"late", 9}, {L"early", 1}, {L"default", 5}, {L"also 5", 5}}) {
            Item* made = leaf(name, 0);
            made->postLoadPriority = priority;
            original.add(made);
        }
        bytes = saved(original);
    }
    // The save above has logged its pre-save broadcast, which must not count among those of the
    // load.
    broadcastLog().clear();

    // The callbacks must run after every object is loaded and linked, before the post-open broadcast.
    const NOTIFYPROC postOpen = [](void*, NotifyInfo*) { postLoadLog().push_back(L"post-open"); };
    // This handler writes to the same log as the object callbacks, so a single comparison shows
    // both their order and that the broadcast follows them.
    RegisterNotification(postOpen, nullptr, NOTIFY_FILE_POST_OPEN);
    Scene loaded;
    ASSERT_EQ(loaded.load(bytes, classes), L"");
    UnRegisterNotification(postOpen, nullptr, NOTIFY_FILE_POST_OPEN);
    // Lower priorities run first: 1, 5, 5, 9. The two fives keep the order in which their objects
    // were added, so "default" precedes "also 5".
    EXPECT_EQ(postLoadLog(), (std::vector<std::wstring>{L"early", L"default", L"also 5", L"late", L"post-open"}));
    EXPECT_EQ(broadcastLog(), (std::vector<int>{NOTIFY_FILE_PRE_OPEN, NOTIFY_FILE_POST_OPEN}));
}

TEST_F(SceneFileTest, ObjectsOfMissingClassesAreLeftOutWithAWarning) {
    std::vector<std::uint8_t> bytes;
    {
        Scene original;
        buildSharedGraph(original);
        original.add(leaf(L"extra root", 3));
        bytes = saved(original);
    }
    // The class goes away only after the save, so the file holds three leaves ("shared", "own" and
    // "extra root") that can no longer be made.
    classes.removeClass(&leafDesc);
    Scene loaded;
    ASSERT_EQ(loaded.load(bytes, classes), L"");
    ASSERT_EQ(loaded.loadWarnings().size(), 1u) << "one warning per missing class";
    EXPECT_NE(loaded.loadWarnings()[0].find(L"Class_ID (0x5CE1, 0x2)"), std::wstring::npos);
    const std::vector<ReferenceTarget*> roots = loaded.roots();
    // The leaf that was a root leaves no null entry behind: three roots were saved and two come
    // back.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetReference(0), nullptr);
    EXPECT_EQ(roots[0]->GetReference(1), nullptr);
    // The scene is in the baseline already, so the two stands for the holders.
    EXPECT_EQ(Animatable::LiveCount(), liveBefore + 2);
}

/// Writes a one-object scene by hand (a leaf unless told), with an unknown chunk at the level given.
enum class UnknownAt { Nowhere, TopLevel, InObjects, InObject };

// The stream is a HEADER chunk, then OBJECTS with one OBJECT (CLASS, DATA, REFS), then ROOTS.
// Entries in refs and roots are object indices, with -1 for none, and the only object has index 0.
// A classPartB of 2 selects the leaf class and 1 the holder class, matching the fixture's
// descriptors.
std::vector<std::uint8_t> handWrittenScene(const UnknownAt where, std::vector<std::int32_t> refs = {},
                                           std::vector<std::int32_t> roots = {0}, const std::uint32_t classPartB = 2) {
    namespace Chunk = MaxStandIn::SceneChunk;
    MaxStandIn::ChunkWriter out;
    const auto unknown = [&] {
        out.BeginChunk(0x7777);
        const std::uint32_t junk[3] = {1, 2, 3};
        out.Write(junk, sizeof(junk), nullptr);
        out.EndChunk();
    };
    // Writes a count followed by that many 32-bit values: {0, -1} becomes 2, 0, -1, which is 12
    // bytes. An empty list is just the count 0.
    const auto numbers = [&](const USHORT id, std::vector<std::int32_t> values) {
        out.BeginChunk(id);
        const auto count = std::int32_t(values.size());
        out.Write(&count, sizeof(count), nullptr);
        out.Write(values.data(), ULONG(values.size() * sizeof(std::int32_t)), nullptr);
        out.EndChunk();
    };
    out.BeginChunk(Chunk::HEADER);
    out.Write(&Chunk::FORMAT_VERSION, sizeof(Chunk::FORMAT_VERSION), nullptr);
    out.EndChunk();
    if (where == UnknownAt::TopLevel) {
        unknown();
    }
    out.BeginChunk(Chunk::OBJECTS);
    if (where == UnknownAt::InObjects) {
        unknown();
    }
    out.BeginChunk(Chunk::OBJECT);
    out.BeginChunk(Chunk::CLASS);
    // The super class comes first, then the two halves of the Class_ID; together they must match a
    // registered descriptor for the object to be made.
    const std::uint32_t cls[3] = {Item::SUPER_CLASS, 0x5CE1, classPartB};
    out.Write(cls, sizeof(cls), nullptr);
    out.EndChunk();
    if (where == UnknownAt::InObject) {
        unknown();
    }
    out.BeginChunk(Chunk::DATA);
    out.BeginChunk(VALUE_CHUNK);
    // Laid out as Item::Load reads it: the value 42, then the post-load priority. The -1 keeps the
    // object from registering a callback. No name chunk is written, so the name stays empty.
    const std::int32_t data[2] = {42, -1};
    out.Write(data, sizeof(data), nullptr);
    out.EndChunk();
    out.EndChunk();
    numbers(Chunk::REFS, std::move(refs));
    out.EndChunk();
    out.EndChunk();
    numbers(Chunk::ROOTS, std::move(roots));
    return out.bytes();
}

TEST_F(SceneFileTest, UnknownChunksAreSkippedAtEveryLevel) {
    for (const UnknownAt where : {UnknownAt::TopLevel, UnknownAt::InObjects, UnknownAt::InObject}) {
        SCOPED_TRACE(int(where));
        Scene loaded;
        ASSERT_EQ(loaded.load(handWrittenScene(where), classes), L"");
        ASSERT_EQ(loaded.roots().size(), 1u);
        // Getting 42 shows that the reader found its place again after the unknown chunk and did
        // not take the junk for data.
        EXPECT_EQ(item(loaded.roots()[0])->value, 42);
    }
}

TEST_F(SceneFileTest, ObjectsNothingRefersToAreDeleted) {
    // Object 0 is no root (-1 names none), and a leaf has no slot for the reference it is given.
    Scene loaded;
    // An unusable reference is dropped without an error here, because index 0 does exist. The
    // count falls back to the scene alone, so the unreferenced leaf is gone.
    ASSERT_EQ(loaded.load(handWrittenScene(UnknownAt::Nowhere, {0}, {-1}), classes), L"");
    EXPECT_TRUE(loaded.roots().empty());
    EXPECT_EQ(Animatable::LiveCount(), liveBefore);
}

TEST_F(SceneFileTest, DamagedFilesAreRefusedAndChangeNothing) {
    std::vector<std::uint8_t> good;
    {
        Scene original;
        buildSharedGraph(original);
        good = saved(original);
    }
    // The roots are written last, so dropping 2 bytes cuts into them, while dropping half of the
    // file ends it among the objects.
    const auto truncated = [&](size_t drop) {
        return std::vector<std::uint8_t>(good.begin(), good.end() - long(drop));
    };
    std::vector<std::uint8_t> newer = good;
    // Offset 6 lies within the version number in the 10-byte header chunk, so the load sees format
    // 2 and must say so.
    newer[6] = 2;
    std::vector<std::uint8_t> notScene = handWrittenScene(UnknownAt::TopLevel);
    notScene.erase(notScene.begin(), notScene.begin() + 10); // drop the header chunk

    // The handwritten streams hold a single object, so 0 and -1 are the valid indices and 99, -2
    // and a root of 1 are not. In the loop case a holder's slot 0 names object 0, the holder
    // itself.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::wstring error;
    } cases[] = {
        {"empty", {}, L"The file is not a scene file."},
        {"no header first", notScene, L"The file is not a scene file."},
        {"cut inside the roots", truncated(2), L"The scene file is damaged."},
        {"cut inside the objects", truncated(good.size() / 2), L"The scene file is damaged."},
        {"reference out of range", handWrittenScene(UnknownAt::Nowhere, {99}), L"The scene file is damaged."},
        {"reference below -1", handWrittenScene(UnknownAt::Nowhere, {-2}), L"The scene file is damaged."},
        {"root out of range", handWrittenScene(UnknownAt::Nowhere, {}, {1}), L"The scene file is damaged."},
        {"holder referring to itself", handWrittenScene(UnknownAt::Nowhere, {0, -1}, {0}, 1),
         L"The scene file is damaged: its references form a loop."},
        {"newer format", newer, L"The scene file was written by a newer version (format 2)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        // The scene is not empty beforehand, so a refused load has something to damage: this root
        // must still be there afterwards.
        scene.add(leaf(L"kept", 5));
        // Taken after the leaf is added, so objects made by the failing load are the only ones
        // that could raise it.
        const long live = Animatable::LiveCount();
        EXPECT_EQ(scene.load(c.bytes, classes), c.error);
        ASSERT_EQ(scene.roots().size(), 1u);
        EXPECT_EQ(item(scene.roots()[0])->name, L"kept");
        EXPECT_EQ(Animatable::LiveCount(), live) << "what was read is deleted again";
    }
}

TEST_F(SceneFileTest, AnObjectThatCannotBeReadFailsTheLoad) {
    std::vector<std::uint8_t> bytes;
    {
        Scene original;
        buildSharedGraph(original);
        bytes = saved(original);
    }
    // Set after the save, since the descriptor copies the flag into objects as it makes them:
    // those made by the load fail, and the saved ones were not affected.
    leafDesc.failLoad = true;
    Scene loaded;
    // The message has the descriptor's name, "Leaf". The save errors tested further down show
    // "Item", the name the object itself gives.
    EXPECT_EQ(loaded.load(bytes, classes), L"The object of class \"Leaf\" could not be read.");
    EXPECT_TRUE(loaded.roots().empty());
    EXPECT_EQ(Animatable::LiveCount(), liveBefore);
}

TEST_F(SceneFileTest, SaveFailsWhenAnObjectFailsOrLeavesAChunkOpen) {
    for (const bool leaveOpen : {false, true}) {
        Scene scene;
        buildSharedGraph(scene);
        // The failing object is a leaf inside the graph and not a root, so the error has to travel
        // up from a reference.
        Item* shared = item(scene.roots()[0]->GetReference(0));
        shared->failSave = !leaveOpen;
        // With this flag Item::Save still returns IO_OK and only skips its last EndChunk, so the
        // scene has to notice the imbalance by itself.
        shared->leaveChunkOpen = leaveOpen;
        const MaxStandIn::SceneSaveResult result = scene.save();
        EXPECT_EQ(result.error, leaveOpen
                                    ? L"The object of class \"Item\" could not be saved: it left its chunks unbalanced."
                                    : L"The object of class \"Item\" could not be saved.");
        // Nothing of a half-written file may be handed out, even when other objects were saved
        // without trouble.
        EXPECT_TRUE(result.bytes.empty());
    }
}

TEST_F(SceneFileTest, ParameterBlocksComeBackFromTheirDescriptorsWithValuesAndReferences) {
    // Local to the test while the directory belongs to the fixture, hence the removeClass at the
    // end, before the descriptor is destroyed.
    BlockOwnerDesc ownerDesc;
    classes.addClass(&ownerDesc);
    std::vector<std::uint8_t> bytes;
    {
        Scene original;
        auto* owner = static_cast<BlockOwner*>(ownerDesc.Create(FALSE));
        IParamBlock2* block = owner->GetParamBlock(0);
        ASSERT_NE(block, nullptr);
        block->SetValue(BlockOwnerDesc::pSize, 0, 4.25f);
        block->SetValue(BlockOwnerDesc::pLabel, 0, L"kept");
        // The cast makes the argument a ReferenceTarget pointer, in line with the TYPE_REFTARG the
        // descriptor declares for pMap.
        block->SetValue(BlockOwnerDesc::pMap, 0, static_cast<ReferenceTarget*>(leaf(L"map", 9)));
        const float weights[] = {0.5f, 0.25f};
        // The table starts with one entry, so appending two gives three, and 0.25 ends up at index
        // 2.
        block->Append(BlockOwnerDesc::pWeights, 2, weights);
        original.add(owner);
        bytes = saved(original);
    }

    Scene loaded;
    ASSERT_EQ(loaded.load(bytes, classes), L"");
    EXPECT_TRUE(loaded.loadWarnings().empty());
    ASSERT_EQ(loaded.roots().size(), 1u);
    auto* owner = static_cast<BlockOwner*>(loaded.roots()[0]);
    IParamBlock2* block = owner->GetParamBlock(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetDesc(), &ownerDesc.blockDesc);
    // The owner must be the loaded object, not the one from the original scene, which has been
    // deleted by now.
    EXPECT_EQ(block->GetOwner(), owner);
    EXPECT_FLOAT_EQ(block->GetFloat(BlockOwnerDesc::pSize), 4.25f);
    EXPECT_STREQ(block->GetStr(BlockOwnerDesc::pLabel), L"kept");
    ReferenceTarget* map = block->GetReferenceTarget(BlockOwnerDesc::pMap);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(item(map)->name, L"map");
    ASSERT_EQ(block->Count(BlockOwnerDesc::pWeights), 3);
    EXPECT_FLOAT_EQ(block->GetFloat(BlockOwnerDesc::pWeights, 0, 2), 0.25f);
    // The owner, its loaded block and the map: the block its constructor made is gone.
    EXPECT_EQ(Animatable::LiveCount(), liveBefore + 3);

    // The owner keeps a reference to ownerDesc, so the objects are released before the class is
    // taken out.
    loaded.clear();
    classes.removeClass(&ownerDesc);
}

TEST_F(SceneFileTest, ABlockWithoutItsDescriptorIsLeftOutWithAWarning) {
    BlockOwnerDesc ownerDesc;
    classes.addClass(&ownerDesc);
    std::vector<std::uint8_t> bytes;
    {
        Scene original;
        original.add(static_cast<BlockOwner*>(ownerDesc.Create(FALSE)));
        bytes = saved(original);
    }
    // The class itself stays registered, so the owner can still be made and stays a root; only the
    // description of its block is missing.
    ownerDesc.ClearParamBlockDescs();
    Scene loaded;
    ASSERT_EQ(loaded.load(bytes, classes), L"");
    ASSERT_EQ(loaded.loadWarnings().size(), 1u);
    EXPECT_EQ(loaded.loadWarnings()[0], L"A parameter block of super class 0x900, Class_ID (0x5CE1, 0x3) (block 0) has "
                                        L"no descriptor: it was left out.");
    ASSERT_EQ(loaded.roots().size(), 1u);
    loaded.clear();
    classes.removeClass(&ownerDesc);
}

} // namespace
