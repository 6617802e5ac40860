/*
 * Checks a cache that turns a material state into a handle by running a conversion callback on a
 * miss. The states come from stateOf and the results from newMaterial, which makes a new handle on
 * each call, so equal pointers prove that two lookups share one entry. Counters inside the
 * callbacks tell how many conversions ran. The tests go from field comparison on one thread, to
 * threads that meet on a running conversion, to a conversion that throws.
 */
#include "VantorMax/parsers/NodeMaterial.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Tulmar::Vantor {

namespace {

/// Stands for a material or a node: only its address counts.
int gSources[2];
// A bare address to compare; no Texmap lives there, so it must not be dereferenced.
Texmap* const MAP = reinterpret_cast<Texmap*>(0x1000);

// The map is the same in all states, so two of them differ just by the arguments passed here.
MtlState stateOf(const int source, const f32 maxLevel = 0.f, const f32 red = -1000.f) {
    MtlState state;
    state.source = OpaqueHandle::of(&gSources[source]);
    state.colour.r = red;
    state.displacement.map = MAP;
    state.displacement.maxLevel = maxLevel;
    return state;
}

NodeMaterial newMaterial() {
    return NodeMaterial{makeShared<NativeMtlHandle>(), DisplacementData()};
}

} // namespace

TEST(MaterialCacheTest, StatesShareAMaterialByTheirExactFieldsAndTheLevelsWithinTheTolerance) {
    const f32 nan = std::nanf("");
    struct Case {
        const char* what;
        MtlState first;
        MtlState second;
        bool shared;
    };
    // The two level cases put the tolerance between 5e-5 and 2e-4. The NaN cases matter because
    // NaN == NaN is false: a plain float comparison would convert such a state again on each
    // lookup.
    const Case cases[] = {
        {"equal states", stateOf(0), stateOf(0), true},
        {"another source", stateOf(0), stateOf(1), false},
        {"levels 5e-5 apart", stateOf(0, 1.f), stateOf(0, 1.00005f), true},
        {"levels 2e-4 apart", stateOf(0, 1.f), stateOf(0, 1.0002f), false},
        {"NaN colours are one value", stateOf(0, 0.f, nan), stateOf(0, 0.f, nan), true},
        {"a NaN colour and a number", stateOf(0, 0.f, nan), stateOf(0, 0.f, 0.f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MaterialCache cache;
        i32 conversions = 0;
        const auto convert = [&] {
            ++conversions;
            return newMaterial();
        };
        const SharedPtr<IMaterialHandle> first = cache.findOrConvert(c.first, convert).handle;
        const SharedPtr<IMaterialHandle> second = cache.findOrConvert(c.second, convert).handle;
        EXPECT_EQ(first == second, c.shared);
        EXPECT_EQ(conversions, c.shared ? 1 : 2);
        EXPECT_EQ(cache.findOrConvert(c.first, convert).handle, first) << "found again, not converted";
    }
}

TEST(MaterialCacheTest, EightThreadsAskingForOneStateWaitForItsOneConversion) {
    MaterialCache cache;
    std::atomic<i32> conversions{0};
    // Sized before the threads start, so each thread writes its own element and the vector never
    // reallocates under them.
    std::vector<SharedPtr<IMaterialHandle>> found(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < found.size(); ++i) {
        threads.emplace_back([&, i] {
            const auto slowly = [&] {
                ++conversions;
                // Slow, so that the other threads find the state while it converts.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return newMaterial();
            };
            // Even threads ask for source 0 and odd ones for source 1, four threads per state,
            // hence two conversions.
            found[i] = cache.findOrConvert(stateOf(int(i % 2)), slowly).handle;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(conversions.load(), 2) << "one per state";
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i], found[i % 2]);
    }
    EXPECT_NE(found[0], found[1]);
}

TEST(MaterialCacheTest, AFailedConversionLeavesNoEntryAndAWaitingThreadConvertsAnew) {
    MaterialCache cache;
    std::atomic<bool> failing{false};
    std::atomic<i32> conversions{0};
    SharedPtr<IMaterialHandle> waited;
    std::thread failer([&] {
        EXPECT_THROW(cache.findOrConvert(stateOf(0),
                                         [&]() -> NodeMaterial {
                                             ++conversions;
                                             // Raised before the sleep, so the waiter has about 30
                                             // ms to arrive while this conversion is still
                                             // running.
                                             failing = true;
                                             std::this_thread::sleep_for(std::chrono::milliseconds(30));
                                             throw std::out_of_range("Tab index out of range");
                                         }),
                     std::out_of_range);
    });
    // If the waiter started sooner, it could convert first, and the failer would then find an
    // entry and throw nothing.
    while (!failing) {
        std::this_thread::yield();
    }
    std::thread waiter([&] {
        const auto counted = [&] {
            ++conversions;
            return newMaterial();
        };
        waited = cache.findOrConvert(stateOf(0), counted).handle;
    });
    failer.join();
    waiter.join();
    EXPECT_EQ(conversions.load(), 2);
    ASSERT_NE(waited, nullptr);
    EXPECT_EQ(cache.findOrConvert(stateOf(0), [] { return newMaterial(); }).handle, waited);

    cache.clear();
    // The old handle is still held by waited, so a new one cannot reuse its address and pass for
    // it.
    EXPECT_NE(cache.findOrConvert(stateOf(0), [] { return newMaterial(); }).handle, waited) << "cleared";
}

} // namespace Tulmar::Vantor
