#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// Start-up of the scene-objects plug-in library `module`: loads its translation tables
/// ("Localization.csv", then "SharedLocalization.csv"; a table that fails to load leaves the
/// English texts) and, once per process, has the interface rebuilt after every language change.
void initializeSceneObjectsLibrary(HINSTANCE module);

/// Rebuilds the material editor and the command panel when they are shown, so that their rollouts
/// take the texts of the new language.
void refreshUiAfterLanguageChange();

} // namespace Tulmar::Vantor
