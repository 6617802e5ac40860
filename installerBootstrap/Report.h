#pragma once

// The silent-mode flag and the report of a fatal failure, which the entry and the installation share.

#include "OsLayer.h"

#include <string>

namespace Tulmar::Vantor::Bootstrap {

/// Set once at start when the command line asks for a silent installation; nothing resets it. Failures then go to
/// the console instead of a message box, and the installer program is started silently.
extern bool silentMode;

/// Tells the user that the installation cannot go on: on standard error in silent mode, else in a message box.
void reportFatalError(OsLayer& os, const std::wstring& problem);

/// Reports a failure that is not a WideException, with a text of its own. Lets nothing out.
void reportUnexpectedFailure(OsLayer& os) noexcept;

} // namespace Tulmar::Vantor::Bootstrap
