#include "vantor/render/Statistics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

/// A finished render: 4 passes, 2000 samples over 500 pixels, phases 0 to 9 taking 10, 20, ... 100 ms.
class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (i32 phase = 0; phase < IStatistics::PHASE_COUNT; ++phase) {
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

TEST_F(StatisticsTest, scriptingStatisticsAreComputedFromPhasesAndCounters) {
    struct Case {
        i32 id;
        f64 expected;
    };
    const Case cases[] = {
        {0, 4.0},
        {1, 3.0},
        {2, 1200.0},
        // 2000 samples over phases 4 + 5 + 6 = 50 + 60 + 70 ms.
        {3, f64(2000.f * 1000.f / 180.f)},
        {4, 4.0},
        {5, 550.0},
        {6, 70.0},
        {7, f64(25.f * 0.001f)},
        {8, 0.75},
        {9, 7.0},
        {10, 9.0},
        {14, 10.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(statistics.getStatistic(c.id), c.expected) << "id " << c.id;
    }
    for (const i32 id : {-1, 11, 12, 13, 15}) {
        EXPECT_TRUE(std::isnan(statistics.getStatistic(id))) << "id " << id;
    }
}

TEST_F(StatisticsTest, statisticsGuardAgainstEmptyAndUnknownValues) {
    statistics.setCounter(StatisticsCounter::SAMPLES, 0);
    EXPECT_DOUBLE_EQ(statistics.getStatistic(4), 2000.0);
    statistics.setProgressRecord(ProgressRecord{5, true, 0.75});
    EXPECT_DOUBLE_EQ(statistics.getStatistic(8), 0.0);
    statistics.setProgressRecord(ProgressRecord{6, false, 0.75});
    EXPECT_DOUBLE_EQ(statistics.getStatistic(8), 0.0);

    statistics.reset();
    EXPECT_DOUBLE_EQ(statistics.getStatistic(3), 0.0);
    EXPECT_DOUBLE_EQ(statistics.getStatistic(7), 0.0);
    EXPECT_EQ(statistics.getCounter(StatisticsCounter::NOISE_LEVEL), u64(-1));
    EXPECT_EQ(statistics.getRenderProgress(), RenderProgress());
    EXPECT_FALSE(statistics.getProgressRecord());
}

TEST_F(StatisticsTest, renderEndRecordSkipsCounterSevenAndEndsWithPhases) {
    for (i32 index = 0; index < IStatistics::COUNTER_COUNT; ++index) {
        statistics.setCounter(index, u64(100 + index));
    }
    statistics.setCounter(20, 0x1'0000'0005ull);
    const Stack<i64> record = statistics.renderEndStatistics(123456);
    ASSERT_EQ(record.size(), 30);
    EXPECT_EQ(record[6], 106);
    EXPECT_EQ(record[7], 108);
    EXPECT_EQ(record[17], 118);
    EXPECT_EQ(record[18], 123456);
    // Counter 20 travels as a 32-bit value.
    EXPECT_EQ(record[19], 5);
    EXPECT_EQ(record[20], 10);
    EXPECT_EQ(record[29], 100);
}

TEST_F(StatisticsTest, assignTakesOverEverything) {
    IStatistics copy;
    copy.assign(statistics);
    EXPECT_EQ(copy.getCounter(StatisticsCounter::PASSES), 4u);
    EXPECT_DOUBLE_EQ(copy.getPhaseTime(9), 100.0);
    EXPECT_EQ(copy.getProgressRecord(), statistics.getProgressRecord());
    copy.assign(copy);
    EXPECT_EQ(copy.getExtraCount(1), 9u);
}

TEST_F(StatisticsTest, indicesOutsideTheTablesReadZero) {
    EXPECT_DOUBLE_EQ(statistics.getPhaseTime(10), 0.0);
    EXPECT_DOUBLE_EQ(statistics.getPhaseTime(-1), 0.0);
    EXPECT_EQ(statistics.getCounter(21), 0u);
    EXPECT_EQ(statistics.getExtraCount(2), 0u);
}
