/*
 * Checks AutoPtr's single ownership by counting destructor runs: moves, resets and null
 * assignments may end an object only once, while release hands it out alive.
 */
#include "tulmar/core/AutoPtr.h"

#include <gtest/gtest.h>

using namespace Tulmar;

namespace {

struct Counted {
    explicit Counted(int* destroyed)
        : destroyed(destroyed) {}
    // Virtual, since a MoreCounted ends up held by an AutoPtr<Counted>.
    virtual ~Counted() { ++*destroyed; }
    int* destroyed;
};
struct MoreCounted : Counted {
    using Counted::Counted;
};

} // namespace

TEST(AutoPtr, OwnershipMovesAndEndsOnce) {
    int destroyed = 0;
    {
        AutoPtr<Counted> a(new Counted(&destroyed));
        AutoPtr<Counted> b = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_TRUE(b);
        AutoPtr<Counted> c;
        c = std::move(b);
        EXPECT_EQ(c->destroyed, &destroyed);
        AutoPtr<Counted> fromDerived = AutoPtr<MoreCounted>(new MoreCounted(&destroyed));
        c = std::move(fromDerived); // the old object goes
        EXPECT_EQ(destroyed, 1);
        // Self-move must neither destroy the second object nor empty the handle.
        c = std::move(c);
        EXPECT_TRUE(c);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(AutoPtr, ResetAndRelease) {
    int destroyed = 0;
    AutoPtr<Counted> p(new Counted(&destroyed));
    p.reset(new Counted(&destroyed));
    EXPECT_EQ(destroyed, 1);
    Counted* raw = p.release();
    EXPECT_FALSE(p);
    EXPECT_EQ(destroyed, 1);
    // Takes the released object back, so the null assignment destroys it and the count reaches 2.
    p.reset(raw);
    p = nullptr;
    EXPECT_EQ(destroyed, 2);
    p.reset();
    EXPECT_EQ(p.get(), nullptr);
}
