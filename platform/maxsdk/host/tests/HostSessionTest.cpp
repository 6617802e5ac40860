/*
 * Runs the host in-process and checks two things: what the plug-ins see during a run, and that the
 * process is afterwards as it was before. An `EventLog` made before the run collects the texts the
 * test plug-ins broadcast, which is how a test learns which settings held meanwhile. State such as
 * registration counts, folders, units and environment variables is read before `runHost` and
 * compared after it. The last test sets the environment through `ScopedVariable` objects, whose
 * destructors put it back.
 */
#include "HostTestSupport.h"

#include <maxsdk/Actions.h>
#include <maxsdk/CoreInterfaces.h>
#include <maxsdk/Gamma.h>
#include <maxsdk/Interface.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace HostTest;

namespace {

TEST(HostSession, StartsAndStopsTheUtilitiesAndUndoesEveryRegistration) {
    // Must come before the counts below: the log registers a notification of its own, and it lives
    // to the end of the test, so it is in both the first count and the last.
    EventLog log;
    Interface* ip = GetCOREInterface();
    const int registrations = MaxStandIn::notificationRegistrationCount();
    const int classes = ip->GetDllDir().ClassDir().Count();
    const int tables = GetActionManager()->NumActionTables();
    const int coreInterfaces = NumCOREInterfaces();
    const HostRun run = runHost({"--plugins", pluginFolder("render"), "--plugins", pluginFolder("mixed"), "--list"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The utility that declines is deleted at once; the queued job runs at the first pump, after the
    // start-up broadcast; the kept utility stops after the shutdown broadcast and before the files go.
    const std::vector<std::wstring> expected{
        L"Good: DllMain attach",   L"Good: LibInitialize",     L"Render: keeper start",
        L"Render: quitter start",  L"Render: quitter deleted", L"Good: start-up, 2 files, own class found",
        L"Render: queued job ran", L"Good: system shutdown",   L"Render: keeper stop",
        L"Render: keeper deleted", L"Good: LibShutdown",       L"Good: DllMain detach",
    };
    // The settings report, the one "Render:" event that contains "quiet", is left out because its
    // text depends on options and folders; the next test checks it.
    std::vector<std::wstring> seen;
    for (const std::wstring& event : log.events()) {
        if (event.starts_with(L"Good:") ||
            (event.starts_with(L"Render:") && event.find(L"quiet") == std::wstring::npos)) {
            seen.push_back(event);
        }
    }
    // Comparing whole lists checks the order and also catches an extra or a missing event.
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(MaxStandIn::notificationRegistrationCount(), registrations);
    EXPECT_EQ(ip->GetDllDir().ClassDir().Count(), classes) << "the host's own classes are forgotten too";
    EXPECT_EQ(GetActionManager()->NumActionTables(), tables);
    EXPECT_EQ(NumCOREInterfaces(), coreInterfaces);
    // A fixed 0, not a value read earlier: no plug-in file may stay in the shared directory after
    // a run.
    EXPECT_EQ(ip->GetDllDir().Count(), 0);
}

TEST(HostSession, SettingsHoldForTheRunAndAreUndoneAfterIt) {
    EventLog log;
    Interface* ip = GetCOREInterface();
    const std::wstring imageDir = ip->GetDir(APP_IMAGE_DIR);
    int unitType = -1;
    float unitScale = 0.f;
    ip->GetMasterUnitInfo(&unitType, &unitScale);
    // Copies the value, since the pointer from `getenv` may not outlive a change to the
    // environment, and keeps an unset variable (`nullopt`) apart from one set to an empty text.
    const auto environment = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> formerTmp = environment("TMPDIR");
    const std::optional<std::string> formerSlave = environment("VantorDrSlave");
    const std::string temp = ::testing::TempDir() + "host-settings";

    const HostRun run = runHost({"--plugins", pluginFolder("render"), "--list", "--quiet", "--net-server", "--gamma",
                                 "1.5", "--units", "meters:2", "--image-dir", "/images", "--plugcfg-dir", "/cfg",
                                 "--temp-dir", temp, "--dr-slave", "SlaveMode"});
    EXPECT_EQ(run.code, 0) << run.err;
    const std::vector<std::wstring> reported = log.matching(L"quiet");
    // Fatal on purpose, as `reported[0]` is read next.
    ASSERT_EQ(reported.size(), 1u);
    // Widens byte by byte, which matches a decoded path only while the path is plain ASCII.
    const std::wstring wideTemp(temp.begin(), temp.end());
    // Shows the options as the plug-in saw them: "meters:2" arrives as unit type 5 with scale 2,
    // and the temporary folder is expected twice, the second time with a slash at its end.
    EXPECT_EQ(reported[0], L"Render: quiet 1, net server 1, gamma 1.500000, units 5 2.000000, images /images, "
                           L"plug-in settings /cfg, temp " +
                               wideTemp + L" " + wideTemp + L"/, slave SlaveMode");

    EXPECT_EQ(ip->GetQuietMode(FALSE), FALSE);
    EXPECT_EQ(ip->IsNetServer(), FALSE);
    // Compared with a constant and not with a value read before the run, so earlier code in the
    // same process must have left the gamma at 2.2.
    EXPECT_FLOAT_EQ(gammaMgr.GetFileOutGamma(), 2.2f);
    EXPECT_EQ(std::wstring(ip->GetDir(APP_IMAGE_DIR)), imageDir);
    int typeAfter = -1;
    float scaleAfter = 0.f;
    ip->GetMasterUnitInfo(&typeAfter, &scaleAfter);
    EXPECT_EQ(typeAfter, unitType);
    EXPECT_EQ(scaleAfter, unitScale);
    // Comparing optionals means that a variable unset before the run must be unset again, not
    // merely empty.
    EXPECT_EQ(environment("VantorDrSlave"), formerSlave);
    EXPECT_EQ(environment("TMPDIR"), formerTmp);
}

/// What a variable was when made, put back when destroyed; unset meanwhile until `set` (to empty: unset).
class ScopedVariable {
public:
    explicit ScopedVariable(const char* name)
        : mName(name) {
        if (const char* value = std::getenv(name)) {
            mFormer = value;
        }
        unsetenv(name);
    }
    // The 1 lets `setenv` overwrite; without it a value given through `set` would survive the
    // object.
    ~ScopedVariable() { mFormer ? setenv(mName, mFormer->c_str(), 1) : unsetenv(mName); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    // Const because only the environment changes, not the members, so the const objects in the
    // test below can call it.
    void set(const std::string& value) const { value.empty() ? unsetenv(mName) : setenv(mName, value.c_str(), 1); }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* mName;
    std::optional<std::string> mFormer;
};

TEST(HostSession, WithoutAPlugCfgDirThePlugInsGetTheUsersOwnFolder) {
    const ScopedVariable config("XDG_CONFIG_HOME");
    const ScopedVariable home("HOME");
    // An empty `config` means unset. With "/home/user" as home, both an unset and a relative
    // XDG_CONFIG_HOME therefore lead to "/home/user/.config/maxhost/plugcfg"; only an absolute one
    // is used directly.
    const struct {
        const char* what;
        std::string config;
        std::string home;
        std::wstring folder;
    } cases[] = {
        {"the configuration home", "/xdg/config", "/home/user", L"/xdg/config/maxhost/plugcfg"},
        {"the home folder", "", "/home/user", L"/home/user/.config/maxhost/plugcfg"},
        {"a relative configuration home is no such home", "relative/config", "/home/user",
         L"/home/user/.config/maxhost/plugcfg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        config.set(c.config);
        home.set(c.home);
        const std::wstring before = GetCOREInterface()->GetDir(APP_PLUGCFG_DIR);
        // A new log for each case, so that exactly one settings report is found each time.
        EventLog log;
        const HostRun run = runHost({"--plugins", pluginFolder("render"), "--list"});
        EXPECT_EQ(run.code, 0) << run.err;
        const std::vector<std::wstring> reported = log.matching(L"plug-in settings");
        ASSERT_EQ(reported.size(), 1u);
        // The ", temp" after the folder marks where it ends; without it a longer path that only
        // starts with the expected one would pass.
        EXPECT_NE(reported[0].find(L"plug-in settings " + c.folder + L", temp"), std::wstring::npos) << reported[0];
        EXPECT_EQ(std::wstring(GetCOREInterface()->GetDir(APP_PLUGCFG_DIR)), before) << "it holds for the run only";
    }
}

} // namespace
