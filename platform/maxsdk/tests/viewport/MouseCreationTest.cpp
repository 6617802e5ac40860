/*
 * Plays mouse sequences to a class's creation callback and checks the node, the object and the
 * error text that result. The description creates a panel, the panel hands out one shared
 * callback, and that callback sizes the panel and places its node through the creation matrix. It
 * also logs what it is sent, which the tests read afterwards. Each test must leave as many nodes
 * and live objects as it found, so a created node has to be deleted by the test that made it.
 */
#include <maxsdk/ClassDesc.h>
#include <maxsdk/INode.h>
#include <maxsdk/Interface.h>
#include <maxsdk/PickMode.h>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

/// What the creation callback saw: message, point number and whether the object's node existed.
struct Seen {
    int message;
    int point;
    bool hadNode;
    bool operator==(const Seen&) const = default;
};

class Panel;

/// Sized by one drag from corner to corner, as the plug-ins' rectangle objects are: the node lands
/// at the rectangle's centre; a release without width and height aborts.
class PanelCreator : public CreateMouseCallBack {
public:
    int proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) override;
    Panel* panel = nullptr;
    // World position of the first press, kept between calls as the fixed end of the drag.
    Point3 corner;
    std::vector<Seen> seen;
    bool throws = false;
};

// A single callback serves all panels, so tests can still read its log after the panel is gone.
PanelCreator& creator() {
    static PanelCreator callback;
    return callback;
}

class Panel : public HelperObject {
public:
    Class_ID ClassID() override { return Class_ID(0x7e5700d1, 1); }
    CreateMouseCallBack* GetCreateMouseCallBack() override {
        // Ties the shared callback to the panel that asked last. After an abandoned creation that
        // panel no longer exists, so the pointer must not be followed then.
        creator().panel = this;
        return &creator();
    }
    float width = 0.f;
    float height = 0.f;
};

int PanelCreator::proc(ViewExp* vpt, const int msg, const int point, int, const IPoint2 m, Matrix3& mat) {
    // Logged before anything can throw or return, so the last message is known in failing cases
    // too. The node check assumes that the root had no children before the creation.
    seen.push_back({msg, point, GetCOREInterface()->GetRootNode()->NumberOfChildren() > 0});
    if (throws) {
        throw std::runtime_error("no snapping today");
    }
    switch (msg) {
    // Returns before the panel or the view is touched.
    case MOUSE_ABORT:
        return CREATE_ABORT;
    case MOUSE_POINT:
    case MOUSE_MOVE:
        break;
    // Free moves before the first click end up here and change neither the panel nor the matrix.
    default:
        return CREATE_CONTINUE;
    }
    IPoint2 snapped;
    const Point3 p = vpt->SnapPoint(m, snapped);
    // At the first press both ends coincide, so the size starts at zero and the matrix is at the
    // corner itself.
    if (point == 0) {
        corner = p;
    }
    panel->width = std::fabs(p.x - corner.x);
    panel->height = std::fabs(p.y - corner.y);
    mat.SetTrans((corner + p) * 0.5f);
    // Only a second click can finish the creation; the first press and moves keep it going.
    if (point == 0 || msg == MOUSE_MOVE) {
        return CREATE_CONTINUE;
    }
    // One non-zero side is enough: 5 by 0 stops normally, 0 by 0 aborts.
    return panel->width + panel->height > 0.f ? CREATE_STOP : CREATE_ABORT;
}

template <typename T> class TestDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 1; }
    // The pointer passes through void*, so it must be converted to Animatable* first; whoever
    // receives it can only cast back to the type it was stored as.
    void* Create(BOOL) override { return static_cast<Animatable*>(new T()); }
    const MCHAR* ClassName() override { return L"Panel"; }
    SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7e5700d1, 1); }
    const MCHAR* Category() override { return L""; }
};

/// A helper created by script only.
class Marker : public HelperObject {
public:
    // It supplies no mouse callback of its own, which is why creating it by mouse is refused.
    Class_ID ClassID() override { return Class_ID(0x7e5700d2, 1); }
};

class MouseCreation : public ::testing::Test {
protected:
    void SetUp() override {
        // One pixel per unit; the window centre (320, 240) looks at the world origin, y up the screen.
        MaxStandIn::activeView().setView(Matrix3(), 1.f, 640, 480);
        // Assigning a fresh value clears the log and the flags but keeps the callback's address.
        creator() = PanelCreator();
        ip->GetTime();
        // Both baselines are compared again in TearDown.
        nodesBefore = ip->GetRootNode()->NumberOfChildren();
        liveBefore = Animatable::LiveCount();
    }
    void TearDown() override {
        // Sequences a test left queued would otherwise answer a creation in the next one.
        MaxStandIn::clearMouseSequences();
        EXPECT_EQ(ip->GetRootNode()->NumberOfChildren(), nodesBefore);
        EXPECT_EQ(Animatable::LiveCount(), liveBefore) << "an abandoned creation left its object or node";
    }

    Interface* ip = GetCOREInterface();
    TestDesc<Panel> panels;
    int nodesBefore = 0;
    long liveBefore = 0;
};

TEST_F(MouseCreation, ADragCreatesTheObjectInANodeMadeAtTheFirstClick) {
    // The clicks at (330, 230) and (350, 210) are world (10, 10) and (30, 30). The last move comes
    // after the callback has stopped, so it must not appear in the log.
    const MaxStandIn::MouseCreation made = MaxStandIn::createByMouse(&panels, {{MOUSE_FREEMOVE, IPoint2(300, 200)},
                                                                               {MOUSE_POINT, IPoint2(330, 230)},
                                                                               {MOUSE_MOVE, IPoint2(340, 220)},
                                                                               {MOUSE_POINT, IPoint2(350, 210)},
                                                                               {MOUSE_MOVE, IPoint2(0, 0)}});
    // The message is wide text, copied character by character into a narrow string for the test
    // output; this suits plain ASCII.
    ASSERT_NE(made.node, nullptr) << std::string(made.error.begin(), made.error.end());
    EXPECT_EQ(made.error, L"");
    EXPECT_EQ(creator().seen,
              (std::vector<Seen>{
                  {MOUSE_FREEMOVE, 0, false}, {MOUSE_POINT, 0, true}, {MOUSE_MOVE, 1, true}, {MOUSE_POINT, 1, true}}))
        << "the creation ends with the callback";
    EXPECT_EQ(made.node->GetObjectRef(), creator().panel);
    EXPECT_EQ(made.node->GetParentNode(), ip->GetRootNode());
    // From world (10, 10) to (30, 30): the node follows the creation matrix to the centre.
    EXPECT_EQ(made.node->GetNodeTM(ip->GetTime()).GetTrans(), Point3(20.f, 20.f, 0.f));
    EXPECT_FLOAT_EQ(creator().panel->width, 20.f);
    EXPECT_FLOAT_EQ(creator().panel->height, 20.f);
    ip->DeleteNode(made.node);
}

TEST_F(MouseCreation, AnUnfinishedOrAbortedCreationLeavesNothing) {
    // Two cases end with MOUSE_ABORT although their steps hold none: when the steps run out, the
    // callback is sent an abort so that it can clean up. After an exception no abort follows, so
    // the click stays the last message.
    const struct {
        const char* what;
        MaxStandIn::MouseSteps steps;
        bool throws;
        std::wstring error;
        int lastMessage;
    } cases[] = {
        {"released where pressed",
         {{MOUSE_POINT, IPoint2(330, 230)}, {MOUSE_POINT, IPoint2(330, 230)}},
         false,
         L"The creation was aborted.",
         MOUSE_POINT},
        {"right click while dragging",
         {{MOUSE_POINT, IPoint2(330, 230)}, {MOUSE_ABORT, IPoint2(335, 230)}},
         false,
         L"The creation was aborted.",
         MOUSE_ABORT},
        {"sequence ends first",
         {{MOUSE_POINT, IPoint2(330, 230)}, {MOUSE_MOVE, IPoint2(335, 230)}},
         false,
         L"The mouse sequence ended before the creation did.",
         MOUSE_ABORT},
        {"no click at all",
         {{MOUSE_FREEMOVE, IPoint2(330, 230)}},
         false,
         L"The mouse sequence ended before the creation did.",
         MOUSE_ABORT},
        {"callback throws",
         {{MOUSE_POINT, IPoint2(330, 230)}},
         true,
         L"The creation callback failed: no snapping today",
         MOUSE_POINT},
    };
    for (const auto& c : cases) {
        // A fresh callback for each case, or the log and the throwing flag would carry over.
        creator() = PanelCreator();
        creator().throws = c.throws;
        const MaxStandIn::MouseCreation made = MaxStandIn::createByMouse(&panels, c.steps);
        EXPECT_EQ(made.node, nullptr) << c.what;
        EXPECT_EQ(made.error, c.error) << c.what;
        // Only a creation ended by the callback's own answer counts as aborted, not one that ran
        // out of steps or threw.
        EXPECT_EQ(made.aborted, c.error == L"The creation was aborted.") << c.what;
        ASSERT_FALSE(creator().seen.empty()) << c.what;
        EXPECT_EQ(creator().seen.back().message, c.lastMessage) << c.what;
        EXPECT_EQ(ip->GetRootNode()->NumberOfChildren(), nodesBefore) << c.what;
    }
}

TEST_F(MouseCreation, ClassesThatCannotBeCreatedByMouseAreRefused) {
    TestDesc<Marker> markers;
    EXPECT_EQ(MaxStandIn::createByMouse(&markers, {{MOUSE_POINT, IPoint2(1, 1)}}).error,
              L"Objects of the class are not created by mouse.");
    EXPECT_EQ(MaxStandIn::createByMouse(nullptr, {{MOUSE_POINT, IPoint2(1, 1)}}).error,
              L"There is no class to create.");
}

TEST_F(MouseCreation, QueuedSequencesAnswerTheNextCreationsInOrder) {
    // Without steps of its own the call takes the oldest queued sequence, and it reports an error
    // if there is none.
    EXPECT_EQ(MaxStandIn::createByMouse(&panels).error, L"No mouse sequence is queued for the creation.");
    // The first drag is 5 wide and 0 high and succeeds; the second has no size and aborts.
    MaxStandIn::queueMouseSequence({{MOUSE_POINT, IPoint2(320, 240)}, {MOUSE_POINT, IPoint2(325, 240)}});
    MaxStandIn::queueMouseSequence({{MOUSE_POINT, IPoint2(320, 240)}, {MOUSE_POINT, IPoint2(320, 240)}});
    EXPECT_EQ(MaxStandIn::queuedMouseSequences(), 2);
    const MaxStandIn::MouseCreation first = MaxStandIn::createByMouse(&panels);
    ASSERT_NE(first.node, nullptr);
    EXPECT_FLOAT_EQ(creator().panel->width, 5.f);
    EXPECT_FLOAT_EQ(creator().panel->height, 0.f);
    EXPECT_EQ(MaxStandIn::createByMouse(&panels).error, L"The creation was aborted.");
    // The aborted creation used up its sequence as well.
    EXPECT_EQ(MaxStandIn::queuedMouseSequences(), 0);
    ip->DeleteNode(first.node);
}

} // namespace
