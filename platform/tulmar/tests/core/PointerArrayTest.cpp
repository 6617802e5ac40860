/*
 * Fills a PointerArray by hand, growing it when count meets capacity, and checks its entries, its
 * memory use and the refusal to shrink below count.
 */
#include "tulmar/core/Exception.h"
#include "tulmar/core/Memory.h"
#include "tulmar/core/PointerArray.h"
#include "tulmar/core/Stack.h"

#include <gtest/gtest.h>

using namespace Tulmar;

TEST(PointerArray, GrowsLikeStackAndKeepsItsEntries) {
    PointerArray array;
    int items[10];
    const u64 before = getTulmarAllocatedMemory();
    for (int& item : items) {
        if (array.count == array.capacity) {
            growPointerArray(array, Stack<void*>::grownCapacity(array.capacity, array.count + 1));
        }
        array.data[array.count++] = &item;
    }
    EXPECT_EQ(array.capacity, 13);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(array.data[i], &items[i]);
    }
    // Growing must free each earlier buffer: only the last one, 13 slots, still counts.
    EXPECT_EQ(getTulmarAllocatedMemory() - before, 13 * sizeof(void*));
    freePointerArray(array);
    EXPECT_EQ(getTulmarAllocatedMemory(), before);
    EXPECT_EQ(array.count, 0);
}

TEST(PointerArray, RefusesToShrinkBelowItsCount) {
    PointerArray array;
    growPointerArray(array, 2);
    // The count alone decides the refusal; the two slots are never filled.
    array.count = 2;
    EXPECT_THROW(growPointerArray(array, 1), StopException);
    freePointerArray(array);
}
