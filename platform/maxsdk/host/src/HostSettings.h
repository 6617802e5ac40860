#pragma once

#include "CommandLine.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace MaxHost {

/// Applies the run's settings to the core interface, the gamma settings and the environment while
/// it lives, and puts the former values back at the end (with the output size a scene description
/// may set), so that one run leaves nothing to the next.
class AppliedSettings {
public:
    explicit AppliedSettings(const Settings& settings);
    AppliedSettings(const AppliedSettings&) = delete;
    AppliedSettings& operator=(const AppliedSettings&) = delete;
    ~AppliedSettings();

private:
    void setEnvironment(const char* name, const std::string& value);

    bool mQuiet;
    bool mNetServer;
    float mGamma[3];
    bool mGammaOn;
    int mRenderWidth;
    int mRenderHeight;
    int mUnitType = 0;
    float mUnitScale = 1.f;
    int mFrameRate;
    std::vector<std::pair<int, std::wstring>> mDirs;
    std::vector<std::pair<std::string, std::optional<std::string>>> mEnvironment;
};

} // namespace MaxHost
