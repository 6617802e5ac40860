/*
 * Builds media from small OpenVDB files and checks what they absorb, emit and let through, and how
 * unusable parameters are refused. The fixture writes one file of constant density and points its
 * parameters at it; a test then changes those parameters before building, mostly through
 * created(). Nested groups such as the interpolation frame are fetched, changed and set back. With
 * density 2 and a multiplier of 0.5, the fixture's absorption is 1 wherever a point lies inside
 * the box.
 */
#include "vantor/scene/VolumeGridMedium.h"

#include "../files/FilesTestFolder.h"
#include "vantor/scene/IGeometryGroup.h"

#include <gmock/gmock.h>
#include <openvdb/openvdb.h>

#include <cmath>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

using Params = VolumeGridMediumParams;
using Mapping = Params::DataMapping;

/// Writes a float grid "density" with voxels of 1 unit holding `value` over the index box (0, 0, 0) to `high`.
void writeDensity(const Io::Path& path, const f32 value, const std::array<i32, 3> high) {
    // OpenVDB has to register its grid types before files are written or read; the call may be
    // repeated, so each use of this helper can make it.
    openvdb::initialize();
    auto density = openvdb::FloatGrid::create(0.f);
    // densityChannel() looks the grid up by this name, so the two strings have to stay equal.
    density->setName("density");
    auto access = density->getAccessor();
    // The upper corner is included: {7, 5, 3} fills 8 × 6 × 4 = 192 voxels. Everything beyond
    // keeps the background of 0.
    for (i32 x = 0; x <= high[0]; ++x) {
        for (i32 y = 0; y <= high[1]; ++y) {
            for (i32 z = 0; z <= high[2]; ++z) {
                access.setValue(openvdb::Coord(x, y, z), value);
            }
        }
    }
    openvdb::io::File(path.nativeUtf8()).write({density});
}

// The mapping mode stays at its default, under which the grid's value is just multiplied: density
// 2 with a multiplier of 1.5 gives 3.
Mapping densityChannel(const f32 multiplier) {
    Mapping mapping;
    mapping.enabled = true;
    mapping.gridPresent = 1;
    mapping.gridName = u"density";
    mapping.multiplier = multiplier;
    return mapping;
}

// The fourth component is left out, as the expected colours below differ in it without meaning a
// difference in light.
void expectRgbNear(const Rgb& actual, const Rgb& expected, const f32 tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

/// Parameters over one file of density 2 in the index box (0, 0, 0) to (7, 5, 3): a valid frame, a step of 0.1 and
/// an attenuation of half the density, every other channel off.
class VolumeGridMediumTest : public FilesTestFolder {
protected:
    // The base class has to prepare its folder first, since at() is used right after it.
    void SetUp() override {
        FilesTestFolder::SetUp();
        file = at(u"density.vdb");
        writeDensity(file, 2.f, {7, 5, 3});
        auto& d = params.data();
        Params::InterpolationParams frame = d.get(d.interpolation);
        frame.set(frame.isValid, true);
        frame.set(frame.filePath1, file);
        d.set(d.interpolation, frame);
        d.set(d.stepSize, 0.1f);
        d.set(d.attenuation, densityChannel(0.5f));
    }

    // Returns null after a failure, because an EXPECT lets the function go on. Callers therefore
    // need ASSERT_TRUE on the result before they use it; the reason for the failure is already in
    // the test's output.
    SharedPtr<IMediumWithGeometry> created() {
        auto medium = params.createVolumeGridMedium();
        EXPECT_TRUE(medium.hasValue()) << (medium ? "" : medium.error().what());
        return medium ? *medium : nullptr;
    }

    Io::Path file;
    Params params;
};

TEST_F(VolumeGridMediumTest, TheMediumCoversItsGridsAndAttenuatesByThem) {
    AffineTm moved = AffineTm::identity();
    // The move must show up in instanceTransform() alone. Bounds and sample points stay in the
    // object's own space, so the checks below use unmoved coordinates.
    moved.setTranslation({1.f, 2.f, 3.f});
    auto& d = params.data();
    d.set(d.objectToWorld, AnimatedType<AffineTm>(moved));
    d.set(d.singleBounceOnly, true);
    const SharedPtr<IMediumWithGeometry> medium = created();
    ASSERT_TRUE(medium);

    const AxisBox bounds = medium->bounds();
    EXPECT_FALSE(bounds.isEmpty());
    EXPECT_LE(bounds.min.x, 0.f);
    EXPECT_GE(bounds.max.x, 7.f);
    EXPECT_GE(bounds.max.y, 5.f);
    EXPECT_GE(bounds.max.z, 3.f);
    // The bounds may reach a little past the last voxel, but not to 5. Had the move of 3 been
    // applied to them, z would end at 6 or more.
    EXPECT_LT(bounds.max.z, 5.f);
    EXPECT_EQ(medium->mediumKind(), u8(IGeometryGroup::MediumKind::GRID));
    EXPECT_EQ(medium->instanceTransform(), AnimatedType<AffineTm>(moved));
    EXPECT_FLOAT_EQ(medium->stepSize(), 0.1f);
    EXPECT_TRUE(medium->singleScatteringOnly());

    // z = 1.5 lies between two voxels that both hold 2, so interpolation gives 2 as well, and 2 ×
    // 0.5 = 1.
    expectRgbNear(medium->evaluate({3.f, 2.f, 1.5f}).absorption, Rgb(1.f), 1e-5f);
    EXPECT_EQ(medium->evaluate({3.f, 2.f, 1.5f}).emission, Rgb(0.f));
    EXPECT_EQ(medium->evaluate({3.f, 2.f, 20.f}), MediumSample{});
    // Two units through the inside, at an absorption of 1 per unit.
    expectRgbNear(medium->march({2.f, 2.f, 1.5f}, {4.f, 2.f, 1.5f}), Rgb(std::exp(-2.f)), 1e-4f);
    // A path of no length must let through exactly 1. The tolerance of 0 also rejects a NaN, which
    // dividing by the length would give.
    expectRgbNear(medium->march({2.f, 2.f, 1.5f}, {2.f, 2.f, 1.5f}), Rgb(1.f), 0.f);
}

TEST_F(VolumeGridMediumTest, AFlippedFrameTurnsTheFilesYUpIntoZUp) {
    auto& d = params.data();
    d.set(d.flipFrame, true);
    const SharedPtr<IMediumWithGeometry> medium = created();
    ASSERT_TRUE(medium);
    const AxisBox bounds = medium->bounds();
    // The file's y (0 to 5) becomes z, its z (0 to 3) becomes -y.
    EXPECT_GE(bounds.max.z, 5.f);
    EXPECT_LE(bounds.min.y, -3.f);
    EXPECT_LE(bounds.max.y, 1.f);
    // This is the file's point (3, 2, 1.5), well inside the grid. The mirrored point in the next
    // check would be the file's z = -1.5, which is outside, so a wrong sign fails both.
    expectRgbNear(medium->evaluate({3.f, -1.5f, 2.f}).absorption, Rgb(1.f), 1e-5f);
    EXPECT_EQ(medium->evaluate({3.f, 1.5f, 2.f}), MediumSample{});
}

TEST_F(VolumeGridMediumTest, BetweenTwoFramesTheSecondFileIsMixedIn) {
    const Io::Path second = at(u"density2.vdb");
    // The box is the same as the first file's, so the sample point is inside both grids.
    writeDensity(second, 4.f, {7, 5, 3});
    auto& d = params.data();
    Params::InterpolationParams frame = d.get(d.interpolation);
    frame.set(frame.filePath2, second);
    // A quarter of the way: 2 × 0.75 + 4 × 0.25 = 2.5, which the attenuation's 0.5 turns into
    // 1.25. Without interpolation the first file alone counts, whatever this value is.
    frame.set(frame.mixingValue, 0.25f);
    d.set(d.interpolation, frame);

    const struct {
        Params::InterpolationType type;
        f32 absorption;
    } cases[] = {{Params::InterpolationType::NONE, 1.f}, {Params::InterpolationType::LINEAR, 0.5f * 2.5f}};
    for (const auto& c : cases) {
        d.set(d.interpolationType, c.type);
        const SharedPtr<IMediumWithGeometry> medium = created();
        ASSERT_TRUE(medium);
        expectRgbNear(medium->evaluate({3.f, 2.f, 1.5f}).absorption, Rgb(c.absorption), 1e-5f);
    }
}

TEST_F(VolumeGridMediumTest, ChannelsMapTheirGridByTheirMode) {
    // Names no grid, so the result is the colour times the multiplier: (0.5, 0.25, 1) × 2 = (1,
    // 0.5, 2).
    Mapping constant;
    constant.enabled = true;
    constant.color = Rgb(0.5f, 0.25f, 1.f, 1.f);
    constant.multiplier = 2.f;
    Mapping disabled = densityChannel(1.f);
    disabled.enabled = false;
    // A red gradient over the scaled value, weighted by the identity curve: density 2 at scale 0.5 is full red.
    Mapping gradient = densityChannel(3.f);
    gradient.mappingMode = Mapping::GRADIENT;
    gradient.mappingScale = 0.5f;
    // The lower end is cyan, so a lookup there would give (0, 3, 3) instead of the expected (3, 0,
    // 0).
    gradient.gradient.addStop(Rgb(0.f, 1.f, 1.f, 0.f), 0.f);
    // Density 2 at a temperature scale of 100 is 200 K, too cold to glow.
    Mapping cold = densityChannel(1.f);
    cold.mappingMode = Mapping::BLACKBODY;

    const struct {
        const char* what;
        Mapping emission;
        Rgb expected;
    } cases[] = {
        {"raw", densityChannel(1.5f), Rgb(3.f)},
        {"constant", constant, Rgb(1.f, 0.5f, 2.f, 0.f)},
        {"disabled", disabled, Rgb(0.f)},
        {"gradient", gradient, Rgb(3.f, 0.f, 0.f, 0.f)},
        {"too cold", cold, Rgb(0.f)},
    };
    auto& d = params.data();
    // Stays set for all cases, but only the black body one is expected to depend on it.
    d.set(d.temperatureScale, 100.f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        d.set(d.emission, c.emission);
        const SharedPtr<IMediumWithGeometry> medium = created();
        ASSERT_TRUE(medium);
        expectRgbNear(medium->evaluate({3.f, 2.f, 1.5f}).emission, c.expected, 1e-4f);
    }
}

TEST_F(VolumeGridMediumTest, ABlackBodyHotEnoughGlowsWithItsLargestComponentAtOne) {
    Mapping hot = densityChannel(1.f);
    hot.mappingMode = Mapping::BLACKBODY;
    // T = 3000 K; the curve holds a constant 1 whatever T⁴ scales to.
    hot.curve = Curve(std::array{Vector2(0.f, 1.f)}, CurveInterpolation::LINEAR_SPLINES);
    auto& d = params.data();
    // Density 2 × 1500 gives the 3000 K. Compare the 200 K of the cold case above, which emits
    // nothing.
    d.set(d.temperatureScale, 1500.f);
    d.set(d.emission, hot);
    const SharedPtr<IMediumWithGeometry> medium = created();
    ASSERT_TRUE(medium);
    const Rgb glow = medium->evaluate({3.f, 2.f, 1.5f}).emission;
    // Warm light: red leads, blue trails.
    EXPECT_NEAR(glow.r, 1.f, 1e-4f);
    EXPECT_GT(glow.g, glow.b);
    EXPECT_GE(glow.b, 0.f);
}

TEST_F(VolumeGridMediumTest, ParametersThatCannotMakeAMediumSayWhyAndOfWhichKind) {
    const struct {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing and work on the
        // data handed to them.
        void (*spoil)(VolumeGridMediumParamsData& d);
        // 0 where a setting itself is refused, 1 where the settings are fine but the file can't be
        // read.
        i32 kind;
        const char* text;
    } cases[] = {
        {"no frame",
         [](VolumeGridMediumParamsData& d) {
             Params::InterpolationParams frame = d.get(d.interpolation);
             frame.set(frame.isValid, false);
             d.set(d.interpolation, frame);
         },
         0, "no OpenVDB file"},
        {"zero step", [](VolumeGridMediumParamsData& d) { d.set(d.stepSize, 0.f); }, 0, "step size"},
        {"NaN step", [](VolumeGridMediumParamsData& d) { d.set(d.stepSize, std::nanf("")); }, 0, "step size"},
        {"unknown mode",
         [](VolumeGridMediumParamsData& d) {
             Mapping mapping = densityChannel(1.f);
             mapping.mappingMode = 5;
             d.set(d.scattering, mapping);
         },
         0, "mapping mode"},
        {"missing file",
         [](VolumeGridMediumParamsData& d) {
             Params::InterpolationParams frame = d.get(d.interpolation);
             frame.set(frame.filePath1, Io::Path(u"/nonexistent/folder/smoke.vdb"));
             d.set(d.interpolation, frame);
         },
         1, "smoke.vdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Params spoilt;
        // Each case starts from a fresh copy of the fixture's valid parameters, so its one spoilt
        // setting is the only possible reason for the refusal.
        spoilt.data().assign(params.data());
        c.spoil(spoilt.data());
        const auto medium = spoilt.createVolumeGridMedium();
        ASSERT_FALSE(medium.hasValue());
        EXPECT_EQ(medium.error().getKind(), c.kind);
        EXPECT_THAT(medium.error().what(), ::testing::HasSubstr(c.text));
        // The general entry point has to fail in the same way, but its error is the bare message
        // without the kind.
        const Expected<SharedPtr<IMedium>> any = spoilt.createMedium();
        ASSERT_FALSE(any.hasValue());
        EXPECT_EQ(any.error(), medium.error().message());
    }
}

TEST_F(VolumeGridMediumTest, TheParametersAreARegisteredEntityWithClampedGroups) {
    // Creating the object by its class name works only if the class is registered; the cast then
    // shows that the name leads to this very type.
    const EntityHolder<Entity> made = Entity::create(params.className());
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<Params*>(made.get()), nullptr);

    auto& d = params.data();
    d.set(d.scatteringDirectionality, 3.f);
    EXPECT_FLOAT_EQ(d.get(d.scatteringDirectionality), 1.f);
    Params::InterpolationParams frame = d.get(d.interpolation);
    // The group clamps on its own set: -2 reads back as 0 before the group is handed to the
    // parameters.
    frame.set(frame.mixingValue, -2.f);
    EXPECT_FLOAT_EQ(frame.get(frame.mixingValue), 0.f);
    d.set(d.motionBlurMode, Params::MotionBlurMode::VELOCITY_BASED);
    d.set(d.velocityGridName, String(u"vel"));
    Params::MotionBlurInterval shutter = d.get(d.mbInterval);
    shutter.set(shutter.end, 0.5f);
    d.set(d.mbInterval, shutter);
    EXPECT_EQ(d.get(d.motionBlurMode), Params::MotionBlurMode::VELOCITY_BASED);
    EXPECT_EQ(d.get(d.velocityGridName), u"vel");
    EXPECT_FLOAT_EQ(d.get(d.mbInterval).get(shutter.end), 0.5f);
}

} // namespace
