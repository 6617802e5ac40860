/*
 * Counts what a scene holds and prints it with a render's results, and draws the progress bar
 * during the render. countScene walks the node tree and gathers materials and maps in two sets
 * shared by the whole walk, so one used by many nodes counts once. ProgressBar passes each report
 * on to its base class and remembers whether a bar is on screen, so finish must follow the last
 * report to end that line before other text is printed.
 */
#include "Summary.h"

#include "Render.h"

#include <maxsdk/INode.h>
#include <maxsdk/Mesh.h>
#include <maxsdk/Interface.h>
#include <maxsdk/Mtl.h>
#include <maxsdk/Object.h>
#include <maxsdk/RendParams.h>
#include <maxsdk/Texmap.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace MaxHost {

namespace {

// The characters between the brackets; draw splits them into '#' and '.', so the bar's length
// stays the same at each fraction.
constexpr int BAR_WIDTH = 30;

/// Every map below `map` (itself included) into `maps`, each once.
void collectMaps(Texmap* map, std::set<MtlBase*>& maps) {
    // The failed insert also ends the recursion: a map reached by two paths is not walked twice,
    // and a loop of maps cannot recurse forever.
    if (!map || !maps.insert(map).second) {
        return;
    }
    for (int i = 0; i < map->NumSubTexmaps(); ++i) {
        collectMaps(map->GetSubTexmap(i), maps);
    }
}

/// `mtl` and its sub-materials into `materials`, their maps into `maps`, each once.
void collectMaterial(Mtl* mtl, std::set<MtlBase*>& materials, std::set<MtlBase*>& maps) {
    if (!mtl || !materials.insert(mtl).second) {
        return;
    }
    for (int i = 0; i < mtl->NumSubMtls(); ++i) {
        collectMaterial(mtl->GetSubMtl(i), materials, maps);
    }
    // Only this material's own maps; those of its sub-materials were gathered by the calls above.
    for (int i = 0; i < mtl->NumSubTexmaps(); ++i) {
        collectMaps(mtl->GetSubTexmap(i), maps);
    }
}

void countNode(INode* node, const TimeValue t, SceneCounts& counts, std::set<MtlBase*>& materials,
               std::set<MtlBase*>& maps) {
    ++counts.nodes;
    Object* object = node->EvalWorldState(t).obj;
    if (object && object->SuperClassID() == LIGHT_CLASS_ID) {
        ++counts.lights;
    } else if (object && object->SuperClassID() == GEOMOBJECT_CLASS_ID && object->IsRenderable()) {
        ++counts.instances;
        // The mesh may belong to the object or be made for this call; needDelete tells which, and
        // only the latter is freed here.
        NullView view;
        BOOL needDelete = FALSE;
        if (Mesh* mesh = static_cast<GeomObject*>(object)->GetRenderMesh(t, node, view, needDelete)) {
            counts.triangles += mesh->getNumFaces();
            if (needDelete) {
                mesh->DeleteThis();
            }
        }
    }
    // Done for a node of whatever object, so a material on a light or on an empty node counts too.
    collectMaterial(node->GetMtl(), materials, maps);
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        countNode(node->GetChildNode(i), t, counts, materials, maps);
    }
}

} // namespace

SceneCounts countScene(INode* root, const TimeValue t) {
    SceneCounts counts;
    std::set<MtlBase*> materials;
    std::set<MtlBase*> maps;
    // The root itself is not counted. With a null root the loop does not run, and only the
    // environment's maps can be counted.
    for (int i = 0; root && i < root->NumberOfChildren(); ++i) {
        countNode(root->GetChildNode(i), t, counts, materials, maps);
    }
    Interface* ip = GetCOREInterface();
    if (ip->GetUseEnvironmentMap()) {
        collectMaps(ip->GetEnvironmentMap(), maps);
    }
    counts.materials = int(materials.size());
    counts.maps = int(maps.size());
    return counts;
}

ProgressBar::ProgressBar(std::ostream& out, const bool terminal)
    : mOut(out)
    , mTerminal(terminal) {}

int ProgressBar::Progress(const int done, const int total) {
    if (mTerminal && total > 0) {
        // The total check avoids a division by zero, and the clamp keeps draw's string lengths
        // from going negative when done passes total.
        draw(std::clamp(double(done) / total, 0., 1.));
    }
    return RecordingProgress::Progress(done, total);
}

void ProgressBar::draw(const double fraction) {
    const int filled = int(BAR_WIDTH * fraction);
    // The carriage return goes back to the line's start, so a new bar overwrites the old one. Both
    // figures are cut, not rounded: a fraction of 0.25 gives 7 '#', 23 '.' and 25 %.
    mOut << "\rRendering  [" << std::string(size_t(filled), '#') << std::string(size_t(BAR_WIDTH - filled), '.')
         << "]  " << int(100. * fraction) << " %" << std::flush;
    mDrawn = true;
}

void ProgressBar::finish(const bool completed) {
    if (mDrawn) {
        // The renderer's last report may come before its last pass ends; a finished render shows its end.
        if (completed) {
            draw(1.);
        }
        mOut << '\n';
        // A second call prints nothing until another bar has been drawn.
        mDrawn = false;
    }
}

/// "1 light", "2 lights".
std::string counted(const long long count, const char* noun) {
    return std::to_string(count) + ' ' + noun + (count == 1 ? "" : "s");
}

void printSummary(std::ostream& out, const RenderRun& run, const SceneCounts& counts,
                  const ErrorWindowEcho& messages) {
    char seconds[32];
    std::snprintf(seconds, sizeof(seconds), "%.2f s", run.seconds);
    out << "\nSummary\n"
        << "  render time  " << seconds << " (wall clock, from the render's start to its output written)\n"
        << "  scene        " << counted(counts.nodes, "node") << ", " << counted(counts.instances, "instance") << ", "
        << counted(counts.triangles, "triangle") << ", " << counted(counts.lights, "light") << ", "
        << counted(counts.materials, "material") << ", " << counted(counts.maps, "map") << '\n'
        << "  messages     " << counted(messages.warnings(), "warning") << ", " << counted(messages.errors(), "error")
        << (messages.warnings() + messages.errors() > 0 ? " (shown above, as the renderer's error window lists them)"
                                                        : "")
        << '\n';
    // The label stands before the first file only; later files are indented to the same column.
    // With no files the section is left out.
    for (size_t i = 0; i < run.written.size(); ++i) {
        out << (i == 0 ? "  written      " : "               ") << run.written[i] << '\n';
    }
}

} // namespace MaxHost
