// The test programs carry the library's resources themselves: the classes find their dialogs and strings through
// the module handle that DllMain would have stored. The message dialogs need wx, which runs once for the whole
// program (under xvfb-run).

#include "VantorMaxShared/ClassDesc.h"

#include "tulmar/win/Module.h"
#include "tulmarwx/EventLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PluginModuleEnvironment : public testing::Environment {
public:
    void SetUp() override {
        Tulmar::Vantor::moduleInstance = Tulmar::WinApi::getMyModuleHandle();
        mSession = std::make_unique<Tulmar::LibWx::WxSession>();
        ASSERT_TRUE(mSession->isStarted()) << "wx did not start; run the tests under xvfb-run";
    }
    void TearDown() override { mSession.reset(); }

private:
    std::unique_ptr<Tulmar::LibWx::WxSession> mSession;
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new PluginModuleEnvironment);

} // namespace
