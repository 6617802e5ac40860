#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/io/Path.h"

#include <map>

namespace Tulmar::Vantor {

/// The dialog and window states that the plug-in keeps in its own ".ini" file, by id.
namespace UiStateId {
constexpr i32 ERROR_WINDOW_SHOW_WARNINGS = 9001;
constexpr i32 OPEN_RENDER_SETTINGS_TAB = 9005;
constexpr i32 RENDER_ROLLUP_STATUS = 9006;
constexpr i32 VFB_TAB_STATE = 9007;
constexpr i32 TOOLBAR_VERSION = 9010;
constexpr i32 LAST_EXPORT_FOLDER = 9011;
constexpr i32 DISABLE_STARTUP_SCRIPTS_WARNING = 9012;
} // namespace UiStateId

using UiStates = std::map<i32, String>;

/// The key the file holds for an id ("ErrorWindowShowWarnings", ...); empty for an unknown id.
String uiStateName(i32 id);

/// The number in the file name "SystemSettings-<number>.ini": a 24-bit mix of the hashes of the key names, so that
/// a build with other keys uses another file.
u32 uiStateFileNumber();

/// Reads "key = value" lines into `states`; a later line for a key replaces the earlier one. Empty lines, "#"
/// lines, unknown keys and lines without "=" are skipped. A missing file, a read error or a quoted value that is
/// never closed ends the reading, keeping what was read before.
void readUiStateFile(const Io::Path& path, UiStates& states);

/// Writes a header line and one "key = value" line per state in ascending id order, both in the quoted export
/// form that the reader accepts.
Expected<void> writeUiStateFile(const Io::Path& path, const UiStates& states);

} // namespace Tulmar::Vantor
