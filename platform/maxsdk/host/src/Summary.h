#pragma once

#include "ErrorWindowEcho.h"

#include <maxsdk/RendererQuickRender.h>
#include <maxsdk/Time.h>

#include <ostream>
#include <string>
#include <vector>

class INode;

namespace MaxHost {

struct RenderRun;

/// What a scene holds, as the summary of a render tells it.
struct SceneCounts {
    /// The nodes below the root.
    int nodes = 0;
    /// The nodes whose object is geometry that renders.
    int instances = 0;
    /// The triangles of the instances' meshes, each instance counted.
    long long triangles = 0;
    int lights = 0;
    /// The materials of the nodes, each once, with their sub-materials.
    int materials = 0;
    /// The maps of those materials and of the environment, each once, with their sub-maps.
    int maps = 0;
};

/// Counts what the scene below `root` holds at `t`.
SceneCounts countScene(INode* root, TimeValue t);

/// The renderer's progress as a bar: on a terminal the bar is drawn again on one line at each report
/// ("Rendering  [#####.........]  31 %"), elsewhere nothing is drawn. The reports are recorded as
/// RecordingProgress records them.
class ProgressBar : public MaxStandIn::RecordingProgress {
public:
    ProgressBar(std::ostream& out, bool terminal);
    int Progress(int done, int total) override;
    /// Ends the bar's line when one was drawn, drawn full first when the render completed.
    void finish(bool completed);

private:
    void draw(double fraction);

    std::ostream& mOut;
    bool mTerminal;
    bool mDrawn = false;
};

/// The one-screen summary of a render: the render time, the scene's counts and the files written.
/// `messages` tells how many warnings and errors the renderer's error window showed during the run.
void printSummary(std::ostream& out, const RenderRun& run, const SceneCounts& counts, const ErrorWindowEcho& messages);

} // namespace MaxHost
