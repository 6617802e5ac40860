#pragma once

#include <ostream>
#include <string>

namespace MaxHost {

class Session;

/// Runs the commands of a JSON command file (see platform/maxsdk/README.md): calls of published
/// functions by interface name and function id with typed arguments, and actions by table and
/// action id. Prints one line per command, `command<TAB><n><TAB><result>`. Returns the reason, one
/// sentence, for the first command that fails; the later ones do not run.
std::string runCommands(const std::string& text, const Session& session, std::ostream& out);

} // namespace MaxHost
