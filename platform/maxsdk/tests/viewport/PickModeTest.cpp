/*
 * Runs pick modes and mouse-driven creation through `MaxStandIn`, which turns simulated clicks
 * into calls on the callbacks. A left click goes to `HitTest`, which looks for an accepted node
 * under the mouse and logs it in the view; `Pick` then reads it back from there and decides
 * whether the mode ends. The current mode and the placed nodes outlast a single test, so
 * `TearDown` resets them, and a picker has to leave the mode before it is destroyed.
 */
#include <maxsdk/INode.h>
#include <maxsdk/PickMode.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// Picks nodes whose name starts with "Box"; what a plug-in's pick button does.
class BoxPicker : public PickModeCallback, public PickNodeCallback {
public:
    // The filter is this object, so `Filter` decides which nodes count. The hit has to be logged
    // here, because `Pick` is given no node and asks the view for the closest hit.
    BOOL HitTest(IObjParam*, HWND hWnd, ViewExp* vpt, IPoint2 m, int) override {
        ++hitTests;
        INode* node = MaxStandIn::pickNode(hWnd, m, this);
        if (node) {
            vpt->LogHit(node, nullptr, 0, 0);
        }
        return node != nullptr;
    }
    BOOL Pick(IObjParam*, ViewExp* vpt) override {
        picked.push_back(vpt->GetClosestHit());
        return endAfterPick;
    }
    BOOL RightClick(IObjParam*, ViewExp*) override { return TRUE; }
    void EnterMode(IObjParam*) override { events += "enter "; }
    void ExitMode(IObjParam*) override { events += "exit "; }
    PickNodeCallback* GetFilter() override { return this; }
    // The comparison minds case: `Box01` passes, `box01` does not.
    BOOL Filter(INode* node) override { return std::wstring(node->GetName()).starts_with(L"Box"); }

    int hitTests = 0;
    std::vector<INode*> picked;
    std::string events;
    BOOL endAfterPick = FALSE;
};

class PickModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests refer to these by index: 0 is the sphere, which the filter turns down, 1 and 2 are
        // the boxes.
        for (const MCHAR* name : {L"Sphere01", L"Box01", L"Box02"}) {
            auto node = std::make_unique<INode>();
            node->SetName(name);
            nodes.push_back(std::move(node));
        }
    }
    void TearDown() override {
        MaxStandIn::clearPickMode();
        MaxStandIn::setStdCommandMode(CID_OBJMOVE);
        // The placed nodes are owned by `nodes`, which goes with the fixture after this, so no
        // pointers to them may stay behind.
        MaxStandIn::placeNodesUnder({});
    }
    INode* node(const int i) { return nodes[size_t(i)].get(); }
    std::vector<std::unique_ptr<INode>> nodes;
};

TEST_F(PickModeTest, APickTakesTheFirstNodeUnderTheMouseThatPassesTheFilter) {
    BoxPicker picker;
    MaxStandIn::setPickMode(&picker);
    EXPECT_EQ(MaxStandIn::currentPickMode(), &picker);
    EXPECT_EQ(MaxStandIn::currentCommandMode()->ID(), CID_STDPICK);

    // The sphere comes first but fails the filter, so Box02 is picked ahead of Box01.
    MaxStandIn::placeNodesUnder({node(0), node(2), node(1)});
    EXPECT_TRUE(MaxStandIn::clickInView(IPoint2(10, 10)));
    MaxStandIn::placeNodesUnder({node(0)});
    EXPECT_FALSE(MaxStandIn::clickInView(IPoint2(20, 20))) << "nothing the filter accepts is under the mouse";
    MaxStandIn::placeNodesUnder({node(1)});
    EXPECT_TRUE(MaxStandIn::clickInView(IPoint2(30, 30)));

    EXPECT_EQ(picker.picked, (std::vector<INode*>{node(2), node(1)}));
    EXPECT_EQ(picker.hitTests, 3);
    EXPECT_EQ(MaxStandIn::currentPickMode(), &picker) << "Pick answered FALSE: picking goes on";
    // Ended while the picker lives: the tear-down would otherwise end it on a picker that is gone.
    MaxStandIn::clearPickMode();
}

TEST_F(PickModeTest, TheModeEndsWhenPickOrRightClickSaysSo) {
    struct Case {
        const char* name;
        bool right;
        BOOL endAfterPick;
        bool ends;
    };
    for (const Case& c : {Case{"pick goes on", false, FALSE, false}, Case{"pick ends", false, TRUE, true},
                          Case{"right click ends", true, FALSE, true}}) {
        SCOPED_TRACE(c.name);
        BoxPicker picker;
        picker.endAfterPick = c.endAfterPick;
        MaxStandIn::setPickMode(&picker);
        MaxStandIn::placeNodesUnder({node(1)});
        EXPECT_TRUE(MaxStandIn::clickInView(IPoint2(1, 1), c.right));
        EXPECT_EQ(MaxStandIn::currentPickMode() == nullptr, c.ends);
        EXPECT_EQ(picker.events, c.ends ? "enter exit " : "enter ");
        // The mode may still be running, as in the first case, and the picker dies at the end of
        // this pass.
        MaxStandIn::clearPickMode();
    }
    // Box01 is still placed under the mouse, so the answer comes from the missing mode alone.
    EXPECT_FALSE(MaxStandIn::clickInView(IPoint2(1, 1))) << "no pick mode runs";
}

TEST_F(PickModeTest, StartingAnotherModeEndsTheRunningOne) {
    BoxPicker first;
    BoxPicker second;
    MaxStandIn::setPickMode(&first);
    MaxStandIn::setPickMode(&second);
    EXPECT_EQ(first.events, "enter exit ");
    EXPECT_EQ(second.events, "enter ");

    // A standard command mode pushes out a pick mode just as another pick mode does.
    MaxStandIn::setStdCommandMode(CID_OBJROTATE);
    EXPECT_EQ(second.events, "enter exit ");
    EXPECT_EQ(MaxStandIn::currentPickMode(), nullptr);
    EXPECT_EQ(MaxStandIn::currentCommandMode()->ID(), CID_OBJROTATE);
    MaxStandIn::clearPickMode(); // nothing runs: nothing to end
    EXPECT_EQ(second.events, "enter exit ");
}

TEST_F(PickModeTest, PickNodeWithoutAFilterTakesTheClosest) {
    EXPECT_EQ(MaxStandIn::pickNode(nullptr, IPoint2(0, 0)), nullptr);
    MaxStandIn::placeNodesUnder({node(0), node(1)});
    // The list is ordered closest first; without a filter even the sphere counts.
    EXPECT_EQ(MaxStandIn::pickNode(nullptr, IPoint2(0, 0)), node(0));
}

/// A two-click creation: the first point sets the base, the second the size.
class SizeCreator : public CreateMouseCallBack {
public:
    int proc(ViewExp* vpt, const int msg, const int point, int, const IPoint2 m, Matrix3& mat) override {
        seen.emplace_back(msg, point);
        // Answered before anything is snapped, so an abort leaves `mat` and `size` as they were.
        if (msg == MOUSE_ABORT) {
            return CREATE_ABORT;
        }
        IPoint2 snapped;
        const Point3 p = vpt->SnapPoint(m, snapped);
        if (msg == MOUSE_POINT && point == 0) {
            // The base point is kept in `mat`, so the second click has to receive the same matrix
            // to measure from it.
            mat.SetTrans(p);
        } else if (msg == MOUSE_POINT && point == 1) {
            size = Length(p - mat.GetTrans());
            return CREATE_STOP;
        }
        return CREATE_CONTINUE;
    }
    std::vector<std::pair<int, int>> seen;
    float size = 0.f;
};

TEST_F(PickModeTest, CreationIsDrivenByMouseSequences) {
    ViewExp13& view = MaxStandIn::activeView();
    view.setView(Matrix3(), 10.f, 640, 480);
    SizeCreator creator;
    Matrix3 mat;
    const int result = MaxStandIn::driveCreation(&creator,
                                                 {{MOUSE_POINT, IPoint2(320, 240)},
                                                  {MOUSE_MOVE, IPoint2(330, 240)},
                                                  {MOUSE_POINT, IPoint2(350, 240)},
                                                  {MOUSE_MOVE, IPoint2(0, 0)}},
                                                 mat);
    EXPECT_EQ(result, CREATE_STOP);
    EXPECT_EQ(creator.seen, (std::vector<std::pair<int, int>>{{MOUSE_POINT, 0}, {MOUSE_MOVE, 1}, {MOUSE_POINT, 1}}))
        << "the sequence stops with the callback";
    // The clicks lie 30 pixels apart, and this view shows 10 pixels to a unit: 30 / 10 = 3.
    EXPECT_FLOAT_EQ(creator.size, 3.f);

    SizeCreator aborted;
    EXPECT_EQ(MaxStandIn::driveCreation(&aborted, {{MOUSE_POINT, IPoint2(1, 1)}, {MOUSE_ABORT, IPoint2(1, 1)}}, mat),
              CREATE_ABORT);
}

} // namespace
