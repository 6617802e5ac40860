#include "maxsdk/MainThread.h"

#include "tulmar/thread/MainThread.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

// A call that passes returns and says nothing; one that did not would stop the process with a message.
TEST(MainThreadCheckDeathTest, PassesOnTheMainThreadAndFromAnyThreadWithoutOne) {
    EXPECT_EXIT(
        {
            MaxStandIn::requireMainThread("unbound, this thread");
            std::thread worker([] { MaxStandIn::requireMainThread("unbound, another thread"); });
            worker.join();
            Tulmar::MainThreadBinding binding;
            MaxStandIn::requireMainThread("bound, same thread");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^$");
}

#ifndef NDEBUG
TEST(MainThreadCheckDeathTest, StopsACallFromAnotherThread) {
    EXPECT_DEATH(
        {
            Tulmar::MainThreadBinding binding;
            std::thread worker([] { MaxStandIn::requireMainThread("ReplaceReference"); });
            worker.join();
        },
        "ReplaceReference called off the main thread");
}
#endif

} // namespace
