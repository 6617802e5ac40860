#pragma once

#include "max.h"

#include "vantor/props/ISettings.h"

namespace Tulmar::Vantor {

// What Open checks before a render outside the material editor. Every finding is a message; none stops the
// render.

/// The scene and settings checks, each with its message id and, where there is one, its fix button. The buttons
/// act on the renderer that is active when they are pressed; with none active they do nothing and answer false.
void runOpenChecks(const IMaxSettings& settings, const RendParams& params);

/// Reports Windows' Fault Tolerant Heap when it is enabled for 3ds Max or a program it starts.
void checkFaultTolerantHeap();

/// Registers the renderer with the other firms' scatter and instancing plug-ins that are installed, once per
/// process.
void registerWithForeignPlugins();

/// Applies the "stringOptions" lines to `settings`; a line that does not parse is reported.
void applyStringOptions(IMaxSettings& settings);

} // namespace Tulmar::Vantor
