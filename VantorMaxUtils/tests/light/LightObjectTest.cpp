// The light as 3ds Max sees it: units, viewport intensity and light state, display colour, the light mix, clones and
// the fluid simulator's interface.

#include "LightFixture.h"

#include "VantorMaxShared/TexmapHelpers.h"
#include "VantorMaxUtils/Light/LightUnits.h"

#include <algorithm>

namespace LightTest {
namespace {

using namespace Tulmar::Vantor;
using LightObjectTest = LightFixture;

// Checks the light through the calls the host, the light mix and the fluid simulator make on it.
// The tests set parameters on the shared fixture's block and read the result back from the light,
// so a value set early in a test still holds further down unless it is overwritten. Photometric
// results depend on the scene's unit and on the emitter's area, and the area has to be computed
// with updateArea before the viewport intensity is valid. The mix tests go the other way and read
// the changed parameters from the block.
TEST_F(LightObjectTest, IntensityToRadianceInScenesOfSeveralUnits) {
    const struct {
        int unitType;
        LightUnits units;
        float radiance;
    } cases[] = {
        {UNITS_MILLIMETERS, LightUnits::DEFAULT, 10.f},
        {UNITS_MILLIMETERS, LightUnits::LUMEN, 10.f / (0.002145708f * 4.f)},
        {UNITS_MILLIMETERS, LightUnits::CANDELA, 10.f / (0.0006830001f * 4.f)},
        {UNITS_MILLIMETERS, LightUnits::LUX, 10.f * 0.00046604668f},
        {UNITS_CENTIMETERS, LightUnits::DEFAULT, 10.f},
        {UNITS_CENTIMETERS, LightUnits::LUMEN, 10.f / (100.f * 0.002145708f * 4.f)},
        {UNITS_CENTIMETERS, LightUnits::CANDELA, 10.f / (100.f * 0.0006830001f * 4.f)},
        {UNITS_CENTIMETERS, LightUnits::LUX, 10.f * 0.00046604668f},
        // 25.4 and 1000 millimetres per system unit.
        {UNITS_INCHES, LightUnits::LUMEN, 10.f / (25.4f * 25.4f * 0.002145708f * 4.f)},
        {UNITS_INCHES, LightUnits::CANDELA, 10.f / (25.4f * 25.4f * 0.0006830001f * 4.f)},
        {UNITS_METERS, LightUnits::LUMEN, 10.f / (1e6f * 0.002145708f * 4.f)},
        {UNITS_METERS, LightUnits::CANDELA, 10.f / (1e6f * 0.0006830001f * 4.f)},
    };
    // Lumen and candela are divided by the emitter's area in square millimetres. In centimetres an
    // area of 4 counts as 400, so 10 lumen give 10 / (400 x 0.002145708), about 11.65, a hundredth
    // of the millimetre result. The default unit and lux ignore both the area and the scene unit.
    for (const auto& c : cases) {
        GetCOREInterface()->SetMasterUnitInfo(c.unitType, 1.f);
        const float result = toRadiance(c.units, 10.f, 4.f, millimetresPerUnit());
        // The tolerance is relative because the expected values range from thousands down to
        // millionths.
        EXPECT_NEAR(result, c.radiance, c.radiance * 1e-5f) << c.unitType << " " << int(c.units);
    }
}

TEST_F(LightObjectTest, ViewportIntensityPerUnitsAndAnEmptyValidityWithoutArea) {
    addLight(LightShape::RECTANGLE);
    Interval valid = FOREVER;
    LightState state;
    light().EvalLightState(0, valid, &state);
    // No area has been computed yet, so the interval comes back empty and the host cannot keep the
    // result as valid for any time.
    EXPECT_TRUE(valid.Empty());

    // A metre scene: one system unit per metre.
    light().updateArea(0, Matrix3());
    const struct {
        LightUnits units;
        float factor;
    } cases[] = {{LightUnits::DEFAULT, 100.f},
                 {LightUnits::LUMEN, 0.00046604668f},
                 {LightUnits::CANDELA, 0.0014641288f},
                 {LightUnits::LUX, 100.f * 0.00046604668f}};
    // The rectangle's area is 100, and it enters the default and lux factors but not lumen and
    // candela, which already describe the whole light. For an intensity of 2, candela gives 68300
    // x 2 x 0.0014641288, about 200, and lumen about 63.7.
    for (const auto& c : cases) {
        block()->SetValue(LIGHT_INTENSITY_UNITS, 0, int(c.units));
        block()->SetValue(LIGHT_INTENSITY, 0, 2.f);
        // Reset each time, since the interval was left empty by the first evaluation and
        // evaluations narrow an interval rather than widen it.
        valid = FOREVER;
        const float expected = 68300.f * 2.f * c.factor;
        EXPECT_NEAR(light().viewportIntensity(0, valid), expected, expected * 1e-5f) << int(c.units);
        EXPECT_FALSE(valid.Empty());
    }
    block()->SetValue(LIGHT_ON, 0, 0);
    EXPECT_EQ(light().viewportIntensity(0, valid), 0.f);
}

TEST_F(LightObjectTest, TypeSpotShapeAndLightStatePerShape) {
    const struct {
        LightShape shape;
        int type;
        int spotShape;
        LightType stateType;
    } cases[] = {{LightShape::SPHERE, OMNI_LIGHT, CIRCLE_LIGHT, OMNI_LGT},
                 {LightShape::RECTANGLE, FSPOT_LIGHT, RECT_LIGHT, SPOT_LGT},
                 {LightShape::DISK, FSPOT_LIGHT, CIRCLE_LIGHT, SPOT_LGT},
                 {LightShape::CYLINDER, OMNI_LIGHT, CIRCLE_LIGHT, OMNI_LGT}};
    // Type() and the light state use two separate enumerations for the same choice, so both are
    // compared. The flat shapes, rectangle and disk, act as spots and the round bodies as omni
    // lights.
    for (const auto& c : cases) {
        block()->SetValue(LIGHT_SHAPE, 0, int(c.shape));
        EXPECT_EQ(light().Type(), c.type) << int(c.shape);
        EXPECT_EQ(light().GetSpotShape(), c.spotShape) << int(c.shape);
        Interval valid = FOREVER;
        LightState state;
        EXPECT_EQ(light().EvalLightState(0, valid, &state), REF_SUCCEED);
        EXPECT_EQ(state.type, c.stateType) << int(c.shape);
        EXPECT_EQ(state.shape, c.spotShape) << int(c.shape);
    }
    // The loop has left the light a cylinder; half directionality gives a falloff cone of 90
    // degrees.
    block()->SetValue(LIGHT_DIRECTIONALITY, 0, 0.5f);
    EXPECT_FLOAT_EQ(light().GetFallsize(0), 90.f);
}

TEST_F(LightObjectTest, TheLightStateTurnsExactlyTheFlags0x100Into0x120) {
    const struct {
        DWORD in;
        DWORD out;
    } cases[] = {{0x100, 0x120}, {0, 0}, {0x101, 0x101}, {0x20, 0x20}};
    // The rows show a comparison of the whole value, not a bit test: 0x101 contains 0x100 and
    // still passes through unchanged. The field is input as well as output, so it is filled before
    // the call.
    for (const auto& c : cases) {
        Interval valid = FOREVER;
        LightState state;
        state.extra = c.in;
        light().EvalLightState(0, valid, &state);
        EXPECT_EQ(state.extra, c.out) << c.in;
    }
}

TEST_F(LightObjectTest, AKelvinLightShowsANearWhiteColourWhoseLargestComponentIsOne) {
    block()->SetValue(LIGHT_COLOR_MODE, 0, int(LightColorMode::KELVIN));
    const Point3 color = light().GetRGBColor(0);
    // The converted colour is divided by its largest component here, unlike the raw blackbody
    // colour used in the light mix test.
    EXPECT_FLOAT_EQ(std::max({color.x, color.y, color.z}), 1.f);
    EXPECT_GT(std::min({color.x, color.y, color.z}), 0.9f);
}

TEST_F(LightObjectTest, TheLightMixMovesTheBrightnessIntoTheIntensity) {
    // Kelvin: direct mode with the converted colour, and the same I x K.
    block()->SetValue(LIGHT_COLOR_MODE, 0, int(LightColorMode::KELVIN));
    const Point3 kelvin = blackbodyRgb(6500.f);
    light().applyLightMix(AColor(1.f, 1.f, 1.f, 1.f), 1.f);
    EXPECT_EQ(block()->GetInt(LIGHT_COLOR_MODE, 0), int(LightColorMode::DIRECT));
    const Point3 color(block()->GetColor(LIGHT_COLOR, 0));
    const float intensity = block()->GetFloat(LIGHT_INTENSITY, 0);
    // Only the product is compared, because the mix may split it differently between colour and
    // intensity. The light starts with an intensity of 50.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(color[i] * intensity, kelvin[i] * 50.f, 1e-3f) << i;
    }

    // A tint: the largest product is the intensity, the colour keeps a largest component of 1.
    block()->SetValue(LIGHT_COLOR, 0, Point3(1.f, 0.5f, 0.25f));
    block()->SetValue(LIGHT_INTENSITY, 0, 10.f);
    // Colour x intensity x tint x factor is (1 x 0.5, 0.5 x 1, 0.25 x 1) x 10 x 2 = (10, 10, 5).
    // The largest value, 10, becomes the intensity, and dividing by it leaves (1, 1, 0.5).
    light().applyLightMix(AColor(0.5f, 1.f, 1.f, 1.f), 2.f);
    EXPECT_FLOAT_EQ(block()->GetFloat(LIGHT_INTENSITY, 0), 10.f);
    EXPECT_EQ(block()->GetColor(LIGHT_COLOR, 0), Color(1.f, 1.f, 0.5f));

    // A black multiplier: I x m and K x C.
    light().applyLightMix(AColor(0.f, 0.f, 0.f, 1.f), 3.f);
    EXPECT_FLOAT_EQ(block()->GetFloat(LIGHT_INTENSITY, 0), 30.f);
    EXPECT_EQ(block()->GetColor(LIGHT_COLOR, 0), Color(0.f, 0.f, 0.f));
}

TEST_F(LightObjectTest, TheLightMixWrapsATextureMapInANewColourCorrection) {
    auto* const map = new PlainMap;
    block()->SetValue(LIGHT_COLOR_MODE, 0, int(LightColorMode::TEXMAP));
    block()->SetValue(LIGHT_TEXMAP, 0, map);
    light().applyLightMix(AColor(1.f, 0.5f, 0.5f, 1.f), 2.f);
    auto* const wrapped = dynamic_cast<Texmap*>(block()->GetReferenceTarget(LIGHT_TEXMAP, 0));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->ClassID(), VANTOR_COLOR_CORRECT_CLASS_ID);
    // The user's map stays in use as the input of the correction, so the mix does not alter the
    // map itself.
    EXPECT_EQ(wrapped->GetParamBlock(0)->GetReferenceTarget(ColorCorrectParams::INPUT_TEXMAP), map);
    // Intensity and colour keep their starting values: with a map, neither the tint nor the factor
    // of 2 ends up in these two parameters.
    EXPECT_FLOAT_EQ(block()->GetFloat(LIGHT_INTENSITY, 0), 50.f);
    EXPECT_EQ(block()->GetColor(LIGHT_COLOR, 0), Color(1.f, 1.f, 1.f));
    EXPECT_EQ(block()->GetInt(LIGHT_COLOR_MODE, 0), int(LightColorMode::TEXMAP));
}

TEST_F(LightObjectTest, ACloneKeepsTargetingAndItsShape) {
    block()->SetValue(LIGHT_SHAPE, 0, int(LightShape::DISK));
    block()->SetValue(LIGHT_TARGETED, 0, 1);
    // Setting the parameter has to create the target at once, otherwise the clone below would copy
    // a flag that never took effect.
    ASSERT_NE(mNode->GetTarget(), nullptr);
    RemapDir remap;
    auto* const clone = static_cast<Light*>(light().Clone(remap));
    EXPECT_EQ(clone->GetParamBlock(0)->GetInt(LIGHT_TARGETED, 0), 1);
    EXPECT_EQ(clone->Type(), FSPOT_LIGHT);
    // A disk of 16 segments has 16 rim vertices and one centre. The count shows that the clone
    // built the mesh of the copied shape.
    EXPECT_EQ(clone->shapeObject().mesh(0).getNumVerts(), 17);
    clone->DeleteThis();
}

TEST_F(LightObjectTest, TheFluidSimulatorGetsTheLightsMeshAndEmission) {
    auto* const fluid = static_cast<IScorchLightInterface*>(light().GetInterface(SCORCH_LIGHT_INTERFACE_ID));
    ASSERT_NE(fluid, nullptr);
    // Starts as true so that the false below can only come from the call. The mesh stays the
    // light's own, and a caller that deleted it would free memory the light still uses.
    bool deleteMesh = true;
    ::Mesh* const mesh = fluid->getLightMesh(0, deleteMesh);
    EXPECT_FALSE(deleteMesh);
    EXPECT_EQ(mesh, &light().shapeObject().mesh(0));

    block()->SetValue(LIGHT_SHAPE, 0, int(LightShape::RECTANGLE));
    block()->SetValue(LIGHT_INTENSITY_UNITS, 0, int(LightUnits::LUMEN));
    Point3 color;
    Texmap* map = nullptr;
    float intensity = 0.f;
    // The node matrix doubles the width, so the 10 x 10 rectangle counts as 200 square units. The
    // call also stores that area in the light, and 50 lumen then give 50 / (1e6 x 0.002145708 x
    // 200), about 1.165e-4.
    fluid->getLightEmission(0, ScaleMatrix(Point3(2.f, 1.f, 1.f)), color, map, intensity);
    EXPECT_FLOAT_EQ(light().area(), 200.f);
    EXPECT_NEAR(intensity, 50.f / (1e6f * 0.002145708f * 200.f), 1e-9f);
    EXPECT_EQ(color, Point3(1.f, 1.f, 1.f));

    block()->SetValue(LIGHT_ON, 0, 0);
    // The outputs still hold the values of the lit call, so the zeros below show that an unlit
    // light overwrites them.
    fluid->getLightEmission(0, Matrix3(), color, map, intensity);
    EXPECT_EQ(intensity, 0.f);
    EXPECT_EQ(color, Point3(0.f, 0.f, 0.f));
    EXPECT_EQ(map, nullptr);
}

} // namespace
} // namespace LightTest
