#pragma once

#include <optional>
#include <string>
#include <vector>

namespace MaxHost {

/// The host's settings for a run, as the application's start-up options set them.
struct Settings {
    bool quiet = false;
    bool netServer = false;
    /// The value the host gives the environment variable VantorDrSlave ("SlaveMode" for a slave).
    std::optional<std::string> drSlave;
    std::optional<float> gamma;
    /// UNITS_... with its scale.
    std::optional<int> unitType;
    float unitScale = 1.f;
    /// Frames per second.
    std::optional<int> frameRate;
    std::optional<std::string> imageDir;
    std::optional<std::string> plugCfgDir;
    /// The temporary folder (TMPDIR for the run, and the host's temp directory).
    std::optional<std::string> tempDir;
};

/// What the command line asks for.
struct Options {
    /// --help: print the usage and do nothing else.
    bool help = false;
    std::vector<std::string> pluginFolders;
    bool list = false;
    std::optional<std::string> scene;
    std::optional<std::string> save;
    std::optional<std::string> render;
    std::optional<std::string> commands;
    /// The file of scripted answers for dialogs, scripts and picks.
    std::optional<std::string> answers;
    Settings settings;
};

/// The options, or the reason (one line) why the command line is not understood.
struct ParsedCommandLine {
    Options options;
    std::string error;
};

/// Parses the arguments after the program name.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

inline constexpr const char* USAGE =
    "usage: maxhost [--help] --plugins DIR [--plugins DIR ...] [--list] [--scene FILE [--save FILE] [--commands FILE] "
    "[--render OUT]] [--quiet] [--net-server] [--dr-slave VALUE] [--gamma G] [--units NAME[:SCALE]] "
    "[--frame-rate N] [--image-dir DIR] [--plugcfg-dir DIR] [--temp-dir DIR] [--answers FILE]";

} // namespace MaxHost
