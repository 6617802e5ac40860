// The sun's creation by mouse: the sun above its target, and no target for a daylight-driven sun; a targeted sun
// whose node arrives otherwise (by script, merge or clone) gets its target back; the target distance it reports.

#include "LightFixture.h"

#include "VantorMaxUtils/SunObject/SunClassDesc.h"
#include "VantorMaxUtils/SunObject/SunCreation.h"
#include "VantorMaxUtils/SunObject/SunObject.h"

#include "maxsdk/LightInterfaces.h"
#include "tulmar/thread/MainThread.h"

namespace SunTest {
namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;

/// The daylight system's assembly, as the daylight test sees it.
class DaylightAssembly : public GeomObject {
public:
    // The class ID is the one trait that marks this object as the assembly, so it is what counts
    // when the sun's node hangs below it.
    Class_ID ClassID() override { return DAYLIGHT_ASSEMBLY_CLASS_ID; }
    RefTargetHandle Clone(RemapDir&) override { return new DaylightAssembly; }
};

class SunCreationTest : public LightTest::LightFixture {
protected:
    void SetUp() override {
        LightFixture::SetUp();
        sun = static_cast<SunObject*>(sunClassDesc().Create());
        sunNode = GetCOREInterface()->CreateObjectNode(sun);
        // At one pixel per world unit, a 640 by 480 window has the world origin at pixel (320,
        // 240), which send() builds on.
        view.setView(Matrix3(), 1.f, 640, 480);
    }
    /// Sends a mouse message at world (x, y) on the z = 0 plane of a top view.
    int send(const int msg, const int point, const float x, const float y) {
        // Screen y runs downwards, so world y is subtracted: world (1, 2) becomes pixel (321,
        // 238). The cast to int truncates, so use whole coordinates. The callback writes the sun's
        // placement into mat, which the tests read after the call.
        return sun->GetCreateMouseCallBack()->proc(&view, msg, point, 0, IPoint2(int(320.f + x), int(240.f - y)), mat);
    }

    SunObject* sun = nullptr;
    INode* sunNode = nullptr;
    ViewExp view;
    Matrix3 mat;
};

TEST_F(SunCreationTest, TheSunRisesAboveItsTarget) {
    EXPECT_EQ(send(MOUSE_POINT, 0, 1.f, 2.f), CREATE_CONTINUE);
    EXPECT_EQ(sun->GetParamBlock(0)->GetInt(SUN_TARGETED, 0), 1);
    INode* target = sunNode->GetTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetNodeTM(0).GetTrans(), Point3(1.f, 2.f, 0.001f));
    EXPECT_EQ(mat.GetTrans(), Point3(1.f, 2.f, 0.001f));

    EXPECT_EQ(send(MOUSE_POINT, 1, 4.f, 6.f), CREATE_CONTINUE);
    EXPECT_EQ(target->GetNodeTM(0).GetTrans(), Point3(4.f, 6.f, 0.001f));
    EXPECT_EQ(send(MOUSE_MOVE, 2, 4.f, 9.f), CREATE_CONTINUE);
    // The height is the distance in the plane from the target at (4, 6), plus 0.002: (4, 9) is 3
    // away, and the last click at (8, 9) is 4 across and 3 up, so 5 away.
    EXPECT_NEAR(mat.GetTrans().z, 0.002f + 3.f, 1e-5f);
    EXPECT_EQ(send(MOUSE_POINT, 2, 8.f, 9.f), CREATE_STOP);
    EXPECT_NEAR(mat.GetTrans().z, 0.002f + 5.f, 1e-5f);
    EXPECT_EQ(send(MOUSE_ABORT, 0, 0.f, 0.f), CREATE_ABORT);
}

TEST_F(SunCreationTest, ADaylightDrivenSunGetsNoTarget) {
    INode* assembly = GetCOREInterface()->CreateObjectNode(new DaylightAssembly);
    // Being daylight-driven depends on the node's parent, so the sun has to be attached before the
    // first click.
    assembly->AttachChild(sunNode);
    EXPECT_TRUE(isDaylightDriven(sunNode));
    EXPECT_FALSE(isDaylightDriven(assembly));
    EXPECT_FALSE(isDaylightDriven(nullptr));
    EXPECT_EQ(send(MOUSE_POINT, 0, 1.f, 2.f), CREATE_CONTINUE);
    EXPECT_EQ(sunNode->GetTarget(), nullptr);
    EXPECT_EQ(send(MOUSE_POINT, 1, 4.f, 6.f), CREATE_CONTINUE);
    // This click falls where the second one did, at zero distance from it, and still ends the
    // creation.
    EXPECT_EQ(send(MOUSE_POINT, 2, 4.f, 6.f), CREATE_STOP);
}

class SunNodeTest : public LightTest::LightFixture {
protected:
    /// A new sun, targeted or not, that no node holds yet.
    static SunObject* newSun(const bool targeted) {
        auto* const sun = static_cast<SunObject*>(sunClassDesc().Create());
        // The flag is set while no node exists, so the target has to wait until one arrives.
        sun->GetParamBlock(0)->SetValue(SUN_TARGETED, 0, targeted ? 1 : 0);
        return sun;
    }

    // Held for the whole test, because the target is made by deferred work that runs when the test
    // calls pumpMainThread().
    MainThreadBinding mainThread;
};

TEST_F(SunNodeTest, ANodeThatArrivesWithATargetedSunGetsItsTargetOnTheMainThread) {
    for (const bool targeted : {true, false}) {
        SCOPED_TRACE(targeted);
        SunObject* const sun = newSun(targeted);
        sun->GetParamBlock(0)->SetValue(SUN_TARGET_DISTANCE, 0, 40.f);
        INode* const node = GetCOREInterface()->CreateObjectNode(sun);
        EXPECT_EQ(node->GetTarget(), nullptr) << "not while the node is still arriving";
        pumpMainThread();
        INode* const target = node->GetTarget();
        ASSERT_EQ(target != nullptr, targeted);
        if (targeted) {
            EXPECT_NEAR(TargetableObject::distanceToTarget(node, target, 0), 40.f, 1e-3f);
            // A request still waiting after the first pump would show here as a different target.
            pumpMainThread();
            EXPECT_EQ(node->GetTarget(), target) << "one target, made once";
        }
    }
}

TEST_F(SunNodeTest, ASunDeletedBeforeItsNodeSettlesIsLeftAlone) {
    INode* const node = GetCOREInterface()->CreateObjectNode(newSun(true));
    // The node goes before the pump, so the deferred work has to cope with a node that no longer
    // exists.
    GetCOREInterface()->DeleteNode(node, FALSE);
    EXPECT_NO_THROW(pumpMainThread());
}

TEST_F(SunNodeTest, TheTargetDistanceIsTheDistanceItsDiscIsDrawnAt) {
    SunObject* const sun = newSun(false);
    sun->GetParamBlock(0)->SetValue(SUN_TARGET_DISTANCE, 0, 25.f);
    // Without a node the answer is 100, although the block already says 25.
    EXPECT_FLOAT_EQ(sun->GetTDist(0), 100.f) << "no node";
    INode* const node = GetCOREInterface()->CreateObjectNode(sun);
    pumpMainThread();
    EXPECT_FLOAT_EQ(sun->GetTDist(0), 25.f) << "no target: the block's distance";
    // Once the node has settled, setting the flag makes the target at once, with no pump in
    // between.
    sun->GetParamBlock(0)->SetValue(SUN_TARGETED, 0, 1);
    INode* const target = node->GetTarget();
    ASSERT_NE(target, nullptr);
    Matrix3 tm;
    // The offset (0, 30, -40) is 50 long, which can't be confused with the block's 25.
    tm.SetTrans(node->GetNodeTM(0).GetTrans() + Point3(0.f, 30.f, -40.f));
    target->SetNodeTM(0, tm);
    EXPECT_NEAR(sun->GetTDist(0), 50.f, 1e-3f) << "to the target";
}

} // namespace
} // namespace SunTest
