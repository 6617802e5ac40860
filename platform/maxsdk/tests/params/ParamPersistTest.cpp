/*
 * Saves blocks to chunks in memory, loads them into fresh blocks and compares the two. References
 * are not written as data: save() lists them by number, and load() puts them back once the block
 * has read its chunks. Values, defaults and versions are followed through descriptors that drop,
 * retype or retire parameters. The last test writes a damaged record by hand to check that the
 * load fails and the values stay. Extra blocks come from another(), whose owners are deleted in
 * TearDown ahead of the fixture's own.
 */
#include "ParamFixture.h"

using namespace ParamTest;

namespace {

constexpr USHORT OBJECT_CHUNK = 0x4000;

/// A block as the scene keeps it: its chunks, and its references by number.
struct Saved {
    std::vector<std::uint8_t> bytes;
    // Plain pointers that keep nothing alive; the block they came from must hold its targets until
    // load() has run. The position in the list is the reference number, and empty references stay
    // in it as null.
    std::vector<ReferenceTarget*> refs;
};

Saved save(IParamBlock2* block) {
    MaxStandIn::ChunkWriter writer;
    writer.BeginChunk(OBJECT_CHUNK);
    EXPECT_EQ(block->Save(&writer), IO_OK);
    writer.EndChunk();
    Saved saved{writer.bytes(), {}};
    for (int i = 0; i < block->NumRefs(); ++i) {
        saved.refs.push_back(block->GetReference(i));
    }
    return saved;
}

/// Loads into `block` and then puts the references back, as the scene reader does.
IOResult load(IParamBlock2* block, const Saved& saved) {
    MaxStandIn::ChunkReader reader(saved.bytes);
    // The object chunk has to be open before the block reads the parameter chunks inside it.
    if (reader.OpenChunk() != IO_OK) {
        return IO_ERROR;
    }
    const IOResult result = block->Load(&reader);
    reader.CloseChunk();
    // References follow the load because table lengths decide their numbers, and those lengths are
    // known only after the chunks are read. A failed load puts none back.
    for (int i = 0; i < int(saved.refs.size()) && result == IO_OK; ++i) {
        block->ReplaceReference(i, saved.refs[i]);
    }
    return result;
}

IParamBlock2PostLoadInfo* postLoadInfo(IParamBlock2* block) {
    // Without post-load information the interface pointer is null, and the cast passes the null
    // on.
    return dynamic_cast<IParamBlock2PostLoadInfo*>(block->GetInterface(IPARAMBLOCK2POSTLOADINFO_ID));
}

// Compares each member whatever the parameter's type, so a stray value in an unused member is
// noticed too. Floats must match exactly, since storing them should lose nothing. Reference and
// controller pointers must be the same objects, because load() hands the original targets to the
// second block.
void expectSameValues(IParamBlock2* a, IParamBlock2* b, const std::vector<ParamID>& ids) {
    for (const ParamID id : ids) {
        SCOPED_TRACE(id);
        // Stops here on unequal lengths, since the loop below would read past the end of the
        // shorter table.
        ASSERT_EQ(a->Count(id), b->Count(id));
        for (int tab = 0; tab < a->Count(id); ++tab) {
            const PB2Value& x = a->GetPB2Value(id, tab);
            const PB2Value& y = b->GetPB2Value(id, tab);
            EXPECT_EQ(x.f, y.f);
            EXPECT_EQ(x.i, y.i);
            EXPECT_EQ(x.p, y.p);
            EXPECT_EQ(x.p4, y.p4);
            EXPECT_EQ(x.s, y.s);
            EXPECT_EQ(x.r, y.r);
            EXPECT_EQ(x.control, y.control);
            EXPECT_EQ(x.flags, y.flags);
            // Bitmaps are separate objects in the two blocks, so presence and file name are
            // compared instead of the pointers.
            ASSERT_EQ(x.bm == nullptr, y.bm == nullptr);
            if (x.bm) {
                EXPECT_EQ(x.bm->fileName, y.bm->fileName);
            }
        }
    }
}

class ParamPersistTest : public ParamFixture {
protected:
    /// A second block of `blockDesc` held by its own owner.
    IParamBlock2* another(ParamBlockDesc2* blockDesc) {
        auto* holder = new Owner;
        holder->ReplaceReference(0, CreateParameterBlock2(blockDesc, holder));
        mOthers.push_back(holder);
        return holder->block();
    }
    // The other owners go first, while the fixture's descriptor, which many of their blocks use,
    // still exists.
    void TearDown() override {
        theHold.Reset();
        for (Owner* other : mOthers) {
            other->DeleteThis();
        }
        ParamFixture::TearDown();
    }
    /// Sets every parameter away from its default.
    void changeEverything() {
        pb->SetValue(pFloat, 0, 0.125f);
        pb->SetValue(pInt, 0, -4);
        pb->SetValue(pRgba, 0, Color(0.9f, 0.8f, 0.7f));
        pb->SetValue(pPoint3, 0, Point3(7.f, 8.f, 9.f));
        pb->SetValue(pBool, 0, FALSE);
        pb->SetValue(pAngle, 0, 0.3f);
        pb->SetValue(pPercent, 0, 0.6f);
        pb->SetValue(pWorld, 0, 44.f);
        // The snowman lies outside ASCII, so the text survives only if wide characters are kept in
        // full.
        pb->SetValue(pString, 0, L"saved ☃ text");
        pb->SetValue(pFilename, 0, L"/maps/saved.exr");
        pb->SetValue(pChannel, 0, 0.05f);
        pb->SetValue(pTime, 0, 960);
        pb->SetValue(pMtl, 0, new Target(MATERIAL_CLASS_ID, 1));
        pb->SetValue(pTexmap, 0, new Target(TEXMAP_CLASS_ID, 2));
        PBBitmap bitmap(MSTR(L"/maps/pic.png"));
        // The bitmap is a local that ends with this function, yet the block's bitmap is read
        // later, so the block needs a copy of its own.
        pb->SetValue(pBitmap, 0, &bitmap);
        pb->SetValue(pNode, 0, new Target(0, 3));
        pb->SetValue(pRefTarg, 0, new Target(0, 4));
        pb->SetValue(pFrgba, 0, AColor(0.1f, 0.1f, 0.2f, 0.3f));
        const float floats[] = {-1.f, 1e30f};
        // The table already has two elements of 2, so it becomes 2, 2, -1, 1e30.
        pb->Append(pFloatTab, 2, floats);
        const int ints[] = {1, 2, 3};
        pb->Append(pIntTab, 3, ints);
        const Color colours[] = {Color(1.f, 1.f, 0.f)};
        pb->Append(pRgbaTab, 1, colours);
        const Point3 points[] = {Point3(0.f, 0.f, 1.f), Point3(1.f, 0.f, 0.f)};
        pb->Append(pPoint3Tab, 2, points);
        const int bools[] = {TRUE};
        pb->Append(pBoolTab, 1, bools);
        // An empty text comes first, to show that a length of zero does not disturb the element
        // after it.
        const MCHAR* texts[] = {L"", L"second"};
        pb->Append(pStringTab, 2, texts);
        Target* materials[] = {new Target(MATERIAL_CLASS_ID, 5)};
        pb->Append(pMtlTab, 1, materials);
        // Elements 0 and 1 stay empty, so the saved list has nulls ahead of this map and numbering
        // must count them.
        pb->SetValue(pTexmapTab, 0, new Target(TEXMAP_CLASS_ID, 6), 2);
        // Tags are non-zero because the node validator refuses 0.
        Target* nodes[] = {new Target(0, 7), new Target(0, 8)};
        pb->Append(pNodeTab, 2, nodes);
        pb->SetValue(pPositive, 0, 3.f);
        // Done last, so that 44 is already the value at time 0. With 50 at 4800 the controller
        // gives 47 at 2400.
        AnimateOn();
        pb->SetValue(pWorld, 4800, 50.f);
        AnimateOff();
    }

    std::vector<Owner*> mOthers;
};

TEST_F(ParamPersistTest, SavedAndLoadedEveryValueComesBack) {
    changeEverything();
    const Saved saved = save(pb);
    IParamBlock2* loaded = another(desc.get());
    // Drops the calls made by changeEverything and by creating the second block, which share this
    // accessor.
    accessor.calls.clear();
    ASSERT_EQ(load(loaded, saved), IO_OK);

    std::vector<ParamID> ids;
    for (ParamID id = pFloat; id <= pNodeTab; ++id) {
        ids.push_back(id);
    }
    ids.push_back(pPositive);
    expectSameValues(pb, loaded, ids);
    EXPECT_FLOAT_EQ(loaded->GetFloat(pWorld, 2400), 47.f) << "the controller came back as a reference";

    // The accessors hear of every loaded value, element by element.
    int nodeTabSets = 0;
    for (const auto& call : accessor.of('s')) {
        nodeTabSets += call.id == pNodeTab ? 1 : 0;
    }
    // One call for each of the two nodes; a single call for the whole table would give 1.
    EXPECT_EQ(nodeTabSets, 2);
}

TEST_F(ParamPersistTest, TransientParametersAreNotSaved) {
    pb->SetValue(pTransient, 0, 5.f);
    IParamBlock2* loaded = another(desc.get());
    ASSERT_EQ(load(loaded, save(pb)), IO_OK);
    EXPECT_FLOAT_EQ(loaded->GetFloat(pTransient), -1.f);
}

TEST_F(ParamPersistTest, PostLoadInformationTellsTheVersionAndTheParametersRead) {
    EXPECT_EQ(postLoadInfo(pb), nullptr) << "a block that was not loaded has none";
    IParamBlock2* loaded = another(desc.get());
    ASSERT_EQ(load(loaded, save(pb)), IO_OK);
    IParamBlock2PostLoadInfo* info = postLoadInfo(loaded);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetVersion(), int(BLOCK_VERSION));
    EXPECT_EQ(info->GetParamLoadedCount(), desc->Count() - 2) << "all but the transient and the obsolete one";
    EXPECT_EQ(info->GetParamLoaded(0), pFloat);
    // The count is one past the last valid index, and such an index gives -1.
    EXPECT_EQ(info->GetParamLoaded(info->GetParamLoadedCount()), -1);
    EXPECT_TRUE(info->IsParamLoaded(pNodeTab));
    EXPECT_FALSE(info->IsParamLoaded(pTransient));
}

TEST_F(ParamPersistTest, AnUnversionedBlockLoadsWithoutVersion) {
    // Without P_VERSION no version is written, and the loaded block reports -1 instead.
    ParamBlockDesc2 plain(0, L"PlainPb", 0, nullptr, P_AUTO_CONSTRUCT);
    plain.AddParam(1, L"a", TYPE_INT, 0, 0).Default(4);
    IParamBlock2* source = another(&plain);
    source->SetValue(1, 0, 9);
    IParamBlock2* loaded = another(&plain);
    ASSERT_EQ(load(loaded, save(source)), IO_OK);
    EXPECT_EQ(postLoadInfo(loaded)->GetVersion(), -1);
    EXPECT_EQ(loaded->GetInt(1), 9);
}

TEST_F(ParamPersistTest, ObsoleteParametersKeepTheirLoadedValuesAndAreNotSavedAgain) {
    // An older version of the class still used the parameter.
    RecordingAccessor oldAccessor;
    // Same ids and types, but pObsolete has no flags here, so its 42 is saved.
    auto older = makeDesc(&oldAccessor, &positive, &tagged, 0);
    IParamBlock2* old = another(older.get());
    old->SetValue(pObsolete, 0, 42);
    const Saved saved = save(old);

    IParamBlock2* loaded = another(desc.get());
    ASSERT_EQ(load(loaded, saved), IO_OK);
    EXPECT_EQ(loaded->GetInt(pObsolete), 42);
    EXPECT_TRUE(postLoadInfo(loaded)->IsParamLoaded(pObsolete));

    IParamBlock2* again = another(desc.get());
    // The second save starts from a block that holds 42 but now calls the parameter obsolete.
    // Nothing is written for it, and the third block keeps the default -7.
    ASSERT_EQ(load(again, save(loaded)), IO_OK);
    EXPECT_EQ(again->GetInt(pObsolete), -7);
    EXPECT_FALSE(postLoadInfo(again)->IsParamLoaded(pObsolete));
}

TEST_F(ParamPersistTest, ParametersTheClassNoLongerHasOrHasRetypedAreSkipped) {
    ParamBlockDesc2 before(0, L"Pb", 0, nullptr, P_VERSION);
    before.AddParam(1, L"gone", TYPE_STRING, 0, 0).Default(L"x");
    before.AddParam(2, L"retyped", TYPE_INT, 0, 0).Default(5);
    before.AddParam(3, L"kept", TYPE_FLOAT, 0, 0).Default(1.5f);
    ParamBlockDesc2 after(0, L"Pb", 0, nullptr, P_VERSION);
    // Id 2 was an integer holding 5 and is now a float. The stored value is skipped and the new
    // default 0.25 stays.
    after.AddParam(2, L"retyped", TYPE_FLOAT, 0, 0).Default(0.25f);
    after.AddParam(3, L"kept", TYPE_FLOAT, 0, 0);

    IParamBlock2* loaded = another(&after);
    ASSERT_EQ(load(loaded, save(another(&before))), IO_OK);
    EXPECT_FLOAT_EQ(loaded->GetFloat(2), 0.25f);
    // The new definition has no default and the old block was never set, so 1.5 shows that
    // defaults are saved as well.
    EXPECT_FLOAT_EQ(loaded->GetFloat(3), 1.5f);
    EXPECT_EQ(postLoadInfo(loaded)->GetParamLoadedCount(), 3) << "the file held three parameters";
}

TEST_F(ParamPersistTest, DamagedParameterDataFailsTheLoadWithoutTouchingTheValue) {
    struct Damage {
        const char* name;
        ParamID id;
        ParamType2 type;
        std::int32_t count;
        std::uint32_t textLength;
    };
    // The first case claims a million elements and the second a text length near the top of 32
    // bits, where a bounds check that adds 16 in 32 bits would wrap to 0.
    const Damage cases[] = {
        {"more elements than the chunk holds", pFloatTab, TYPE_FLOAT_TAB, 1000000, 0},
        {"a text longer than the chunk", pString, TYPE_STRING, 1, 0xFFFFFFF0u},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        MaxStandIn::ChunkWriter writer;
        writer.BeginChunk(OBJECT_CHUNK);
        // One parameter record: id, type, element count, flags, then the element data.
        writer.BeginChunk(0x0010);
        ULONG written = 0;
        // Copied into fixed-width variables, so that sizeof gives the widths of the record and not
        // those of the enum types.
        const std::int16_t id = c.id;
        const std::int32_t type = c.type;
        const BYTE flags = 0;
        writer.Write(&id, sizeof(id), &written);
        writer.Write(&type, sizeof(type), &written);
        writer.Write(&c.count, sizeof(c.count), &written);
        writer.Write(&flags, sizeof(flags), &written);
        // In the text case these four bytes are the length, with no characters behind it. In the
        // table case they are the only data, enough for one float.
        writer.Write(&c.textLength, sizeof(c.textLength), &written);
        writer.EndChunk();
        writer.EndChunk();

        IParamBlock2* loaded = another(desc.get());
        EXPECT_EQ(load(loaded, Saved{writer.bytes(), {}}), IO_ERROR);
        // Both parameters are checked in either case and must still have their defaults.
        EXPECT_EQ(loaded->Count(pFloatTab), 2);
        EXPECT_STREQ(loaded->GetStr(pString), L"hello");
    }
}

} // namespace
