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

} // namespace MaxHost
