// The renderer plug-in's work around the render core against the scene's size: grids of instanced spheres and boxes
// (GridScene.h) with the plug-in's camera, sun, sky and materials, rendered by the headless host program (as
// run.sh runs it) at 32 × 20 in one pass, at 1 000, 10 000 and 100 000 nodes. The work around the core is the render's
// wall-clock time (the host's summary) less the core's own rendering time (the layered file's statistics). Each
// iteration renders the 1 000-node grid too, as the peer; counter "ratio" is the cost per node over the peer's (goal:
// at most 1.5 at 100 000 nodes).
#include "GridScene.h"

#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfInputFile.h>
#include <OpenEXR/ImfIntAttribute.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using namespace Tulmar;

extern char** environ;

namespace {

constexpr i32 PEER_NODES = 1000;

namespace fs = std::filesystem;

/// The render of one grid: the work around the core and the core's own time, in seconds.
struct HostRender {
    f64 around = 0.;
    f64 core = 0.;
    std::string error;
};

/// A folder of the program's own for the scenes, the renders and the plug-ins' settings; removed at exit.
struct WorkFolder {
    WorkFolder()
        : path(fs::temp_directory_path() / ("vantor-host-render-bench-" + std::to_string(getpid()))) {
        fs::create_directories(path / "plugcfg");
    }
    ~WorkFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

fs::path workFolder() {
    static const WorkFolder folder;
    return folder.path;
}

/// Runs the host program on `scene`, rendering into the work folder.
HostRender renderWithHost(const std::string& scene) {
    HostRender result;
    const fs::path folder = workFolder();
    const fs::path sceneFile = folder / "grid.json";
    const fs::path output = folder / "grid.vxr";
    const fs::path log = folder / "host.txt";
    std::ofstream(sceneFile) << scene;
    std::error_code ignored;
    fs::remove(output, ignored);
    std::vector<std::string> args = {VANTOR_BENCH_MAXHOST, "--plugins",  VANTOR_BENCH_PLUGINS, "--plugcfg-dir",
                                     (folder / "plugcfg").string(), "--scene", sceneFile.string(), "--quiet",
                                     "--render", output.string(), "--summary"};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    // The plug-ins' loader stubs find the plug-in libraries where an installer names them.
    std::vector<std::string> env = {std::string("VANTOR_3DSMAX_2015_LOAD_PATH=\"") + VANTOR_BENCH_PLUGINS + "\" "};
    for (char** e = environ; *e; ++e) {
        env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.error = "the host program failed; its output is in " + log.string();
        return result;
    }
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    const std::string summary = text.str();
    const size_t at = summary.find("render time");
    if (at == std::string::npos) {
        result.error = "the host printed no render time";
        return result;
    }
    const f64 wall = std::stod(summary.substr(at + std::string("render time").size()));
    const Imf::InputFile exr(output.c_str());
    const auto* coreMs = exr.header().findTypedAttribute<Imf::IntAttribute>("vantor.stats.time");
    result.core = coreMs ? 1e-3 * f64(coreMs->value()) : 0.;
    result.around = wall - result.core;
    return result;
}

/// Argument: the node count.
void renderAroundTheCore(benchmark::State& state) {
    const i32 nodes = i32(state.range(0));
    const std::string scene = Bench::gridScene(nodes, true, Bench::PLUGIN_CLASSES);
    const std::string peerScene = Bench::gridScene(PEER_NODES, true, Bench::PLUGIN_CLASSES);
    f64 ours = 0.;
    f64 core = 0.;
    f64 peer = 0.;
    for (auto _ : state) {
        const HostRender render = renderWithHost(scene);
        const HostRender peerRender = renderWithHost(peerScene);
        if (!render.error.empty() || !peerRender.error.empty()) {
            state.SkipWithError((render.error.empty() ? peerRender.error : render.error).c_str());
            break;
        }
        ours += render.around;
        core += render.core;
        peer += peerRender.around;
        state.SetIterationTime(render.around);
    }
    const f64 n = f64(std::max<i64>(state.iterations(), 1));
    state.counters["aroundUsPerNode"] = 1e6 * ours / n / f64(nodes);
    state.counters["peerUsPerNode"] = 1e6 * peer / n / f64(PEER_NODES);
    state.counters["core_ms"] = 1e3 * core / n;
    state.counters["ratio"] = (ours / f64(nodes)) / (peer / f64(PEER_NODES));
}
BENCHMARK(renderAroundTheCore)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

} // namespace
