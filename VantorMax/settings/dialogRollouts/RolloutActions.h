#pragma once

#include "max.h"

#include "tulmar/core/Types.h"

namespace Tulmar::Vantor {

class MaxSettings;
class TabManager;

/// The ids the saved defaults leave out: distributed-rendering slaves, resume and bake state, computed values.
inline constexpr i32 NOT_IN_DEFAULTS[] = {1033, 1035, 812, 1086, 1100, 1053, 814, 330, 345, 175};

// Development rollout.
/// After the user confirms, the current settings become the user's default settings file.
void saveSettingsAsDefaults(const MaxSettings& settings);
/// One error and one warning through the plug-in's message log, to see how they are shown.
void showDummyMessages();
/// Asks for a folder and writes the settings export with screenshots there.
void chooseScreenshotFolder(HWND parent, TabManager& tabs);
void openPluginConfigFolder();

// Frame buffer rollout.
/// After the user confirms, the render stamp text goes back to its default.
void resetRenderStamp(HWND parent, MaxSettings& settings);
void showRenderStampHelp(HWND parent);

/// Exports the scene for the standalone renderer to a file the user chooses, remembering its folder for the next
/// export; with `run` the standalone renderer opens it. Nothing happens while a render runs.
void exportSceneForStandalone(bool run);

} // namespace Tulmar::Vantor
