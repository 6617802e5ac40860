/*
 * Checks tulmarMalloc and tulmarFree through their alignment and the running and peak byte counts,
 * then the parser for kilobyte lines and the system figures. The counts are shared by the whole
 * process, so tests take a figure beforehand and compare differences or orderings rather than
 * fixed totals.
 */
#include "tulmar/core/Memory.h"
#include "tulmar/core/Exception.h"
#include "tulmar/core/MemoryStatistics.h"
#include "tulmar/core/Stack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

using namespace Tulmar;

TEST(TulmarMalloc, AlignsCountsAndFrees) {
    struct Case {
        size_t size;
        size_t alignment;
        size_t expectedAlignment;
    };
    // The third number is the alignment that is checked: a request of 1 still gives 8, and 0 gives
    // 16. A size of 0 must give a non-null pointer that can be freed.
    const Case cases[] = {{1, 1, 8},   {24, 8, 8},         {100, 0, 16}, {100, 16, 16},
                          {3, 64, 64}, {5000, 4096, 4096}, {0, 16, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " alignment " << c.alignment);
        const u64 before = getTulmarAllocatedMemory();
        void* p = tulmarMalloc(c.size, c.alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.expectedAlignment, 0u);
        std::memset(p, 0xAB, c.size);
        // Only the requested bytes count, not the header or padding: 100 bytes add 100.
        EXPECT_EQ(getTulmarAllocatedMemory() - before, c.size);
        EXPECT_GE(getPeakTulmarAllocatedMemory(), getTulmarAllocatedMemory());
        tulmarFree(p);
        EXPECT_EQ(getTulmarAllocatedMemory(), before);
    }
    tulmarFree(nullptr);
}

TEST(TulmarMalloc, PeakKeepsTheHighestFigure) {
    void* big = tulmarMalloc(1 << 20);
    const u64 peakWithBig = getPeakTulmarAllocatedMemory();
    EXPECT_GE(peakWithBig, getTulmarAllocatedMemory());
    tulmarFree(big);
    void* small = tulmarMalloc(16);
    // The 16 bytes come after 1 MiB was freed, so the current figure stays below the old peak.
    EXPECT_EQ(getPeakTulmarAllocatedMemory(), peakWithBig);
    tulmarFree(small);
}

TEST(TulmarMalloc, RefusesBadRequests) {
    // 24 is not a power of two.
    EXPECT_THROW(tulmarMalloc(16, 24), StopException);
    EXPECT_THROW(tulmarMalloc(SIZE_MAX - 8, 16), std::bad_alloc); // size plus header overflows
}

TEST(TulmarMalloc, StackElementsComeFromIt) {
    const u64 before = getTulmarAllocatedMemory();
    {
        Stack<char> stack{'a', 'b', 'c'};
        EXPECT_EQ(reinterpret_cast<uintptr_t>(stack.data()) % 16, 0u);
        // Three chars must take three bytes, so the initialiser list reserves no spare capacity.
        EXPECT_EQ(getTulmarAllocatedMemory() - before, 3u);
    }
    EXPECT_EQ(getTulmarAllocatedMemory(), before);
}

TEST(MemoryStatistics, ReadsKilobyteLines) {
    const std::string_view text = "Name:\tcat\nVmPeak:\t  10 kB\nVmHWM:\t    2048 kB\nVmRSS: 1 kB\n"
                                  "VmBad:\t12 MB\nVmNoUnit:\t12\nVmEmpty:\nVmHuge:\t99999999999999999999 kB";
    struct Case {
        const char* key;
        Optional<u64> bytes;
    };
    // Expected values are in bytes: 2048 kB is 2048 * 1024 = 2097152.
    const Case cases[] = {
        {"VmHWM", 2048u * 1024}, {"VmRSS", 1024u},
        {"VmPeak", 10u * 1024},  {"Vm", NONE}, // a prefix of a key is not the key
        {"VmBad", NONE},                       // other units are not guessed at
        {"VmNoUnit", NONE},      {"VmEmpty", NONE},
        {"VmHuge", NONE}, // does not fit in 64 bits
        {"Missing", NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Detail::procKilobytes(text, c.key), c.bytes) << c.key;
    }
}

TEST(MemoryStatistics, GivesEveryFigureOnLinux) {
    const MemoryStatistics statistics = getMemoryStatistics();
    // Stops here if a figure is missing, since the lines below dereference all four.
    ASSERT_TRUE(statistics.processUsed && statistics.processPeak && statistics.systemTotal && statistics.systemFree);
    EXPECT_GT(*statistics.processUsed, 0u);
    EXPECT_GE(*statistics.processPeak, *statistics.processUsed);
    EXPECT_GE(*statistics.systemTotal, *statistics.systemFree);
}

TEST(TulmarMalloc, OtherThreadsAllocationsAreCountedOnceTheyEnd) {
    // Small enough to stay in the thread's own count until the thread ends.
    constexpr i32 BLOCKS = 100;
    constexpr size_t SIZE = 64;
    const u64 before = getTulmarAllocatedMemory();
    std::vector<void*> blocks; // not from tulmarMalloc, so that only the blocks count
    // Joining at once ends the thread before the count is read and before `blocks` is used here.
    std::thread([&blocks] {
        for (i32 i = 0; i < BLOCKS; ++i) {
            blocks.push_back(tulmarMalloc(SIZE));
        }
    }).join();
    // 100 blocks of 64 bytes make 6400.
    EXPECT_EQ(getTulmarAllocatedMemory() - before, BLOCKS * SIZE);
    EXPECT_GE(getPeakTulmarAllocatedMemory(), before + BLOCKS * SIZE);
    for (void* block : blocks) {
        tulmarFree(block);
    }
    EXPECT_EQ(getTulmarAllocatedMemory(), before) << "freed on this thread, allocated on the other";
}
