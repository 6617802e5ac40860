/*
 * Records ids in a Registry as lifetimes are released by hand, by scope end, by being assigned
 * over or through a CallbacksOwner, then compares the recorded order with the expected one. Each
 * id must appear once.
 */
#include "tulmar/core/CallbackLifetime.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tulmar;

namespace {

/// A registry that hands out lifetimes, as the library's callback lists do.
struct Registry {
    std::vector<int> registered;
    std::vector<int> unregistered;

    CallbackLifetime add(const int id) {
        registered.push_back(id);
        // The lambda keeps a pointer to the registry, so a Registry must outlive the lifetimes it
        // hands out and must not move meanwhile.
        return CallbackLifetime([this, id] { unregistered.push_back(id); });
    }
};

} // namespace

TEST(CallbackLifetime, UnregistersExactlyOnce) {
    Registry registry;
    {
        CallbackLifetime explicitRelease = registry.add(1);
        EXPECT_TRUE(explicitRelease.isActive());
        explicitRelease.release();
        // A second release must not add another 1 to the list.
        explicitRelease.release();
        EXPECT_FALSE(explicitRelease.isActive());

        CallbackLifetime byScope = registry.add(2);
        CallbackLifetime moved = std::move(byScope); // the moved-from handle releases nothing
        CallbackLifetime replaced = registry.add(3);
        replaced = std::move(moved); // releases 3, takes over 2
        EXPECT_EQ(registry.unregistered, (std::vector<int>{1, 3}));
        CallbackLifetime empty;
        empty.release();
    }
    // At the end of the scope only `replaced` still holds a registration, id 2.
    EXPECT_EQ(registry.unregistered, (std::vector<int>{1, 3, 2}));
}

TEST(CallbacksOwner, ReleasesFirstToLast) {
    Registry registry;
    {
        CallbacksOwner owner;
        for (int id = 0; id < 5; ++id) {
            owner.addCallback(registry.add(id));
        }
        EXPECT_TRUE(registry.unregistered.empty());
    }
    // Opposite to the last-to-first order in which C++ destroys locals.
    EXPECT_EQ(registry.unregistered, (std::vector<int>{0, 1, 2, 3, 4}));

    registry.unregistered.clear();
    CallbacksOwner owner;
    owner.addCallback(registry.add(7));
    owner.addCallback(registry.add(8));
    owner.releaseAll();
    EXPECT_EQ(registry.unregistered, (std::vector<int>{7, 8}));
    owner.addCallback(registry.add(9)); // usable again after releaseAll
    owner.releaseAll();
    EXPECT_EQ(registry.unregistered, (std::vector<int>{7, 8, 9}));
}
