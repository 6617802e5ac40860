#pragma once

#include "tulmar/io/Path.h"

namespace Tulmar::Vantor::Wx {

/// Where every file dialog of the editor starts: the folder last used, "./" before any.
Io::Path lastDirectory();
/// Remembers the folder that holds `path` for the next file dialog.
void rememberDirectory(const Io::Path& path);

} // namespace Tulmar::Vantor::Wx
