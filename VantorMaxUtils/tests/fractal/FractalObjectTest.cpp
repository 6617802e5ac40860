// The fractal object: its block, the render core's configuration filled from it, the object's answers to the
// viewport and the create drag.

#include "VantorMaxUtils/FractalObject/FractalCreateCallback.h"
#include "VantorMaxUtils/FractalObject/FractalObject.h"
#include "VantorMaxUtils/FractalObject/FractalObjectPbDesc.h"

#include "VantorMaxShared/ParamBlockHelpers.h"

#include <gtest/gtest.h>

namespace Tulmar::Vantor {
namespace {

class FractalObjectTest : public testing::Test {
protected:
    void SetUp() override { mFractal = static_cast<FractalObject*>(fractalObjectClassDesc().Create()); }
    // Released through DeleteThis, the host's way of ending an object, so the object's own class
    // decides how it is freed.
    void TearDown() override { mFractal->DeleteThis(); }

    IParamBlock2* block() { return mFractal->GetParamBlock(0); }

    FractalObject* mFractal = nullptr;
};

TEST_F(FractalObjectTest, BlockHoldsTheParametersByNameWithTheirDefaults) {
    // The ids are written as numbers and not through the FR_ constants, so renumbering a constant
    // fails here.
    const struct {
        const char16_t* name;
        ParamID id;
        float value;
    } cases[] = {
        {u"mandelbulbFormulaPower", 120, 8.f}, {u"raymarchingSteps", 121, 400.f}, {u"iterationSteps", 122, 10.f},
        {u"precisionSteps", 123, 1.f},         {u"cdgEpsilon", 124, 0.25f},       {u"valueAdaptivity", 125, 10.f},
        {u"previzType", 126, 0.f},             {u"pointPrevizCount", 127, 1.f},   {u"previzResolution", 128, -4.f},
        {u"fractalType", 129, 0.f},            {u"boxS", 130, 2.f},               {u"boxR", 131, 0.5f},
        {u"boxF", 132, 1.f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paramIdByName(block(), c.name), c.id) << String(c.name);
        // Integer parameters are read with GetInt and converted, so one table of floats covers
        // both kinds; defaults such as 400 and -4 are exact as floats.
        const float value =
            block()->GetParameterType(c.id) == TYPE_FLOAT ? block()->GetFloat(c.id) : float(block()->GetInt(c.id));
        EXPECT_FLOAT_EQ(value, c.value) << String(c.name);
    }
    // Kept out of the table because a texture map has no numeric default to compare.
    EXPECT_EQ(paramIdByName(block(), u"texmap"), 133);
    EXPECT_EQ(block()->GetParameterType(133), TYPE_TEXMAP);
    EXPECT_EQ(fractalObjectBlockDesc().version, 1983712);
    EXPECT_EQ(mFractal->ClassID(), Class_ID(0xa81b220e, 0x7964d0a3));
    EXPECT_EQ(mFractal->SuperClassID(), GEOMOBJECT_CLASS_ID);
    EXPECT_EQ(String(fractalObjectClassDesc().ClassName()), u"VFractal");
}

TEST_F(FractalObjectTest, FillsEveryPropertyOfTheConfiguration) {
    // The ten values differ from the block's defaults and from one another, so a property that is
    // skipped, or filled from the wrong parameter, shows up.
    block()->SetValue(FR_FORMULA_POWER, 0, 5);
    block()->SetValue(FR_RAYMARCHING_STEPS, 0, 900);
    block()->SetValue(FR_ITERATION_STEPS, 0, 33);
    block()->SetValue(FR_PRECISION_STEPS, 0, 7);
    block()->SetValue(FR_CDG_EPSILON, 0, 0.5f);
    block()->SetValue(FR_VALUE_ADAPTIVITY, 0, 42.f);
    block()->SetValue(FR_FRACTAL_TYPE, 0, 1);
    block()->SetValue(FR_BOX_S, 0, -3.f);
    block()->SetValue(FR_BOX_R, 0, 0.75f);
    block()->SetValue(FR_BOX_F, 0, 1.5f);
    VolumeFractalObjectConfig config;
    Interval valid = FOREVER;
    mFractal->fillVolumeConfig(config, 0, nullptr, valid);
    EXPECT_EQ(config.get(config.type), VolumeFractalObjectConfig::Type::MANDELBOX);
    EXPECT_EQ(config.get(config.mandelbulbPowFactor), 5);
    EXPECT_EQ(config.get(config.raymarchingSteps), 900);
    EXPECT_EQ(config.get(config.maxIterations), 33);
    EXPECT_EQ(config.get(config.precisionSteps), 7);
    EXPECT_FLOAT_EQ(config.get(config.cdgEpsilon), 0.5f);
    EXPECT_FLOAT_EQ(config.get(config.valueAdaptivity), 42.f);
    EXPECT_FLOAT_EQ(config.get(config.mandelboxS), -3.f);
    EXPECT_FLOAT_EQ(config.get(config.mandelboxR), 0.75f);
    EXPECT_FLOAT_EQ(config.get(config.mandelboxF), 1.5f);
    EXPECT_EQ(config.get(config.texmapMap), nullptr);
    // No parameter has keys, so nothing cuts the interval down and it comes back as it went in.
    EXPECT_TRUE(valid == FOREVER);
}

TEST_F(FractalObjectTest, AnAnimatedParameterNarrowsTheValidity) {
    // With animation on, SetValue makes keys instead of changing a constant. The host counts 4800
    // ticks to the second, so the keys lie one second apart and tick 2400 falls midway, where the
    // value is changing.
    AnimateOn();
    block()->SetValue(FR_ITERATION_STEPS, 0, 10);
    block()->SetValue(FR_ITERATION_STEPS, 4800, 50);
    AnimateOff();
    VolumeFractalObjectConfig config;
    Interval valid = FOREVER;
    mFractal->fillVolumeConfig(config, 2400, nullptr, valid);
    // The caller's interval goes in as FOREVER and must come back shorter, yet still hold the time
    // that was asked for. ObjectValidity has to agree, or the host would keep a stale result.
    EXPECT_FALSE(valid == FOREVER);
    EXPECT_TRUE(valid.InInterval(2400));
    EXPECT_FALSE(mFractal->ObjectValidity(2400) == FOREVER);
    EXPECT_TRUE(mFractal->ObjectValidity(2400).InInterval(2400));
}

TEST_F(FractalObjectTest, ABlockChangeMarksTheConfigurationDirty) {
    EXPECT_FALSE(mFractal->isConfigDirty());
    block()->SetValue(FR_BOX_S, 0, 4.f);
    // Setting the value is enough to raise the flag; the test asks for no fill or update in
    // between.
    EXPECT_TRUE(mFractal->isConfigDirty());
}

TEST_F(FractalObjectTest, AnswersTheViewportWithTheUnitSphere) {
    Box3 box;
    // A box scale of 40 must not enlarge the bounds, which stay those of the unit sphere whatever
    // the fractal's parameters are.
    block()->SetValue(FR_BOX_S, 0, 40.f);
    mFractal->GetLocalBoundBox(0, nullptr, nullptr, box);
    EXPECT_EQ(box.pmin, Point3(-1.f, -1.f, -1.f));
    EXPECT_EQ(box.pmax, Point3(1.f, 1.f, 1.f));
    int faces = -1;
    int vertices = -1;
    EXPECT_TRUE(mFractal->PolygonCount(0, faces, vertices));
    EXPECT_EQ(faces, 2048);
    // The two counts fit a closed triangle mesh, where Euler's formula gives 2048 / 2 + 2 = 1026
    // vertices.
    EXPECT_EQ(vertices, 1026);
    block()->SetValue(FR_PREVIZ_TYPE, 0, 1);
    // Set back to -1 so that the check below can tell an untouched output from one that was
    // written: in this mode the method returns false and leaves the face count alone.
    faces = vertices = -1;
    EXPECT_FALSE(mFractal->PolygonCount(0, faces, vertices));
    EXPECT_EQ(faces, -1);
    EXPECT_EQ(String(mFractal->GetObjectName()), u"VantorFractal");
    MSTR name;
    mFractal->InitNodeName(name);
    EXPECT_EQ(String(name), u"Vantor Mandelbulb");
    // Eval hands back the object itself, not a converted copy.
    EXPECT_EQ(mFractal->Eval(0).obj, mFractal);
}

TEST_F(FractalObjectTest, ThePointCloudHoldsTheHitsOfEveryRayAndIsBuiltOnlyInItsMode) {
    mFractal->updatePointCloud(0);
    EXPECT_EQ(mFractal->pointCloud().getNumVerts(), 0) << "sphere mode builds nothing";
    // Preview type 2 is the point mode; the change alone builds nothing visible here, the update
    // call that follows does.
    block()->SetValue(FR_PREVIZ_TYPE, 0, 2);
    mFractal->updatePointCloud(0);
    const ::Mesh& cloud = mFractal->pointCloud();
    // The count parameter is in thousands: its default of 1 gives 1000 points, and the 2 set
    // further down gives 2000.
    ASSERT_EQ(cloud.getNumVerts(), 1000);
    int octants[8] = {};
    for (int i = 0; i < cloud.getNumVerts(); ++i) {
        const Point3 p = cloud.verts[i];
        EXPECT_NEAR(Length(p), 1.f, 1e-5f);
        // The signs of the coordinates form a three-bit index: positive x and z with negative y
        // land in slot 1 + 4 = 5.
        ++octants[(p.x > 0.f ? 1 : 0) + (p.y > 0.f ? 2 : 0) + (p.z > 0.f ? 4 : 0)];
    }
    for (const int inOctant : octants) {
        // An even spread would put 1000 / 8 = 125 points in each octant. A margin of 50 either way
        // allows for random scatter but still catches points crowded on one side.
        EXPECT_GE(inOctant, 75);
        EXPECT_LE(inOctant, 175);
    }
    int faces = -1;
    int vertices = -1;
    EXPECT_TRUE(mFractal->PolygonCount(0, faces, vertices));
    // A cloud has vertices but no faces, and the query still succeeds, unlike in preview type 1.
    EXPECT_EQ(faces, 0);
    EXPECT_EQ(vertices, 1000);
    // Copied by value, because the rebuild may replace the vertices that the cloud reference leads
    // to.
    const Point3 first = cloud.verts[0];
    block()->SetValue(FR_POINT_PREVIZ_COUNT, 0, 2);
    mFractal->updatePointCloud(0);
    ASSERT_EQ(mFractal->pointCloud().getNumVerts(), 2000) << "a new count rebuilds";
    EXPECT_EQ(mFractal->pointCloud().verts[0], first) << "the fixed seed gives the same first point";
    // Changes to the preview settings do not leave the configuration dirty once the cloud has been
    // updated.
    EXPECT_FALSE(mFractal->isConfigDirty());
}

TEST_F(FractalObjectTest, ACloneHasItsOwnBlock) {
    block()->SetValue(FR_BOX_R, 0, 3.f);
    RemapDir remap;
    auto* const clone = static_cast<FractalObject*>(mFractal->Clone(remap));
    EXPECT_EQ(clone->ClassID(), mFractal->ClassID());
    // The clone starts with the copied value 3. Writing 9 into it while the original keeps 3 then
    // shows that the two blocks are separate.
    EXPECT_FLOAT_EQ(clone->GetParamBlock(0)->GetFloat(FR_BOX_R, 0), 3.f);
    clone->GetParamBlock(0)->SetValue(FR_BOX_R, 0, 9.f);
    EXPECT_FLOAT_EQ(block()->GetFloat(FR_BOX_R, 0), 3.f);
    clone->DeleteThis();
}

TEST_F(FractalObjectTest, AShallowCopyAndReferencesBeyondTheBlockStop) {
    // The parameter block at index 0 is the only reference and the only sub-animation, so index 1
    // is the first that has to stop.
    EXPECT_THROW(mFractal->MakeShallowCopy(0), StopException);
    EXPECT_THROW(mFractal->GetReference(1), StopException);
    EXPECT_THROW(mFractal->SubAnim(1), StopException);
    EXPECT_THROW(mFractal->SubAnimName(1), StopException);
    EXPECT_THROW(mFractal->SetReference(1, nullptr), StopException);
    EXPECT_EQ(mFractal->GetReference(0), block());
    EXPECT_EQ(String(mFractal->SubAnimName(0)), u"Pblock");
}

/// A view whose snapped points are the window points on the plane z = 0.
class PlaneView : public ViewExp {
public:
    // Ignores the matrix and the flags, so window point (4, 6) becomes (4, 6, 0) and distances can
    // be worked out by hand.
    Point3 SnapPoint(const IPoint2& in, IPoint2& out, Matrix3*, DWORD) override {
        out = in;
        return Point3(float(in.x), float(in.y), 0.f);
    }
};

TEST(FractalCreateCallback, TheDraggedRadiusBecomesTheScale) {
    FractalCreateCallback callback;
    PlaneView view;
    Matrix3 mat;
    // The first click places the centre and leaves a small scale of 0.01; not being zero, it keeps
    // the matrix invertible before the drag has a length.
    EXPECT_EQ(callback.proc(&view, MOUSE_POINT, 0, 0, IPoint2(1, 2), mat), CREATE_CONTINUE);
    EXPECT_EQ(mat.GetTrans(), Point3(1.f, 2.f, 0.f));
    EXPECT_FLOAT_EQ(mat.GetRow(0).x, 0.01f);
    EXPECT_EQ(callback.proc(&view, MOUSE_MOVE, 1, 0, IPoint2(4, 6), mat), CREATE_CONTINUE);
    EXPECT_EQ(callback.proc(&view, MOUSE_POINT, 1, 0, IPoint2(4, 6), mat), CREATE_STOP);
    EXPECT_EQ(mat.GetTrans(), Point3(1.f, 2.f, 0.f));
    for (int axis = 0; axis < 3; ++axis) {
        // From (1, 2) to (4, 6) the drag covers 3 and 4, so the radius is the square root of 9 +
        // 16, which is 5, on each axis. The centre stays at the first click.
        EXPECT_FLOAT_EQ(mat.GetRow(axis)[axis], 5.f);
    }
    // Ending on the centre gives a radius of 0, which is raised to 0.0001 so that the matrix does
    // not collapse.
    EXPECT_EQ(callback.proc(&view, MOUSE_POINT, 1, 0, IPoint2(1, 2), mat), CREATE_STOP);
    EXPECT_FLOAT_EQ(mat.GetRow(0).x, 0.0001f);
    EXPECT_EQ(callback.proc(&view, MOUSE_ABORT, 1, 0, IPoint2(1, 2), mat), CREATE_ABORT);
    // Only the click with index 1 ends the creation; a later index changes nothing about the
    // answer and lets it go on.
    EXPECT_EQ(callback.proc(&view, MOUSE_POINT, 2, 0, IPoint2(1, 2), mat), CREATE_CONTINUE);
}

} // namespace
} // namespace Tulmar::Vantor
