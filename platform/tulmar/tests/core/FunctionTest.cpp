/*
 * Checks Function's empty state, its calls, and that copies refer to one shared callable rather
 * than to copies of it.
 */
#include "tulmar/core/Function.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tulmar;

TEST(Function, EmptyUntilGivenACallable) {
    const Function<int()> none;
    const Function<int()> null = nullptr;
    EXPECT_FALSE(none);
    EXPECT_TRUE(null.isEmpty());
    EXPECT_TRUE(none == nullptr);
    EXPECT_THROW(none(), std::bad_function_call);

    const Function<int(int, int)> add = [](const int a, const int b) { return a + b; };
    EXPECT_TRUE(add);
    EXPECT_EQ(add(2, 3), 5);
}

TEST(Function, CopiesShareTheCallableAndItsState) {
    // The count lives in the lambda, so calls through either handle advance it: 1, 2, 3, then 4
    // through the copy.
    Function<int()> counter = [count = 0]() mutable { return ++count; };
    const Function<int()> copy = counter;
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(copy(), 2);
    EXPECT_EQ(counter(), 3);
    counter = nullptr; // dropping one copy leaves the other working
    EXPECT_EQ(copy(), 4);
}

TEST(Function, PassesArgumentsThrough) {
    std::string seen;
    // The parameter is an rvalue reference, so the string must be forwarded as one to bind to the
    // lambda.
    const Function<void(std::string &&)> sink = [&](std::string&& text) { seen = std::move(text); };
    std::string text = "moved";
    sink(std::move(text));
    EXPECT_EQ(seen, "moved");

    const Function<long(int)> widened = [](const int v) { return v * 2; }; // convertible result
    EXPECT_EQ(widened(21), 42L);
}
