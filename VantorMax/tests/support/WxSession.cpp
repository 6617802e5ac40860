/*
 * Starts wx once for a whole test program and ends it after the last test. Waiting for the display
 * comes before the session is made, so a missing display fails with a hint of its own.
 */
#include "VantorMax/tests/support/WxSession.h"

#include "tulmarwx/EventLoop.h"
#include "tulmarwx/testing/DisplayWait.h"

#include <memory>

namespace Tulmar::Vantor::TestSupport {

namespace {

class WxSessionEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(Tulmar::LibWx::Testing::waitForDisplay()) << "no X display took a connection; run under xvfb-run";
        mSession = std::make_unique<Tulmar::LibWx::WxSession>();
        ASSERT_TRUE(mSession->isStarted()) << "wx did not start; run the tests under xvfb-run";
    }
    // Also right after a failed SetUp, when the pointer may still be null.
    void TearDown() override { mSession.reset(); }

private:
    std::unique_ptr<Tulmar::LibWx::WxSession> mSession;
};

} // namespace

testing::Environment* newWxSessionEnvironment() {
    // googletest owns and deletes an environment once it is added, so the caller must not delete
    // it.
    return new WxSessionEnvironment();
}

} // namespace Tulmar::Vantor::TestSupport
