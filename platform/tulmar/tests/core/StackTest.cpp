/*
 * Exercises the growable array through its edge cases: growth steps, arguments that alias its own
 * storage, index edits, and element lifetime. Lifetime is observed from outside, through the use
 * count of a shared pointer whose copies fill the stack. Each test builds its own stacks, so order
 * between tests does not matter.
 */
#include "tulmar/core/Stack.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Tulmar;

TEST(Stack, GrowsByHalfFromEmpty) {
    Stack<int> stack;
    std::vector<i32> capacities;
    for (int i = 0; i < 6; ++i) {
        stack.push(i);
        capacities.push_back(stack.capacity());
    }
    // Capacity grows by half, rounded down, but by at least one: 1, 2, 3, 4, then 4 + 2 = 6. The
    // sixth push still fits, so 6 repeats.
    EXPECT_EQ(capacities, (std::vector<i32>{1, 2, 3, 4, 6, 6}));
    for (int i = 6; i < 7; ++i) {
        stack.push(i);
    }
    // The seventh push finds 6 of 6 slots used and grows to 6 + 3 = 9.
    EXPECT_EQ(stack.capacity(), 9);
}

TEST(Stack, PushOfOwnElementSurvivesReallocation) {
    Stack<std::string> stack{"a"};
    // The argument refers into the buffer that this push replaces (capacity 1 to 2), so the value
    // must outlive the old storage.
    stack.push(stack[0]);
    stack.push(stack[1]);
    EXPECT_EQ(stack, (Stack<std::string>{"a", "a", "a"}));
}

TEST(Stack, InsertRemoveAndFind) {
    Stack<int> stack{1, 2, 4};
    stack.insert(2, 3);
    stack.insert(0, 0);
    EXPECT_EQ(stack, (Stack<int>{0, 1, 2, 3, 4}));
    stack.removeAt(1);
    EXPECT_EQ(stack, (Stack<int>{0, 2, 3, 4}));
    EXPECT_EQ(stack.find(3), 2);
    EXPECT_EQ(stack.find(7), -1);
    EXPECT_EQ(stack.pop(), 4);
    EXPECT_EQ(stack.size(), 3);
}

TEST(Stack, DestroysEveryElementOnce) {
    auto counter = std::make_shared<int>(0);
    {
        Stack<std::shared_ptr<int>> stack;
        for (int i = 0; i < 20; ++i) {
            stack.push(counter);
        }
        Stack<std::shared_ptr<int>> copy = stack;
        // One owner is the local pointer, 20 are in the stack and 20 in its copy.
        EXPECT_EQ(counter.use_count(), 41);
        copy.resize(5);
        // Shrinking must destroy the 15 dropped elements at once: 1 + 20 + 5.
        EXPECT_EQ(counter.use_count(), 26);
    }
    EXPECT_EQ(counter.use_count(), 1);
}

TEST(Stack, ResizeFromOwnElementSurvivesReallocation) {
    Stack<std::string> stack{"long enough to live on the heap"};
    // The fill value lives in the buffer being replaced and is needed four times, after the move
    // to new storage too.
    stack.resize(5, stack[0]);
    for (const std::string& item : stack) {
        EXPECT_EQ(item, "long enough to live on the heap");
    }
    stack.resize(1);
    EXPECT_EQ(stack.size(), 1);
    // Shrinking keeps the buffer, so the capacity stays at 5.
    EXPECT_EQ(stack.capacity(), 5);
}

TEST(Stack, CopiesAndMovesAreIndependent) {
    Stack<std::string> a{"x", "y"};
    Stack<std::string> b = a;
    b.push("z");
    EXPECT_EQ(a.size(), 2);
    Stack<std::string> c = std::move(b);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(c, (Stack<std::string>{"x", "y", "z"}));
    a = c;
    // Self-assignment must not release the elements before reading them.
    a = a;
    EXPECT_EQ(a, c);
    c.clear();
    EXPECT_EQ(a.size(), 3);
}
