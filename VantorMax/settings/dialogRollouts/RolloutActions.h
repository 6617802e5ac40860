#pragma once

#include "tulmar/core/Types.h"

namespace Tulmar::Vantor {

/// Exports the scene for the standalone renderer to a file the user chooses, remembering its folder for the next
/// export; with `run` the standalone renderer opens it. Nothing happens while a render runs.
void exportSceneForStandalone(bool run);

} // namespace Tulmar::Vantor
