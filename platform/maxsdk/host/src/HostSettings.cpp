/*
 * Changes process-wide state for one run and puts it back: the constructor reads the former
 * values, then writes the requested ones, and the destructor writes the former ones back. Flags,
 * gamma, units, output size and frame rate are recorded and restored whether or not the run
 * changed them; folders and environment variables are recorded one by one as they are overwritten.
 * Because the state is global, overlapping lifetimes have to end in reverse order.
 */
#include "HostSettings.h"

#include <maxsdk/Gamma.h>
#include <maxsdk/Interface.h>
#include <maxsdk/SceneText.h>
#include <maxsdk/Time.h>

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace MaxHost {

std::optional<std::string> defaultPlugCfgDir() {
    // As the XDG base directories have it: a relative XDG_CONFIG_HOME is ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder = config && config[0] == '/' ? config : "";
    if (folder.empty()) {
        const char* home = std::getenv("HOME");
        // HOME counts when it is set and not empty; otherwise the current user's entry in the
        // password database supplies the folder. No entry leaves home null, which ends in nullopt.
        if (!home || home[0] == '\0') {
            const passwd* user = getpwuid(getuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || home[0] == '\0') {
            return std::nullopt;
        }
        folder = std::string(home) + "/.config";
    }
    return folder + "/maxhost/plugcfg";
}

AppliedSettings::AppliedSettings(const Settings& settings) {
    Interface* ip = GetCOREInterface();
    mQuiet = ip->GetQuietMode(FALSE) != FALSE;
    mNetServer = ip->IsNetServer() != FALSE;
    mGammaOn = gammaMgr.IsEnabled() != FALSE;
    mGamma[0] = gammaMgr.GetDisplayGamma();
    mGamma[1] = gammaMgr.GetFileInGamma();
    mGamma[2] = gammaMgr.GetFileOutGamma();
    ip->GetMasterUnitInfo(&mUnitType, &mUnitScale);
    mRenderWidth = ip->GetRendWidth();
    mRenderHeight = ip->GetRendHeight();
    mFrameRate = GetFrameRate();

    // Quiet and net-server mode can only be switched on here: a setting of false keeps whatever
    // mode was already in force.
    ip->SetQuietMode(settings.quiet || mQuiet ? TRUE : FALSE);
    ip->SetNetServer(settings.netServer || mNetServer ? TRUE : FALSE);
    if (settings.gamma) {
        gammaMgr.Enable(TRUE);
        gammaMgr.SetDisplayGamma(*settings.gamma);
        gammaMgr.SetFileInGamma(*settings.gamma);
        gammaMgr.SetFileOutGamma(*settings.gamma);
    }
    if (settings.frameRate) {
        SetFrameRate(*settings.frameRate);
    }
    if (settings.unitType) {
        ip->SetMasterUnitInfo(*settings.unitType, settings.unitScale);
    }
    const std::optional<std::string> plugCfgDir = settings.plugCfgDir ? settings.plugCfgDir : defaultPlugCfgDir();
    const std::pair<int, const std::optional<std::string>*> dirs[] = {
        {APP_IMAGE_DIR, &settings.imageDir},
        {APP_PLUGCFG_DIR, &plugCfgDir},
        {APP_TEMP_DIR, &settings.tempDir},
    };
    // Only folders with a value are recorded and changed, so the destructor leaves the others
    // alone.
    for (const auto& [which, dir] : dirs) {
        if (*dir) {
            mDirs.emplace_back(which, ip->GetDir(which));
            ip->SetDir(which, MaxStandIn::fromUtf8(**dir).c_str());
        }
    }
    if (settings.tempDir) {
        // GetTempPathW and the base library's temporary files follow TMPDIR.
        setEnvironment("TMPDIR", *settings.tempDir);
    }
    if (settings.drSlave) {
        setEnvironment("VantorDrSlave", *settings.drSlave);
    }
}

AppliedSettings::~AppliedSettings() {
    Interface* ip = GetCOREInterface();
    // Walking backwards writes the oldest record of a name last, should a name be recorded twice.
    // A variable that did not exist before is removed, not set to an empty string.
    for (auto it = mEnvironment.rbegin(); it != mEnvironment.rend(); ++it) {
        if (it->second) {
            setenv(it->first.c_str(), it->second->c_str(), 1);
        } else {
            unsetenv(it->first.c_str());
        }
    }
    for (auto it = mDirs.rbegin(); it != mDirs.rend(); ++it) {
        ip->SetDir(it->first, it->second.c_str());
    }
    ip->SetMasterUnitInfo(mUnitType, mUnitScale);
    SetFrameRate(mFrameRate);
    ip->SetRendWidth(mRenderWidth);
    ip->SetRendHeight(mRenderHeight);
    gammaMgr.Enable(mGammaOn ? TRUE : FALSE);
    gammaMgr.SetDisplayGamma(mGamma[0]);
    gammaMgr.SetFileInGamma(mGamma[1]);
    gammaMgr.SetFileOutGamma(mGamma[2]);
    ip->SetNetServer(mNetServer ? TRUE : FALSE);
    ip->SetQuietMode(mQuiet ? TRUE : FALSE);
}

void AppliedSettings::setEnvironment(const char* name, const std::string& value) {
    const char* former = std::getenv(name);
    // The former value is copied before setenv, which may invalidate the pointer from getenv. An
    // absent variable is kept as nullopt to stay distinct from an empty one.
    mEnvironment.emplace_back(name, former ? std::optional<std::string>(former) : std::nullopt);
    setenv(name, value.c_str(), 1);
}

} // namespace MaxHost
