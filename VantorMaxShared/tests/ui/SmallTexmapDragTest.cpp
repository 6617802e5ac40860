/*
 * Checks that a drag handler bound to a material and a sub-map index hands out the map in that
 * slot and writes a dropped map back to it. The test uses the handler unbound first, then binds it
 * to slot 1 and repeats the calls, reading the results from a recording material.
 */
#include "VantorMaxShared/SmallTexmapDrag.h"

#include "maxsdk/TexmapFake.h"

#include <gtest/gtest.h>

namespace {

/// A material with two sub-map slots that remembers the last SetActiveMB.
class TwoSlotMtl : public Mtl {
public:
    int NumSubTexmaps() override { return 2; }
    Texmap* GetSubTexmap(const int i) override { return slots[i]; }
    void SetSubTexmap(const int i, Texmap* map) override { slots[i] = map; }
    void SetActiveMB(const BOOL on) override { activeCalls.push_back(on); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }

    Texmap* slots[2] = {nullptr, nullptr};
    std::vector<BOOL> activeCalls;
};

TEST(SmallTexmapDragTest, DragsOutAndDropsOnItsSubMap) {
    MaxStandIn::FakeTexmap first;
    MaxStandIn::FakeTexmap dropped;
    TwoSlotMtl mtl;
    mtl.slots[1] = &first;
    Tulmar::Vantor::SmallTexmapDrag<TwoSlotMtl> drag;
    EXPECT_EQ(drag.GetInstance(nullptr, POINT{}, TEXMAP_CLASS_ID), nullptr) << "unbound";
    drag.Drop(&dropped, nullptr, POINT{}, TEXMAP_CLASS_ID, nullptr, FALSE);
    EXPECT_TRUE(mtl.activeCalls.empty());

    drag.mtl = &mtl;
    drag.index = 1;
    EXPECT_EQ(drag.GetDragType(nullptr, POINT{}), TEXMAP_CLASS_ID);
    EXPECT_EQ(drag.SlotOwner(), 2);
    EXPECT_TRUE(drag.OkToDrop(&dropped, nullptr, nullptr, POINT{}, TEXMAP_CLASS_ID, FALSE));
    EXPECT_FALSE(drag.OkToDrop(&mtl, nullptr, nullptr, POINT{}, MATERIAL_CLASS_ID, FALSE)) << "only maps";
    EXPECT_EQ(drag.GetInstance(nullptr, POINT{}, TEXMAP_CLASS_ID), &first);
    drag.Drop(&dropped, nullptr, POINT{}, TEXMAP_CLASS_ID, nullptr, FALSE);
    EXPECT_EQ(mtl.slots[1], &dropped);
    // Slot 0 stays null, so the bound index chose the target and not the first free slot.
    EXPECT_EQ(mtl.slots[0], nullptr);
    // The bound drop makes exactly one SetActiveMB call, with FALSE; the refused and unbound
    // operations above left no entry.
    EXPECT_EQ(mtl.activeCalls, std::vector<BOOL>{FALSE});
}

} // namespace
