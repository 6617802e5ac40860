#include "maxsdk/MainThread.h"

#include "tulmar/thread/MainThread.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(MainThreadCheck, PassesOnTheMainThreadAndWithoutOne) {
    MaxStandIn::requireMainThread("unbound");
    Tulmar::MainThreadBinding binding;
    MaxStandIn::requireMainThread("bound, same thread");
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
