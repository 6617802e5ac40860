#include "maxsdk/Notify.h"

#include "maxsdk/MainThread.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Registration {
    NOTIFYPROC fn;
    void* param;
    int code;
    bool operator==(const Registration&) const = default;
};

std::recursive_mutex& registryLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::vector<Registration>& registrations() {
    static std::vector<Registration> list;
    return list;
}

} // namespace

int RegisterNotification(const NOTIFYPROC fn, void* param, const int code) {
    std::lock_guard guard(registryLock());
    auto& list = registrations();
    const Registration entry{fn, param, code};
    if (fn && std::find(list.begin(), list.end(), entry) == list.end()) {
        list.push_back(entry);
    }
    return fn ? TRUE : FALSE;
}

int UnRegisterNotification(const NOTIFYPROC fn, void* param, const int code) {
    std::lock_guard guard(registryLock());
    auto& list = registrations();
    const auto found = std::find(list.begin(), list.end(), Registration{fn, param, code});
    if (found == list.end()) {
        return FALSE;
    }
    list.erase(found);
    return TRUE;
}

int BroadcastNotification(const int code, void* callParam) {
    MaxStandIn::requireMainThread("BroadcastNotification");
    std::vector<Registration> targets;
    {
        std::lock_guard guard(registryLock());
        for (const Registration& entry : registrations()) {
            if (entry.code == code) {
                targets.push_back(entry);
            }
        }
    }
    // A handler may unregister others (or itself): those not yet called are then skipped.
    for (const Registration& entry : targets) {
        {
            std::lock_guard guard(registryLock());
            auto& list = registrations();
            if (std::find(list.begin(), list.end(), entry) == list.end()) {
                continue;
            }
        }
        NotifyInfo info{code, callParam};
        entry.fn(entry.param, &info);
    }
    return TRUE;
}

int MaxStandIn::notificationRegistrationCount() {
    std::lock_guard guard(registryLock());
    return int(registrations().size());
}
