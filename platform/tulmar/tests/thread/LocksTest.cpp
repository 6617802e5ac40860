/*
 * Checks mutual exclusion of the exclusive locks and the sharing rules of the reader-writer lock.
 * Some tests let eight threads change plain variables under a lock and compare the totals; others
 * hold a lock on the test thread and probe it with the try calls from a short-lived second thread.
 */
#include "tulmar/thread/Locks.h"
#include "tulmar/core/Types.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Tulmar;

// The fixture has no state; its parameter is the lock type, so the typed tests run once for
// SimpleLock and once for RecursiveLock.
template <typename Lock> class ExclusiveLock : public testing::Test {};
using ExclusiveLocks = testing::Types<SimpleLock, RecursiveLock>;
TYPED_TEST_SUITE(ExclusiveLock, ExclusiveLocks);

TYPED_TEST(ExclusiveLock, GuardsACounterUnderEightThreads) {
    TypeParam lock;
    i64 counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                LockGuard guard(lock);
                // The counter is not atomic: without exclusion, increments would get lost and the
                // total would fall short of 8 * 10000.
                ++counter;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, 80000);
}

TYPED_TEST(ExclusiveLock, IsHeldAgainstOtherThreadsUntilReleased) {
    TypeParam lock;
    // The probe needs a thread of its own, because a RecursiveLock lets its holder in again.
    // Joining before the return makes the plain bool readable here.
    auto tryFromOtherThread = [&] {
        bool taken = false;
        std::thread([&] {
            taken = lock.tryLock();
            if (taken) {
                lock.unlock();
            }
        }).join();
        return taken;
    };
    {
        LockGuard guard(lock);
        EXPECT_FALSE(tryFromOtherThread());
    }
    EXPECT_TRUE(tryFromOtherThread());
}

TEST(RecursiveLock, TheHolderLocksAgain) {
    RecursiveLock lock;
    LockGuard outer(lock);
    ASSERT_TRUE(lock.tryLock());
    // Gives back just the level that tryLock added; the outer guard still holds the lock.
    lock.unlock();
    LockGuard inner(lock);
}

TEST(ReaderWriterLock, ReadersShareAndAWriterExcludes) {
    ReaderWriterLock lock;
    auto fromOtherThread = [&](bool write) {
        bool taken = false;
        std::thread([&] {
            taken = write ? lock.tryLockWrite() : lock.tryLockRead();
            if (taken) {
                // Each kind of hold has its own release, and the thread that took it gives it
                // back.
                write ? lock.unlockWrite() : lock.unlockRead();
            }
        }).join();
        return taken;
    };
    {
        ReadLockGuard reading(lock);
        EXPECT_TRUE(fromOtherThread(false));
        EXPECT_FALSE(fromOtherThread(true));
    }
    {
        WriteLockGuard writing(lock);
        EXPECT_FALSE(fromOtherThread(false));
        EXPECT_FALSE(fromOtherThread(true));
    }
    EXPECT_TRUE(fromOtherThread(true));
}

TEST(ReaderWriterLock, ReadersOnManyThreadsNeverSeeAWriteHalfDone) {
    ReaderWriterLock lock;
    i64 first = 0;
    i64 second = 0;
    std::atomic<bool> torn = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                // Even threads write and odd ones read, so four writers with 2000 rounds each
                // bring both numbers to 8000.
                if (t % 2 == 0) {
                    WriteLockGuard writing(lock);
                    ++first;
                    ++second;
                } else {
                    ReadLockGuard reading(lock);
                    torn = torn || first != second;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_FALSE(torn);
    EXPECT_EQ(first, 4 * 2000);
}
