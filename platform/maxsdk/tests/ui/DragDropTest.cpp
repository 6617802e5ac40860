/*
 * Drags maps between two buttons through their drag managers, then ends drags with EndDragDrop,
 * whose answer comes from a scripted handler. The managers hold plain pointers to a map on the
 * test's stack, and Drop records what arrived and from which manager. The drop script is shared
 * state, so the second test sets it back to null when done.
 */
#include "UiFixture.h"

#include <maxsdk/DragDrop.h>

#include <memory>

using namespace UiTest;

namespace {

class Map : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
};

/// A map slot: drags its map out, accepts maps only.
class SlotManager : public DADMgr {
public:
    // An empty slot answers 0, which means there is nothing to drag, and the drag fails.
    SClass_ID GetDragType(HWND, POINT) override { return map ? TEXMAP_CLASS_ID : 0; }
    BOOL OkToDrop(ReferenceTarget*, HWND, HWND, POINT, const SClass_ID type, BOOL) override {
        return type == TEXMAP_CLASS_ID;
    }
    int SlotOwner() override { return 2; }
    ReferenceTarget* GetInstance(HWND, POINT, SClass_ID) override { return map; }
    // The pointer is stored without taking a reference, so the map has to outlive the slot's use
    // of it.
    void Drop(ReferenceTarget* dropped, HWND, POINT, SClass_ID, DADMgr* source, BOOL) override {
        map = dropped;
        from = source;
    }
    ReferenceTarget* map = nullptr;
    DADMgr* from = nullptr;
};

class DragDropTest : public UiFixture {};

TEST_F(DragDropTest, ButtonsDragMapsThroughTheirManagers) {
    HWND dialog = openControls();
    HWND source = GetDlgItem(dialog, BUTTON);
    // A second dialog supplies the target, because the same control id in one dialog would give
    // the source window again.
    HWND target = GetDlgItem(openControls(), BUTTON);
    Map map;
    SlotManager from;
    SlotManager to;
    ICustButton* a = GetICustButton(source);
    ICustButton* b = GetICustButton(target);
    EXPECT_FALSE(MaxStandIn::dragButtonToButton(source, target)) << "no managers yet";
    a->SetDADMgr(&from);
    b->SetDADMgr(&to);
    EXPECT_FALSE(MaxStandIn::dragButtonToButton(source, target)) << "the source slot is empty";
    from.map = &map;
    EXPECT_TRUE(MaxStandIn::dragButtonToButton(source, target));
    EXPECT_EQ(to.map, &map);
    EXPECT_EQ(to.from, &from);
    ReleaseICustButton(a);
    ReleaseICustButton(b);
}

TEST_F(DragDropTest, EndDragDropAnswersAsTheScriptedDropHandling) {
    Map map;
    SlotManager manager;
    manager.map = &map;
    MaxStandIn::clearDrops();
    MaxStandIn::scriptDrop(nullptr);
    EXPECT_EQ(MaxSDK::EndDragDrop(nullptr, &manager, IPoint2(1, 2), MATERIAL_CLASS_ID, 30, 40, 0), 0)
        << "nothing takes a drop by default";
    // The limit of 100 lies between the two end positions used below, so x = 30 is refused and x =
    // 300 is taken.
    MaxStandIn::scriptDrop([](const MaxStandIn::DropRecord& drop) { return drop.end.x > 100; });
    EXPECT_EQ(MaxSDK::EndDragDrop(nullptr, &manager, IPoint2(1, 2), MATERIAL_CLASS_ID, 30, 40, 0), 0);
    EXPECT_EQ(MaxSDK::EndDragDrop(nullptr, &manager, IPoint2(1, 2), MATERIAL_CLASS_ID, 300, 40, 0), 1);
    manager.map = nullptr;
    EXPECT_EQ(MaxSDK::EndDragDrop(nullptr, &manager, IPoint2(1, 2), MATERIAL_CLASS_ID, 300, 40, 0), 0)
        << "nothing to drop";
    EXPECT_EQ(MaxSDK::EndDragDrop(nullptr, nullptr, IPoint2(1, 2), MATERIAL_CLASS_ID, 300, 40, 0), 0);

    const auto& drops = MaxStandIn::drops();
    // Five calls leave four records. Index 2 is the third call, the one that was accepted, and it
    // carries the type passed to EndDragDrop, not the one SlotManager would report.
    ASSERT_EQ(drops.size(), 4u);
    EXPECT_EQ(drops[2].instance, &map);
    EXPECT_EQ(drops[2].type, MATERIAL_CLASS_ID);
    EXPECT_EQ(drops[2].start, IPoint2(1, 2));
    EXPECT_EQ(drops[2].end, IPoint2(300, 40));
    EXPECT_TRUE(drops[2].accepted);
    MaxStandIn::scriptDrop(nullptr);
}

} // namespace
