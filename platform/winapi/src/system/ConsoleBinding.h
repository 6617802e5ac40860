#pragma once

// The console state shared by the console functions and _wfreopen (not public).

#include <cstdio>
#include <string>

namespace Tulmar::WinApi::Detail {

/// Records the re-binding when the process has a console; false (nothing recorded) when it has none.
bool bindStreamToConsole(FILE* stream, const std::wstring& path, const std::wstring& mode);

} // namespace Tulmar::WinApi::Detail
