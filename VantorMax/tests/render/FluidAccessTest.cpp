/*
 * Checks how a fluid object's version, numbered parameters, particle channels and grid are read
 * into plain descriptions, and how a grid sample and its medium flags are converted. The fixture
 * owns one fake object with two particles; tests change its fields or parameters and build a fresh
 * accessor on it, so each read sees the current state. Reading maps from a worker needs the main
 * thread to be pumped, which one test does by hand, while another ends the binding to let a waiter
 * go. The sample and flag tests at the end need no fixture.
 */
#include "VantorMax/parsers/FluidObjectAccess.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "maxsdk/ForeignPluginFakes.h"
#include "maxsdk/TexmapFake.h"

#include "tulmar/thread/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>

namespace Tulmar::Vantor {

namespace {

using MaxStandIn::FakeEmberonFD;

// The test framework builds a new fixture for each test, so a changed version or an erased channel
// does not leak into the next one.
class FluidAccessTest : public testing::Test {
protected:
    FluidAccessTest() {
        // The leading number is the count of floats per particle: six position floats at 3 each
        // make two particles, matching two radii at 1 each. The particle count is set separately
        // and has to agree with them.
        fluid.channels["positions"] = {3, {0.f, 0.f, 0.f, 1.f, 2.f, 3.f}};
        fluid.channels["radii"] = {1, {0.5f, 0.25f}};
        fluid.particleCount = 2;
    }
    IParamBlock2& block() { return *fluid.GetParamBlockByID(EmberonFD::PARAM_BLOCK_ID); }
    // Reads at time 0 on whichever thread calls it, which is what lets a test run it from a
    // worker.
    std::unique_ptr<FluidParticleData> read() { return FluidObjectAccess(&fluid).readParticles(nullptr, converter, 0); }

    // Declared first, so the binding exists before the fluid and the converter are built and is
    // destroyed after them. It is optional so that a test can end it and bind again halfway
    // through.
    std::optional<MainThreadBinding> mainThread{std::in_place};
    FakeEmberonFD fluid;
    TexmapToIMapConverter converter{TexmapToIMapConverter::Options{}};
};

TEST_F(FluidAccessTest, TheSimulatorVersionDecidesTheModeAndTheFoamSupport) {
    struct Case {
        unsigned version;
        i32 mode;
        bool foamVolume;
        bool foamInteractive;
    };
    // The version packs its parts in hex digits: 0x31104 is 3.11.04 and 0x41002 is 4.10.02. The
    // cases sit on both sides of each step, so 0x31103 gives mode 2 and 0x31104 mode 3, while foam
    // volumes start at 0x41000 and interactive foam at 0x41002.
    const Case cases[] = {{0x31103, 2, false, false}, {0x31104, 3, false, false}, {0x3ffff, 3, false, false},
                          {0x40000, 4, false, false}, {0x41000, 4, true, false},  {0x41002, 4, true, true}};
    for (const Case& c : cases) {
        fluid.version = c.version;
        const FluidObjectAccess access(&fluid);
        EXPECT_EQ(access.mode(), c.mode) << std::hex << c.version;
        EXPECT_EQ(access.foamVolumeSupported(), c.foamVolume) << std::hex << c.version;
        EXPECT_EQ(access.foamInteractiveSupported(), c.foamInteractive) << std::hex << c.version;
    }

    // An object that is just a GeomObject has no simulator version to report, so it must get the
    // unsupported mode instead of one of the numbered modes.
    class Unversioned final : public GeomObject {} plain;
    EXPECT_EQ(FluidObjectAccess(&plain).mode(), FluidObjectAccess::MODE_UNSUPPORTED);
}

TEST_F(FluidAccessTest, ModesOutsideTheirRangeReadAsDefaultAndVolumeModesClassify) {
    // The writes are asserted because a rejected write would leave the old value in place and
    // could pass for the fallback to 0.
    ASSERT_TRUE(block().SetValue(7, 0, 9));
    EXPECT_EQ(FluidObjectAccess(&fluid).readRenderMode(0), 0);
    ASSERT_TRUE(block().SetValue(7, 0, 4));
    EXPECT_EQ(FluidObjectAccess(&fluid).readRenderMode(0), 4);

    // Class 1 is converted as a volume, 2 is the isosurface and 0 is converted as geometry. An
    // unknown value such as 40 falls into class 1, the same as value 0.
    const std::pair<int, i32> volumeModes[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 0}, {5, 0}, {6, 0}, {40, 1}};
    for (const auto& [value, expected] : volumeModes) {
        ASSERT_TRUE(block().SetValue(289, 0, value));
        EXPECT_EQ(FluidObjectAccess(&fluid).classifyVolumeMode(0), expected) << value;
    }
}

TEST_F(FluidAccessTest, ParticleShadingIsReadWithItsLimits) {
    // Three of these values lie outside their limits on purpose: an ior of 0.25 is raised to 1, a
    // highlight strength of 1.5 is cut to 1 and a highlight width of -2 is raised to 0. The others
    // must arrive unchanged.
    block().SetValue(5, 0, 0.25f);
    block().SetValue(9, 0, 1.5f);
    block().SetValue(11, 0, -2.f);
    block().SetValue(10, 0, 0.75f);
    block().SetValue(23, 0, 1);
    block().SetValue(37, 0, 2.f);
    block().SetValue(3, 0, Color(0.2f, 0.4f, 0.6f));
    const std::unique_ptr<FluidParticleData> data = read();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->particleCount(), 2);
    EXPECT_FLOAT_EQ(data->velocityScale, 2.f);
    EXPECT_EQ(data->colour.color, Rgb(0.2f, 0.4f, 0.6f, 1.f));
    // Point sizes and shading exclude each other; the render mode, left at its default here,
    // selects shading.
    EXPECT_FALSE(data->pointSize);
    ASSERT_TRUE(data->shading);
    EXPECT_FLOAT_EQ(data->shading->ior, 1.f);
    EXPECT_FLOAT_EQ(data->shading->highlightsStrength, 1.f);
    EXPECT_FLOAT_EQ(data->shading->highlightsWidth, 0.f);
    EXPECT_FLOAT_EQ(data->shading->particleSize, 0.75f);
    EXPECT_TRUE(data->shading->separateEnvironment);

    Stack<Pos> positions;
    Stack<f32> radii;
    // The getters fill the stack passed in and report success through their result, so they are
    // asserted before the stacks are indexed.
    ASSERT_TRUE(data->getPositionsChannel(positions));
    ASSERT_TRUE(data->getRadiiChannel(radii));
    EXPECT_EQ(positions[1], Pos(1.f, 2.f, 3.f));
    EXPECT_EQ(radii[1], 0.25f);
    EXPECT_FALSE(data->hasVelocitiesChannel());
}

TEST_F(FluidAccessTest, PointsReadTheirThreeSizesInsteadOfShading) {
    // Render mode 3 selects points. The sizes come from parameters 52, 51 and 53 in that order,
    // and the three distinct values expose a swapped pair.
    block().SetValue(7, 0, 3);
    block().SetValue(52, 0, 1.f);
    block().SetValue(51, 0, 2.f);
    block().SetValue(53, 0, 3.f);
    const std::unique_ptr<FluidParticleData> data = read();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->shading);
    ASSERT_TRUE(data->pointSize);
    EXPECT_EQ(*data->pointSize, (std::array<f32, 3>{1.f, 2.f, 3.f}));
}

TEST_F(FluidAccessTest, ParticlesNeedFoamSupportTheInterfaceAndBothChannels) {
    struct Case {
        const char* name;
        std::function<void(FakeEmberonFD&)> change;
    };
    // Each change breaks one precondition and leaves the others met, so a null result can be
    // traced to that one. The last case keeps both channels but reports zero particles.
    const Case cases[] = {
        {"old version", [](FakeEmberonFD& f) { f.version = 0x40000; }},
        {"no particle interface", [](FakeEmberonFD& f) { f.particlesOn = false; }},
        {"no radii", [](FakeEmberonFD& f) { f.channels.erase("radii"); }},
        {"no positions", [](FakeEmberonFD& f) { f.channels.erase("positions"); }},
        {"no data", [](FakeEmberonFD& f) { f.particleCount = 0; }},
    };
    for (const Case& c : cases) {
        // A new fake per case keeps one case's damage out of the next; it copies the fixture's
        // particles so that they would be readable without the change.
        FakeEmberonFD other;
        other.channels = fluid.channels;
        other.particleCount = fluid.particleCount;
        c.change(other);
        EXPECT_EQ(FluidObjectAccess(&other).readParticles(nullptr, converter, 0), nullptr) << c.name;
    }
}

TEST_F(FluidAccessTest, ReleasingTheDataReleasesTheChannelSource) {
    std::unique_ptr<FluidParticleData> data = read();
    ASSERT_NE(data, nullptr);
    // Counts again on each call, so the same lambda shows that the channels are still held while
    // the data lives and are released exactly once when it is destroyed.
    const auto releases = [&] { return std::count(fluid.calls().begin(), fluid.calls().end(), L"ReleaseChannels"); };
    EXPECT_EQ(releases(), 0);
    data.reset();
    EXPECT_EQ(releases(), 1);
}

TEST_F(FluidAccessTest, AWorkersMapConversionRunsOnTheMainThreadWhileTheWorkerWaits) {
    MaxStandIn::FakeTexmap colourMap;
    MaxStandIn::FakeTexmap reflectionMap;
    // Parameters 58 and 21 take the colour and the reflection map, and 57 and 20 are set to 1
    // along with them. Both maps have to be converted on the main thread.
    ASSERT_TRUE(block().SetValue(57, 0, 1));
    ASSERT_TRUE(block().SetValue(58, 0, &colourMap));
    block().SetValue(20, 0, 1);
    ASSERT_TRUE(block().SetValue(21, 0, &reflectionMap));

    std::atomic<bool> finished = false;
    std::unique_ptr<FluidParticleData> data;
    // The worker writes the data before it sets the flag, and the test reads the data after the
    // join, so the plain pointer needs no lock.
    std::thread worker([&] {
        data = read();
        finished = true;
    });
    // Nothing pumps the main thread yet: the worker stays waiting, whatever wakes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A worker that starts late also leaves the flag false, so a slow machine cannot make this
    // check fail.
    EXPECT_FALSE(finished);
    // Pumping until the flag is set works for any number of jobs the worker hands over. Joining
    // first would deadlock, because the worker waits for this very thread.
    while (!finished) {
        pumpMainThread();
        std::this_thread::yield();
    }
    worker.join();
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data->colour.map, nullptr);
    ASSERT_TRUE(data->shading);
    EXPECT_NE(data->shading->reflection.map, nullptr);
}

TEST_F(FluidAccessTest, AJobTheMainThreadDropsReleasesItsWaiter) {
    std::atomic<bool> finished = false;
    std::atomic<bool> ran = false;
    std::thread worker([&] {
        runOnMainThreadAndWait([&] { ran = true; });
        finished = true;
    });
    // Gives the worker time to queue its job before the binding ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Ending the binding drops the queued job unrun.
    mainThread.reset();
    // Returns only once the waiter has been released; a job dropped without waking it would hang
    // the test here.
    worker.join();
    // Binds again so that the fixture's other members are torn down with a binding in place, as in
    // the other tests.
    mainThread.emplace();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(ran);
}

TEST_F(FluidAccessTest, TheParticleVolumeDescriptionFollowsTheFoamGrid) {
    fluid.grid.tm = Matrix3(Point3(2.f, 0.f, 0.f), Point3(0.f, 2.f, 0.f), Point3(0.f, 0.f, 2.f), Point3(1.f, 0.f, 0.f));
    // With the reference equal to the current transform the grid does not move, so no motion
    // transforms are expected below.
    fluid.grid.referenceTM = fluid.grid.tm;
    // A zero cell count is raised to 1, which gives the expected resolution of 8, 1, 8.
    fluid.grid.resolution[1] = 0;
    // The parameter's values do not match the modes by number: 0 becomes 2, 1 becomes 0 and 2
    // becomes 1.
    const std::pair<int, i32> shadings[] = {{0, 2}, {1, 0}, {2, 1}};
    for (const auto& [value, expected] : shadings) {
        block().SetValue(6, 0, value);
        const Optional<FluidGridDescription> d = FluidObjectAccess(&fluid).describeParticleVolume(nullptr, 0);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->mode, expected);
        EXPECT_EQ(d->channelA, 5);
        EXPECT_FLOAT_EQ(d->stepSize, 0.8f);
        EXPECT_FLOAT_EQ(d->coarseStepSize, 3.f);
        EXPECT_FLOAT_EQ(d->sampleThreshold, 0.001f);
        EXPECT_EQ(d->resolution, (std::array<i32, 3>{8, 1, 8}));
        EXPECT_EQ(d->staticTransform.translationPart(), Pos(1.f, 0.f, 0.f));
        EXPECT_TRUE(d->motionTransforms.empty());
    }

    // A reference that differs from the current transform means motion, described by two
    // transforms.
    fluid.grid.referenceTM = Matrix3();
    const Optional<FluidGridDescription> moving = FluidObjectAccess(&fluid).describeParticleVolume(nullptr, 0);
    ASSERT_TRUE(moving);
    EXPECT_EQ(moving->motionTransforms.size(), 2u);

    fluid.grid.hasTransform = false;
    EXPECT_EQ(FluidObjectAccess(&fluid).describeParticleVolume(nullptr, 0)->staticTransform, AffineTm::identity());

    // Version 0x40000 is below the 0x41000 that foam volumes need, so the result is empty although
    // the grid itself is still there.
    fluid.version = 0x40000;
    EXPECT_FALSE(FluidObjectAccess(&fluid).describeParticleVolume(nullptr, 0));
}

TEST_F(FluidAccessTest, TheVolumeGridDescriptionReadsFlagsStepsAndTheBox) {
    FakeEmberonFD grid(EmberonFD::GRID_CLASS_ID_A);
    IParamBlock2& pb = *grid.GetParamBlockByID(EmberonFD::PARAM_BLOCK_ID);
    grid.grid.box = Box3(Point3(0.f, 0.f, 0.f), Point3(4.f, 8.f, 2.f));
    // The parameters are crossed: 49 ends up in channel B and 50 in channel A. Both step sizes are
    // percentages, so 50 reads as 0.5 and 200 as 2, while the threshold in 14 is taken as it is.
    pb.SetValue(49, 0, 3);
    pb.SetValue(50, 0, 4);
    pb.SetValue(35, 0, 50.f);
    pb.SetValue(442, 0, 200.f);
    pb.SetValue(14, 0, 0.25f);
    const AnimatedType<AffineTm> samples(Stack<AffineTm>{AffineTm::translation(Dir(1.f, 0.f, 0.f)),
                                                          AffineTm::translation(Dir(2.f, 0.f, 0.f))});

    struct Case {
        bool p124, p125, p126;
        i32 flags;
    };
    // Each switch owns one bit: 124 gives 4, 125 gives 2 and 126 gives 1, so together they make 7.
    for (const Case c : {Case{true, false, false, 4}, Case{false, true, false, 2}, Case{false, false, true, 1},
                         Case{true, true, true, 7}}) {
        pb.SetValue(124, 0, int(c.p124));
        pb.SetValue(125, 0, int(c.p125));
        pb.SetValue(126, 0, int(c.p126));
        EXPECT_EQ(FluidObjectAccess(&grid).describeVolumeGrid(nullptr, samples, 0)->channelFlags, c.flags);
    }

    const Optional<FluidGridDescription> d = FluidObjectAccess(&grid).describeVolumeGrid(nullptr, samples, 0);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->channelA, 4);
    EXPECT_EQ(d->channelB, 3);
    EXPECT_FLOAT_EQ(d->stepSize, 0.5f);
    EXPECT_FLOAT_EQ(d->coarseStepSize, 2.f);
    EXPECT_FLOAT_EQ(d->sampleThreshold, 0.25f);
    ASSERT_EQ(d->motionTransforms.size(), 2u);
    EXPECT_EQ(d->motionTransforms[1], samples[1]);
    // The box's corners map onto the cells' corners.
    EXPECT_EQ(d->gridTransform.transform(Pos(4.f, 8.f, 2.f)), Pos(8.f, 8.f, 8.f));
    EXPECT_EQ(d->gridTransform.transform(Pos(0.f, 0.f, 0.f)), Pos(0.f, 0.f, 0.f));

    // Mirroring puts the box on the negative side of the origin: x = -4 maps to 8 - 4 * 2 = 0, and
    // the origin maps to the far corner at 8.
    pb.SetValue(496, 0, 1);
    const Optional<FluidGridDescription> mirrored = FluidObjectAccess(&grid).describeVolumeGrid(nullptr, samples, 0);
    EXPECT_EQ(mirrored->gridTransform.transform(Pos(-4.f, -8.f, -2.f)), Pos(0.f, 0.f, 0.f));
    EXPECT_EQ(mirrored->gridTransform.transform(Pos(0.f, 0.f, 0.f)), Pos(8.f, 8.f, 8.f));

    // With both channels at 0 there is nothing to render, so no description is returned.
    pb.SetValue(49, 0, 0);
    pb.SetValue(50, 0, 0);
    EXPECT_FALSE(FluidObjectAccess(&grid).describeVolumeGrid(nullptr, samples, 0));
}

TEST_F(FluidAccessTest, GridSourcesAreTheNodesInMode4AndTheObjectsInMode3) {
    const Optional<FluidGridSource> four = FluidObjectAccess(&fluid).getGridSource(nullptr);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->grid, &fluid.grid);
    EXPECT_EQ(four->kind, 1);
    fluid.version = 0x31104;
    EXPECT_EQ(FluidObjectAccess(&fluid).getGridSource(nullptr)->kind, 0);
    fluid.foamGridOn = false;
    EXPECT_FALSE(FluidObjectAccess(&fluid).getGridSource(nullptr));
    // The grid is switched on again so that the old version alone explains the next empty result.
    fluid.foamGridOn = true;
    fluid.version = 0x31000;
    EXPECT_FALSE(FluidObjectAccess(&fluid).getGridSource(nullptr));
}

TEST_F(FluidAccessTest, InteractivePreparationRunsOnTheCompanionThenTheObject) {
    EXPECT_TRUE(FluidObjectAccess(&fluid).prepareInteractive(160, true, 80, 240));
    // The companion gets the full sequence before the object gets the same one. The whole log is
    // compared, so an additional, missing or reordered call fails.
    const std::vector<std::wstring> expected{
        L"companion PrepareFirst", L"companion PrepareSecond", L"companion Enable 1", L"companion SetTime 160",
        L"companion Begin 160 1 1 80 240", L"PrepareFirst", L"PrepareSecond", L"Enable 1", L"SetTime 160",
        L"Begin 160 1 1 80 240"};
    EXPECT_EQ(fluid.calls(), expected);

    fluid.interactiveOn = false;
    EXPECT_FALSE(FluidObjectAccess(&fluid).prepareInteractive(160, true, 80, 240));
    fluid.interactiveOn = true;
    fluid.version = 0x31000;
    EXPECT_FALSE(FluidObjectAccess(&fluid).prepareInteractive(160, true, 80, 240));
}

TEST(FluidSampleTest, SamplesAreConvertedOnlyForTheOutputsAskedFor) {
    MaxStandIn::FakeEmberonGrid grid;
    // Three colours in a row: the first holds opacities, the other two are white.
    const float sample[9] = {0.5f, 0.6f, 0.7f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f};
    std::copy(sample, sample + 9, grid.sample);
    constexpr u32 ALL = FluidQuery::FIRST_OUTPUT | FluidQuery::SECOND_OUTPUT | FluidQuery::THIRD_OUTPUT;
    const FluidSample all = convertFluidSample(&grid, Pos(), 0.f, 7, ALL, 1.f, 2.f, 0.001f);
    // White stays white through the colour conversion.
    for (const Rgb& white : {all[1], all[2]}) {
        EXPECT_NEAR(white.r, 1.f, 1e-5f);
        EXPECT_NEAR(white.g, 1.f, 1e-5f);
        EXPECT_NEAR(white.b, 1.f, 1e-5f);
    }
    // The smallest opacity (0.5) in all channels, as extinction over the step of 2.
    const f32 extinction = -std::log(1.f - 0.5f) / 2.f;
    EXPECT_NEAR(all[0].r, extinction, 1e-5f);
    EXPECT_NEAR(all[0].g, extinction, 1e-5f);
    EXPECT_NEAR(all[0].b, extinction, 1e-5f);

    // Raising the threshold to 0.5, the smallest opacity, is enough to empty the first output.
    const FluidSample belowThreshold = convertFluidSample(&grid, Pos(), 0.f, 7, ALL, 1.f, 2.f, 0.5f);
    EXPECT_EQ(belowThreshold[0], Rgb());

    // White would look the same converted or not, so the second colour gets a red of 0.3 to make
    // its conversion visible. The outputs not asked for must keep their raw values.
    grid.sample[3] = 0.3f;
    const FluidSample secondOnly = convertFluidSample(&grid, Pos(), 0.f, 4, FluidQuery::SECOND_OUTPUT, 1.f, 2.f, 0.f);
    EXPECT_EQ(secondOnly[0], Rgb(0.5f, 0.6f, 0.7f));
    EXPECT_EQ(secondOnly[2], Rgb(1.f, 1.f, 1.f));
    EXPECT_NE(secondOnly[1].r, 0.3f);
}

TEST(FluidSampleTest, MediumFlagFunctionsWidenTheirRequests) {
    struct Case {
        i32 flags, value, first, second, third;
    };
    // The plain results are 4, 1 and 2, and widening adds 0x70. Flag 1 widens the first, 4 the
    // second and 2 the third; value 4 widens both the second and third, 5 just the second and 6
    // just the third.
    const Case cases[] = {{0, 0, 4, 1, 2},      {1, 0, 0x74, 1, 2},   {4, 0, 4, 0x71, 2},   {2, 0, 4, 1, 0x72},
                          {0, 4, 4, 0x71, 0x72}, {0, 5, 4, 0x71, 2}, {0, 6, 4, 1, 0x72}, {7, 3, 0x74, 0x71, 0x72}};
    for (const Case& c : cases) {
        EXPECT_EQ(fluidMediumFlags1(c.flags), c.first) << c.flags << " " << c.value;
        EXPECT_EQ(fluidMediumFlags2(c.flags, c.value), c.second) << c.flags << " " << c.value;
        EXPECT_EQ(fluidMediumFlags3(c.flags, c.value), c.third) << c.flags << " " << c.value;
    }
    EXPECT_TRUE(isFlagClear(0));
    EXPECT_FALSE(isFlagClear(3));
}

} // namespace

} // namespace Tulmar::Vantor
