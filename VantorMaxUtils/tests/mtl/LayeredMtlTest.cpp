// The layered material: registration and block, its sub-materials and masks, the update order and
// the rollout in the dialog model.

#include "MtlFixture.h"

#include "VantorMaxUtils/LayeredMtl/LayeredMtl.h"
#include "VantorMaxUtils/LayeredMtl/LayeredMtlDlgProc.h"

#include "maxsdk/StdMtls.h"

#include <string>
#include <vector>

using namespace MtlTest;

namespace {

using namespace Tulmar::Vantor::LayeredMtlParam;
using Tulmar::Vantor::LAYER_CONTROLS;
using Tulmar::Vantor::LayeredMtl;

// Exercises a layered material through its parameter block, its numbered sub-material and mask
// slots, and its dialog. The fixture makes a new material for each test and empties a log that
// outlives the tests; recording doubles append their names to that log whenever the material
// updates them, so it shows the update order. Material slots are shifted by one against the block:
// slot 0 is the base and slot n is entry n - 1 of the layers, while masks have the same index in
// both. The rollout fixture builds a dialog on the same block, and its test writes to the block
// and paints before it reads any control.
const Class_ID LAYERED_MTL_CLASS_ID(0x65486584, 0x8425554e);

/// Names the updates of the doubles in the order they come.
std::vector<std::string> updates;

class RecordingMap : public TestMap {
public:
    explicit RecordingMap(std::string name)
        : mName(std::move(name)) {}
    void Update(TimeValue, Interval& valid) override {
        updates.push_back(mName);
        // Intersects with the caller's interval instead of replacing it, so what other maps and
        // materials have already narrowed is kept.
        valid &= Interval(0, 100);
    }

private:
    std::string mName;
};

class RecordingMtl : public ::Mtl {
public:
    explicit RecordingMtl(std::string name)
        : mName(std::move(name)) {}
    Class_ID ClassID() override { return Class_ID(0x7e570001, 0x32); }
    void GetClassName(MSTR& name) override { name = L"RecordingMtl"; }
    // Frees the object itself, so an instance has to come from new, as it does in the calls to
    // keep below.
    void DeleteThis() override { delete this; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }
    void Update(TimeValue, Interval& valid) override {
        updates.push_back(mName);
        valid &= Interval(-10, 50);
    }
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    // Green differs from the black that a layered material without sub-materials returns, so a
    // test can tell that the colour was passed through.
    Color GetDiffuse(int, BOOL) override { return Color(0.f, 1.f, 0.f); }

private:
    std::string mName;
};

class LayeredMtlTest : public MtlFixture {
protected:
    void SetUp() override {
        MtlFixture::SetUp();
        // A missing registration is fatal here, before the class is used to make a material;
        // googletest does not run a test body after a fatal failure in SetUp.
        ASSERT_NE(registeredDesc(LAYERED_MTL_CLASS_ID), nullptr);
        layered = makeOf<LayeredMtl>(LAYERED_MTL_CLASS_ID);
        lpb = layered->GetParamBlock(0);
        // The log is a namespace variable and still holds the names from the test before. Clearing
        // it last also drops whatever was recorded while the material was being made.
        updates.clear();
    }

    LayeredMtl* layered = nullptr;
    IParamBlock2* lpb = nullptr;
};

TEST_F(LayeredMtlTest, ANewMaterialHasTenLayersOnAndNoMaterials) {
    ClassDescBase* desc = registeredDesc(LAYERED_MTL_CLASS_ID);
    EXPECT_EQ(MSTR(desc->ClassName()), MSTR(L"VantorLayeredMtl"));
    EXPECT_EQ(MSTR(desc->Category()), MSTR(L"Vantor"));
    EXPECT_EQ(desc->SuperClassID(), MATERIAL_CLASS_ID);
    // One base and ten layers give 11 material slots; the base has no mask, so there are 10 map
    // slots.
    EXPECT_EQ(layered->NumSubMtls(), 11);
    EXPECT_EQ(layered->NumSubTexmaps(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(lpb->GetInt(layersOn, 0, i), 1) << i;
        EXPECT_EQ(lpb->GetInt(masksOn, 0, i), 1) << i;
        EXPECT_EQ(lpb->GetFloat(amounts, 0, i), 1.f) << i;
        EXPECT_EQ(lpb->GetFloat(maskAmounts, 0, i), 1.f) << i;
    }
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(layered->GetSubMtl(i), nullptr) << i;
    }
    EXPECT_EQ(layered->getShownSubMtl(), nullptr);
    EXPECT_EQ(layered->GetDiffuse(), Color(0.f, 0.f, 0.f));
}

TEST_F(LayeredMtlTest, SlotsNameAndHoldTheBaseLayersAndMasks) {
    // With the base in slot 0, a material slot's index equals its layer number, while mask names
    // run one ahead of their index: slot 9 is "Mask 10".
    EXPECT_EQ(layered->GetSubMtlSlotName(0), MSTR(L"Base material"));
    EXPECT_EQ(layered->GetSubMtlSlotName(1), MSTR(L"Layer 1"));
    EXPECT_EQ(layered->GetSubMtlSlotName(10), MSTR(L"Layer 10"));
    EXPECT_EQ(layered->GetSubTexmapSlotName(0), MSTR(L"Mask 1"));
    EXPECT_EQ(layered->GetSubTexmapSlotName(9), MSTR(L"Mask 10"));

    auto* fourth = keep(new RecordingMtl("layer 4"));
    // Block index 3 is the fourth layer and therefore material slot 4. The base and layers 1 to 3
    // are still empty, so the search for a material to show has to pass over them and end at this
    // one.
    lpb->SetValue(layers, 0, static_cast<::Mtl*>(fourth), 3);
    EXPECT_EQ(layered->GetSubMtl(4), fourth);
    EXPECT_EQ(layered->getShownSubMtl(), fourth);
    EXPECT_EQ(layered->GetDiffuse(), Color(0.f, 1.f, 0.f));

    auto* base = keep(new RecordingMtl("base"));
    auto* last = keep(new RecordingMtl("layer 10"));
    layered->SetSubMtl(0, base);
    layered->SetSubMtl(10, last);
    EXPECT_EQ(lpb->GetReferenceTarget(baseMtl, 0), base);
    // Slot 10 lands at block index 9, the last of the ten layers.
    EXPECT_EQ(lpb->GetReferenceTarget(layers, 0, 9), last);
    EXPECT_EQ(layered->getShownSubMtl(), base) << "the base comes first";

    auto* mask = keep(new RecordingMap("mask 3"));
    layered->SetSubTexmap(2, mask);
    EXPECT_EQ(lpb->GetReferenceTarget(mixmaps, 0, 2), mask);
    EXPECT_EQ(layered->GetSubTexmap(2), mask);
    EXPECT_EQ(layered->SubTexmapOn(2), 1);
    // Slot 5 has no map and still reports on, so the answer does not depend on a map being
    // present.
    EXPECT_EQ(layered->SubTexmapOn(5), 1);
}

TEST_F(LayeredMtlTest, UpdateRunsTheMasksThenTheMaterialsAndNarrowsByAll) {
    // The slots are filled in the reverse of the expected order, so a log that merely followed the
    // order of assignment would fail.
    layered->SetSubTexmap(9, keep(new RecordingMap("mask 10")));
    layered->SetSubTexmap(0, keep(new RecordingMap("mask 1")));
    layered->SetSubMtl(2, keep(new RecordingMtl("layer 2")));
    layered->SetSubMtl(0, keep(new RecordingMtl("base")));
    Interval valid = FOREVER;
    layered->Update(20, valid);
    const std::vector<std::string> order = {"mask 1", "mask 10", "base", "layer 2"};
    EXPECT_EQ(updates, order);
    // The masks allow 0 to 100 and the materials -10 to 50. The start 0 can come only from the
    // masks and the end 50 only from the materials, so both kinds must have narrowed the interval.
    EXPECT_EQ(valid.Start(), 0);
    EXPECT_EQ(valid.End(), 50);
}

TEST_F(LayeredMtlTest, ABlockWithOtherValuesSurvivesSavingAndCloning) {
    // Each value differs from its default of 1 and sits at its own index, so a lost entry and a
    // shifted one both show up.
    lpb->SetValue(amounts, 0, 0.25f, 4);
    lpb->SetValue(layersOn, 0, FALSE, 7);
    lpb->SetValue(maskAmounts, 0, 0.5f, 9);
    const auto check = [&](IParamBlock2* p, const char* what) {
        EXPECT_EQ(p->GetFloat(amounts, 0, 4), 0.25f) << what;
        EXPECT_EQ(p->GetInt(layersOn, 0, 7), 0) << what;
        // The neighbour of the changed entry must keep its default, which catches a value spread
        // over the whole table.
        EXPECT_EQ(p->GetInt(layersOn, 0, 6), 1) << what;
        EXPECT_EQ(p->GetFloat(maskAmounts, 0, 9), 0.5f) << what;
    };
    check(reloadAs(layered, makeOf<LayeredMtl>(LAYERED_MTL_CLASS_ID), 1983712)->GetParamBlock(0), "loaded");
    auto* clone = static_cast<LayeredMtl*>(CloneRefHierarchy(layered));
    // If the clone shared the block, the value checks would pass without anything having been
    // copied.
    ASSERT_NE(clone->GetParamBlock(0), lpb);
    check(clone->GetParamBlock(0), "clone");
    clone->DeleteThis();
}

class LayeredMtlRolloutTest : public LayeredMtlTest {
protected:
    void SetUp() override {
        LayeredMtlTest::SetUp();
        // Needs lpb, so the base SetUp has to run first.
        rollout = std::make_unique<SingleRollout>(lpb, 6326);
    }
    void TearDown() override { rollout.reset(); }
    // The layer's own switch is expected to stay enabled whatever `on` is; otherwise a layer
    // switched off could not be switched on again in the dialog.
    void expectLayerEnabled(const int layer, const bool on) {
        const auto& c = LAYER_CONTROLS[layer];
        EXPECT_EQ(rollout->enabled(c.maskSwitch), on) << layer;
        EXPECT_EQ(rollout->enabled(c.amountEdit), on) << layer;
        EXPECT_EQ(rollout->enabled(c.maskAmountEdit), on) << layer;
        EXPECT_TRUE(rollout->enabled(c.layerSwitch)) << layer;
    }

    std::unique_ptr<SingleRollout> rollout;
};

TEST_F(LayeredMtlRolloutTest, ALayerSwitchedOffDisablesOnlyItsOwnControls) {
    lpb->SetValue(layersOn, 0, FALSE, 2);
    rollout->paint();
    for (int i = 0; i < 10; ++i) {
        expectLayerEnabled(i, i != 2);
    }
    lpb->SetValue(layersOn, 0, TRUE, 2);
    // A mask that is switched off disables nothing, not even its own amount; the controls follow
    // layersOn alone.
    lpb->SetValue(masksOn, 0, FALSE, 2);
    rollout->paint();
    for (int i = 0; i < 10; ++i) {
        expectLayerEnabled(i, true);
    }
}

} // namespace
