// Render throughput against the ray-tracing kernel's own: both trace the same camera rays through the same
// instanced scene (10 000 instances of 100-triangle meshes, one million triangles), on one thread and on many; and
// the base library's scheduler against plain threads on the kernel alone.
#include "tulmar/thread/ParallelFor.h"
#include "tulmar/thread/Scheduler.h"
#include "vantor/pixels/Renderer.h"
#include "vantor/props/SimpleSettings.h"
#include "vantor/scene/IScene.h"
#include "vantor/scene/MaterialHandle.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr i32 GROUPS = 10;
constexpr i32 GRID = 100;
constexpr f32 SPACING = 2.f;
constexpr Pixel IMAGE{256, 192};
constexpr f32 FOV = 1.f;

/// A bumpy 5 x 10 quad patch (100 triangles), its height scaled by `amplitude`.
void fillPatch(Mesh& mesh, const f32 amplitude) {
    Stack<Pos> positions;
    for (i32 j = 0; j <= 10; ++j) {
        for (i32 i = 0; i <= 5; ++i) {
            const f32 x = f32(i) * 0.3f - 0.75f;
            const f32 y = f32(j) * 0.15f - 0.75f;
            positions.push(Pos(x, y, 0.5f + amplitude * std::sin(3.f * x) * std::cos(4.f * y)));
        }
    }
    mesh.setPositions(0, std::move(positions));
    Stack<Face>& faces = mesh.faces();
    faces.clear();
    for (i32 j = 0; j < 10; ++j) {
        for (i32 i = 0; i < 5; ++i) {
            const i32 a = j * 6 + i;
            faces.push(Face{a, a + 1, a + 7});
            faces.push(Face{a, a + 7, a + 6});
        }
    }
}

struct BenchScene {
    IScene scene;
    SimpleSettings settings;
    AffineTm cameraToWorld;
    const Dir toSun = normalize(Dir(0.3f, -0.4f, 1.f));

    BenchScene() {
        const SharedPtr<NativeMtlHandle> material = makeShared<NativeMtlHandle>();
        Stack<SharedPtr<IGeometryGroup>> groups;
        for (i32 g = 0; g < GROUPS; ++g) {
            groups.push(scene.createGeometryGroup(g, false));
            fillPatch(groups.back()->createMesh(100, 0), 0.1f + 0.05f * f32(g));
        }
        for (i32 k = 0; k < GRID * GRID; ++k) {
            const f32 x = f32(k % GRID) * SPACING;
            const f32 y = f32(k / GRID) * SPACING;
            AffineTm placement = AffineTm::rotationZ(f32(k) * 0.7f);
            placement.setTranslation(Pos(x, y, 0.f));
            const SharedPtr<IInstance> instance =
                groups[k % GROUPS]->addInstance(AnimatedType<AffineTm>(placement), OpaqueHandle());
            instance->addMaterial(material);
        }
        Sun sun;
        sun.set(sun.dirToSun, toSun);
        scene.addSun(sun, OpaqueHandle());
        const Pos eye(GRID, -30.f, 40.f);
        const Pos target(GRID, GRID, 0.f);
        const Dir back = normalize(offset(target, eye));
        const Dir right = normalize(cross(Dir(0.f, 0.f, 1.f), back));
        cameraToWorld = AffineTm::fromAxes(right, cross(back, right), back, eye);
        CameraData camera;
        (void)camera.createPerspective(AnimatedType<AffineTm>(*cameraToWorld.inverse()), AnimatedType<f32>(FOV));
        scene.setCameraData(camera);
    }

    static BenchScene& instance() {
        static BenchScene scene;
        return scene;
    }
};

/// The shadow rays the kernel traces besides its camera rays, so that it traces as many rays as a render pass: `extra`
/// of them, spread evenly over the camera rays' hits (numbered row by row), each from its hit towards the sun.
struct ShadowRays {
    std::vector<u64> hitsBefore;
    u64 hits = 0;
    u64 extra = 0;

    /// The shadow rays of hit `g`.
    u64 at(const u64 g) const { return hits == 0 ? 0 : extra * (g + 1) / hits - extra * g / hits; }
};

/// The kernel's own scene over the same instanced meshes.
class KernelScene {
public:
    explicit KernelScene(const BenchScene& bench)
        : mDevice(rtcNewDevice(nullptr))
        , mTop(rtcNewScene(mDevice)) {
        for (const SharedPtr<IGeometryGroup>& group : bench.scene.geometryGroups()) {
            RTCScene groupScene = rtcNewScene(mDevice);
            const Mesh& mesh = group->mesh(0);
            RTCGeometry geometry = rtcNewGeometry(mDevice, RTC_GEOMETRY_TYPE_TRIANGLE);
            // Copied into the kernel's own buffers, which carry the padding its vector loads need.
            auto* vertices = static_cast<Pos*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0,
                                                                       RTC_FORMAT_FLOAT3, sizeof(Pos),
                                                                       size_t(mesh.positions(0).size())));
            std::copy(mesh.positions(0).begin(), mesh.positions(0).end(), vertices);
            auto* indices = static_cast<Face*>(rtcSetNewGeometryBuffer(
                geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, sizeof(Face), size_t(mesh.faceCount())));
            std::copy(mesh.faces().begin(), mesh.faces().end(), indices);
            rtcCommitGeometry(geometry);
            rtcAttachGeometry(groupScene, geometry);
            rtcReleaseGeometry(geometry);
            rtcCommitScene(groupScene);
            mGroups.push(groupScene);
            for (const SharedPtr<IInstance>& instance : group->instances()) {
                RTCGeometry placed = rtcNewGeometry(mDevice, RTC_GEOMETRY_TYPE_INSTANCE);
                rtcSetGeometryInstancedScene(placed, groupScene);
                f32 rows[12];
                for (i32 r = 0; r < 3; ++r) {
                    for (i32 c = 0; c < 4; ++c) {
                        rows[4 * r + c] = instance->transform()[0](r, c);
                    }
                }
                rtcSetGeometryTransform(placed, 0, RTC_FORMAT_FLOAT3X4_ROW_MAJOR, rows);
                rtcCommitGeometry(placed);
                rtcAttachGeometry(mTop, placed);
                rtcReleaseGeometry(placed);
            }
        }
        rtcCommitScene(mTop);
    }
    ~KernelScene() {
        for (const RTCScene groupScene : mGroups) {
            rtcReleaseScene(groupScene);
        }
        rtcReleaseScene(mTop);
        rtcReleaseDevice(mDevice);
    }

    /// One camera ray per pixel of `image`, one rtcIntersect1 each, rows in parallel on `scheduler`, and the shadow
    /// rays of `shadows` from the hits; answers the rays traced.
    u64 trace(const BenchScene& bench, const Pixel& image, const ShadowRays& shadows, Scheduler& scheduler) const {
        std::atomic<u64> rays = 0;
        parallelFor(scheduler, 0, image.y, 1, 0, true, [&](const i32 y) {
            rays.fetch_add(traceRow(bench, image, y, shadows).rays, std::memory_order_relaxed);
        });
        return rays.load();
    }

    /// The same rows on `threads` plain threads that take rows from one counter.
    u64 traceOnThreads(const BenchScene& bench, const Pixel& image, const ShadowRays& shadows,
                       const i32 threads) const {
        std::atomic<u64> rays = 0;
        std::atomic<i32> nextRow = 0;
        const auto work = [&] {
            u64 own = 0;
            for (i32 y; (y = nextRow.fetch_add(1, std::memory_order_relaxed)) < image.y;) {
                own += traceRow(bench, image, y, shadows).rays;
            }
            rays.fetch_add(own, std::memory_order_relaxed);
        };
        std::vector<std::thread> pool;
        for (i32 t = 1; t < threads; ++t) {
            pool.emplace_back(work);
        }
        work();
        for (std::thread& thread : pool) {
            thread.join();
        }
        return rays.load();
    }

    /// Where the camera rays of `image` hit: the hits before each row, and all of them; no shadow rays yet.
    ShadowRays hitsByRow(const BenchScene& bench, const Pixel& image) const {
        ShadowRays shadows;
        for (i32 y = 0; y < image.y; ++y) {
            shadows.hitsBefore.push_back(shadows.hits);
            shadows.hits += traceRow(bench, image, y, ShadowRays()).hits;
        }
        return shadows;
    }

private:
    struct RowTrace {
        /// The camera rays (those that miss count too) and the shadow rays.
        u64 rays = 0;
        u64 hits = 0;
    };

    RowTrace traceRow(const BenchScene& bench, const Pixel& image, const i32 y, const ShadowRays& shadows) const {
        const Pos eye = bench.cameraToWorld.translationPart();
        const f32 half = std::tan(0.5f * FOV);
        RowTrace row;
        const u64 firstHit = shadows.hitsBefore.empty() ? 0 : shadows.hitsBefore[size_t(y)];
        for (i32 x = 0; x < image.x; ++x) {
            const f32 sx = (2.f * (f32(x) + 0.5f) / f32(image.x) - 1.f) * half;
            const f32 sy = (1.f - 2.f * (f32(y) + 0.5f) / f32(image.y)) * half * f32(image.y) / f32(image.x);
            const Dir d = normalize(bench.cameraToWorld.transform(Dir(sx, sy, -1.f)));
            RTCIntersectContext context;
            rtcInitIntersectContext(&context);
            RTCRayHit ray{};
            ray.ray.org_x = eye.x;
            ray.ray.org_y = eye.y;
            ray.ray.org_z = eye.z;
            ray.ray.dir_x = d.x;
            ray.ray.dir_y = d.y;
            ray.ray.dir_z = d.z;
            ray.ray.tfar = 1e30f;
            ray.ray.mask = u32(-1);
            ray.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(mTop, &context, &ray);
            ++row.rays;
            if (ray.hit.geomID == RTC_INVALID_GEOMETRY_ID) {
                continue;
            }
            const u64 count = shadows.at(firstHit + row.hits++);
            for (u64 k = 0; k < count; ++k) {
                RTCRay shadow{};
                const f32 t = ray.ray.tfar * 0.9999f;
                shadow.org_x = eye.x + t * d.x;
                shadow.org_y = eye.y + t * d.y;
                shadow.org_z = eye.z + t * d.z;
                shadow.dir_x = bench.toSun.x;
                shadow.dir_y = bench.toSun.y;
                shadow.dir_z = bench.toSun.z;
                shadow.tnear = 1e-3f;
                shadow.tfar = 1e30f;
                shadow.mask = u32(-1);
                rtcInitIntersectContext(&context);
                rtcOccluded1(mTop, &context, &shadow);
                ++row.rays;
            }
        }
        return row;
    }

    RTCDevice mDevice;
    RTCScene mTop;
    Stack<RTCScene> mGroups;
};

/// Primary rays per second of the renderer on one worker: camera ray, shading, one shadow ray, accumulation.
void renderPrimaryRays(benchmark::State& state) {
    BenchScene& bench = BenchScene::instance();
    IFrameBuffer frameBuffer;
    frameBuffer.resize(IMAGE);
    Scheduler scheduler(1);
    Renderer renderer(scheduler);
    // Pass 0 builds the BVHs; the passes measured reuse them.
    renderer.renderPass(RenderPassContext{frameBuffer, bench.settings, bench.scene, 0, 1 << 30, {}});
    i32 pass = 1;
    for (auto _ : state) {
        renderer.renderPass(RenderPassContext{frameBuffer, bench.settings, bench.scene, pass++, 1 << 30, {}});
    }
    state.SetItemsProcessed(state.iterations() * i64(IMAGE.x) * IMAGE.y);
    state.counters["raysPerSample"] = renderer.raysPerSample();
}
BENCHMARK(renderPrimaryRays)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same camera rays traced by the kernel alone, one rtcIntersect1 each, over the same instanced BVHs.
void kernelSingleRays(benchmark::State& state) {
    BenchScene& bench = BenchScene::instance();
    const KernelScene kernel(bench);
    Scheduler scheduler(1);
    u64 hits = 0;
    for (auto _ : state) {
        hits += kernel.trace(bench, IMAGE, ShadowRays(), scheduler);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * i64(IMAGE.x) * IMAGE.y);
}
BENCHMARK(kernelSingleRays)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Two pieces of work timed side by side in rounds, their order swapped from one round to the next, so that the
/// machine's changing load falls on both alike: the medians of their times, and the median of the rounds' ratios.
class SideBySide {
public:
    /// Runs `first` and `second` once each; answers the first's time in seconds.
    template <typename First, typename Second> f64 round(First&& first, Second&& second) {
        f64 a = 0.0;
        f64 b = 0.0;
        if (mFirst.size() % 2 == 0) {
            a = time(first);
            b = time(second);
        } else {
            b = time(second);
            a = time(first);
        }
        mFirst.push_back(a);
        mSecond.push_back(b);
        mRatios.push_back(a / b);
        return a;
    }

    /// Counters "<first>_ms", "<second>_ms", "ratio", and the machine's load over the last minute as they ended.
    void report(benchmark::State& state, const std::string& first, const std::string& second) const {
        state.counters[first + "_ms"] = 1e3 * median(mFirst);
        state.counters[second + "_ms"] = 1e3 * median(mSecond);
        state.counters["ratio"] = median(mRatios);
        f64 load = 0.0;
        if (getloadavg(&load, 1) == 1) {
            state.counters["load"] = load;
        }
    }

private:
    template <typename Work> static f64 time(Work& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
    }

    static f64 median(std::vector<f64> values) {
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    }

    std::vector<f64> mFirst;
    std::vector<f64> mSecond;
    std::vector<f64> mRatios;
};

/// A render pass of 640 × 480 against the kernel alone on the same number of rays, both with the first argument's
/// thread count, side by side. The kernel traces a camera ray per pixel and, from the hits, as many shadow rays
/// towards the sun as the pass rendered last traced rays beyond its camera rays (counted from the pass itself).
/// Second argument 0: the kernel on the same scheduler; 1: on plain threads. Counters: the medians of both times,
/// the rays per sample of each, and the median ratio (goal at 15 threads on plain threads: at most 1.3); the speed-up
/// from one thread is the ratio of two runs' figures.
/// Measured on 15 shared cores, both sides at 1.378 rays per sample, on plain threads: one thread 1.82–1.85 before the
/// pass took tiles per worker, made a row's camera rays ahead, kept a pixel's sums together, an instance's node at
/// hand and its samples' buffers, 1.71–1.77 after (load 13–21, the two builds alternating); 15 threads 1.70 before at
/// load 5, and under load 13–20 1.7–2.8 before and after alike: then the pass's long-lived workers get less of the
/// shared cores than the threads the kernel starts afresh each round. Once the environment lit the surfaces and a
/// bounce carried indirect light (1.84 rays per sample), on the idle machine (load 0.4): one thread 1.85, 15 threads
/// 1.9–2.1. After a sun's cone frame was made once, a shading normal turned once where it is the geometric one and the
/// lights' glossy lobe left out where nothing shows it (idle machine, load 0.8–1.0, the two builds one after the
/// other, plain threads): one thread 1.92 → 1.87, 15 threads 1.95 → 1.81. A profile of the pass then: the kernel 58 %,
/// the shading 38 %, no step of it above 4 %; the square roots, divisions, sines, cosines and powers that keep the
/// pictures as they were are about 15 points of it.
void passAgainstKernel(benchmark::State& state) {
    constexpr Pixel SIZE{640, 480};
    BenchScene& bench = BenchScene::instance();
    const KernelScene kernel(bench);
    const i32 threads = i32(state.range(0));
    const bool plainThreads = state.range(1) != 0;
    Scheduler scheduler(threads);
    IFrameBuffer frameBuffer;
    frameBuffer.resize(SIZE);
    Renderer renderer(scheduler);
    ShadowRays shadows = kernel.hitsByRow(bench, SIZE);
    const u64 cameraRays = u64(SIZE.x) * u64(SIZE.y);
    u64 passRays = 0;
    const auto render = [&](const i32 pass) {
        const u64 before = renderer.rayCount();
        renderer.renderPass(RenderPassContext{frameBuffer, bench.settings, bench.scene, pass, 1 << 30, {}});
        const u64 traced = renderer.rayCount() - before;
        shadows.extra = traced > cameraRays ? traced - cameraRays : 0;
        return traced;
    };
    render(0);
    i32 pass = 1;
    u64 kernelRays = 0;
    SideBySide timing;
    for (auto _ : state) {
        const auto trace = [&] {
            kernelRays += plainThreads ? kernel.traceOnThreads(bench, SIZE, shadows, threads)
                                       : kernel.trace(bench, SIZE, shadows, scheduler);
        };
        state.SetIterationTime(timing.round([&] { passRays += render(pass++); }, trace));
    }
    const f64 samples = f64(state.iterations()) * f64(cameraRays);
    timing.report(state, "pass", "kernel");
    state.counters["passRaysPerSample"] = f64(passRays) / samples;
    state.counters["kernelRaysPerSample"] = f64(kernelRays) / samples;
}
BENCHMARK(passAgainstKernel)
    ->ArgsProduct({{1, 15}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->UseManualTime();

/// The base library's scheduler against plain threads on the kernel alone: the same camera rays, rows taken one at a
/// time, at the argument's thread count, side by side. Counter "ratio" is the median of the rounds' ratios of the
/// scheduler's time over the plain threads' (goal: at most 1.1).
/// Measured on 15 shared cores, 41 rounds: 0.95–0.99 at load 5–10; 1.00–1.05 at load 14; 1.1–1.7 at load 13–20 while
/// compilers filled the machine, before and after the loop's splits shared their body (the two builds alternating);
/// 0.96 on the idle machine (load 0.4).
void schedulerAgainstPlainThreads(benchmark::State& state) {
    constexpr Pixel SIZE{640, 480};
    BenchScene& bench = BenchScene::instance();
    const KernelScene kernel(bench);
    const i32 threads = i32(state.range(0));
    Scheduler scheduler(threads);
    const ShadowRays cameraRaysOnly;
    u64 rays = 0;
    SideBySide timing;
    const auto scheduled = [&] { rays += kernel.trace(bench, SIZE, cameraRaysOnly, scheduler); };
    const auto threaded = [&] { rays += kernel.traceOnThreads(bench, SIZE, cameraRaysOnly, threads); };
    for (auto _ : state) {
        state.SetIterationTime(timing.round(scheduled, threaded));
    }
    benchmark::DoNotOptimize(rays);
    timing.report(state, "scheduler", "threads");
}
BENCHMARK(schedulerAgainstPlainThreads)->Arg(15)->Unit(benchmark::kMillisecond)->Iterations(41)->UseManualTime();

} // namespace
