#pragma once

#include <maxsdk/RendererQuickRender.h>

#include <ostream>
#include <string>
#include <vector>

class INode;

namespace MaxHost {

class Session;

/// How one render of the scene runs, and what it wrote.
struct RenderRun {
    /// The node whose view is rendered (a camera); null for the default view.
    INode* camera = nullptr;
    /// The progress callback the renderer reports to; null for one that only records. Its reports are
    /// printed after the render unless `quiet`.
    MaxStandIn::RecordingProgress* progress = nullptr;
    bool quiet = false;
    /// The wall-clock time of the render, in seconds.
    double seconds = 0.;
    /// The files written: the output, then the render elements' files.
    std::vector<std::string> written;
};

/// Renders the scene at the current time with the production renderer (the one the scene
/// description chose, else the only registered renderer, made with CreateInstance) and saves the
/// frame to `output` through the image format registered for its extension. Each enabled render
/// element without a file of its own is saved beside it, as "<output name>_<element name><extension>"
/// (as the render setup names them when the output file is chosen). Prints each progress report of
/// the renderer as `render<TAB><report>`, then `render<TAB><file>` for each file written (neither
/// when `run.quiet`). Returns the reason, one sentence, when it cannot.
std::string renderScene(const std::string& output, const Session& session, std::ostream& out, RenderRun& run);

/// Writes the last rendered frame to `file` as the frame window's save does (the outputs the renderer
/// attached to the frame go with it): through the image format whose description is `format` (the
/// device the save dialog chooses), else the one registered for the file's extension. Returns the
/// reason when it cannot.
std::string saveRenderedFrame(const std::string& file, const std::string& format, const Session& session);

/// Renders the preview of the material editor's sample slot `slot` through the material editor's
/// renderer (the production renderer, as renderScene chooses it, unless one is assigned to the
/// material editor) and saves it to `output` as renderScene saves a frame, printing the same lines.
/// A renderer that drew into the preview and then answered a failure still has its preview saved:
/// `result` is then "not rendered: <reason>", else "done". Returns the reason when nothing was drawn
/// or the file cannot be written.
std::string renderSampleSlot(int slot, const std::string& output, const Session& session, std::ostream& out,
                             std::string& result);

/// Renders again, as the material editor does, each sample slot whose preview no longer shows what
/// the slot holds as it is now (a change reached it); prints `slot<TAB><n><TAB>rendered again` or
/// `slot<TAB><n><TAB>not rendered: <reason>` for each. Slots never rendered are left alone.
void refreshSampleSlots(std::ostream& out);

} // namespace MaxHost
