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

    /// One camera ray per pixel of `image`, one rtcIntersect1 each, rows in parallel on `scheduler`; answers the hits.
    u64 trace(const BenchScene& bench, const Pixel& image, Scheduler& scheduler) const {
        std::atomic<u64> hits = 0;
        parallelFor(scheduler, 0, image.y, 1, 0, true, [&](const i32 y) {
            hits.fetch_add(traceRow(bench, image, y, false), std::memory_order_relaxed);
        });
        return hits.load();
    }

    /// The same rows on `threads` plain threads that take rows from one counter. With `shadows` every hit also
    /// sends a shadow ray towards the sun, as the render pass does: the two then trace the same rays.
    u64 traceOnThreads(const BenchScene& bench, const Pixel& image, const i32 threads, const bool shadows) const {
        std::atomic<u64> hits = 0;
        std::atomic<i32> nextRow = 0;
        const auto work = [&] {
            u64 own = 0;
            for (i32 y; (y = nextRow.fetch_add(1, std::memory_order_relaxed)) < image.y;) {
                own += traceRow(bench, image, y, shadows);
            }
            hits.fetch_add(own, std::memory_order_relaxed);
        };
        std::vector<std::thread> pool;
        for (i32 t = 1; t < threads; ++t) {
            pool.emplace_back(work);
        }
        work();
        for (std::thread& thread : pool) {
            thread.join();
        }
        return hits.load();
    }

private:
    u64 traceRow(const BenchScene& bench, const Pixel& image, const i32 y, const bool shadows) const {
        const Pos eye = bench.cameraToWorld.translationPart();
        const f32 half = std::tan(0.5f * FOV);
        u64 rowHits = 0;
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
            if (ray.hit.geomID == RTC_INVALID_GEOMETRY_ID) {
                continue;
            }
            ++rowHits;
            if (shadows) {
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
            }
        }
        return rowHits;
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
        hits += kernel.trace(bench, IMAGE, scheduler);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * i64(IMAGE.x) * IMAGE.y);
}
BENCHMARK(kernelSingleRays)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A render pass of 640 × 480 against the kernel alone, both with the first argument's thread count and timed side by
/// side in each iteration. Second argument 0: the kernel on the same scheduler, camera rays only; 1: the kernel on
/// plain threads, on the same rays as the pass (every camera ray, and a shadow ray towards the sun from every hit).
/// Counters: the two times, the rays per sample of each, and their ratio (goal at 15 threads on plain threads: at
/// most 1.3); the speed-up from one thread is the ratio of two runs' figures.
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
    renderer.renderPass(RenderPassContext{frameBuffer, bench.settings, bench.scene, 0, 1 << 30, {}});
    i32 pass = 1;
    f64 passTime = 0.0;
    f64 kernelTime = 0.0;
    u64 hits = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        renderer.renderPass(RenderPassContext{frameBuffer, bench.settings, bench.scene, pass++, 1 << 30, {}});
        const auto rendered = std::chrono::steady_clock::now();
        hits += plainThreads ? kernel.traceOnThreads(bench, SIZE, threads, true) : kernel.trace(bench, SIZE, scheduler);
        const auto traced = std::chrono::steady_clock::now();
        const f64 p = std::chrono::duration<f64>(rendered - start).count();
        passTime += p;
        kernelTime += std::chrono::duration<f64>(traced - rendered).count();
        state.SetIterationTime(p);
    }
    benchmark::DoNotOptimize(hits);
    const f64 n = f64(state.iterations());
    state.counters["pass_ms"] = 1e3 * passTime / n;
    state.counters["kernel_ms"] = 1e3 * kernelTime / n;
    state.counters["passRaysPerSample"] = renderer.raysPerSample();
    state.counters["kernelRaysPerSample"] = plainThreads ? 1.0 + f64(hits) / (n * f64(SIZE.x) * f64(SIZE.y)) : 1.0;
    state.counters["ratio"] = passTime / kernelTime;
}
BENCHMARK(passAgainstKernel)
    ->ArgsProduct({{1, 15}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseManualTime();

/// The base library's scheduler against plain threads on the kernel alone: the same camera rays, rows taken one at a
/// time, at the argument's thread count. Timed side by side in each iteration, so that other work on the machine
/// loads both alike; counter "ratio" is the scheduler's time over the plain threads' (goal: at most 1.1).
void schedulerAgainstPlainThreads(benchmark::State& state) {
    constexpr Pixel SIZE{640, 480};
    BenchScene& bench = BenchScene::instance();
    const KernelScene kernel(bench);
    const i32 threads = i32(state.range(0));
    Scheduler scheduler(threads);
    f64 ours = 0.0;
    f64 plain = 0.0;
    u64 hits = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        hits += kernel.trace(bench, SIZE, scheduler);
        const auto scheduled = std::chrono::steady_clock::now();
        hits += kernel.traceOnThreads(bench, SIZE, threads, false);
        const auto threaded = std::chrono::steady_clock::now();
        const f64 o = std::chrono::duration<f64>(scheduled - start).count();
        ours += o;
        plain += std::chrono::duration<f64>(threaded - scheduled).count();
        state.SetIterationTime(o);
    }
    benchmark::DoNotOptimize(hits);
    const f64 n = f64(state.iterations());
    state.counters["scheduler_ms"] = 1e3 * ours / n;
    state.counters["threads_ms"] = 1e3 * plain / n;
    state.counters["ratio"] = ours / plain;
}
BENCHMARK(schedulerAgainstPlainThreads)->Arg(15)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

} // namespace
