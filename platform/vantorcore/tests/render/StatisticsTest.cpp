/*
 * Fills a statistics object with distinct figures before each test, then checks how it is cleared,
 * copied and read out of range. Each test gets a fresh fixture, so changes made by one do not
 * reach the next.
 */
#include "vantor/render/Statistics.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

/// A finished render: 4 passes, 2000 samples over 500 pixels, phases 0 to 9 taking 10, 20, ... 100 ms.
class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (i32 phase = 0; phase < IStatistics::PHASE_COUNT; ++phase) {
            // No two phases share a time: phase 0 gets 10 and phase 9 gets 100, so a mixed-up
            // index shows.
            statistics.setPhaseTime(phase, 10.0 * (phase + 1));
        }
        statistics.setCounter(StatisticsCounter::RAYS, 2000);
        statistics.setCounter(StatisticsCounter::SAMPLES, 500);
        statistics.setCounter(StatisticsCounter::PASSES, 4);
        statistics.setCounter(StatisticsCounter::FACES, 1200);
        statistics.setCounter(StatisticsCounter::INSTANCES, 3);
        statistics.setCounter(StatisticsCounter::NOISE_LEVEL, 25);
        statistics.setExtraCount(0, 7);
        statistics.setExtraCount(1, 9);
        statistics.setProgressRecord(ProgressRecord{6, true, 0.75});
    }

    IStatistics statistics;
};

} // namespace

TEST_F(StatisticsTest, resetLeavesNoFigureBehindAndTheNoiseLevelUnknown) {
    statistics.reset();
    for (i32 phase = 0; phase < IStatistics::PHASE_COUNT; ++phase) {
        EXPECT_DOUBLE_EQ(statistics.getPhaseTime(phase), 0.0) << phase;
    }
    for (i32 index = 0; index < IStatistics::COUNTER_COUNT; ++index) {
        // An unknown noise level is the largest u64, not 0; every other counter goes back to 0.
        EXPECT_EQ(statistics.getCounter(index), index == StatisticsCounter::NOISE_LEVEL ? u64(-1) : 0u) << index;
    }
    EXPECT_EQ(statistics.getExtraCount(0), 0u);
    EXPECT_EQ(statistics.getRenderProgress(), RenderProgress());
    // The record becomes absent rather than a record of zeros.
    EXPECT_FALSE(statistics.getProgressRecord());
}

TEST_F(StatisticsTest, assignTakesOverEverything) {
    IStatistics copy;
    copy.assign(statistics);
    EXPECT_EQ(copy.getCounter(StatisticsCounter::PASSES), 4u);
    EXPECT_DOUBLE_EQ(copy.getPhaseTime(9), 100.0);
    EXPECT_EQ(copy.getProgressRecord(), statistics.getProgressRecord());
    // Self-assignment must keep the figures; clearing the target before copying would lose the 9.
    copy.assign(copy);
    EXPECT_EQ(copy.getExtraCount(1), 9u);
}

TEST_F(StatisticsTest, indicesOutsideTheTablesReadZero) {
    // Valid phases run from 0 to 9, so 10 is the first index past the end.
    EXPECT_DOUBLE_EQ(statistics.getPhaseTime(10), 0.0);
    EXPECT_DOUBLE_EQ(statistics.getPhaseTime(-1), 0.0);
    EXPECT_EQ(statistics.getCounter(21), 0u);
    EXPECT_EQ(statistics.getExtraCount(2), 0u);
}
