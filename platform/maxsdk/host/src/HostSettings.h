#pragma once

#include "CommandLine.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace MaxHost {

/// The plug-in configuration folder of a run without --plugcfg-dir, per user as the application keeps its own:
/// "$XDG_CONFIG_HOME/maxhost/plugcfg", else "~/.config/maxhost/plugcfg"; none when no home folder is known.
/// Plug-ins make what they keep inside it.
std::optional<std::string> defaultPlugCfgDir();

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
