// The sun's creation by mouse: the sun above its target, and no target for a daylight-driven sun.

#include "LightFixture.h"

#include "VantorMaxUtils/SunObject/SunClassDesc.h"
#include "VantorMaxUtils/SunObject/SunCreation.h"
#include "VantorMaxUtils/SunObject/SunObject.h"

#include "maxsdk/LightInterfaces.h"

namespace SunTest {
namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;

/// The daylight system's assembly, as the daylight test sees it.
class DaylightAssembly : public GeomObject {
public:
    Class_ID ClassID() override { return DAYLIGHT_ASSEMBLY_CLASS_ID; }
    RefTargetHandle Clone(RemapDir&) override { return new DaylightAssembly; }
};

class SunCreationTest : public LightTest::LightFixture {
protected:
    void SetUp() override {
        LightFixture::SetUp();
        sun = static_cast<SunObject*>(sunClassDesc().Create());
        sunNode = GetCOREInterface()->CreateObjectNode(sun);
        view.setView(Matrix3(), 1.f, 640, 480);
    }
    /// Sends a mouse message at world (x, y) on the z = 0 plane of a top view.
    int send(const int msg, const int point, const float x, const float y) {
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
    EXPECT_NEAR(mat.GetTrans().z, 0.002f + 3.f, 1e-5f);
    EXPECT_EQ(send(MOUSE_POINT, 2, 8.f, 9.f), CREATE_STOP);
    EXPECT_NEAR(mat.GetTrans().z, 0.002f + 5.f, 1e-5f);
    EXPECT_EQ(send(MOUSE_ABORT, 0, 0.f, 0.f), CREATE_ABORT);
}

TEST_F(SunCreationTest, ADaylightDrivenSunGetsNoTarget) {
    INode* assembly = GetCOREInterface()->CreateObjectNode(new DaylightAssembly);
    assembly->AttachChild(sunNode);
    EXPECT_TRUE(isDaylightDriven(sunNode));
    EXPECT_FALSE(isDaylightDriven(assembly));
    EXPECT_FALSE(isDaylightDriven(nullptr));
    EXPECT_EQ(send(MOUSE_POINT, 0, 1.f, 2.f), CREATE_CONTINUE);
    EXPECT_EQ(sunNode->GetTarget(), nullptr);
    EXPECT_EQ(send(MOUSE_POINT, 1, 4.f, 6.f), CREATE_CONTINUE);
    EXPECT_EQ(send(MOUSE_POINT, 2, 4.f, 6.f), CREATE_STOP);
}

} // namespace
} // namespace SunTest
