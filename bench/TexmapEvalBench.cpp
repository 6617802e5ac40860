// The evaluation targets of the plug-ins' own maps: the normal map's bump over a 1024² texture input within twice
// the cost of that input's colour evaluation at the same points, and the user-property map's colour (key hashed at
// each call) within 1.5 times the same attribute lookup with a precomputed key, with no heap allocation per call
// (counted: the "allocs/call" counter must stay 0).

#include "bench/AllocationCount.h"

#include "VantorMaxShared/maps/AttributeKeys.h"
#include "VantorMaxShared/maps/NormalMap.h"
#include "VantorMaxShared/maps/UserPropertyMap.h"

#include "tintlib/TextureMap.h"
#include "vantor/scene/SettableShadeContext.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

thread_local i64 threadAllocations = 0;

} // namespace

namespace Tulmar::Bench {

i64 heapAllocations() {
    return threadAllocations;
}

} // namespace Tulmar::Bench

// Counts every heap allocation of the benchmark program. The replacement pairs malloc with free by design; the
// compiler, seeing both inlined, cannot tell them from the built-in operators.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(const std::size_t size) {
    ++threadAllocations;
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

/// A 1024² 24-bit BMP of a smooth normal-map-like pattern.
Stack<u8> normalImage() {
    constexpr i32 side = 1024;
    constexpr u32 rowBytes = side * 3;
    constexpr u32 size = 54 + rowBytes * side;
    Stack<u8> bytes;
    const auto put = [&](const u32 value, const i32 count) {
        for (i32 i = 0; i < count; ++i) {
            bytes.push(u8((value >> (8 * i)) & 0xff));
        }
    };
    bytes.push('B');
    bytes.push('M');
    put(size, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(side, 4);
    put(side, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(rowBytes * side, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (i32 y = 0; y < side; ++y) {
        for (i32 x = 0; x < side; ++x) {
            bytes.push(255);
            bytes.push(u8(128 + (y % 64) - 32));
            bytes.push(u8(128 + (x % 64) - 32));
        }
    }
    return bytes;
}

SharedPtr<TextureMap> textureInput() {
    static const SharedPtr<TextureMap> map = [] {
        SharedPtr<TextureMap::ImageData> image = makeShared<TextureMap::ImageData>();
        image->data().set(image->data().data, normalImage());
        image->data().set(image->data().format, ImageFormat::BMP);
        SharedPtr<TextureMap> texture = makeShared<TextureMap>();
        texture->data().set(texture->data().imageSource, TextureMap::ImageSource::MEMORY);
        texture->data().set(texture->data().imageMemory, EntityHolder<TextureMap::ImageData>(image));
        texture->ensurePrepared();
        return texture;
    }();
    return map;
}

SettableShadeContext& pointAt(SettableShadeContext& context, const f32 u) {
    context.channels[0].uvw = Pos(u, 1.f - u, 0.f);
    context.channels[0].tangents = {Dir(1.f, 0.f, 0.f), Dir(0.f, 1.f, 0.f), Dir(0.f, 0.f, 1.f)};
    return context;
}

} // namespace

static void normalInputColor(benchmark::State& state) {
    const SharedPtr<TextureMap> input = textureInput();
    SettableShadeContext context;
    f32 u = 0.f;
    for (auto _ : state) {
        u = u > 1.f ? 0.f : u + 0.000731f;
        benchmark::DoNotOptimize(input->evalColorImpl(pointAt(context, u), nullptr));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(normalInputColor);

static void normalMapBump(benchmark::State& state) {
    const SharedPtr<NormalMap> map = makeShared<NormalMap>();
    map->data().set(map->data().normalMap, ColorOrMap(Rgb(0.5f, 0.5f, 1.f), textureInput(), true));
    map->ensurePrepared();
    SettableShadeContext context;
    f32 u = 0.f;
    for (auto _ : state) {
        u = u > 1.f ? 0.f : u + 0.000731f;
        benchmark::DoNotOptimize(map->evalBumpImpl(pointAt(context, u), nullptr));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(normalMapBump);

namespace {

/// A point whose object carries a handful of user properties, one of them "paint".
struct PropertyPoint {
    PropertyPoint() {
        for (const char* name : {"shadLib.instUser.paint", "shadLib.instUser.dirt", "shadLib.instUser.age"}) {
            attributes.set(hashAttributeKey(std::string_view(name)),
                           AttributeValue::of(AttributeType::COLOR, Rgb(0.2f, 0.4f, 0.6f, 0.2f)));
        }
        context.attributes = &attributes;
    }
    AttributeSet attributes;
    SettableShadeContext context;
};

} // namespace

static void userPropertyPrecomputedKey(benchmark::State& state) {
    PropertyPoint point;
    const u64 key = hashAttributeKey(std::string_view("shadLib.instUser.paint"));
    const i64 before = Bench::heapAllocations();
    for (auto _ : state) {
        const void* const* found = point.context.findAttribute(0, key);
        const f32* value = found ? static_cast<const f32*>(*found) : nullptr;
        benchmark::DoNotOptimize(value ? RgbAlpha{Rgb(value[0], value[1], value[2], 1.f), 1.f} : RgbAlpha{});
    }
    Bench::countAllocations(state, before);
}
BENCHMARK(userPropertyPrecomputedKey);

static void userPropertyMapColor(benchmark::State& state) {
    PropertyPoint point;
    const SharedPtr<UserPropertyMap> map = makeShared<UserPropertyMap>();
    map->data().set(map->data().name, String(u"paint"));
    map->ensurePrepared();
    const i64 before = Bench::heapAllocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(map->evalColorImpl(point.context, nullptr));
    }
    Bench::countAllocations(state, before);
}
BENCHMARK(userPropertyMapColor);
