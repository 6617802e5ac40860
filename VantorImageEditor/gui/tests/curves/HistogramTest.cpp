/*
 * Checks how pixels are counted into histogram bins, first through the binning functions alone and
 * then through the provider that connects the curve editor to the shown image and the settings.
 * The binning tests compare single pixels with worked bins and the parallel result with a serial
 * one. The provider tests look at both ends: the requests that reach the fake operator, and the
 * property ids the settings store reports as changed.
 */
#include "FakeMainFrame.h"
#include "base/core/Settings.h"
#include "gui/windows/ContextProvider.h"
#include "gui/windows/HistogramBinning.h"
#include "tulmar/thread/Scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace Tulmar::Vantor::Wx;

namespace {

constexpr f32 INF = std::numeric_limits<f32>::infinity();

/// The bin a single pixel lands in, or -1.
i32 binOf(const Rgb& pixel, const i32 channel, const Vector2& range, const i32 binCount) {
    // binPixels gets no bin count of its own, so the stack must have its full size before the
    // call. One pixel fills at most one bin, so the first non-zero bin is the answer.
    Stack<u64> bins;
    bins.resize(binCount, 0);
    binPixels(&pixel, 1, range, channel, bins);
    for (i32 index = 0; index < binCount; ++index) {
        if (bins[index] != 0) {
            return index;
        }
    }
    return -1;
}

// The bin is (value - 0.5) / 0.1 truncated towards zero: 0.96 gives 4.6 and lands in bin 4.
// Truncation also pulls 0.45, at -0.5, into bin 0, while 0.39, at -1.1, becomes -1 and is dropped.
// Rounding down instead would lose the 0.45 case.
TEST(HistogramBinningTest, binsByTruncationAndCountsNothingOutsideTheRange) {
    struct Case {
        const char* name;
        f32 value;
        i32 expected;
    };
    const Vector2 range(0.5f, 1.5f); // ten bins of 0.1
    const Case cases[] = {
        {"inside", 0.96f, 4},
        {"at the start", 0.5f, 0},
        {"less than a bin below the start", 0.45f, 0},
        {"a bin below the start", 0.39f, -1},
        {"just below the end", 1.49f, 9},
        {"at the end", 1.5f, -1},
        {"far above", 1e30f, -1},
        {"far below", -1e30f, -1},
        {"NaN", NAN, -1},
        {"infinity", INF, -1},
        {"minus infinity", -INF, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The other components stay at 0.7, which is inside the range around bin 2. Reading the
        // wrong component would therefore give a bin that no case expects.
        EXPECT_EQ(binOf(Rgb(c.value, 0.7f, 0.7f, 1.f), 1, range, 10), c.expected) << "red";
        EXPECT_EQ(binOf(Rgb(0.7f, c.value, 0.7f, 1.f), 2, range, 10), c.expected) << "green";
        EXPECT_EQ(binOf(Rgb(0.7f, 0.7f, c.value, 1.f), 3, range, 10), c.expected) << "blue";
        EXPECT_EQ(binOf(Rgb(c.value, c.value, c.value, 1.f), 0, range, 10), c.expected) << "master";
    }
}

// With four bins over 0 to 1 the value is multiplied by 4 and truncated: 0.3 gives 1.2, 0.6 gives
// 2.4 and 0.9 gives 3.6. The mean of the three is 0.6 as well, so master and green share bin 2.
TEST(HistogramBinningTest, masterTakesTheMeanAndEachColourItsOwnComponent) {
    const Rgb pixel(0.3f, 0.6f, 0.9f, 1.f);
    const Vector2 range(0.f, 1.f);
    EXPECT_EQ(binOf(pixel, 0, range, 4), 2); // 0.6
    EXPECT_EQ(binOf(pixel, 1, range, 4), 1); // 0.3
    EXPECT_EQ(binOf(pixel, 2, range, 4), 2); // 0.6
    EXPECT_EQ(binOf(pixel, 3, range, 4), 3); // 0.9
}

// Bin counts are integers, so the sums do not depend on how the work is split and can be compared
// exactly. The fixed seed repeats the same image on each run, and the values reach beyond 0 to 1
// on both sides.
TEST(HistogramBinningTest, parallelBinningCountsWhatASerialLoopCounts) {
    BitmapImpl<Rgb> image(317, 211);
    std::mt19937 random(7);
    std::uniform_real_distribution<f32> values(-0.2f, 1.2f);
    for (Rgb& pixel : image.pixels()) {
        pixel = Rgb(values(random), values(random), values(random), 1.f);
    }
    // The NaN touches green and master, the infinity blue and master, so these channels also meet
    // values that fit no bin.
    image(3, 5).g = NAN;
    image(4, 5).b = INF;
    Scheduler fourWorkers(4);
    for (const i32 channel : {0, 1, 2, 3}) {
        SCOPED_TRACE(channel);
        Stack<u64> serial;
        serial.resize(256, 0);
        binPixels(image.data(), image.pixels().size(), {0.f, 1.f}, channel, serial);
        EXPECT_EQ(computeHistogram(image, {0.f, 1.f}, channel, 256, Scheduler::highPriorityInstance()), serial);
        EXPECT_EQ(computeHistogram(image, {0.f, 1.f}, channel, 256, fourWorkers), serial);
    }
}

// The result has as many bins as asked for even without pixels, and asking for none gives an empty
// stack.
TEST(HistogramBinningTest, anEmptyImageGivesZeros) {
    const Stack<u64> bins = computeHistogram({}, {0.f, 1.f}, 0, 5, Scheduler::highPriorityInstance());
    EXPECT_EQ(bins, (Stack<u64>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(computeHistogram({}, {0.f, 1.f}, 0, 0, Scheduler::highPriorityInstance()).empty());
}

// The members are built in the order of declaration: frame and settings must come before the
// provider that is constructed from them.
class ContextProviderTest : public ::testing::Test {
protected:
    FakeMainFrame frame;
    FakeImageOperator& image = frame.image;
    Settings settings;
    ContextProvider provider{frame, settings};
};

TEST_F(ContextProviderTest, withoutAnImageTheHistogramIsZeros) {
    frame.shown = nullptr;
    EXPECT_EQ(provider.getHistogram({0.f, 1.f}, 0, 3), (Stack<u64>{0, 0, 0}));
    EXPECT_FALSE(provider.pickColor({0, 0}));
    frame.shown = &image; // an operator without a loaded image
    EXPECT_EQ(provider.getHistogram({0.f, 1.f}, 2, 3), (Stack<u64>{0, 0, 0}));
    EXPECT_FALSE(provider.pickColor({0, 0}));
}

TEST_F(ContextProviderTest, readsTheWholeShownImageBeforeItsCurvesAndGammaOnceTheAsynchronousStagesAreDone) {
    image.image = Pipeline::ColorBitmap(4, 3, Rgb(0.1f, 0.6f, 0.9f, 1.f));
    image.image(2, 1) = Rgb(0.3f, 0.6f, 0.9f, 0.5f);
    // Two bins split the range at 0.5. The reds 0.1 and 0.3 both fall below it, the blue 0.9 above
    // it, so all 12 pixels share one bin each time.
    EXPECT_EQ(provider.getHistogram({0.f, 1.f}, 1, 2), (Stack<u64>{12, 0}));
    EXPECT_EQ(provider.getHistogram({0.f, 1.f}, 3, 2), (Stack<u64>{0, 12}));
    ASSERT_EQ(image.requests.size(), 2);
    EXPECT_EQ(image.requests[0].element, u"RGB_color");
    EXPECT_EQ(image.requests[0].region, (Bucket{0, 0, 4, 3})) << "the data window's size, from (0, 0)";
    EXPECT_EQ(image.requests[0].zoom, 1.f);
    EXPECT_EQ(image.requests[0].flags, 4u | 8u | 2u) << "before the curves and the display gamma";
    // One wait for each of the two histograms.
    EXPECT_EQ(image.waits, 2);

    const Optional<Rgb> picked = provider.pickColor({2, 1});
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, Rgb(0.3f, 0.6f, 0.9f, 0.5f));
    // A pick asks for a region of a single pixel rather than the whole image.
    EXPECT_EQ(image.requests.back().region, (Bucket{2, 1, 3, 2}));
    EXPECT_EQ(image.requests.back().flags, 4u | 8u | 2u) << "before the curves and the display gamma";
    EXPECT_FALSE(provider.pickColor({9, 9})) << "outside the image";

    image.waitSucceeds = false;
    EXPECT_EQ(provider.getHistogram({0.f, 1.f}, 1, 2), (Stack<u64>{0, 0})) << "a cancelled stage gives no image";
}

// Channel c keeps its points under 370 + 2c and its interpolation under 371 + 2c, so blue (3) uses
// 376 and 377, red (1) 372 and 373. The writes follow the order of the channel list, {3, 1}, not
// the order of the ids.
TEST_F(ContextProviderTest, writesTheListedChannelsPointsAndInterpolation) {
    Stack<i32> written;
    Stack<Function<void()>> registrations;
    for (const i32 id : {370, 371, 372, 373, 374, 375, 376, 377}) {
        registrations.push(
            settings.addCallback(id, [&written](const i32 changed, const Property&) { written.push(changed); }));
    }
    Curves curves{Curve(), Curve(), Curve(), Curve()};
    curves[1].addPoint({0.5f, 0.7f});
    curves[1].sort();
    curves[1].interpolation = CurveInterpolation::LINEAR_SPLINES;
    // Both curves change in points and in interpolation, because an unchanged property would not
    // be notified and its id would be absent from the list.
    curves[3].interpolation = CurveInterpolation::UNIFORM_CUBIC;
    curves[3].points[1].y = 0.8f;
    provider.onCurvesChanged(curves, {3, 1});
    EXPECT_EQ(written, (Stack<i32>{376, 377, 372, 373}));
    EXPECT_EQ(settings.getValue(372).asVec2Array(), (Stack<Vector2>{{0.f, 0.f}, {0.5f, 0.7f}, {1.f, 1.f}}));
    EXPECT_EQ(settings.getValue(373).asInt(), 1);
    EXPECT_EQ(settings.getValue(377).asInt(), 2);
    written.clear();
    provider.onCurvesChanged(curves, {1});
    EXPECT_TRUE(written.empty()) << "the store tells only of real changes";
    // The callbacks hold a reference to the local stack, while the settings outlive this function,
    // so they must be removed before it returns.
    for (const Function<void()>& remove : registrations) {
        remove();
    }
}

} // namespace
