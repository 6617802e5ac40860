// The fix button of bitmap paging shows a message box: wx runs once for the whole program, under xvfb-run.

#include "tulmarwx/EventLoop.h"
#include "tulmarwx/testing/DisplayWait.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class WxSessionEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(Tulmar::LibWx::Testing::waitForDisplay()) << "no X display took a connection; run under xvfb-run";
        mSession = std::make_unique<Tulmar::LibWx::WxSession>();
        ASSERT_TRUE(mSession->isStarted()) << "wx did not start; run the tests under xvfb-run";
    }
    void TearDown() override { mSession.reset(); }

private:
    std::unique_ptr<Tulmar::LibWx::WxSession> mSession;
};

[[maybe_unused]] testing::Environment* const gWxSession = testing::AddGlobalTestEnvironment(new WxSessionEnvironment());

} // namespace
