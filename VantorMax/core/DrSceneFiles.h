#pragma once

#include "tulmar/io/Path.h"

namespace Tulmar::Vantor {

/// Saves the scene that the slaves of a distributed render load as "sent_scene-<n>.max" in the plug-in
/// configuration folder, n a secure random 32-bit number. On a network render server the current scene file is
/// copied; otherwise the scene is saved without becoming the current file and without losing its modified state.
/// Answers the path; empty, after reporting error 6, when the copy cannot be written. Main thread.
Io::Path saveDrScene();

/// Deletes the scene copies that this process saved into the folder of `scenePath`, earlier renders' included.
/// Copies written by other running instances into the same folder are left alone: their slaves may still be
/// loading them. An empty path does nothing. Main thread.
void removeOldDrSceneFiles(const Io::Path& scenePath);

} // namespace Tulmar::Vantor
