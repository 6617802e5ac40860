#pragma once

// The runner of the bootstrap's child programs: the redistributable, the installer program and the elevated
// re-launch of the bootstrap itself.

#include "OsLayer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tulmar::Vantor::Bootstrap {

/// Starts `path` with administrator rights in the working folder and waits for it (at most `timeoutMs` when given).
/// Returns its exit code, whatever it is (1 when it cannot be read). Raises WideException when the program cannot be
/// started or is not seen to end; such a child is left running. Raises std::runtime_error when the working folder
/// cannot be read.
std::uint32_t runProcess(OsLayer& os, const std::wstring& path, const std::wstring& parameters, bool minimised,
                         std::optional<std::uint32_t> timeoutMs);

} // namespace Tulmar::Vantor::Bootstrap
