/*
 * Checks that callbacks wrapped by a window's passToMainThread, or by progressInMainThread, run on
 * the GUI thread, in call order, and not before that thread handles its events. The usual path is:
 * wrap a recording lambda, call the wrapper from a worker (directly or through a Settings store),
 * join, assert that nothing ran, then run the event loop and compare the record. The recording
 * lambdas run on the GUI thread alone, so plain vectors need no lock. The last tests destroy the
 * window and check that its queued calls, wrappers and store registrations end with it.
 */
#include "GuiFixture.h"

#include "base/core/Settings.h"
#include "gui/components/MainThreadProgress.h"
#include "gui/components/SettingsPanel.h"
#include "tulmar/core/CallbackLifetime.h"
#include "tulmar/thread/MainThread.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace Tulmar::Vantor::Wx;

namespace {

using HandOverTest = GuiFixture;

constexpr i32 EXPOSURE = 340;
constexpr i32 LUT_PATH = 384;

/// A panel that keeps its settings registrations, as the editor's panels do.
class RegisteringPanel : public SettingsPanel, public CallbacksOwner {
public:
    using SettingsPanel::SettingsPanel;
    // The store gets the wrapper, not the reaction, so a setValue on a worker only queues the
    // call. Keeping the lifetime in the panel is what ends the registration when the panel is
    // destroyed.
    void follow(const i32 id, Settings::Callback reaction) {
        addCallback(CallbackLifetime(settings()->addCallback(id, passToMainThread(std::move(reaction)))));
    }
};

} // namespace

TEST_F(HandOverTest, ChangesFromAWorkerReachThePanelOnlyThroughTheEventLoopInOrderEachWithItsOwnValue) {
    Settings settings;
    auto* panel = new RegisteringPanel(frame, &settings);
    std::vector<std::pair<i32, f32>> seen;
    panel->follow(EXPOSURE, [&](const i32 id, const Property& value) {
        EXPECT_TRUE(wxThread::IsMain());
        seen.emplace_back(id, value.asFloat());
    });

    std::thread worker([&] {
        // Both writes happen before the GUI thread handles anything. A reaction that read the
        // store when it ran would see 2.5 twice; the expected 1.5 then 2.5 shows that each queued
        // call carries its own value.
        settings.setValue(EXPOSURE, 1.5f);
        settings.setValue(EXPOSURE, 2.5f);
    });
    worker.join();
    EXPECT_TRUE(seen.empty()) << "nothing runs before the GUI thread handles its events";

    runEvents();
    EXPECT_EQ(seen, (std::vector<std::pair<i32, f32>>{{EXPOSURE, 1.5f}, {EXPOSURE, 2.5f}}));
}

TEST_F(HandOverTest, FloatAndTextFormsKeepCallOrderAcrossThreadsAndRunOnTheGuiThread) {
    auto* panel = new SettingsPanel(frame, nullptr);
    std::vector<String> seen;
    // Two wrappers of different argument types share one window, so their calls must also share
    // one order: float, text, float comes out as "1", "loaded", "2".
    const auto onFloat = panel->passToMainThread(Function<void(f32)>([&](const f32 v) {
        EXPECT_TRUE(wxThread::IsMain());
        seen.push_back(String::fromFloat(v));
    }));
    const auto onText = panel->passToMainThread(Function<void(const String&)>([&](const String& text) {
        EXPECT_TRUE(wxThread::IsMain());
        seen.push_back(text);
    }));

    std::thread worker([&] {
        onFloat(1.f);
        onText(u"loaded");
        onFloat(2.f);
    });
    worker.join();
    onText(u"from the GUI thread"); // queued too: it must not overtake the worker's calls
    EXPECT_TRUE(seen.empty());

    runEvents();
    EXPECT_EQ(seen, (std::vector<String>{u"1", u"loaded", u"2", u"from the GUI thread"}));
}

TEST_F(HandOverTest, AQueuedPayloadOutlivesItsDroppedWrapperAndItsCopiedArguments) {
    auto* panel = new SettingsPanel(frame, nullptr);
    // The reaction's captured state, watched to see who keeps it alive.
    auto state = std::make_shared<String>(u" handled");
    std::weak_ptr<String> watch = state;
    std::vector<String> seen;
    {
        auto wrapper = panel->passToMainThread(
            Function<void(const String&)>([state, &seen](const String& text) { seen.push_back(text + *state); }));
        String text = u"render";
        // The wrapper gets text by reference and the join ends before text is overwritten. Only a
        // copy taken during the call can still say "render" when the reaction runs.
        std::thread([&] { wrapper(text); }).join();
        text = u"changed afterwards";
    }
    // The wrapper died with the block above and took its copy of state along. After this reset the
    // queued call is the last possible owner, so watch tells directly whether it keeps the state.
    state.reset();
    ASSERT_FALSE(watch.expired()) << "the queued payload keeps the reaction and its state";

    runEvents();
    EXPECT_EQ(seen, std::vector<String>{u"render handled"});
    EXPECT_TRUE(watch.expired()) << "the payload is released once it ran";
}

TEST_F(HandOverTest, ProgressFunctionRunsOnTheMainThreadInCallOrderAcrossThreads) {
    std::vector<f32> seen;
    // No window is passed in here, so the calls are drained with pumpMainThread rather than with
    // the fixture's runEvents.
    const auto progress = progressInMainThread([&](const f32 fraction) {
        EXPECT_TRUE(isMainThread());
        seen.push_back(fraction);
    });
    std::thread([&] {
        progress(0.25f);
        progress(0.5f);
    }).join();
    progress(0.75f); // from the main thread itself: queued behind the worker's calls, not run at once
    EXPECT_TRUE(seen.empty());

    pumpMainThread();
    EXPECT_EQ(seen, (std::vector<f32>{0.25f, 0.5f, 0.75f}));
}

TEST_F(HandOverTest, WrappersOfADestroyedWindowDoNothing) {
    auto* panel = new SettingsPanel(frame, nullptr);
    i32 calls = 0;
    const auto onProperty = panel->passToMainThread(Settings::Callback([&](i32, const Property&) { ++calls; }));
    const auto onFloat = panel->passToMainThread(Function<void(f32)>([&](f32) { ++calls; }));
    onProperty(EXPOSURE, Property(1.f)); // queued before the window goes: wx discards it with the window
    panel->Destroy();
    runEvents();

    // The wrappers are still alive although their panel is gone. Calls from the GUI thread and
    // from a worker must both end without reaching the counter.
    onProperty(EXPOSURE, Property(2.f));
    onFloat(3.f);
    std::thread([&] { onFloat(4.f); }).join();
    runEvents();
    EXPECT_EQ(calls, 0);
}

TEST_F(HandOverTest, AWorkerCallingWhileTheWindowIsDestroyedIsSafe) {
    // The outcome depends on where the worker is when the destructor runs, so the race is repeated
    // to meet different moments.
    for (i32 round = 0; round < 20; ++round) {
        auto* panel = new SettingsPanel(frame, nullptr);
        std::atomic<i32> ran{0};
        const auto onFloat = panel->passToMainThread(Function<void(f32)>([&](f32) { ++ran; }));
        std::atomic<bool> stop{false};
        std::atomic<i32> calls{0};
        std::thread worker([&] {
            while (!stop) {
                onFloat(1.f);
                ++calls;
            }
        });
        // Waits until calls are queued and the worker is in full swing; otherwise the panel could
        // be gone before the first call.
        while (calls < 50) {
            std::this_thread::yield();
        }
        delete panel; // while the worker keeps posting
        const i32 callsAtDestruction = calls;
        // calls grows only after onFloat has returned, so 50 more of them show that calls on a
        // dead window come back. With 73 at destruction the loop ends at 123; a blocked worker
        // would hang it.
        while (calls < callsAtDestruction + 50) {
            std::this_thread::yield();
        }
        stop = true;
        worker.join();
        runEvents();
        EXPECT_EQ(ran, 0) << "what was queued went with the window, and nothing was queued after it";
    }
}

TEST_F(HandOverTest, ADestroyedPanelsRegistrationsAreGoneFromTheStore) {
    Settings settings;
    auto* panel = new RegisteringPanel(frame, &settings);
    auto sentinel = std::make_shared<i32>(0);
    std::weak_ptr<i32> watch = sentinel;
    panel->follow(LUT_PATH, [sentinel](i32, const Property&) { ++*sentinel; });
    // From here the registered callback holds the only strong reference, which makes watch a probe
    // for whether the store still keeps that callback.
    sentinel.reset();
    ASSERT_FALSE(watch.expired()) << "the store holds the panel's registration";

    panel->Destroy();
    runEvents();
    EXPECT_TRUE(watch.expired()) << "the store forgot the callback, so later changes queue nothing";
    settings.setValue(LUT_PATH, Property(String(u"/luts/film.cube")));
    runEvents();
}
