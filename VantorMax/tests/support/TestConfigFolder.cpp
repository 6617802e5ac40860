// Every test of this program shares one plug-in configuration folder, as a 3ds Max session does: the folder is
// chosen before any test asks for it and removed when the program ends.

#include "max.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

class PluginConfigFolder final : public testing::Environment {
public:
    PluginConfigFolder() {
        std::random_device random;
        mFolder = std::filesystem::temp_directory_path() / ("vantor-max-plugcfg-" + std::to_string(random()));
        std::filesystem::create_directories(mFolder);
        GetCOREInterface()->SetDir(APP_PLUGCFG_DIR, mFolder.wstring().c_str());
    }

    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

private:
    std::filesystem::path mFolder;
};

[[maybe_unused]] testing::Environment* const gPluginConfigFolder =
    testing::AddGlobalTestEnvironment(new PluginConfigFolder());

} // namespace
