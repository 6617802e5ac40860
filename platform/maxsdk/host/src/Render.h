#pragma once

#include <ostream>
#include <string>

namespace MaxHost {

class Session;

/// Renders the scene at the current time with the production renderer (the one the scene
/// description chose, else the only registered renderer, made with CreateInstance) and saves the
/// frame to `output` through the image format registered for its extension. Prints each progress
/// report of the renderer as `render<TAB><report>`, then `render<TAB><output>`. Returns the reason,
/// one sentence, when it cannot.
std::string renderScene(const std::string& output, const Session& session, std::ostream& out);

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
