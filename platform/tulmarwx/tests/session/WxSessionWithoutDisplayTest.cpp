// A program of its own: wx must not have run in the process before.

#include "tulmarwx/EventLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(WxSessionWithoutDisplay, AnswersNotStartedInsteadOfStopping) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    {
        const Tulmar::LibWx::WxSession session;
        EXPECT_FALSE(session.isStarted());
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to initialize GTK"), std::string::npos)
        << "wx's reason reaches stderr";
}

} // namespace
