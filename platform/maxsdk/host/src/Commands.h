#pragma once

#include "SceneDescription.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

class FPValue;

namespace MaxHost {

class Session;

/// Runs the commands of a JSON command file (see platform/maxsdk/README.md): calls of published
/// functions by interface name and function id with typed arguments, actions by table and action
/// id, and edits of the scene (parameters of the objects in `named` or of nodes, node transforms,
/// nodes added and deleted, the time). The main-thread queue is pumped after each command. Prints
/// one line per command, `command<TAB><n><TAB><result>`. Returns the reason, one sentence, for the
/// first command that fails; the later ones do not run.
std::string runCommands(const std::string& text, const Session& session, const NamedObjects& named, std::ostream& out);

/// One typed value, {"int": 2}, {"float": 0.5}, {"bool": true} or {"string": "text"}; false when it is
/// none of them.
bool readTypedValue(const nlohmann::json& given, FPValue& value);

} // namespace MaxHost
