#pragma once

#include <maxsdk/Scene.h>

#include <string>

class ClassDirectory;

namespace MaxHost {

/// Builds the objects a JSON scene description lists into `scene` (see platform/maxsdk/README.md
/// for the format). Returns the reason, one sentence, when the description cannot be built; the
/// objects made so far are then released again and the scene is left as it was.
std::string buildSceneFromJson(const std::string& text, ClassDirectory& classes, MaxStandIn::Scene& scene);

} // namespace MaxHost
