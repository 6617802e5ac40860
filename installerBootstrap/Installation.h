#pragma once

// The installation once the bootstrap runs with administrator rights: machine checks, extraction of the carried
// files into a fresh private folder, the runtime redistributable, the runtime probe, the installer program and the
// clean-up.

#include "OsLayer.h"

#include <optional>
#include <string>

namespace Tulmar::Vantor::Bootstrap {

/// The installer program's exit code once it has ended (0: it succeeded); 1 after a reported failure. Lets no error
/// out.
int runInstallation(OsLayer& os);

/// The temporary folder: GetTempPathW's, else the variable TEMP, else TMP, else empty. Nothing is created.
std::wstring getTempDirectory(OsLayer& os);

/// The variable's value; none when it is absent, empty or longer than 32767 characters.
std::optional<std::wstring> findEnvironmentVariable(OsLayer& os, const std::wstring& name);

/// `folder` and `name` joined by one "/" (none added after a folder that ends in a separator). An empty folder
/// gives "/" and the name: the root of the current drive.
std::wstring joinPath(const std::wstring& folder, const std::wstring& name);

} // namespace Tulmar::Vantor::Bootstrap
