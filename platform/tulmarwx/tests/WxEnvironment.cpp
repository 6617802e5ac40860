#include "tulmarwx/DialogScript.h"
#include "tulmarwx/EventLoop.h"
#include "tulmarwx/testing/DisplayWait.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <memory>

namespace {

/// wx runs once for the whole test program; every test requires scripted answers, so a dialog that a test forgot to
/// answer fails the test instead of waiting for a user.
class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(Tulmar::LibWx::Testing::waitForDisplay()) << "no X display took a connection; run under xvfb-run";
        mSession = std::make_unique<Tulmar::LibWx::WxSession>();
        ASSERT_TRUE(mSession->isStarted()) << "wx did not start; run the tests under xvfb-run";
        Tulmar::Wx::DialogScript::setAnswersRequired(true);
        wxInitAllImageHandlers(); // the tests write their image fixtures with wx
    }
    void TearDown() override { mSession.reset(); }

private:
    std::unique_ptr<Tulmar::LibWx::WxSession> mSession;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new WxEnvironment());

} // namespace
