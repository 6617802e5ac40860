#pragma once

// The bootstrap's entry: the argument scan, the console of a silent run, the administrator test with the elevated
// re-launch, then the installation.

#include "OsLayer.h"

namespace Tulmar::Vantor::Bootstrap {

/// Whether an argument after argument 0 is "--acceptEulaAndAutoInstall", whole and in this case.
bool asksForSilentInstallation(int argc, const wchar_t* const* argv);

/// The whole run; returns the process's exit code and lets nothing out.
int runBootstrap(OsLayer& os, int argc, const wchar_t* const* argv);

} // namespace Tulmar::Vantor::Bootstrap
