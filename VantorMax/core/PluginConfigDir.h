#pragma once

#include "tulmar/io/Path.h"

namespace Tulmar::Vantor {

/// The plug-in configuration folder: 3ds Max's plug-in configuration directory joined with "vantor/". Computed on
/// the first call and kept for the process; the logger's files and the settings files lie there.
Io::Path getPluginConfigDir();

/// Writes the message about a broken configuration file to the log (and so the 3ds Max log), then shows it in the
/// "Vantor Error" box over the 3ds Max window, unless 3ds Max is quiet, is a network render server or has no
/// window system (no wx application) to show a box in.
void showConfigFileError(const String& detail, const Io::Path& path);

} // namespace Tulmar::Vantor
