#pragma once

#include <string>

namespace MaxHost {

/// Feeds the scripted answers of a JSON answer file (see platform/maxsdk/README.md) into the
/// stand-ins: message box answers and script results (`feedEarlyAnswers`, before the plug-ins load,
/// so that they answer from the start), the nodes under the cursor for picks and the exclusion
/// dialog's outcome (`feedSceneAnswers`, once the scene is built, since they name nodes). Each
/// returns the reason, one sentence, when the file cannot be used.
std::string feedEarlyAnswers(const std::string& text);
std::string feedSceneAnswers(const std::string& text);
/// Takes back the answers that name nodes (the picks, the exclusion dialog's outcome) when the scene
/// goes, so that nothing points at its deleted nodes afterwards.
void takeBackSceneAnswers();

} // namespace MaxHost
