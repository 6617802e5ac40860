#pragma once

// Runs the host in-process and follows the test plug-ins through their event broadcasts.

#include "Host.h"

#include <maxsdk/Notify.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace HostTest {

inline constexpr int HOST_TEST_EVENT = 0x7F000;

inline std::string pluginFolder(const std::string& name) {
    return std::string(MAXHOST_TEST_PLUGINS) + "/" + name;
}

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

} // namespace HostTest
