#pragma once

// Runs the host in-process and follows the test plug-ins through their event broadcasts.

#include "Host.h"
#include "Session.h"

#include <maxsdk/DllDir.h>
#include <maxsdk/INode.h>
#include <maxsdk/Interface.h>
#include <maxsdk/Notify.h>
#include <maxsdk/Renderer.h>
#include <maxsdk/Scene.h>
#include <maxsdk/SceneText.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace HostTest {

inline constexpr int HOST_TEST_EVENT = 0x7F000;

inline std::string pluginFolder(const std::string& name) {
    return std::string(MAXHOST_TEST_PLUGINS) + "/" + name;
}

/// The whole content of a file; empty when it cannot be read.
inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A file of the host's examples folder.
inline std::string example(const std::string& name) {
    return std::string(MAXHOST_EXAMPLES) + "/" + name;
}

/// A file of the test's own, removed with the object.
class TempFile {
public:
    explicit TempFile(const std::string& name, const std::string& content = "")
        // Named after the process as well: test programs run side by side, each test in a process of its own.
        : mPath(::testing::TempDir() + "maxhost-" + std::to_string(::getpid()) + "-" + name) {
        std::filesystem::remove(mPath);
        if (!content.empty()) {
            std::ofstream(mPath, std::ios::binary) << content;
        }
    }
    ~TempFile() { std::filesystem::remove(mPath); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

struct HostRun {
    int code = -1;
    std::string out;
    std::string err;
};

inline HostRun runHost(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    HostRun run;
    run.code = MaxHost::runHost(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

/// Records the test plug-ins' events while it lives.
class EventLog {
public:
    EventLog() { RegisterNotification(record, this, HOST_TEST_EVENT); }
    ~EventLog() { UnRegisterNotification(record, this, HOST_TEST_EVENT); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    const std::vector<std::wstring>& events() const { return mEvents; }
    /// The events that contain `part`, in order.
    std::vector<std::wstring> matching(const std::wstring& part) const {
        std::vector<std::wstring> found;
        for (const std::wstring& event : mEvents) {
            if (event.find(part) != std::wstring::npos) {
                found.push_back(event);
            }
        }
        return found;
    }

private:
    static void record(void* param, NotifyInfo* info) {
        static_cast<EventLog*>(param)->mEvents.emplace_back(static_cast<const wchar_t*>(info->callParam));
    }
    std::vector<std::wstring> mEvents;
};

/// The test plug-ins loaded and started as the host does, with a fresh scene.
class LoadedPlugins : public ::testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        session = std::make_unique<MaxHost::Session>();
        DllDir& dlls = ip->GetDllDir();
        for (const std::string file : {"mixed/Good.dlr", "render/Pattern.dlr"}) {
            ASSERT_TRUE(dlls.loadDll(MaxStandIn::fromUtf8(pluginFolder("") + file)).loaded());
        }
        session->startUp();
        liveBefore = Animatable::LiveCount();
        width = ip->GetRendWidth();
        height = ip->GetRendHeight();
    }
    void TearDown() override {
        scene.clear();
        MaxStandIn::resetScene();
        ip->AssignRenderer(RS_Production, nullptr);
        ip->SetRendWidth(width);
        ip->SetRendHeight(height);
        EXPECT_EQ(session->shutDown(), std::vector<std::string>());
    }

    Interface* ip = GetCOREInterface();
    std::unique_ptr<MaxHost::Session> session;
    MaxStandIn::Scene scene;
    long liveBefore = 0;
    int width = 0;
    int height = 0;
};

} // namespace HostTest
