/*
 * Drives the process-wide DebugLogger directly and through FunctionElapsedTime, which logs its
 * entry when its scope ends, and then reads the entries back. Entries are kept only while the
 * development environment is on, so the tests that expect one switch it on first. The logger and
 * the switch are shared state that the fixture resets around each test.
 */
#include "tulmar/core/DebugLogger.h"

#include <gtest/gtest.h>

using namespace Tulmar;

namespace {

class DebugLoggerTest : public testing::Test {
protected:
    void SetUp() override { DebugLogger::instance().clear(); }
    // Without this, a test that switched the environment on would break the first check of
    // WritesOnlyInTheDevelopmentEnvironment when run before it.
    void TearDown() override {
        setDevelopmentEnviro(false);
        DebugLogger::instance().clear();
    }
};

} // namespace

TEST_F(DebugLoggerTest, WritesOnlyInTheDevelopmentEnvironment) {
    EXPECT_FALSE(isDevelopmentEnviro());
    DebugLogger::instance().log(u"error", u"Tulmar::f", u"SharedMaxUtils", 1111, u"not kept");
    { Detail::FunctionElapsedTime timing(u"Function call", u"Tulmar::g"); }
    EXPECT_EQ(DebugLogger::instance().entries().size(), 0);

    setDevelopmentEnviro(true);
    EXPECT_TRUE(isDevelopmentEnviro());
    DebugLogger::instance().log(u"error", u"Tulmar::f", u"SharedMaxUtils", 1111, u"Entire texmap is black");
    const Stack<DebugLogEntry> entries = DebugLogger::instance().entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].label, String(u"error"));
    EXPECT_EQ(entries[0].function, String(u"Tulmar::f"));
    EXPECT_EQ(entries[0].source, String(u"SharedMaxUtils"));
    EXPECT_EQ(entries[0].line, 1111);
    EXPECT_EQ(entries[0].text, String(u"Entire texmap is black"));
    EXPECT_FALSE(entries[0].elapsedMs);
}

TEST_F(DebugLoggerTest, TimingIsKeptFromTheThresholdOn) {
    setDevelopmentEnviro(true);
    struct Case {
        f64 elapsed;
        f64 threshold;
        bool kept;
    };
    // The threshold itself counts as kept: 1000.0 against 1000 is logged, 999.0 is not.
    const Case cases[] = {{12.5, 0, true}, {999.0, 1000, false}, {1000.0, 1000, true}, {1500.25, 1000, true}};
    for (const Case& c : cases) {
        DebugLogger::instance().clear();
        {
            // The lambda stands in for the clock, which makes the elapsed time exact and the
            // comparison repeatable.
            Detail::FunctionElapsedTime timing(
                u"Function call", u"Tulmar::Vantor::open", [&] { return c.elapsed; }, c.threshold);
        }
        const Stack<DebugLogEntry> entries = DebugLogger::instance().entries();
        ASSERT_EQ(entries.size(), c.kept ? 1 : 0) << c.elapsed << " / " << c.threshold;
        if (c.kept) {
            EXPECT_EQ(entries[0].label, String(u"Function call"));
            EXPECT_EQ(entries[0].function, String(u"Tulmar::Vantor::open"));
            EXPECT_EQ(entries[0].elapsedMs, c.elapsed);
        }
    }
}

TEST_F(DebugLoggerTest, SteadyClockTimingIsRecorded) {
    setDevelopmentEnviro(true);
    { Detail::FunctionElapsedTime timing(u"Scene parsing", u"Tulmar::Vantor::SceneParser::parse"); }
    const Stack<DebugLogEntry> entries = DebugLogger::instance().entries();
    ASSERT_EQ(entries.size(), 1);
    ASSERT_TRUE(entries[0].elapsedMs);
    // A real clock is used here, so only a lower bound can be checked.
    EXPECT_GE(*entries[0].elapsedMs, 0.0);
    EXPECT_TRUE(entries[0].text.startsWith(u"took "));
}

TEST_F(DebugLoggerTest, FailingElapsedSourceDoesNotEscapeTheScope) {
    setDevelopmentEnviro(true);
    // An exception leaving a destructor would normally end the process; the scope must swallow it
    // and write no entry.
    EXPECT_NO_THROW({
        Detail::FunctionElapsedTime timing(u"Function call", u"f", []() -> f64 { throw std::runtime_error("clock"); });
    });
    EXPECT_EQ(DebugLogger::instance().entries().size(), 0);
}
