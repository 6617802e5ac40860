/*
 * Checks the behaviour a shading context provides by itself: default answers, environment lookups,
 * diffuse lighting, output mixing, and reflection and refraction. Small maps and lights with known
 * answers are plugged into a point context, so the expected colours can be worked out by hand. A
 * map that returns the view as its colour makes the direction of a lookup visible, and it can
 * throw to test the cleanup. These tests use no fixture; their objects are locals.
 */
#include "MtlFixture.h"

#include <stdexcept>

using namespace MtlTest;

namespace {

/// Answers the view it is evaluated with, or throws.
class ViewMap : public Texmap {
public:
    AColor EvalColor(ShadeContext& sc) override {
        if (fail) {
            throw std::runtime_error("map failed");
        }
        // The view (1, 0, 0) comes back as red, so comparing colours tells which direction the map
        // was evaluated along.
        const Point3 v = sc.V();
        return AColor(v.x, v.y, v.z, 1.f);
    }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.f, 0.f, 0.f); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    bool fail = false;
};

/// A light that reaches every point with its colour and a fixed diffuse coefficient.
class ConstantLight : public LightDesc {
public:
    ConstantLight(const Color& c, const float coefficient, const bool reaches)
        : mColor(c)
        , mCoefficient(coefficient)
        , mReaches(reaches) {}
    BOOL Illuminate(ShadeContext&, Point3&, Color& color, Point3& dir, float& dotNL, float& diffuseCoef) override {
        // Colour and coefficient are filled in even when the light does not reach the point, so a
        // caller that ignores the return value would add light that should be blocked.
        color = mColor;
        dir = Point3(0.f, 0.f, 1.f);
        dotNL = 1.f;
        diffuseCoef = mCoefficient;
        return mReaches;
    }

private:
    Color mColor;
    float mCoefficient;
    bool mReaches;
};

class LitContext : public MaxStandIn::PointShadeContext {
public:
    // Any index outside the list gives null. The number of lights that gets visited is set
    // separately through nLights, so a test has to keep the two in step.
    LightDesc* Light(int n) override { return n >= 0 && n < int(lights.size()) ? lights[size_t(n)] : nullptr; }
    std::vector<LightDesc*> lights;
};

class RecordingGlobalContext : public RenderGlobalContext {
public:
    int NRenderElements() override { return 3; }
};

TEST(ShadeContextTest, DefaultsFollowTheContextsOwnAnswers) {
    MaxStandIn::PointShadeContext sc;
    sc.normal = Point3(0.f, 1.f, 0.f);
    sc.view = Point3(1.f, 0.f, 0.f);
    EXPECT_EQ(sc.OrigNormal(), Point3(0.f, 1.f, 0.f));
    EXPECT_EQ(sc.OrigView(), Point3(1.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(sc.RayDiam(), 0.f);
    EXPECT_EQ(sc.NodeID(), -1);
    EXPECT_EQ(sc.Node(), nullptr);
    EXPECT_EQ(sc.UVWNormal(), Point3(0.f, 0.f, 1.f));
    EXPECT_FLOAT_EQ(sc.GetIOR(), 1.f);
    EXPECT_EQ(sc.ClassID(), Class_ID(0, 0));
    EXPECT_EQ(sc.Execute(SC_EXECUTE_SHADING_POINT), 0);
    // Starts as ones, so the zeros expected below show that the call clears the array even though
    // it returns 0.
    Point3 basis[2] = {Point3(1.f, 1.f, 1.f), Point3(1.f, 1.f, 1.f)};
    EXPECT_EQ(sc.BumpBasisVectors(basis, 0), 0);
    EXPECT_EQ(basis[0], Point3(0.f, 0.f, 0.f));
    sc.SetGBufferID(12);
    EXPECT_EQ(sc.out.gbufId, 12);
}

TEST(ShadeContextTest, RenderElementsAndTheEnvironmentComeThroughTheGlobalContext) {
    MaxStandIn::PointShadeContext sc;
    EXPECT_EQ(sc.NRenderElements(), 0);
    EXPECT_EQ(sc.GetRenderElement(0), nullptr);
    // With no global context there is no environment, and the answer is black with zero alpha.
    expectColor(sc.EvalGlobalEnvironMap(Point3(0.f, 0.f, 1.f)), AColor(0.f, 0.f, 0.f, 0.f));
    RecordingGlobalContext global;
    ViewMap environment;
    global.envMap = &environment;
    sc.globContext = &global;
    EXPECT_EQ(sc.NRenderElements(), 3);
    // The direction passed in becomes the view for the lookup, so (0, 1, 0) reads back as green.
    expectColor(sc.EvalGlobalEnvironMap(Point3(0.f, 1.f, 0.f)), AColor(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(global.GetInterface(0x4ddc8f23), nullptr);
}

TEST(ShadeContextTest, EvalEnvironMapShowsTheMapAlongTheViewAndPutsTheViewBack) {
    MaxStandIn::PointShadeContext sc;
    sc.view = Point3(0.f, 0.f, -1.f);
    ViewMap map;
    expectColor(sc.EvalEnvironMap(&map, Point3(1.f, 0.f, 0.f)), AColor(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(sc.V(), Point3(0.f, 0.f, -1.f));
    map.fail = true;
    // The view has to be put back while the exception passes through, not just on a normal return;
    // otherwise later shading would use the environment direction.
    EXPECT_THROW(sc.EvalEnvironMap(&map, Point3(1.f, 0.f, 0.f)), std::runtime_error);
    EXPECT_EQ(sc.V(), Point3(0.f, 0.f, -1.f));
    expectColor(sc.EvalEnvironMap(nullptr, Point3(1.f, 0.f, 0.f)), AColor(0.f, 0.f, 0.f, 0.f));
}

TEST(ShadeContextTest, DiffuseIllumSumsTheLightsThatReachThePoint) {
    LitContext sc;
    ConstantLight red(Color(1.f, 0.f, 0.f), 0.5f, true);
    ConstantLight blue(Color(0.f, 0.f, 1.f), 1.f, true);
    ConstantLight blocked(Color(0.f, 1.f, 0.f), 1.f, false);
    ConstantLight ambient(Color(1.f, 1.f, 1.f), 1.f, true);
    // An ambient-only light adds nothing to the diffuse sum; if counted, its white would add 1 to
    // every channel.
    ambient.ambientOnly = TRUE;
    sc.lights = {&red, &blue, &blocked, &ambient, nullptr};
    sc.nLights = int(sc.lights.size());
    // Red gives 1 times 0.5 and blue gives 1 times 1. The blocked light, the ambient light and the
    // null entry add nothing, leaving (0.5, 0, 1).
    EXPECT_EQ(sc.DiffuseIllum(), Color(0.5f, 0.f, 1.f));
    // The list still holds five entries, but a count of 1 ends the sum after the red light.
    sc.nLights = 1;
    EXPECT_EQ(sc.DiffuseIllum(), Color(0.5f, 0.f, 0.f));
}

TEST(ShadeContextTest, ShadeOutputResetsAndMixes) {
    ShadeOutput out;
    out.c = Color(1.f, 1.f, 1.f);
    out.elementVals[2] = AColor(1.f, 1.f, 1.f, 1.f);
    // Asks for more elements than the output can hold; the count is limited to MAX_ELEMENTS.
    out.Reset(40);
    EXPECT_EQ(out.nElements, ShadeOutput::MAX_ELEMENTS);
    EXPECT_EQ(out.c, Color(0.f, 0.f, 0.f));
    EXPECT_EQ(out.elementVals[2], AColor(0.f, 0.f, 0.f, 0.f));
    ShadeOutput other;
    other.c = Color(1.f, 0.5f, 0.f);
    other.nElements = ShadeOutput::MAX_ELEMENTS;
    out.MixIn(other, 0.5f);
    // The colour is black after the reset, so half of (1, 0.5, 0) is all that remains.
    EXPECT_EQ(out.c, Color(0.5f, 0.25f, 0.f));
}

TEST(ShadeContextTest, PointContextRefractsAndReflects) {
    MaxStandIn::PointShadeContext sc;
    sc.normal = Point3(0.f, 0.f, 1.f);
    sc.view = Point3(1.f, 0.f, -1.f).Normalize();
    // The view is about (0.707, 0, -0.707). Reflection about the z axis keeps x and flips the sign
    // of z.
    const Point3 reflected = sc.ReflectVector();
    EXPECT_NEAR(reflected.x, sc.view.x, 1e-6f);
    EXPECT_NEAR(reflected.z, -sc.view.z, 1e-6f);
    // Index 1 passes straight through; from a dense medium at 45 degrees the ray is reflected.
    const Point3 straight = sc.RefractVector(1.f);
    EXPECT_NEAR(straight.x, sc.view.x, 1e-6f);
    EXPECT_NEAR(straight.z, sc.view.z, 1e-6f);
    // The sine of 45 degrees, 0.707, divided by 0.5 gives 1.414. No angle has a sine above 1, so
    // there is no refracted ray and the reflected one is returned.
    const Point3 total = sc.RefractVector(0.5f);
    EXPECT_NEAR(total.z, reflected.z, 1e-6f);
}

} // namespace
