// The scene parse of large meshes with its parallel conversion against the same parse with multithreaded parsing
// off, the export of the demo scene scaled up by worker count, the smoothing-group normals of a mesh against a
// plain loop over its flat face normals, and the Forest Pack bridge against a plain loop filling the same entries.
#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginServices.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/ReferenceManager.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/parsers/MeshNormalsCalculator.h"
#include "VantorMax/parsers/NodeAttributes.h"
#include "VantorMax/parsers/NodeConversionHelpers.h"
#include "VantorMax/parsers/SceneParser.h"
#include "VantorMax/tests/support/TestApplicationContext.h"

#include "VantorMaxShared/maps/AttributeKeys.h"

#include "maxsdk/Controller.h"
#include "maxsdk/ForeignPluginFakes.h"
#include "maxsdk/ObjectTri.h"

#include "tulmar/thread/MainThread.h"
#include "vantor/core/Core.h"
#include "vantor/props/SimpleSettings.h"
#include "vantor/scene/MaterialHandle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <string>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr i32 MESH_COUNT = 64;

/// A grid of about `faces` faces (two per quad), its quads alternating between smoothing groups 1 and 2.
void buildGrid(::Mesh& mesh, const i32 faces) {
    const i32 side = i32(std::sqrt(f64(faces) / 2.0)) + 1;
    mesh.setNumVerts(side * side);
    for (i32 y = 0; y < side; ++y) {
        for (i32 x = 0; x < side; ++x) {
            mesh.setVert(y * side + x, f32(x), f32(y), f32((x * 7 + y * 3) % 5) * 0.1f);
        }
    }
    mesh.setNumFaces(2 * (side - 1) * (side - 1));
    i32 f = 0;
    for (i32 y = 0; y + 1 < side; ++y) {
        for (i32 x = 0; x + 1 < side; ++x) {
            const i32 a = y * side + x;
            const DWORD group = (x + y) % 2 == 0 ? 1 : 2;
            mesh.faces[f].setVerts(a, a + 1, a + side + 1);
            mesh.faces[f++].setSmGroup(group);
            mesh.faces[f].setVerts(a, a + side + 1, a + side);
            mesh.faces[f++].setSmGroup(group);
        }
    }
}

/// The plug-in environment and a renderer whose settings the parser reads; made once for the process. Each
/// benchmark then builds its own scene into the emptied host scene.
struct ParseEnvironment {
    ParseEnvironment() {
        Core::startup(makeShared<TestDoubles::TestApplicationContext>(finalizeParamDefaults()));
        registerParamBlocks();
        MaxEnvironment::startup(nullptr);
        MaxStandIn::resetScene();
        renderer = new VantorMax();
        GetCOREInterface()->AssignRenderer(RS_Production, renderer);
        params.renderer = renderer;
        params.motionBlur.intervalStart = params.motionBlur.intervalEnd = 0;
        params.getSettings().setProperty(SettingId::INTERACTIVE, Property(false));
    }

    /// Empties the host scene for a benchmark's own (`name`); false when the scene already is that one.
    bool useScene(const std::string& name) {
        if (current == name) {
            return false;
        }
        MaxStandIn::resetScene();
        params.sceneRoot = GetCOREInterface()->GetRootNode();
        current = name;
        return true;
    }

    /// One full parse into a new render core of `workers` workers, the parser's conversions set up by `setUp`;
    /// the parse's own time in seconds.
    f64 parse(const bool multithreaded, const i32 workers, const Function<void(SceneParser&)>& setUp = {}) {
        auto coreSettings = makeShared<SimpleSettings>();
        coreSettings->setProperty(SettingId::RENDER_THREADS, Property(workers));
        SharedPtr<IRenderingCore> core = Core::createInstance(coreSettings, nullptr, u"Bench");
        params.getSettings().setProperty(SettingId::MULTITHREADED_PARSING, Property(multithreaded));
        ReferenceManager::Arguments arguments;
        arguments.sceneRoot = params.sceneRoot;
        arguments.settings = &params.getSettings();
        arguments.core = core.get();
        ReferenceManager* const references = new ReferenceManager(arguments);
        f64 seconds = 0.;
        {
            SceneParser parser(*core, params, *references, nullptr);
            if (setUp) {
                setUp(parser);
            }
            const auto start = std::chrono::steady_clock::now();
            parser.parseFull(RenderSelectedFilter());
            seconds = std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
        }
        references->DeleteThis();
        return seconds;
    }

    MainThreadBinding mainThread;
    VantorMax* renderer = nullptr;
    RenderParams params;
    std::string current;
};

ParseEnvironment& environment() {
    static ParseEnvironment made;
    return made;
}

f64 seconds(const std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
}

/// 64 grids of 250 000 faces, one node each.
ParseEnvironment& largeMeshes() {
    ParseEnvironment& env = environment();
    if (env.useScene("64 meshes")) {
        for (i32 i = 0; i < MESH_COUNT; ++i) {
            TriObject* const grid = CreateNewTriObject();
            buildGrid(grid->GetMesh(), 250000);
            GetCOREInterface()->CreateObjectNode(grid);
        }
    }
    return env;
}

/// Target: with 8 workers at least 4× faster than with multithreaded parsing off, measured in the same run
/// (counter "speedup").
void BM_FullParse64Meshes(benchmark::State& state) {
    ParseEnvironment& scene = largeMeshes();
    f64 serial = 0.;
    f64 parallel = 0.;
    for (auto _ : state) {
        serial += scene.parse(false, 8);
        const f64 seconds = scene.parse(true, 8);
        parallel += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["serialSeconds"] = serial / f64(state.iterations());
    state.counters["parallelSeconds"] = parallel / f64(state.iterations());
    state.counters["speedup"] = serial / parallel;
}
BENCHMARK(BM_FullParse64Meshes)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

constexpr i32 OBJECT_COUNT = 1000;
constexpr i32 NODE_COUNT = 100000;

/// 100 000 nodes over 1 000 objects (100 nodes each).
ParseEnvironment& manyNodes() {
    ParseEnvironment& env = environment();
    if (env.useScene("100k nodes")) {
        for (i32 o = 0; o < OBJECT_COUNT; ++o) {
            TriObject* const object = CreateNewTriObject();
            for (i32 n = 0; n < NODE_COUNT / OBJECT_COUNT; ++n) {
                // Made as the host makes nodes, without its search for a unique name (quadratic in the node count).
                auto* const node = new INode();
                node->SetName((L"Node" + std::to_wstring(o * (NODE_COUNT / OBJECT_COUNT) + n)).c_str());
                node->SetTMController(NewDefaultMatrix3Controller());
                GetCOREInterface()->GetRootNode()->AttachChild(node, FALSE);
                node->SetObjectRef(object);
            }
        }
    }
    return env;
}

/// A geometry conversion that makes one group per batch and one instance per entry, as a mesh export would
/// without building the mesh.
void recordInstances(SceneParser& parser) {
    parser.conversions()[GeometryKind::MESH] = [](SceneParser& p, const Stack<i32>& entries, ::Object*,
                                                  const Stack<DisplacementData>&) {
        const SharedPtr<IGeometryGroup> group = p.scene().createGeometryGroup(p.entries()[entries[0]].index, false);
        Stack<SharedPtr<IInstance>> instances;
        for (const i32 n : entries) {
            const ParsedNode& entry = p.entries()[n];
            instances.push(group->addInstance(*entry.transformOverride, OpaqueHandle::of(entry.node)));
        }
        return instances;
    };
}

/// The nodes of the scene's root, in child order.
Stack<INode*> rootChildren(ParseEnvironment& env) {
    Stack<INode*> nodes;
    for (i32 i = 0; i < env.params.sceneRoot->NumberOfChildren(); ++i) {
        nodes.push(env.params.sceneRoot->GetChildNode(i));
    }
    return nodes;
}

/// The floor: the same groups, instances, attribute writes and material assignments in a plain loop over the nodes;
/// its time in seconds. The material is made beforehand: converting materials is the parse's own work.
f64 plainInstanceLoop(const Stack<INode*>& nodes) {
    IScene scene;
    const SharedPtr<IMaterialHandle> material = makeShared<NativeMtlHandle>();
    const auto start = std::chrono::steady_clock::now();
    SharedPtr<IGeometryGroup> group;
    ::Object* groupObject = nullptr;
    for (i32 i = 0; i < nodes.size(); ++i) {
        INode* const node = nodes[i];
        ::Object* const object = node->EvalWorldState(0).obj;
        if (object != groupObject) {
            group = scene.createGeometryGroup(i, false);
            groupObject = object;
        }
        ParsedNode entry(node, i);
        entry.transformOverride = AnimatedType<AffineTm>(toAffineTm(node->GetObjectTM(0)));
        const SharedPtr<IInstance> instance = group->addInstance(*entry.transformOverride, OpaqueHandle::of(node));
        writeNodeAttributes(entry, *instance);
        instance->setAttribute(hashAttributeKey(AttributeKeys::MATERIAL_STATE), encodeMtlStates({MtlState()}));
        instance->clearMaterials();
        instance->addMaterial(material);
    }
    return seconds(start);
}

/// Target: counter "ratio", the parse's own time per node over the plain loop's (both run in every iteration,
/// counters "parseNsPerNode" and "plainNsPerNode"), at most 2. Argument 1: multithreaded parsing on, 8 workers.
void BM_FullParse100kNodes(benchmark::State& state) {
    ParseEnvironment& env = manyNodes();
    const Stack<INode*> nodes = rootChildren(env);
    f64 parse = 0.;
    f64 plain = 0.;
    for (auto _ : state) {
        const f64 seconds = env.parse(state.range(0) != 0, 8, recordInstances);
        parse += seconds;
        plain += plainInstanceLoop(nodes);
        state.SetIterationTime(seconds);
    }
    const f64 perNode = 1e9 / f64(state.iterations() * NODE_COUNT);
    state.counters["parseNsPerNode"] = parse * perNode;
    state.counters["plainNsPerNode"] = plain * perNode;
    state.counters["ratio"] = parse / plain;
    state.SetItemsProcessed(state.iterations() * NODE_COUNT);
}
BENCHMARK(BM_FullParse100kNodes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

/// The floor alone.
void BM_PlainInstanceLoop(benchmark::State& state) {
    const Stack<INode*> nodes = rootChildren(manyNodes());
    for (auto _ : state) {
        state.SetIterationTime(plainInstanceLoop(nodes));
    }
    state.SetItemsProcessed(state.iterations() * nodes.size());
}
BENCHMARK(BM_PlainInstanceLoop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

constexpr i32 DEMO_MESH_COUNT = 100;
constexpr i32 DEMO_INSTANCE_COUNT = 10000;
constexpr i32 DEMO_MESH_FACES = 10000;

/// The demo scene scaled up: 100 meshes of 10 000 triangles (1 M in all), each shown by 100 nodes placed over a
/// grid, 10 000 instances in all; the nodes share a few materials, as the demo's objects do.
ParseEnvironment& scaledDemo() {
    ParseEnvironment& env = environment();
    if (env.useScene("scaled demo")) {
        constexpr i32 MATERIAL_COUNT = 4;
        ::Mtl* materials[MATERIAL_COUNT] = {};
        ClassDesc* standard = nullptr;
        for (ClassDesc* desc : MaxStandIn::mtlAreaClasses()) {
            if (desc->SuperClassID() == MATERIAL_CLASS_ID && desc->ClassID() == DMTL_CLASS_ID) {
                standard = desc;
            }
        }
        for (i32 k = 0; k < MATERIAL_COUNT; ++k) {
            materials[k] = static_cast<::Mtl*>(standard->Create(FALSE));
        }
        const i32 perMesh = DEMO_INSTANCE_COUNT / DEMO_MESH_COUNT;
        for (i32 m = 0; m < DEMO_MESH_COUNT; ++m) {
            TriObject* const object = CreateNewTriObject();
            buildGrid(object->GetMesh(), DEMO_MESH_FACES);
            for (i32 n = 0; n < perMesh; ++n) {
                const i32 index = m * perMesh + n;
                // Made as the host makes nodes, without its search for a unique name (quadratic in the node count).
                auto* const node = new INode();
                node->SetName((L"Instance" + std::to_wstring(index)).c_str());
                node->SetTMController(NewDefaultMatrix3Controller());
                GetCOREInterface()->GetRootNode()->AttachChild(node, FALSE);
                node->SetObjectRef(object);
                node->SetMtl(materials[m % MATERIAL_COUNT]);
                Matrix3 tm;
                tm.SetTrans(Point3(f32(index % 100) * 200.f, f32(index / 100) * 200.f, 0.f));
                node->SetNodeTM(0, tm);
            }
        }
    }
    return env;
}

/// The span of the parallel node-conversion phase of one parse: from the start of its first geometry conversion to
/// the end of its last, whatever worker ran them. Wraps the parser's own mesh conversion, so the results stay the
/// same; the serial steps before and after it are outside the span. `work` sums
/// the conversions' own times over all workers: growing with the workers, it shows the conversions slowing each
/// other down rather than waiting on a serial step.
struct ConversionSpan {
    using Clock = std::chrono::steady_clock;
    std::atomic<i64> first{std::numeric_limits<i64>::max()};
    std::atomic<i64> last{std::numeric_limits<i64>::min()};
    std::atomic<i64> work{0};

    static i64 now() { return Clock::now().time_since_epoch().count(); }
    void record(const i64 start, const i64 end) {
        work += end - start;
        for (i64 seen = first.load(); start < seen && !first.compare_exchange_weak(seen, start);) {
        }
        for (i64 seen = last.load(); end > seen && !last.compare_exchange_weak(seen, end);) {
        }
    }
    static f64 toSeconds(const i64 ticks) { return std::chrono::duration<f64>(Clock::duration(ticks)).count(); }
    f64 seconds() const { return toSeconds(last.load() - first.load()); }
    f64 workSeconds() const { return toSeconds(work.load()); }

    /// Times the parser's mesh conversions into this span.
    void watch(SceneParser& parser) {
        NodeConversions::GeometryConversion& mesh = parser.conversions()[GeometryKind::MESH];
        mesh = [this, convert = mesh](SceneParser& p, const Stack<i32>& entries, ::Object* object,
                                      const Stack<DisplacementData>& displacement) {
            const i64 start = now();
            Stack<SharedPtr<IInstance>> instances = convert(p, entries, object, displacement);
            record(start, now());
            return instances;
        };
    }
};

/// The export of the scaled demo with 1, 2, 4 and 8 workers, all in one run. Target: counter
/// "conversionSpeedup8" (the parallel node conversion's 1-worker time over its 8-worker time) at least 5.6, 0.7
/// times the workers; "conversionSpeedup2" and "conversionSpeedup4" show the curve, "conversionSeconds<n>" the
/// phase's times and "conversionWork<n>" its summed conversion times. "speedup<n>" and "seconds<n>" are the same for the whole export, serial steps included.
void BM_DemoExportByWorkers(benchmark::State& state) {
    ParseEnvironment& scene = scaledDemo();
    constexpr i32 WORKERS[] = {1, 2, 4, 8};
    f64 totals[4] = {};
    f64 conversions[4] = {};
    f64 work[4] = {};
    for (auto _ : state) {
        f64 eightWorkers = 0.;
        for (i32 w = 0; w < 4; ++w) {
            ConversionSpan span;
            eightWorkers = scene.parse(true, WORKERS[w], [&span](SceneParser& parser) { span.watch(parser); });
            totals[w] += eightWorkers;
            conversions[w] += span.seconds();
            work[w] += span.workSeconds();
        }
        state.SetIterationTime(eightWorkers);
    }
    for (i32 w = 0; w < 4; ++w) {
        const std::string workers = std::to_string(WORKERS[w]);
        state.counters["seconds" + workers] = totals[w] / f64(state.iterations());
        state.counters["conversionSeconds" + workers] = conversions[w] / f64(state.iterations());
        state.counters["conversionWork" + workers] = work[w] / f64(state.iterations());
        if (w > 0) {
            state.counters["speedup" + workers] = totals[0] / totals[w];
            state.counters["conversionSpeedup" + workers] = conversions[0] / conversions[w];
        }
    }
}
BENCHMARK(BM_DemoExportByWorkers)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

::Mesh& normalsMesh(const i32 faces) {
    static std::map<i32, ::Mesh> meshes;
    ::Mesh& mesh = meshes[faces];
    if (mesh.getNumFaces() == 0) {
        buildGrid(mesh, faces);
    }
    return mesh;
}

/// The smoothing-group normals of `mesh` once; the time in seconds.
f64 smoothingGroupNormals(::Mesh& mesh, Stack<Dir>& normals) {
    const auto start = std::chrono::steady_clock::now();
    MeshNormalsCalculator calculator(mesh);
    calculator.calculateNormals(normals);
    benchmark::DoNotOptimize(normals.data());
    return seconds(start);
}

/// The floor: one normalised cross product per face; the time in seconds.
f64 flatFaceNormals(::Mesh& mesh, Stack<Dir>& normals) {
    const auto start = std::chrono::steady_clock::now();
    normals.resize(mesh.getNumFaces(), Dir(0.f, 0.f, 0.f));
    for (i32 f = 0; f < mesh.getNumFaces(); ++f) {
        const ::Face& face = mesh.faces[f];
        const Point3 n = (mesh.getVert(i32(face.v[1])) - mesh.getVert(i32(face.v[0]))) ^
                         (mesh.getVert(i32(face.v[2])) - mesh.getVert(i32(face.v[0])));
        const f32 length = n.Length();
        normals[f] = length > 0.f ? Dir(n.x / length, n.y / length, n.z / length) : Dir(0.f, 0.f, 0.f);
    }
    benchmark::DoNotOptimize(normals.data());
    return seconds(start);
}

void BM_SmoothingGroupNormals(benchmark::State& state) {
    ::Mesh& mesh = normalsMesh(i32(state.range(0)));
    Stack<Dir> normals;
    for (auto _ : state) {
        state.SetIterationTime(smoothingGroupNormals(mesh, normals));
    }
    state.SetItemsProcessed(state.iterations() * mesh.getNumFaces());
}
BENCHMARK(BM_SmoothingGroupNormals)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FlatFaceNormals(benchmark::State& state) {
    ::Mesh& mesh = normalsMesh(i32(state.range(0)));
    Stack<Dir> normals;
    for (auto _ : state) {
        state.SetIterationTime(flatFaceNormals(mesh, normals));
    }
    state.SetItemsProcessed(state.iterations() * mesh.getNumFaces());
}
BENCHMARK(BM_FlatFaceNormals)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();

/// The two normals targets, all three loops in every iteration: counter "ratioToFlat" (smoothing groups over flat
/// normals at 1 M faces) at most 3, counter "perFaceGrowth" (time per face at 1 M over that at 10 k) at most 1.3.
/// Each figure rests on the fastest iteration of its loop, so that a moment of load on the machine, which only ever
/// slows a loop down, does not move the ratios.
void BM_NormalsTargets(benchmark::State& state) {
    constexpr i32 SMALL = 10000;
    constexpr i32 LARGE = 1000000;
    // The small mesh is timed over as many faces as the large one, so both figures rest on similar times.
    constexpr i32 SMALL_RUNS = 100;
    ::Mesh& small = normalsMesh(SMALL);
    ::Mesh& large = normalsMesh(LARGE);
    Stack<Dir> normals;
    f64 smallSeconds = std::numeric_limits<f64>::max();
    f64 largeSeconds = std::numeric_limits<f64>::max();
    f64 flatSeconds = std::numeric_limits<f64>::max();
    for (auto _ : state) {
        f64 smallRuns = 0.;
        for (i32 r = 0; r < SMALL_RUNS; ++r) {
            smallRuns += smoothingGroupNormals(small, normals);
        }
        smallSeconds = std::min(smallSeconds, smallRuns);
        const f64 seconds = smoothingGroupNormals(large, normals);
        largeSeconds = std::min(largeSeconds, seconds);
        flatSeconds = std::min(flatSeconds, flatFaceNormals(large, normals));
        state.SetIterationTime(seconds);
    }
    const f64 smallPerFace = smallSeconds / f64(SMALL_RUNS * small.getNumFaces());
    const f64 largePerFace = largeSeconds / f64(large.getNumFaces());
    state.counters["ratioToFlat"] = largeSeconds / flatSeconds;
    state.counters["perFaceGrowth"] = largePerFace / smallPerFace;
    state.counters["nsPerFace1M"] = 1e9 * largePerFace;
    state.counters["nsPerFace10k"] = 1e9 * smallPerFace;
}
BENCHMARK(BM_NormalsTargets)->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();

} // namespace

namespace {

constexpr i32 FOREST_ITEMS = 1000000;

class ForestDesc final : public ClassDesc2 {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return L"Forest"; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return ForestPack::FOREST_CLASS_ID; }
    const MCHAR* Category() override { return L""; }
};

/// One Forest node of 1 000 000 items of one source, moving over the shutter so that it has 3 transform samples.
struct ForestScene {
    ForestDesc desc;
    MaxStandIn::FakeGeomPluginClass forestClass{FOREST_CLASS_INTERFACE_ID, &desc, 1};
    MaxStandIn::FakeForest* forest = nullptr;
    INode* node = nullptr;
};

ForestScene& forestScene() {
    static ForestScene scene;
    ParseEnvironment& env = environment();
    if (env.useScene("forest")) {
        INode* const source = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
        scene.forest = new MaxStandIn::FakeForest();
        scene.forest->items.resize(FOREST_ITEMS);
        for (i32 i = 0; i < FOREST_ITEMS; ++i) {
            ForestPack::RenderItem& item = scene.forest->items[size_t(i)];
            item.tm = PluginMatrix::from(TransMatrix(Point3(f32(i % 1000), f32(i / 1000), 0.f)));
            item.node = source;
            item.id = u32(i);
        }
        scene.node = GetCOREInterface()->CreateObjectNode(scene.forest);
        auto* const position = dynamic_cast<KeyedControl*>(scene.node->GetTMController()->GetPositionController());
        position->restore(Point4(), {{0, Point4(0.f, 0.f, 0.f, 0.f)}, {160, Point4(16.f, 0.f, 0.f, 0.f)}});
    }
    return scene;
}

/// The render's motion blur over [0, 160] in two segments while a benchmark runs.
class ShutterOverTheFrame {
public:
    explicit ShutterOverTheFrame(RenderParams& params)
        : mParams(params)
        , mSaved(params.motionBlur) {
        mParams.motionBlur.geometryBlur = true;
        mParams.motionBlur.transformSegments = 2;
        mParams.motionBlur.intervalStart = 0;
        mParams.motionBlur.intervalEnd = 160;
    }
    ~ShutterOverTheFrame() { mParams.motionBlur = mSaved; }

private:
    RenderParams& mParams;
    RenderParams::MotionBlur mSaved;
};

/// Target: entries per second within 2× of BM_ForestPlainLoop's, in the same run.
void BM_ForestPackBridge(benchmark::State& state) {
    ForestScene& forest = forestScene();
    ParseEnvironment& env = environment();
    const ShutterOverTheFrame shutter(env.params);
    SharedPtr<IRenderingCore> core = Core::createInstance(makeShared<SimpleSettings>(), nullptr, u"Bench");
    ReferenceManager::Arguments arguments;
    arguments.sceneRoot = env.params.sceneRoot;
    arguments.settings = &env.params.getSettings();
    arguments.core = core.get();
    ReferenceManager* const references = new ReferenceManager(arguments);
    {
        SceneParser parser(*core, env.params, *references, nullptr);
        for (auto _ : state) {
            Stack<ParsedNode> entries;
            parser.processForestPack(forest.node, entries);
            benchmark::DoNotOptimize(entries.data());
        }
    }
    references->DeleteThis();
    state.SetItemsProcessed(state.iterations() * FOREST_ITEMS);
}
BENCHMARK(BM_ForestPackBridge)->Unit(benchmark::kMillisecond);

/// The floor: the same composed transforms into reserved entries.
void BM_ForestPlainLoop(benchmark::State& state) {
    ForestScene& forest = forestScene();
    const AnimatedType<AffineTm> samples(Stack<AffineTm>{AffineTm::translation(Dir(0.f, 0.f, 0.f)),
                                                         AffineTm::translation(Dir(8.f, 0.f, 0.f)),
                                                         AffineTm::translation(Dir(16.f, 0.f, 0.f))});
    for (auto _ : state) {
        Stack<ParsedNode> entries;
        entries.reserve(FOREST_ITEMS);
        for (i32 i = 0; i < FOREST_ITEMS; ++i) {
            const ForestPack::RenderItem& item = forest.forest->items[size_t(i)];
            ParsedNode& entry = entries.push(ParsedNode(item.node, i));
            entry.transformOverride =
                AnimatedType<AffineTm>(appendInstanceTransforms(samples, toAffineTm(item.tm.toMatrix3())));
        }
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * FOREST_ITEMS);
}
BENCHMARK(BM_ForestPlainLoop)->Unit(benchmark::kMillisecond);

} // namespace
