/*
 * Checks what the standard maps share: change messages, requirements, validity, updates, reset,
 * sub-map slots and slot types. The tests make maps through the fixture, change a map or one of
 * its parts, and then ask the map, so the answer has to travel between a part and its owner. Two
 * helper classes stand at the ends of those paths: one sits above a map as a dependent and counts
 * its messages, the other sits below one as a sub-map and counts its updates.
 */
#include "MtlFixture.h"

#include <maxsdk/Hold.h>
#include <maxsdk/UVGen.h>
#include <maxsdk/XYZGen.h>

#include <vector>

using namespace MtlTest;
using namespace StdMapParams;

namespace {

class MtlBaseTest : public MtlFixture {};

/// Counts the change messages of the target it watches.
class Watcher : public ReferenceMaker {
public:
    // mTarget is already null when this body runs. ReplaceReference makes this object a dependent
    // of the target and stores the pointer through SetReference, after which the target's messages
    // arrive in NotifyRefChanged.
    explicit Watcher(ReferenceTarget* target) { ReplaceReference(0, target, FALSE); }
    // The reference is dropped here and not left to a base destructor, because calls to
    // GetReference and SetReference stop reaching this class once this body has ended.
    ~Watcher() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mTarget; }
    void SetReference(int, RefTargetHandle target) override { mTarget = target; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage message, BOOL) override {
        changes += message == REFMSG_CHANGE ? 1 : 0;
        return REF_SUCCEED;
    }
    int changes = 0;

private:
    RefTargetHandle mTarget = nullptr;
};

TEST_F(MtlBaseTest, RenamingTellsTheDependentsOnlyWhenTheNameChanges) {
    Texmap* checker = map(CHECKER_CLASS_ID);
    Watcher watcher(checker);
    checker->SetName(L"A");
    // Repeats the name already set, so the count must stay at the 1 left by the first call.
    checker->SetName(L"A");
    EXPECT_EQ(watcher.changes, 1);
    EXPECT_EQ(checker->GetName(), MSTR(L"A"));
}

TEST_F(MtlBaseTest, RequirementsAndMappingsComeFromTheGeneratorsAndSwitchedOnSubMaps) {
    Texmap* mix = map(MIX_CLASS_ID);
    Texmap* checker = map(CHECKER_CLASS_ID);
    Texmap* noise = map(NOISE_CLASS_ID);
    // A channel set by hand shows that MappingsRequired reads the generator: bit 3 has to be set,
    // and the noise, which works from XYZ, must add no bit of its own.
    static_cast<StdUVGen*>(checker->GetTheUVGen())->SetMapChannel(3);
    mix->GetParamBlock(0)->SetValue(mix_map1, 0, checker);
    mix->GetParamBlock(0)->SetValue(mix_map2, 0, noise);
    EXPECT_EQ(mix->Requirements(0), MTLREQ_UV | MTLREQ_XYZ);
    BitArray mapreq(5);
    BitArray bumpreq(5);
    mix->MappingsRequired(0, mapreq, bumpreq);
    EXPECT_EQ(mapreq[3], 1);
    EXPECT_EQ(mapreq.NumberSet(), 1);

    // The checker stays in its slot; switching the slot off is enough to drop its UV requirement
    // and leave the XYZ of the noise.
    mix->GetParamBlock(0)->SetValue(mix_map1_on, 0, 0);
    EXPECT_EQ(mix->Requirements(0), MTLREQ_XYZ);
}

TEST_F(MtlBaseTest, ValidityFollowsAnimatedParametersOfTheMapAndItsParts) {
    Texmap* checker = map(CHECKER_CLASS_ID);
    EXPECT_EQ(checker->Validity(0), FOREVER);
    AnimateOn();
    // Sets a key at tick 4800. Time 2400 lies halfway there, where the offset is still changing,
    // so the validity must contain 2400 but cannot be FOREVER.
    static_cast<StdUVGen*>(checker->GetTheUVGen())->SetUOffs(1.f, 4800);
    AnimateOff();
    const Interval valid = checker->Validity(2400);
    EXPECT_TRUE(valid.InInterval(2400));
    EXPECT_NE(valid, FOREVER);
    Interval narrowed = FOREVER;
    // Update narrows the interval it is given. Starting from FOREVER, it has to end at the same
    // interval that Validity reports.
    checker->Update(2400, narrowed);
    EXPECT_EQ(narrowed, valid);
}

/// A sub-map that counts its updates and narrows the validity to one frame.
class UpdatedMap : public Texmap {
public:
    AColor EvalColor(ShadeContext&) override { return AColor(); }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(); }
    void Update(TimeValue t, Interval& valid) override {
        ++updates;
        // Intersects and does not assign, so limits already set by the parent or another sub-map
        // survive. FOREVER at time 2400 becomes 2400 to 2560, and a second sub-map leaves that as
        // it is.
        valid &= Interval(t, t + 160);
    }
    void Reset() override {}
    Interval Validity(TimeValue t) override { return Interval(t, t + 160); }
    int updates = 0;
};

TEST_F(MtlBaseTest, UpdatingAMapUpdatesItsSubMapsInEverySlot) {
    struct Case {
        const char* name;
        Class_ID id;
        std::vector<ParamID> slots;
    };
    const Case cases[] = {
        {"Output", OUTPUT_CLASS_ID, {output_map1}},
        {"Mix", MIX_CLASS_ID, {mix_map1, mix_map2, mix_mask}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texmap* parent = map(c.id);
        std::vector<UpdatedMap*> subs;
        for (const ParamID slot : c.slots) {
            auto* sub = new UpdatedMap;
            // If freeing the parent takes the sub-map along, its handle no longer resolves and the
            // fixture passes over it.
            keep(sub);
            parent->GetParamBlock(0)->SetValue(slot, 0, static_cast<ReferenceTarget*>(sub));
            subs.push_back(sub);
        }
        Interval valid = FOREVER;
        parent->Update(2400, valid);
        for (const UpdatedMap* sub : subs) {
            EXPECT_EQ(sub->updates, 1);
        }
        EXPECT_EQ(valid, Interval(2400, 2560)) << "narrowed by the sub-maps";
    }
}

TEST_F(MtlBaseTest, ResetReturnsTheMapAndItsPartsToTheirDefaults) {
    Texmap* checker = map(CHECKER_CLASS_ID);
    checker->GetParamBlock(0)->SetValue(checker_soften, 0, 0.5f);
    static_cast<StdUVGen*>(checker->GetTheUVGen())->SetUScl(4.f, 0);
    checker->Reset();
    EXPECT_FLOAT_EQ(checker->GetParamBlock(0)->GetFloat(checker_soften), 0.f);
    // The generator is fetched again after Reset, so the check also holds if Reset puts a new
    // generator in place of the old one.
    EXPECT_FLOAT_EQ(static_cast<StdUVGen*>(checker->GetTheUVGen())->GetUScl(0), 1.f);
}

TEST_F(MtlBaseTest, SubMapSlotsReadAndWriteTheirParameters) {
    Texmap* gradient = map(GRADIENT_CLASS_ID);
    Texmap* checker = map(CHECKER_CLASS_ID);
    ASSERT_EQ(gradient->NumSubTexmaps(), 3);
    // Slots count from 0 while the parameter and the slot name count from 1: slot 2 is
    // gradient_map3 and "Color #3".
    gradient->SetSubTexmap(2, checker);
    EXPECT_EQ(gradient->GetParamBlock(0)->GetReferenceTarget(gradient_map3), checker);
    EXPECT_EQ(gradient->GetSubTexmap(2), checker);
    EXPECT_EQ(gradient->GetSubTexmapSlotName(2), MSTR(L"Color #3"));
    // Indices just outside 0 to 2 answer null or 0.
    EXPECT_EQ(gradient->GetSubTexmap(3), nullptr);
    EXPECT_EQ(gradient->SubTexmapOn(-1), 0);
    auto* subMap = static_cast<ISubMap*>(gradient->GetInterface(I_SUBMAP));
    ASSERT_NE(subMap, nullptr);
    EXPECT_EQ(subMap->GetRefTarget(), gradient);
    EXPECT_EQ(subMap->NumSubTexmaps(), 3);
}

TEST_F(MtlBaseTest, SlotTypeReachesTheUVGenerator) {
    Texmap* bitmap = map(BMTEX_CLASS_ID);
    bitmap->InitSlotType(MAPSLOT_ENVIRON);
    EXPECT_EQ(bitmap->MapSlotType(0), MAPSLOT_ENVIRON);
    auto* uv = static_cast<StdUVGen*>(bitmap->GetTheUVGen());
    EXPECT_EQ(uv->GetSlotType(), MAPSLOT_ENVIRON);
    EXPECT_EQ(uv->GetCoordMapping(0), UVMAP_SPHERE_ENV);
}

} // namespace
