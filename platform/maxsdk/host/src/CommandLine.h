#pragma once

#include <optional>
#include <string>
#include <vector>

namespace MaxHost {

/// What the command line asks for.
struct Options {
    std::vector<std::string> pluginFolders;
    bool list = false;
    std::optional<std::string> scene;
    std::optional<std::string> render;
    std::optional<std::string> commands;
};

/// The options, or the reason (one line) why the command line is not understood.
struct ParsedCommandLine {
    Options options;
    std::string error;
};

/// Parses the arguments after the program name.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

inline constexpr const char* USAGE =
    "usage: maxhost --plugins DIR [--plugins DIR ...] [--list] [--scene FILE [--render OUT] [--commands FILE]]";

} // namespace MaxHost
