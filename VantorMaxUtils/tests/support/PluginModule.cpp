// The test programs carry the library's resources themselves: the classes find their dialogs and strings through
// the module handle that DllMain would have stored.

#include "VantorMaxShared/ClassDesc.h"

#include "tulmar/win/Module.h"

#include <gtest/gtest.h>

namespace {

class PluginModuleEnvironment : public testing::Environment {
public:
    void SetUp() override { Tulmar::Vantor::moduleInstance = Tulmar::WinApi::getMyModuleHandle(); }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new PluginModuleEnvironment);

} // namespace
