#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace MaxHost {

/// Runs the headless host on the arguments after the program name: loads the plug-ins, lists them,
/// builds the scene, then shuts down in order and checks that every notification registration was
/// undone. Output goes to `out`; a failure is one line on `err`. Returns the exit code: 0 on
/// success, 1 on a failure, 2 when the command line is not understood.
int runHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace MaxHost
