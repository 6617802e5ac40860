#include "tulmarwx/EventLoop.h"

#include "tulmar/thread/MainThread.h"
#include "tulmar/thread/MainThreadTimer.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

#include <thread>

using namespace Tulmar;

TEST(EventLoopTest, ReturnsAtOnceWithoutTopLevelWindows) {
    LibWx::processAllPendingEvents();
    ASSERT_TRUE(wxTopLevelWindows.empty());
    LibWx::runEventLoop();
}

TEST(EventLoopTest, MainThreadJobsFromOtherThreadsRunInsideTheLoopUntilTheLastWindowCloses) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "loop");
    frame->Show();
    std::thread poster;
    bool ranOnMainThread = false;
    // Once the loop runs (and so the main thread is bound), another thread posts the job that closes the window.
    frame->CallAfter([&] {
        poster = std::thread([&] {
            executeInMainThread(
                [&] {
                    ranOnMainThread = isMainThread();
                    frame->Close(true);
                },
                MAIN_THREAD_QUEUED);
        });
    });
    LibWx::runEventLoop();
    poster.join();
    EXPECT_TRUE(ranOnMainThread);
    EXPECT_TRUE(wxTopLevelWindows.empty());
}

TEST(EventLoopTest, MainThreadTimersFireInsideTheLoop) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "timer");
    frame->Show();
    Detail::MainThreadTimer timer;
    i32 runs = 0;
    timer.setFunction([&] {
        if (++runs == 3) {
            timer.cancel();
            frame->Close(true);
        }
    });
    frame->CallAfter([&] { timer.schedule(0, 1); });
    LibWx::runEventLoop();
    EXPECT_EQ(runs, 3);
}

TEST(EventLoopTest, ProcessAllPendingEventsRunsQueuedCallsAndDeferredDeletions) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "pending");
    i32 calls = 0;
    frame->CallAfter([&] {
        ++calls;
        frame->CallAfter([&] { ++calls; }); // posted while handling: still handled in the same call
    });
    LibWx::processAllPendingEvents();
    EXPECT_EQ(calls, 2);
    frame->Destroy();
    LibWx::processAllPendingEvents();
    EXPECT_TRUE(wxTopLevelWindows.empty());
}
