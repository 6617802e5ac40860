#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/io/Path.h"

namespace Tulmar::Vantor {

/// The LUT files ("cube" and "3dl") of a folder, in the order the folder listing gives them.
Stack<Io::Path> listLutFiles(const Io::Path& folder);
/// The first LUT file of the bundled LUT folder; in an empty bundle, the bundle folder joined with
/// "Error-Missing-Default-LUTs.cube", a file that does not exist.
Io::Path findDefaultLut();

} // namespace Tulmar::Vantor
