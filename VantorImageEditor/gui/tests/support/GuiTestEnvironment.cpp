#include "base/core/PropertyGroups.h"
#include "tulmar/thread/MainThread.h"
#include "tulmarwx/DialogScript.h"
#include "tulmarwx/EventLoop.h"
#include "tulmarwx/testing/DisplayWait.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <cstdlib>
#include <memory>

namespace {

/// wx runs once for the whole program, on the test thread, which is also the main thread of the base library's
/// queue and timers. Overlay scroll bars are switched off before GTK starts, as the editor does, so that scroll bars
/// have their real thickness. Dialogs need scripted answers: a forgotten one fails the test instead of waiting. The
/// settings' property groups are built once, as the editor does at start-up.
class GuiTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("GTK_OVERLAY_SCROLLING", "0", 1);
        ASSERT_TRUE(Tulmar::LibWx::Testing::waitForDisplay()) << "no X display took a connection; run under xvfb-run";
        mSession = std::make_unique<Tulmar::LibWx::WxSession>();
        ASSERT_TRUE(mSession->isStarted()) << "wx did not start; run the tests under xvfb-run";
        mMainThread = std::make_unique<Tulmar::MainThreadBinding>();
        Tulmar::Wx::DialogScript::setAnswersRequired(true);
        wxInitAllImageHandlers(); // screenshots are saved as PNG files
        Tulmar::Vantor::PropertyGroups::build();
    }
    void TearDown() override {
        mMainThread.reset();
        mSession.reset();
    }

private:
    std::unique_ptr<Tulmar::LibWx::WxSession> mSession;
    std::unique_ptr<Tulmar::MainThreadBinding> mMainThread;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment());

} // namespace
