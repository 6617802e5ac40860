/*
 * Checks when the core interface calls its time and redraw callbacks, using recorders that note
 * what they hear. The interface is reached through a global accessor and callbacks are registered
 * by address, so each test unregisters its stack recorders before they go out of scope.
 */
#include "NodesTestSupport.h"

#include <maxsdk/Interface.h>

#include <vector>

namespace {

using namespace NodesTest;

/// Records the times it hears; may unregister a callback (itself or another) when called.
class TimeRecorder : public TimeChangeCallback {
public:
    std::vector<TimeValue> times;
    // Not owned; null means the recorder removes nothing.
    TimeChangeCallback* removeOnCall = nullptr;
    void TimeChanged(const TimeValue t) override {
        times.push_back(t);
        if (removeOnCall) {
            GetCOREInterface()->UnRegisterTimeChangeCallback(removeOnCall);
        }
    }
};

class RedrawRecorder : public RedrawViewsCallback {
public:
    int calls = 0;
    Interface* seen = nullptr;
    void proc(Interface* ip) override {
        ++calls;
        seen = ip;
    }
};

class InterfaceCallbacksTest : public SceneFixture {
protected:
    Interface* ip = GetCOREInterface();
};

TEST_F(InterfaceCallbacksTest, TimeChangeCallbacksHearEachNewTimeOnce) {
    TimeRecorder recorder;
    ip->RegisterTimeChangeCallback(&recorder);
    // Neither the duplicate nor the null is added, so the count stays at 1 and a time change is
    // heard once.
    ip->RegisterTimeChangeCallback(&recorder);
    ip->RegisterTimeChangeCallback(nullptr);
    EXPECT_EQ(MaxStandIn::registeredTimeChangeCallbacks(), 1);

    ip->SetTime(800);
    ip->SetTime(800);
    ip->SetTime(1600, FALSE);
    EXPECT_EQ(recorder.times, (std::vector<TimeValue>{800, 1600})) << "setting the same time is no change";

    ip->UnRegisterTimeChangeCallback(&recorder);
    ip->SetTime(0);
    EXPECT_EQ(recorder.times.size(), 2u);
    EXPECT_EQ(MaxStandIn::registeredTimeChangeCallbacks(), 0);
}

TEST_F(InterfaceCallbacksTest, ACallbackMayUnregisterItselfOrALaterOneWhileCalled) {
    TimeRecorder first;
    TimeRecorder second;
    // The first recorder removes the second during the same time change, before the second is
    // reached.
    first.removeOnCall = &second;
    second.removeOnCall = &second;
    ip->RegisterTimeChangeCallback(&first);
    ip->RegisterTimeChangeCallback(&second);
    ip->SetTime(160);
    EXPECT_EQ(first.times.size(), 1u);
    EXPECT_TRUE(second.times.empty()) << "unregistered before its turn";

    first.removeOnCall = &first;
    ip->SetTime(320);
    // The first recorder removed itself while hearing 320, so 480 reaches nobody.
    ip->SetTime(480);
    EXPECT_EQ(first.times, (std::vector<TimeValue>{160, 320}));
    EXPECT_EQ(MaxStandIn::registeredTimeChangeCallbacks(), 0);
}

TEST_F(InterfaceCallbacksTest, RedrawCallbacksFollowTheRedrawsThatHappen) {
    RedrawRecorder recorder;
    ip->RegisterRedrawViewsCallback(&recorder);
    ip->RedrawViews(0);
    // A time change redraws too, making the second call. The redraw requested while disabled is
    // dropped, and enabling does not replay it.
    ip->SetTime(160);
    ip->DisableSceneRedraw();
    ip->RedrawViews(0);
    ip->EnableSceneRedraw();
    EXPECT_EQ(recorder.calls, 2) << "a disabled redraw calls nobody";
    EXPECT_EQ(recorder.seen, ip);
    EXPECT_EQ(MaxStandIn::registeredRedrawViewsCallbacks(), 1);
    ip->UnRegisterRedrawViewsCallback(&recorder);
    ip->RedrawViews(0);
    EXPECT_EQ(recorder.calls, 2);
    EXPECT_EQ(MaxStandIn::registeredRedrawViewsCallbacks(), 0);
}

} // namespace
