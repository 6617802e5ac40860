#include "VantorMaxShared/TargetableObject.h"

#include "maxsdk/DllDir.h"
#include "maxsdk/Scene.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tulmar::Vantor;
using namespace MaxSDK::Graphics;

namespace {

enum : ParamID { pTargetDistance };

/// Stands for the host's target object class (super class 16, Class_ID (0x1020, 0)).
class TargetObjectDouble : public Object {
public:
    Class_ID ClassID() override { return TARGET_OBJECT_CLASS_ID; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
};

// Directory entry through which a target can be created from its super class and Class_ID. Both
// IDs must agree with those of the object that Create returns.
class TargetClassDouble : public ClassDesc2 {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new TargetObjectDouble; }
    const MCHAR* ClassName() override { return L"Target"; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return TARGET_OBJECT_CLASS_ID; }
    const MCHAR* Category() override { return L""; }
};

/// A camera-like object with the target distance in its block 0.
class Aimed : public Object {
public:
    // The descriptor is made without the automatic construction flag, so the object builds its own
    // block and stores it through SetReference.
    explicit Aimed(ParamBlockDesc2* desc) { ReplaceReference(0, CreateParameterBlock2(desc, this)); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return block; }
    void SetReference(int, RefTargetHandle target) override { block = dynamic_cast<IParamBlock2*>(target); }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int) override { return block; }
    IParamBlock2* block = nullptr;
};

// Compares by distance, which allows for the rounding that matrix products bring.
bool near(const Point3& a, const Point3& b) {
    return (a - b).Length() < 1e-4f;
}

class TargetableObjectTest : public testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        // The directory gets a pointer to a fixture member, so TearDown has to take it out again
        // before the fixture is destroyed.
        GetCOREInterface()->GetDllDir().ClassDir().addClass(&targetClass);
        desc = std::make_unique<ParamBlockDesc2>(0, L"aimed", 0, nullptr, 0);
        // The expected positions follow from this default: a target 5 ahead of height 10 is at 5,
        // and a node moved back by 5 is at 15.
        desc->AddParam(pTargetDistance, L"targetDistance", TYPE_FLOAT, 0, 0).Default(5.f);
        object = new Aimed(desc.get());
        node = GetCOREInterface()->CreateObjectNode(object);
        node->SetName(L"Camera001");
        Matrix3 start;
        // Only the translation is set, so the local axes match the world axes and the node looks
        // straight down.
        start.SetTrans(Point3(0.f, 0.f, 10.f));
        node->SetNodeTM(0, start);
        targetable = std::make_unique<TargetableObject>(object);
    }
    void TearDown() override {
        MaxStandIn::resetScene();
        GetCOREInterface()->GetDllDir().ClassDir().removeClass(&targetClass);
    }

    TargetClassDouble targetClass;
    std::unique_ptr<ParamBlockDesc2> desc;
    Aimed* object = nullptr;
    INode* node = nullptr;
    std::unique_ptr<TargetableObject> targetable;
};

TEST_F(TargetableObjectTest, SwitchingOnMakesANamedTargetStraightAhead) {
    targetable->setTargeted(pTargetDistance, true);
    INode* target = node->GetTarget();
    ASSERT_NE(target, nullptr);
    // The name is built from the node's own name with ".Target" added.
    EXPECT_STREQ(target->GetName(), L"Camera001.Target");
    EXPECT_TRUE(target->IsTarget());
    ASSERT_NE(target->GetObjectRef(), nullptr);
    EXPECT_EQ(target->GetObjectRef()->ClassID(), TARGET_OBJECT_CLASS_ID);
    EXPECT_TRUE(near(target->GetNodeTM(0).GetTrans(), Point3(0.f, 0.f, 5.f))) << "5 along the negative local z";
    EXPECT_TRUE(near(node->GetNodeTM(0).GetTrans(), Point3(0.f, 0.f, 10.f))) << "without flag bit 0 it stays";
    // Red 76, green 180, blue 252 from the low byte up.
    EXPECT_EQ(target->GetWireColor(), DWORD(76 | 180 << 8 | 252 << 16));
}

TEST_F(TargetableObjectTest, SwitchingOffDeletesTheTargetAndKeepsTheDistance) {
    targetable->setTargeted(pTargetDistance, true);
    // The handle is noted now because the node pointer is of no use after the deletion. Looking
    // the handle up later proves that the node has left the scene and was not merely unlinked.
    const ULONG targetHandle = node->GetTarget()->GetHandle();
    targetable->setTargetDistance(8.f, 0);
    targetable->setTargeted(pTargetDistance, false);
    EXPECT_EQ(node->GetTarget(), nullptr);
    EXPECT_EQ(GetCOREInterface()->GetINodeByHandle(targetHandle), nullptr);
    // The parameter began at 5, so reading 8 shows that the distance set while the target existed
    // outlives it.
    EXPECT_FLOAT_EQ(object->block->GetFloat(pTargetDistance, 0), 8.f);
    EXPECT_TRUE(near(node->GetNodeTM(0).GetTrans(), Point3(0.f, 0.f, 10.f)));
}

TEST_F(TargetableObjectTest, WithFlagBitZeroOnThenOffReturnsTheNodeToItsStart) {
    // With this flag, switching on moves the node from 10 back to 15 and puts the target at 10.
    // Switching off has to undo that move by the same distance.
    targetable->flags = TARGETABLE_MOVES_NODE;
    const Matrix3 start = node->GetNodeTM(0);
    targetable->setTargeted(pTargetDistance, true);
    EXPECT_TRUE(near(node->GetNodeTM(0).GetTrans(), Point3(0.f, 0.f, 15.f))) << "moved back by the distance";
    EXPECT_TRUE(near(node->GetTarget()->GetNodeTM(0).GetTrans(), start.GetTrans())) << "the target takes its place";
    targetable->setTargeted(pTargetDistance, false);
    const Matrix3 end = node->GetNodeTM(0);
    // The first three rows hold the axes and the last the position, so a change of rotation or
    // scale would be caught too.
    for (int row = 0; row < 4; ++row) {
        EXPECT_TRUE(near(end.GetRow(row), start.GetRow(row))) << "row " << row;
    }
}

TEST_F(TargetableObjectTest, BusyChangesNothing) {
    targetable->busy = true;
    targetable->setTargeted(pTargetDistance, true);
    EXPECT_EQ(node->GetTarget(), nullptr);
    targetable->busy = false;
    // The same call now works, which shows that the busy flag alone held it back before.
    targetable->setTargeted(pTargetDistance, true);
    targetable->busy = true;
    // Without the flag, the target would move to 10 - 20 = -10; it has to stay at 5.
    targetable->setTargetDistance(20.f, 0);
    EXPECT_TRUE(near(node->GetTarget()->GetNodeTM(0).GetTrans(), Point3(0.f, 0.f, 5.f)));
}

TEST_F(TargetableObjectTest, TargetLineRunsToTheTargetInBothViewports) {
    GraphicsWindow gw;
    targetable->drawLegacyTargetLine(&gw, node, 0, 1.f);
    EXPECT_TRUE(gw.records().empty()) << "no target, no line";

    targetable->setTargeted(pTargetDistance, true);
    targetable->drawLegacyTargetLine(&gw, node, 0, 1.f);
    ASSERT_EQ(gw.records().size(), 1u);
    const GraphicsWindow::Record& line = gw.records()[0];
    ASSERT_EQ(line.points.size(), 2u);
    // The order of the points matters: from the node at 10 to the target at 5 the difference is
    // -5, and a reversed line would give +5.
    EXPECT_TRUE(near(line.points[1] - line.points[0], Point3(0.f, 0.f, -5.f)));
    EXPECT_TRUE(near(line.color, Point3(TARGET_LINE_COLOR.r, TARGET_LINE_COLOR.g, TARGET_LINE_COLOR.b)));

    IRenderItemContainer container;
    targetable->drawTargetLine(container);
    ASSERT_EQ(container.GetNumberOfRenderItems(), 1u);
    const RenderItemHandle item = container.GetRenderItem(0);
    EXPECT_EQ(item.GetVisibilityGroup(), RenderItemVisible_Gizmo);
    VirtualDevice device;
    DrawContext dc(device);
    // The node has to be set before Realize, which builds the line for the current node of the
    // context.
    dc.SetCurrentNode(node);
    item.GetCustomImplementation()->Realize(dc);
    EXPECT_EQ(item.GetCustomImplementation()->GetPrimitiveCount(), 1u);
    INode* free = GetCOREInterface()->CreateObjectNode(nullptr);
    dc.SetCurrentNode(free);
    // The same item is realized again for another node, so the line from the first pass has to be
    // dropped and not kept.
    item.GetCustomImplementation()->Realize(dc);
    EXPECT_EQ(item.GetCustomImplementation()->GetPrimitiveCount(), 0u) << "a node without a target draws nothing";
}

TEST_F(TargetableObjectTest, TargetLineHitsOnlyNearItsPixels) {
    GraphicsWindow gw;
    gw.setRndLimits(GW_PICK | GW_WIREFRAME);
    Matrix3 view;
    // Moving the scene by -20 puts the node at -10 and the target at -15, both in front of the
    // viewer and on its axis.
    view.SetTrans(Point3(0.f, 0.f, -20.f));
    gw.setView(view, 10.f, 640, 480);
    // Seen from the front along -z the whole line projects onto the window's centre.
    IPoint2 centre(320, 240);
    // This point is 80 pixels to the right, well beyond the pick size of 4 given below.
    IPoint2 aside(400, 240);
    HitRegion region;
    MakeHitRegion(region, POINT_RGN, TRUE, 4, &centre);
    gw.setHitRegion(&region);
    EXPECT_FALSE(targetable->hitTestTargetLine(&gw, node, 0, 1.f)) << "no target yet";

    targetable->setTargeted(pTargetDistance, true);
    EXPECT_TRUE(targetable->hitTestTargetLine(&gw, node, 0, 1.f));
    MakeHitRegion(region, POINT_RGN, TRUE, 4, &aside);
    gw.setHitRegion(&region);
    EXPECT_FALSE(targetable->hitTestTargetLine(&gw, node, 0, 1.f));
}

TEST(SnapToPivotTest, BetterHitsReplaceTheBestSoFar) {
    MaxStandIn::resetScene();
    INode* node = GetCOREInterface()->CreateObjectNode(nullptr);
    ViewExp& view = GetCOREInterface()->GetActiveViewExp();
    Point3 screen;
    const Point3 origin(0.f, 0.f, 0.f);
    // Projecting the origin, where the new node's pivot lies, gives a cursor position that is
    // right whatever the view is set to.
    view.getGW()->wTransPoint(&origin, &screen);
    IPoint2 onPivot(int(screen.x), int(screen.y));
    IPoint2 farAway(int(screen.x) + 100, int(screen.y));

    struct Row {
        const char* name;
        int priority;
        int bestPriority;
        float bestDist;
        IPoint2* cursor;
        bool replaced;
    };
    // A lower priority number wins, except that 0 turns the snap off. The values 0x7fffffff and
    // 1e30 mean that nothing has been hit yet, so a first valid hit beats them. At equal priority
    // the distance decides: a held distance of 0 cannot be beaten, while one of 5 can.
    const Row rows[] = {
        {"first hit", 1, 0x7fffffff, 1e30f, &onPivot, true},
        {"snap switched off", 0, 0x7fffffff, 1e30f, &onPivot, false},
        {"a better priority is already held", 2, 1, 1e30f, &onPivot, false},
        {"outside the snap radius", 1, 0x7fffffff, 1e30f, &farAway, false},
        {"same priority, not nearer", 1, 1, 0.f, &onPivot, false},
        {"same priority, nearer", 1, 1, 5.f, &onPivot, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SnapInfo snap;
        snap.priority = row.priority;
        snap.bestPriority = row.bestPriority;
        snap.bestDist = row.bestDist;
        snapToPivot(0, node, &snap, row.cursor, &view);
        // Either change counts as a replacement, because a nearer hit of the same priority alters
        // the distance and leaves the priority at 1.
        EXPECT_EQ(snap.bestDist < row.bestDist || snap.bestPriority != row.bestPriority, row.replaced);
        if (row.replaced) {
            EXPECT_EQ(snap.bestPriority, row.priority);
            EXPECT_TRUE(near(snap.bestWorld, origin));
        }
    }
    MaxStandIn::resetScene();
}

} // namespace
