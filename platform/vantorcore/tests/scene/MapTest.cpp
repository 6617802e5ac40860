/*
 * Exercises one-time map preparation, a small keyed value cache and a shade context whose answers
 * come from settable fields. The map tests share a stub whose hook counts its runs and can throw
 * once, so the number of preparations can be read off after calls to ensurePrepared. The cache
 * tests fill a local cache to its limit or remove from it, and the shade context tests write
 * fields and read them back through the accessors.
 */
#include "vantor/scene/IMap.h"
#include "vantor/scene/MapCache.h"
#include "vantor/scene/SettableShadeContext.h"

#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

class CountingMap final : public IMap {
public:
    // Atomic because the hook may run on any of several threads, and mutable because the hook is
    // const.
    mutable std::atomic<i32> preparations{0};
    mutable bool failNext = false;

    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return {}; }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return {}; }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return {}; }
    void prepareForRendering() const override {
        ++preparations;
        // The flag is cleared before the throw, so one request causes one failure. The count is
        // raised earlier and therefore includes the failed run.
        if (std::exchange(failNext, false)) {
            throw std::runtime_error("bitmap missing");
        }
    }
};

TEST(MapTest, SharedMapIsPreparedOnceAcrossThreads) {
    const SharedPtr<CountingMap> map = makeShared<CountingMap>();
    EXPECT_FALSE(map->isPrepared());
    std::vector<std::thread> threads;
    for (i32 i = 0; i < 8; ++i) {
        threads.emplace_back([&map] { map->ensurePrepared(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_TRUE(map->isPrepared());
    EXPECT_EQ(map->preparations.load(), 1);
    // The map knows its own shared pointer.
    EXPECT_EQ(map->weakFromThis().lock().get(), map.get());
}

TEST(MapTest, FailedPreparationIsRetried) {
    const SharedPtr<CountingMap> map = makeShared<CountingMap>();
    map->failNext = true;
    EXPECT_THROW(map->ensurePrepared(), std::runtime_error);
    EXPECT_FALSE(map->isPrepared());
    map->ensurePrepared(); // would deadlock had the failure kept the lock
    EXPECT_TRUE(map->isPrepared());
    map->ensurePrepared();
    // Two runs for three calls: the one that threw, the retry, and none for the last call, which
    // found the map prepared.
    EXPECT_EQ(map->preparations.load(), 2);
}

TEST(MapTest, MapsAreNotConstantByDefault) {
    EXPECT_EQ(makeShared<CountingMap>()->getConstantValue(), NONE);
}

TEST(MapCacheTest, HoldsSevenEntriesAndIgnoresTheEighth) {
    MapCache cache;
    for (u64 key = 1; key <= 7; ++key) {
        EXPECT_TRUE(cache.put(key, MapCache::Value::filled(f32(key))));
    }
    EXPECT_FALSE(cache.put(8, MapCache::Value::filled(8.f)));
    EXPECT_EQ(cache.size(), 7);
    EXPECT_EQ(cache.find(8), NONE);
    EXPECT_EQ(cache.find(7), MapCache::Value::filled(7.f));
}

TEST(MapCacheTest, RemoveMovesTheLastEntryIntoTheGap) {
    MapCache cache;
    cache.put(100, MapCache::Value::filled(1.f)); // a colour entry of a map
    cache.put(101, MapCache::Value::filled(2.f)); // the same map's mono entry
    cache.put(200, MapCache::Value::filled(3.f));
    // Key 100 is the first of three entries, so its removal leaves a gap before 101 and 200; both
    // must still be found with their own values.
    EXPECT_TRUE(cache.remove(100));
    EXPECT_FALSE(cache.remove(100));
    EXPECT_EQ(cache.size(), 2);
    EXPECT_EQ(cache.find(101), MapCache::Value::filled(2.f));
    EXPECT_EQ(cache.find(200), MapCache::Value::filled(3.f));
    EXPECT_TRUE(cache.put(300, MapCache::Value::filled(4.f)));
    EXPECT_EQ(cache.find(300), MapCache::Value::filled(4.f));
}

TEST(ShadeContextTest, NormalsByKindAndInvalidKindsStop) {
    SettableShadeContext point;
    point.shadingNormal = Dir(0, 1, 0);
    point.geometricNormal = Dir(1, 0, 0);
    // Kinds 0 and 1 give the shading normal and kind 2 the geometric one. The two vectors differ
    // so that a mix-up shows.
    EXPECT_EQ(point.normal(0), Dir(0, 1, 0));
    EXPECT_EQ(point.normal(1), Dir(0, 1, 0));
    EXPECT_EQ(point.normal(2), Dir(1, 0, 0));
    EXPECT_THROW(point.normal(3), StopException);
    EXPECT_THROW(point.normal(-1), StopException);

    point.setRayKind(0);
    EXPECT_EQ(point.rayKind(), 0);
    EXPECT_THROW(point.setRayKind(4), StopException);
    // The refused kind 4 must leave the earlier 0 in place.
    EXPECT_EQ(point.rayKind(), 0);
}

TEST(ShadeContextTest, AnswersFromItsFieldsAndInvertsTransforms) {
    SettableShadeContext point;
    EXPECT_EQ(point.kind(), IShadeContext::SURFACE);
    point.kindCodeValue = IShadeContext::HOST_CONTEXT_CODE;
    EXPECT_EQ(point.kindCode(), 38);
    point.objectToWorld = AffineTm::translation(Dir(1, 2, 3));
    EXPECT_EQ(point.toObject().transform(Pos(1, 2, 3)), Pos(0, 0, 0));
    // A singular transform has no inverse: the identity stands in rather than garbage.
    point.objectToWorld = AffineTm::scaling(Dir(0, 1, 1));
    EXPECT_EQ(point.toObject(), AffineTm());
    point.channels[2].uvw = Pos(0.25f, 0.5f, 0);
    EXPECT_EQ(point.uvw(2), Pos(0.25f, 0.5f, 0));
    EXPECT_EQ(point.uvw(1), Pos());
    EXPECT_EQ(point.tangentFrame(1)[2], Dir(0, 0, 1));
    EXPECT_EQ(point.random(3), 0.5f);
    point.randoms = {0.1f, 0.2f};
    // With two values, index 3 is expected to wrap to 3 - 2 = 1 and index -1 to -1 + 2 = 1, so
    // both read 0.2. With no values set the answer was 0.5.
    EXPECT_EQ(point.random(3), 0.2f);
    EXPECT_EQ(point.random(-1), 0.2f);
    EXPECT_FALSE(point.hasSideValue());
    EXPECT_EQ(point.resolution()[0], 640);
}

} // namespace
