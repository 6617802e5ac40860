// The sun's viewport display: its shape, the legacy drawing, the bounding box and the display sphere.

#include "LightFixture.h"

#include "VantorMaxUtils/SunObject/SunClassDesc.h"
#include "VantorMaxUtils/SunObject/SunObject.h"

#include "maxsdk/LightInterfaces.h"

#include <algorithm>
#include <cmath>

namespace SunTest {
namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;

class SunDisplayTest : public LightTest::LightFixture {
protected:
    void SetUp() override {
        LightFixture::SetUp();
        sun = static_cast<SunObject*>(sunClassDesc().Create());
        sunNode = GetCOREInterface()->CreateObjectNode(sun);
        sun->GetParamBlock(0)->SetValue(SUN_TARGET_DISTANCE, 0, 1000.f);
        view.setView(Matrix3(), 1.f, 640, 480);
    }
    // The window keeps one record per drawn line, so this count compares directly with the size of
    // sunShapeLines().
    size_t drawnLines() { return view.getGW()->records().size(); }

    SunObject* sun = nullptr;
    INode* sunNode = nullptr;
    ViewExp view;
};

TEST_F(SunDisplayTest, TheShapeIsADiscWithSpokesAStarAndTheArrow) {
    // Entry 0 is the disc, 17 the star and 18 the axis, which leaves 1 to 16 for the spokes and 19
    // and 20 for the arrow. A targeted sun drops the last three, hence 18.
    const std::vector<DisplayLine> free = sunShapeLines(1000.f, 1.f, 60.f, false, true);
    ASSERT_EQ(free.size(), 21u);
    ASSERT_EQ(free[0].points.size(), 32u);
    EXPECT_TRUE(free[0].closed);
    // A radius of 4.45 at a distance of 1000 is a half-angle of about 0.255 degrees.
    EXPECT_NEAR(std::hypot(free[0].points[0].x, free[0].points[0].y), 4.45f, 0.01f);
    EXPECT_EQ(free[0].points[0].z, 1000.f);
    const DisplayLine& star = free[17];
    ASSERT_EQ(star.points.size(), 16u);
    // Neighbouring star points lie at 39 and 60 from the centre, an inner corner and a tip.
    EXPECT_NEAR(Length(star.points[0]), 0.65f * 60.f, 1e-3f);
    EXPECT_NEAR(Length(star.points[1]), 60.f, 1e-3f);
    EXPECT_EQ(free[18].points, (std::vector<Point3>{Point3(0.f, 0.f, 1000.f), Point3(0.f, 0.f, 0.f)}));

    const std::vector<DisplayLine> targeted = sunShapeLines(1000.f, 1.f, 60.f, true, false);
    EXPECT_EQ(targeted.size(), 18u) << "no axis or arrow";
    // For a targeted sun the disc stays at the local origin, even though the same distance of 1000
    // is passed.
    EXPECT_EQ(targeted[0].points[0].z, 0.f);
}

TEST_F(SunDisplayTest, TheLegacyWindowDrawsTheShapeExceptForADaylightDrivenSun) {
    sun->Display(0, sunNode, &view, 0);
    EXPECT_EQ(drawnLines(), 21u);
    EXPECT_EQ(view.getGW()->records()[0].color, Point3(1.f, 1.f, 0.f)) << "on";

    class Assembly : public GeomObject {
    public:
        Class_ID ClassID() override { return DAYLIGHT_ASSEMBLY_CLASS_ID; }
        RefTargetHandle Clone(RemapDir&) override { return new Assembly; }
    };
    GetCOREInterface()->CreateObjectNode(new Assembly)->AttachChild(sunNode);
    // A second view is needed because the first still holds its 21 records.
    ViewExp other;
    other.setView(Matrix3(), 1.f, 640, 480);
    sun->Display(0, sunNode, &other, 0);
    EXPECT_TRUE(other.getGW()->records().empty());
}

TEST_F(SunDisplayTest, TheLocalBoxHoldsTheDiscAndTheIcon) {
    Box3 box;
    sun->GetLocalBoundBox(0, sunNode, &view, box);
    // The icon's 60 outweighs the disc's radius of about 4.45 in x and y, while the disc's
    // distance sets the upper z.
    EXPECT_EQ(box.pmin, Point3(-60.f, -60.f, 0.f));
    EXPECT_EQ(box.pmax, Point3(60.f, 60.f, 1000.f));
    EXPECT_FLOAT_EQ(SunObject::targetDistance(nullptr, 0), 100.f);
    EXPECT_FLOAT_EQ(SunObject::targetDistance(sunNode, 0), 1000.f);
}

TEST_F(SunDisplayTest, TheDisplaySphereIsRebuiltOnlyForARealSizeChange) {
    // Measures the sphere by its farthest vertex from the origin; an empty mesh would give 0.
    const auto radius = [&] {
        ::Mesh mesh = sun->emitterShapeMesh(0);
        float largest = 0.f;
        for (int i = 0; i < mesh.getNumVerts(); ++i) {
            largest = std::max(largest, Length(mesh.getVert(i)));
        }
        return largest;
    };
    sun->GetParamBlock(0)->SetValue(SUN_SIZE_MULTIPLIER, 0, 2.f);
    EXPECT_NEAR(radius(), 2.f, 1e-5f);
    // The step of 5e-7 is large enough to change a float near 2, so the stored value does differ.
    // An exact radius of 2 therefore shows that the old sphere was kept.
    sun->GetParamBlock(0)->SetValue(SUN_SIZE_MULTIPLIER, 0, 2.f + 5e-7f);
    EXPECT_EQ(radius(), 2.f) << "kept";
    sun->GetParamBlock(0)->SetValue(SUN_SIZE_MULTIPLIER, 0, 3.f);
    EXPECT_NEAR(radius(), 3.f, 1e-5f);
}

} // namespace
} // namespace SunTest
