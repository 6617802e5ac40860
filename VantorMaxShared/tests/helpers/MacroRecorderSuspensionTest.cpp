/*
 * Checks that nested suspensions keep the global macro recorder disabled until the outermost scope
 * ends, and that unwinding after a throw enables it again just as a normal scope exit does.
 */
#include "VantorMaxShared/MacroRecorderSuspension.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Tulmar::Vantor::MacroRecorderSuspension;

TEST(MacroRecorderSuspensionTest, TheRecorderIsOffForTheScopeAndOnAgainAfterAnException) {
    MaxStandIn::resetScripts();
    {
        const MacroRecorderSuspension outer;
        EXPECT_FALSE(macroRecorder->Enabled());
        { const MacroRecorderSuspension inner; }
        EXPECT_FALSE(macroRecorder->Enabled()) << "an inner scope does not end the outer one";
    }
    EXPECT_TRUE(macroRecorder->Enabled());
    try {
        // Destroyed during unwinding, before the handler body runs.
        const MacroRecorderSuspension quiet;
        throw std::runtime_error("a setter failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(macroRecorder->Enabled());
}

} // namespace
