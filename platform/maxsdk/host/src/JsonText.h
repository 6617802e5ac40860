#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace MaxHost {

/// Parses the text of one of the host's JSON files into `value`. On failure answers the reason, which names the file
/// as `what` does ("the scene description") and where the text goes wrong: "<what> is not valid JSON at line L,
/// column C: <what the parser found>", or "<what> is not valid JSON: <reason>" for well-formed text the parser refuses
/// (a number out of range). Empty on success.
std::string parseJson(const std::string& text, const std::string& what, nlohmann::json& value);

} // namespace MaxHost
