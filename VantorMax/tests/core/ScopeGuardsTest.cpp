/*
 * Checks that the scope guards for quiet mode, logger mode and a setting put the earlier state
 * back when an exception leaves the scope.
 */
#include "VantorMax/core/ScopeGuards.h"
#include "VantorMax/core/PluginConfigDir.h"

#include "max.h"

#include "vantor/props/SimpleSettings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Tulmar::Vantor {
namespace {

constexpr i32 PASSES = 144;

TEST(ScopeGuardsTest, EveryWayOutOfTheScopePutsTheStateBack) {
    SimpleSettings settings;
    settings.setProperty(PASSES, Property(i32(10)));
    const SharedPtr<MaxLogger> logger = makeShared<MaxLogger>(getPluginConfigDir());
    GetCOREInterface()->SetQuietMode(FALSE);
    try {
        const QuietModeGuard quiet(true);
        const LoggerModeGuard loggerMode(logger);
        const SettingGuard first(settings, PASSES, Property(i32(20)));
        // This guard finds 20, set by the guard before it, and puts 20 back; the first guard then
        // restores 10. In the opposite order the setting would end at 20.
        const SettingGuard second(settings, PASSES, Property(i32(30)));
        EXPECT_TRUE(GetCOREInterface()->GetQuietMode(FALSE));
        EXPECT_TRUE(logger->isForcingErrorWindow());
        EXPECT_EQ(settings.getProperty(PASSES), Property(i32(30)));
        throw std::runtime_error("the render failed");
    } catch (const std::runtime_error&) {
    }
    // Guards of one scope end in reverse order, so the value before the first comes back.
    EXPECT_EQ(settings.getProperty(PASSES), Property(i32(10)));
    EXPECT_FALSE(GetCOREInterface()->GetQuietMode(FALSE));
    EXPECT_FALSE(logger->isForcingErrorWindow());
    // Only the test's own pointer remains, so the logger guard has given up its share.
    EXPECT_EQ(logger.useCount(), 1);
}

} // namespace
} // namespace Tulmar::Vantor
