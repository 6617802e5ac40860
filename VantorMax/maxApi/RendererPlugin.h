#pragma once

#include "max.h"

namespace Tulmar::Vantor {

// The renderer plug-in library's entry points, as its exports forward them. Main thread only.

/// "Vantor rendering core driver".
const MCHAR* rendererLibDescription();
/// The renderer, its render elements, its bake elements and its two image formats.
int rendererLibNumberClasses();
/// In that order; an index outside the list raises the base library's stop exception.
ClassDesc* rendererLibClassDesc(int index);
/// Starts the render core, the UI library, the scatter core, the parameter blocks and the plug-in environment,
/// registers the notifications and filters, then loads the translation tables and the interface language.
int rendererLibInitialize(HINSTANCE module);
/// Undoes the start-up in reverse; nothing when the library is not initialised.
int rendererLibShutdown();

} // namespace Tulmar::Vantor
