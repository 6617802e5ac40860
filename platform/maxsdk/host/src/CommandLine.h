#pragma once

#include <optional>
#include <string>
#include <utility>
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
    /// --summary: the run is told for a person (one line per step, a progress bar on a terminal, a
    /// summary of the render) instead of in the tabbed lines.
    bool summary = false;
    std::optional<std::string> scene;
    std::optional<std::string> save;
    std::optional<std::string> render;
    /// --save-frame: after the render, the rendered frame is also written to this file, as the frame
    /// window's save does.
    std::optional<std::string> saveFrame;
    /// --save-format: the image format (its description, the device of the save dialog) --save-frame
    /// writes with, instead of the one its file's extension names.
    std::optional<std::string> saveFormat;
    /// --size WxH: the output size, over the one the scene description gives.
    std::optional<std::pair<int, int>> size;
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
    "[--render OUT [--size WxH] [--save-frame FILE [--save-format NAME]] [--summary]]] [--quiet] [--net-server] [--dr-slave VALUE] [--gamma G] [--units NAME[:SCALE]] "
    "[--frame-rate N] [--image-dir DIR] [--plugcfg-dir DIR] [--temp-dir DIR] [--answers FILE]";

} // namespace MaxHost
