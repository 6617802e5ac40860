#pragma once

// The Windows error code for an errno of a file-system call (not public).

#include "winapi/Base.h"

#include <string>

namespace Tulmar::WinApi::Detail {

/// `path` is the UTF-8 path of the call: a missing entry in an existing folder (ERROR_FILE_NOT_FOUND) is told from a
/// missing folder on the way (ERROR_PATH_NOT_FOUND) as Windows does.
DWORD fileErrorFor(int error, const std::string& path);

} // namespace Tulmar::WinApi::Detail
