#pragma once

#include "tulmar/io/Path.h"

namespace Tulmar::Vantor {

/// The plug-in configuration folder: 3ds Max's plug-in configuration directory joined with "vantor/". Computed on
/// the first call and kept for the process; the logger's files and the settings files lie there.
Io::Path getPluginConfigDir();

/// Shows the "Vantor Error" box about a broken configuration file over the 3ds Max window, unless 3ds Max is quiet.
void showConfigFileError(const String& detail, const Io::Path& path);

} // namespace Tulmar::Vantor
