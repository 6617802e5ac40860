// Which samples of a proxy file show at a time, and for how long they stay.

#include "VantorMaxUtils/Proxy/ProxySamples.h"

#include <gtest/gtest.h>

#include <limits>

namespace Tulmar::Vantor {
namespace {

/// Three samples of 160 ticks each, as a file with a 33333.33 µs step at speed 1 gives them.
ProxySampleTiming threeSamples(const ProxyAnimationMode mode) {
    // A step of 33333.33 µs at 4800 ticks a second is 160 ticks. The offset and the animation
    // switch keep their defaults, and cases that need other values set them on the result.
    ProxySampleTiming timing;
    timing.sampleCount = 3;
    timing.ticksPerSample = 160.;
    timing.mode = mode;
    return timing;
}

TEST(ProxySamplesTest, FrameMappingOfEachModeOverThreeSamples) {
    struct Case {
        ProxyAnimationMode mode;
        i64 index;
        i32 sample;
    };
    using M = ProxyAnimationMode;
    // Ping pong shows both ends twice: 0 1 2 2 1 0, then again, a period of 2 * 3. Index 4 gives 6
    // - 1 - 4 = 1, and -1 mirrors to 1. Repeat has to wrap below 0 as well: -1 gives 2, where the
    // C++ remainder would be -1. Hiding answers -1 outside 0 to 2, as does an unknown mode at any
    // index.
    const Case cases[] = {
        {M::PING_PONG, 0, 0},
        {M::PING_PONG, 1, 1},
        {M::PING_PONG, 2, 2},
        {M::PING_PONG, 3, 2},
        {M::PING_PONG, 4, 1},
        {M::PING_PONG, 5, 0},
        {M::PING_PONG, 6, 0},
        {M::PING_PONG, 7, 1},
        {M::PING_PONG, -1, 1},
        {M::REPEAT, -1, 2},
        {M::REPEAT, 4, 1},
        {M::FREEZE_OUT_OF_RANGE, -1, 0},
        {M::FREEZE_OUT_OF_RANGE, 5, 2},
        {M::FREEZE_OUT_OF_RANGE, 1, 1},
        {M::HIDE_OUT_OF_RANGE, -1, -1},
        {M::HIDE_OUT_OF_RANGE, 3, -1},
        {M::HIDE_OUT_OF_RANGE, 2, 2},
        {M(7), 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mapProxyFrame(c.index, 3, c.mode), c.sample) << "mode " << i32(c.mode) << ", index " << c.index;
    }
    EXPECT_EQ(mapProxyFrame(0, 0, M::REPEAT), -1) << "a file without samples maps nothing, and never divides by 0";
    EXPECT_EQ(mapProxyFrame(5, 0, M::PING_PONG), -1);
}

TEST(ProxySamplesTest, SelectionAndValidityAtATime) {
    struct Case {
        const char* name;
        ProxySampleTiming timing;
        TimeValue t;
        ProxySampleSelection selection;
        Interval valid;
    };
    ProxySampleTiming still = threeSamples(ProxyAnimationMode::REPEAT);
    // Any time divided by infinity is 0, so sample 0 shows at all times and stays valid forever.
    still.ticksPerSample = std::numeric_limits<f64>::infinity(); // speed multiplier 0
    ProxySampleTiming off = threeSamples(ProxyAnimationMode::REPEAT);
    off.animationEnabled = false;
    ProxySampleTiming offset = threeSamples(ProxyAnimationMode::FREEZE_OUT_OF_RANGE);
    // 1600 ticks are ten samples, so time 0 lies at position -10. The first sample is frozen until
    // 1599, the last tick before the offset.
    offset.offsetTicks = 1600.;
    ProxySampleTiming none = threeSamples(ProxyAnimationMode::REPEAT);
    none.sampleCount = 0;
    // The position is t / 160. 250 gives 1.5625: sample 1, next sample 2, weight 0.5625, valid
    // from 160 to 319, both ends included. 400 gives 2.5: repeating blends sample 2 with 0, while
    // freezing maps the next index to 2 again and so needs no second sample. Past the range the
    // interval starts at 3 * 160 = 480 and stays open.
    const Case cases[] = {
        {"half way between samples 1 and 2",
         threeSamples(ProxyAnimationMode::REPEAT),
         240,
         {1, 2, 0.5f},
         Interval(160, 319)},
        {"repeat at 250", threeSamples(ProxyAnimationMode::REPEAT), 250, {1, 2, 0.5625f}, Interval(160, 319)},
        {"repeat wraps to sample 0", threeSamples(ProxyAnimationMode::REPEAT), 400, {2, 0, 0.5f}, Interval(320, 479)},
        {"the last sample freezes",
         threeSamples(ProxyAnimationMode::FREEZE_OUT_OF_RANGE),
         400,
         {2, -1, 0.f},
         Interval(320, 479)},
        {"frozen after the range",
         threeSamples(ProxyAnimationMode::FREEZE_OUT_OF_RANGE),
         1000,
         {2, -1, 0.f},
         Interval(480, TIME_PosInfinity)},
        {"frozen before the offset", offset, 0, {0, -1, 0.f}, Interval(TIME_NegInfinity, 1599)},
        {"hidden after the range",
         threeSamples(ProxyAnimationMode::HIDE_OUT_OF_RANGE),
         500,
         {-1, -1, 0.f},
         Interval(480, TIME_PosInfinity)},
        {"speed 0", still, 5000, {0, -1, 0.f}, FOREVER},
        {"animation off", off, 5000, {0, -1, 0.f}, FOREVER},
        {"no samples", none, 100, {-1, -1, 0.f}, FOREVER},
    };
    for (const Case& c : cases) {
        const ProxySampleSelection got = selectProxySamples(c.timing, c.t);
        EXPECT_EQ(got.first, c.selection.first) << c.name;
        EXPECT_EQ(got.second, c.selection.second) << c.name;
        EXPECT_FLOAT_EQ(got.weight, c.selection.weight) << c.name;
        const Interval valid = proxySampleValidity(c.timing, c.t);
        EXPECT_EQ(valid.Start(), c.valid.Start()) << c.name;
        EXPECT_EQ(valid.End(), c.valid.End()) << c.name;
    }
}

TEST(ProxySamplesTest, ASelectionIsUsableOnlyWithAFirstSampleAndASecondForItsWeight) {
    // The parentheses around the braces are needed: without them the preprocessor would split the
    // macro argument at the commas.
    EXPECT_TRUE((ProxySampleSelection{0, -1, 0.f}).usable());
    EXPECT_TRUE((ProxySampleSelection{1, 2, 0.5f}).usable());
    EXPECT_FALSE((ProxySampleSelection{-1, -1, 0.f}).usable());
    // A weight above 0 needs a second sample to blend with, and one above 1, as in the next line,
    // would reach beyond it.
    EXPECT_FALSE((ProxySampleSelection{1, -1, 0.5f}).usable());
    EXPECT_FALSE((ProxySampleSelection{1, 2, 1.5f}).usable());
}

} // namespace
} // namespace Tulmar::Vantor
