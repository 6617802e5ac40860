/*
 * Exercises the material and map base templates through three small plug-in classes, each tied to
 * them by a traits struct and registered with a static class descriptor. The suite setup builds
 * the parameter block descriptors, and each test then gets a fresh map that the tile map
 * descriptor created together with its block. A watcher holds a reference to that map and records
 * the update messages sent to dependents, so tests can tell a recomputed validity from a cached
 * one. The scene and the undo system are global, which is why they are reset around each test.
 */
#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxShared/ClassDesc.h"

#include "maxsdk/Scene.h"
#include "maxsdk/ShadeContextPoint.h"

#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// Each traits struct names its class before that class can be defined, because the class passes
// the traits as template argument to its own base.
class TileMap;
class TwoRefMap;
class PlainMtl;

struct PlainMtlTraits {
    using Class = PlainMtl;
    using Base = Mtl;
    // The descriptor of this class is given the same super class further down, so the two have to
    // change together.
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
};

// Adds nothing but the inherited constructors, so what a test reads from it comes from the
// template or the bases below it.
class PlainMtl : public MtlBaseTemplate<PlainMtlTraits> {
public:
    using MtlBaseTemplate::MtlBaseTemplate;
};

struct TileMapTraits {
    using Class = TileMap;
    using Base = Texmap;
    static constexpr SClass_ID SUPER_CLASS_ID = TEXMAP_CLASS_ID;
};

struct TwoRefMapTraits {
    using Class = TwoRefMap;
    using Base = Texmap;
    static constexpr SClass_ID SUPER_CLASS_ID = TEXMAP_CLASS_ID;
};

// The IDs run from 0 to 3. The slot table uses 0 for "no switch", which works here because ID 0
// belongs to the colour and not to a switch.
enum : ParamID { pColour, pOverlay, pOverlayOn, pBase };

/// A map with two sub-map slots, one of them switchable.
class TileMap : public TexmapTemplate<TileMapTraits> {
public:
    explicit TileMap(ClassDesc2* desc)
        : TexmapTemplate(desc) {
        // The push order fixes the slot indices the tests use: Overlay is slot 0 and Base is slot
        // 1.
        subMapTable.push(SubMapSlot{u"Overlay", pOverlay, pOverlayOn});
        // The 0 in the switch field marks a slot that cannot be turned off.
        subMapTable.push(SubMapSlot{u"Base", pBase, 0});
    }
    // A constant result lets the mono test work out its expected value by hand.
    AColor EvalColor(ShadeContext&) override { return AColor(0.3f, 0.6f, 0.9f, 1.f); }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.f, 0.f, 0.f); }
    // When enabled, this offers an interval that leaves out the time asked: for t = 160 it is the
    // single instant 161. The validity test needs such a hostile answer to show that the template
    // still returns an interval containing t.
    void extraValidity(const TimeValue t, Interval& valid) override {
        if (narrowToInstant) {
            valid.SetInstant(t + 1);
        }
    }
    bool narrowToInstant = false;
};

/// A map that declares a second reference without handling it.
class TwoRefMap : public TexmapTemplate<TwoRefMapTraits> {
public:
    using TexmapTemplate::TexmapTemplate;
    // The count is raised while GetReference stays as inherited, so cloning meets an index 1 that
    // the template does not handle and has to stop.
    int NumRefs() override { return 2; }
    AColor EvalColor(ShadeContext&) override { return AColor(); }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.f, 0.f, 0.f); }
};

// The block descriptors take the addresses of these objects, so they live at namespace scope and
// outlast each test. The three share the first half of the Class_ID and differ in the second.
RegisteredClassDesc<TileMap> tileMapDesc(Class_ID(0x7a110003, 1), TEXMAP_CLASS_ID, u"Tile Map", u"Vantor", {}, 0);
RegisteredClassDesc<PlainMtl> plainMtlDesc(Class_ID(0x7a110003, 3), MATERIAL_CLASS_ID, u"Plain", u"Vantor", {}, 0);
RegisteredClassDesc<TwoRefMap> twoRefMapDesc(Class_ID(0x7a110003, 2), TEXMAP_CLASS_ID, u"Two Ref Map", u"Vantor", {},
                                             0);

/// Records the messages a dependent of a map receives.
class Watcher : public ReferenceMaker {
public:
    // Going through ReplaceReference registers the watcher as a dependent; storing the pointer
    // alone would bring no messages.
    explicit Watcher(ReferenceTarget* target) { ReplaceReference(0, target); }
    ~Watcher() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mTarget; }
    void SetReference(int, RefTargetHandle target) override { mTarget = target; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID& part, const RefMessage message,
                               BOOL) override {
        // Other messages are ignored, so the length of the list is the number of updates
        // announced. The part is kept as well, so that a test can check what was reported as
        // changed.
        if (message == REFMSG_MTL_UPDATED) {
            updatedParts.push_back(part);
        }
        return REF_SUCCEED;
    }
    std::vector<PartID> updatedParts;

private:
    RefTargetHandle mTarget = nullptr;
};

class PluginTemplateTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Both descriptors are static because maps created long after this function returns still
        // use them.
        static ParamBlockDesc2 block(0, L"tileMapParams", 0, &tileMapDesc, P_AUTO_CONSTRUCT);
        static ParamBlockDesc2 twoRefBlock(0, L"twoRefMapParams", 0, &twoRefMapDesc, P_AUTO_CONSTRUCT);
        // A static initialiser runs one time per process, so the parameters are not added again
        // when the suite is repeated in the same run.
        static const bool built = [] {
            // The automatically built block is stored under this reference number, and the tests
            // look for it at reference 0.
            block.SetRefNo(0);
            block.AddParam(pColour, L"colour", TYPE_RGBA, P_ANIMATABLE, 0).Default(Color(1.f, 0.f, 0.f));
            block.AddParam(pOverlay, L"overlay", TYPE_TEXMAP, 0, 0);
            // The default leaves the overlay slot switched off until a test sets this parameter.
            block.AddParam(pOverlayOn, L"overlayOn", TYPE_BOOL, 0, 0).Default(FALSE);
            block.AddParam(pBase, L"base", TYPE_TEXMAP, 0, 0);
            twoRefBlock.SetRefNo(0);
            return true;
        }();
        (void)built;
    }
    void SetUp() override {
        MaxStandIn::resetScene();
        map = static_cast<TileMap*>(tileMapDesc.Create(FALSE));
        holder = std::make_unique<Watcher>(map);
    }
    void TearDown() override {
        // The watcher lets go of the map first, while the undo system and the scene are still in
        // place.
        holder.reset();
        theHold.Reset();
        MaxStandIn::resetScene();
    }
    // Passes when the call throws a StopException with the expected file and line. A call that
    // returns normally adds a failure without ending the test, so the checks after it still run;
    // an exception of another type is not caught here.
    static void expectStop(const std::function<void()>& call, const i32 line) {
        try {
            call();
            ADD_FAILURE() << "no stop";
        } catch (const StopException& stop) {
            EXPECT_EQ(stop.file(), String(u"PluginTemplate"));
            EXPECT_EQ(stop.line(), line);
        }
    }

    TileMap* map = nullptr;
    std::unique_ptr<Watcher> holder;
};

TEST_F(PluginTemplateTest, BlockIsReferenceAndSubAnimZero) {
    IParamBlock2* block = map->GetParamBlock(0);
    ASSERT_NE(block, nullptr) << "the descriptor made the block";
    EXPECT_EQ(map->GetReference(0), block);
    EXPECT_EQ(map->SubAnim(0), block);
    EXPECT_EQ(map->SubAnimName(0), MSTR(L"Pblock"));
    // The block was made with ID 0, so asking for 7 shows that the lookup does not compare IDs.
    EXPECT_EQ(map->GetParamBlockByID(7), block);
    EXPECT_EQ(map->NumSubs(), 1);
    EXPECT_EQ(map->ClassID(), tileMapDesc.ClassID());
    EXPECT_EQ(map->SuperClassID(), TEXMAP_CLASS_ID);
    MSTR name;
    map->GetClassName(name);
    EXPECT_EQ(name, MSTR(L"Tile Map"));
}

TEST_F(PluginTemplateTest, ExtraReferenceSlotsStopWithTheirLines) {
    // GetReference and SubAnim are expected to stop at the same place, 52, while SetReference and
    // SubAnimName have places of their own.
    expectStop([&] { map->GetReference(1); }, 52);
    expectStop([&] { map->SubAnim(1); }, 52);
    expectStop([&] { map->SetReference(1, nullptr); }, 54);
    expectStop([&] { map->SubAnimName(1); }, 56);
    auto* twoRefs = static_cast<TwoRefMap*>(twoRefMapDesc.Create(FALSE));
    RemapDir remap;
    // Reference 0 can be cloned; index 1 leads to the same stop as a direct GetReference(1).
    expectStop([&] { twoRefs->Clone(remap); }, 52);
    twoRefs->DeleteThis();
}

TEST_F(PluginTemplateTest, SaveAndLoadKeepTheBaseDataAndSkipUnknownChunks) {
    map->SetName(MSTR(L"Tiles"));
    map->SetGBufID(7);
    MaxStandIn::ChunkWriter writer;
    // This foreign chunk comes ahead of the map's data in the stream, so loading reaches the name
    // and the G-buffer ID only by stepping over it.
    writer.BeginChunk(0x1234);
    const int junk = 42;
    ULONG written = 0;
    writer.Write(&junk, sizeof(junk), &written);
    writer.EndChunk();
    ASSERT_EQ(map->Save(&writer), IO_OK);

    // TRUE tells the descriptor that the object is being created for loading from a file.
    auto* loaded = static_cast<TileMap*>(tileMapDesc.Create(TRUE));
    MaxStandIn::ChunkReader reader(writer.bytes());
    EXPECT_EQ(loaded->Load(&reader), IO_OK);
    EXPECT_EQ(loaded->GetName(), MSTR(L"Tiles"));
    EXPECT_EQ(loaded->GetGBufID(), 7u);
    loaded->DeleteThis();
}

TEST_F(PluginTemplateTest, SaveWrapsTheBaseDataInOneChunk) {
    map->SetName(MSTR(L"Tiles"));
    map->SetGBufID(7);
    MaxStandIn::ChunkWriter writer;
    ASSERT_EQ(map->Save(&writer), IO_OK);
    MaxStandIn::ChunkWriter baseOnly;
    // The qualified call bypasses the override and yields the expected bytes, so the test need not
    // spell them out.
    ASSERT_EQ(map->MtlBase::Save(&baseOnly), IO_OK);

    // Scenes saved by earlier versions hold exactly this layout, so it must not drift.
    MaxStandIn::ChunkReader reader(writer.bytes());
    ASSERT_EQ(reader.OpenChunk(), IO_OK);
    EXPECT_EQ(reader.CurChunkID(), PLUGIN_TEMPLATE_MTLBASE_CHUNK);
    // The buffer is exactly as long as the base class's output. Reading it uses up the chunk, and
    // the single-byte read that follows must therefore fail.
    std::vector<std::uint8_t> body(baseOnly.bytes().size());
    ULONG read = 0;
    EXPECT_EQ(reader.Read(body.data(), ULONG(body.size()), &read), IO_OK);
    EXPECT_EQ(body, baseOnly.bytes()) << "the chunk holds the base class's chunks";
    std::uint8_t more = 0;
    EXPECT_EQ(reader.Read(&more, 1, &read), IO_ERROR) << "and nothing after them";
    EXPECT_EQ(reader.CloseChunk(), IO_OK);
    EXPECT_EQ(reader.OpenChunk(), IO_END) << "one chunk at the top level";
}

TEST_F(PluginTemplateTest, FirstValidityAfterAChangeNotifiesDependentsOnce) {
    const Interval first = map->Validity(0);
    EXPECT_TRUE(first.InInterval(0));
    EXPECT_EQ(holder->updatedParts, (std::vector<PartID>{MTL_UPDATED_PART}));
    map->Validity(0);
    Interval valid = FOREVER;
    map->Update(0, valid);
    EXPECT_EQ(holder->updatedParts.size(), 1u) << "a cached validity tells nobody";

    // The change makes the cached validity stale. The first call after it recomputes and
    // announces, the second finds the cache filled, and the total goes from 1 to 2.
    map->GetParamBlock(0)->SetValue(pColour, 0, Color(0.f, 1.f, 0.f));
    map->Validity(0);
    map->Validity(0);
    EXPECT_EQ(holder->updatedParts.size(), 2u) << "recomputed once after the change";
}

TEST_F(PluginTemplateTest, ValidityAlwaysContainsTheTimeAsked) {
    map->narrowToInstant = true;
    for (const TimeValue t : {0, 160, -4800}) {
        SCOPED_TRACE(t);
        // Starting from a reset map keeps the check from leaning on an interval left by the
        // previous time.
        map->Reset();
        EXPECT_TRUE(map->Validity(t).InInterval(t));
    }
}

TEST_F(PluginTemplateTest, SubMapSlotsFollowTheBlock) {
    auto* overlay = static_cast<TileMap*>(tileMapDesc.Create(FALSE));
    ASSERT_EQ(map->NumSubTexmaps(), 2);
    map->SetSubTexmap(0, overlay);
    EXPECT_EQ(map->GetSubTexmap(0), overlay);
    EXPECT_EQ(map->GetSubTexmap(1), nullptr);
    EXPECT_EQ(map->SubTexmapOn(0), 0) << "switched off by its parameter";
    EXPECT_EQ(map->SubTexmapOn(1), 1) << "a slot without a switch is always on";
    map->GetParamBlock(0)->SetValue(pOverlayOn, 0, TRUE);
    EXPECT_EQ(map->SubTexmapOn(0), 1);
    EXPECT_EQ(map->GetSubTexmapSlotName(1), MSTR(L"Base"));
    EXPECT_EQ(map->GetRefTarget(), map);
    EXPECT_EQ(map->GetInterface(ISUBMTLMAP_BROWSERFILTER_INTERFACE_ID), &filterHolder());

    struct Row {
        const char* operation;
        std::function<void(int)> call;
    };
    const Row rows[] = {
        {"GetSubTexmap", [&](const int i) { map->GetSubTexmap(i); }},
        {"SubTexmapOn", [&](const int i) { map->SubTexmapOn(i); }},
        {"SetSubTexmap", [&](const int i) { map->SetSubTexmap(i, nullptr); }},
        {"GetSubTexmapSlotName", [&](const int i) { map->GetSubTexmapSlotName(i); }},
    };
    for (const Row& row : rows) {
        // The valid slots are 0 and 1, so these are the nearest indices on either side, where a
        // bound that is off by one would show.
        for (const int outside : {-1, 2}) {
            EXPECT_THROW(row.call(outside), MaxSDK::Util::TabOutOfRangeException) << row.operation << " " << outside;
        }
    }
    EXPECT_EQ(map->GetSubTexmap(0), overlay) << "a refused index changed no slot";
}

TEST_F(PluginTemplateTest, MapsDeclareThemselvesThreadSafe) {
    auto* marks = static_cast<MaxSDK::TexmapThreadSafe*>(map->GetInterface(TEXMAP_THREAD_SAFE_INTERFACE));
    ASSERT_NE(marks, nullptr);
    EXPECT_TRUE(marks->IsThreadSafe(1));
    EXPECT_TRUE(marks->IsThreadSafe(2));
}

TEST_F(PluginTemplateTest, MaterialsAnswerSelfIlluminationColourOn) {
    // No parameter block is described for this class, so its answers cannot come from a parameter.
    auto* material = static_cast<Mtl*>(plainMtlDesc.Create(FALSE));
    EXPECT_TRUE(material->GetSelfIllumColorOn());
    EXPECT_EQ(material->SuperClassID(), MATERIAL_CLASS_ID);
    EXPECT_EQ(material->NumSubTexmaps(), 0);
    material->DeleteThis();
}

TEST_F(PluginTemplateTest, CloneCopiesBaseDataAndTheBlock) {
    map->SetName(MSTR(L"Original"));
    // Blue differs from the red default, so a clone that merely got a new block would be noticed.
    map->GetParamBlock(0)->SetValue(pColour, 0, Color(0.f, 0.f, 1.f));
    RemapDir remap;
    auto* clone = static_cast<TileMap*>(map->Clone(remap));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetName(), MSTR(L"Original"));
    // The clone needs a block of its own, otherwise editing one map would change the other.
    ASSERT_NE(clone->GetParamBlock(0), map->GetParamBlock(0));
    EXPECT_EQ(clone->GetParamBlock(0)->GetColor(pColour), Color(0.f, 0.f, 1.f));
    EXPECT_EQ(clone->ClassID(), map->ClassID());
    clone->DeleteThis();
}

TEST_F(PluginTemplateTest, ResetRestoresDefaultsAndMonoIsTheMean) {
    map->GetParamBlock(0)->SetValue(pColour, 0, Color(0.f, 0.f, 1.f));
    map->Reset();
    EXPECT_EQ(map->GetParamBlock(0)->GetColor(pColour), Color(1.f, 0.f, 0.f));
    MaxStandIn::PointShadeContext sc;
    // The mean covers red, green and blue and leaves out alpha: 1.8 times a third gives 0.6.
    EXPECT_FLOAT_EQ(map->EvalMono(sc), (0.3f + 0.6f + 0.9f) * 0.33333334f);
    EXPECT_EQ(map->GetTextureTiling(), U_WRAP | V_WRAP);
}

} // namespace
