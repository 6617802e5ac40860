/*
 * Keeps the lists of time change and redraw callbacks and calls them when the scene code reports
 * either event. Interface adds and removes entries, while timeChanged and viewsRedrawn run a round
 * over the matching list. The lists hold bare pointers and own nothing, so a callback must be
 * unregistered before it is destroyed.
 */
#include "maxsdk/Interface.h"

#include "SceneState.h"

#include <algorithm>
#include <vector>

namespace {

/// Registered callbacks in registration order. Calls go to a snapshot of the list, skipping those
/// unregistered during the round, so a callback may unregister itself or others while called.
template <typename Callback> class CallbackList {
public:
    void add(Callback* cb) {
        // Null and repeated registrations are dropped, so one removal is enough to silence a
        // callback.
        if (cb && !contains(cb)) {
            mList.push_back(cb);
        }
    }
    void remove(Callback* cb) { mList.erase(std::remove(mList.begin(), mList.end(), cb), mList.end()); }
    int count() const { return int(mList.size()); }
    template <typename Call> void callEach(Call call) {
        const std::vector<Callback*> snapshot = mList;
        for (Callback* cb : snapshot) {
            // The live list is checked before the pointer is used, because an earlier callback in
            // this round may have unregistered and deleted this one. A callback added during the
            // round waits for the next.
            if (contains(cb)) {
                call(cb);
            }
        }
    }

private:
    bool contains(Callback* cb) const { return std::find(mList.begin(), mList.end(), cb) != mList.end(); }
    std::vector<Callback*> mList;
};

CallbackList<TimeChangeCallback>& timeCallbacks() {
    // Built on first use, so registration also works from another source file's static
    // initialiser.
    static CallbackList<TimeChangeCallback> list;
    return list;
}

CallbackList<RedrawViewsCallback>& redrawCallbacks() {
    static CallbackList<RedrawViewsCallback> list;
    return list;
}

} // namespace

void Interface::RegisterTimeChangeCallback(TimeChangeCallback* tc) {
    timeCallbacks().add(tc);
}

void Interface::UnRegisterTimeChangeCallback(TimeChangeCallback* tc) {
    timeCallbacks().remove(tc);
}

void Interface::RegisterRedrawViewsCallback(RedrawViewsCallback* cb) {
    redrawCallbacks().add(cb);
}

void Interface::UnRegisterRedrawViewsCallback(RedrawViewsCallback* cb) {
    redrawCallbacks().remove(cb);
}

namespace MaxStandIn {

int registeredTimeChangeCallbacks() {
    return timeCallbacks().count();
}

int registeredRedrawViewsCallbacks() {
    return redrawCallbacks().count();
}

namespace Detail {

void timeChanged(const TimeValue t) {
    timeCallbacks().callEach([t](TimeChangeCallback* cb) { cb->TimeChanged(t); });
}

void viewsRedrawn() {
    redrawCallbacks().callEach([](RedrawViewsCallback* cb) { cb->proc(GetCOREInterface()); });
}

} // namespace Detail
} // namespace MaxStandIn
