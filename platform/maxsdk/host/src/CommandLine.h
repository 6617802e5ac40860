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

/// What --help prints after the usage line: what each option does.
inline constexpr const char* OPTIONS_HELP =
    "  --help                 prints this text and does nothing else\n"
    "  --plugins DIR          loads every plug-in file of DIR (.dlr .dlt .dlo .dlm .bmi .gup); may be repeated\n"
    "  --list                 lists the plug-in files and their classes\n"
    "  --scene FILE           builds the scene from a JSON scene description (.json) or a saved scene file\n"
    "  --save FILE            writes the built scene to a scene file\n"
    "  --commands FILE        runs a command file on the scene (after --save)\n"
    "  --answers FILE         feeds scripted answers for dialogs, scripts and picks into the run\n"
    "  --render OUT           renders the current frame with the production renderer and writes OUT\n"
    "  --size WxH             with --render: the output size in pixels, each side 1 to 65535\n"
    "  --save-frame FILE      with --render: also writes the rendered frame to FILE, as the frame window saves\n"
    "  --save-format NAME     with --save-frame: the image format, by its name, instead of FILE's extension\n"
    "  --summary              with --render: tells the run for a person, with a progress bar and a summary\n"
    "                         that counts the messages the renderer's error window showed\n"
    "  --quiet                quiet mode: no dialogs, and the renderer's error window (whose messages the\n"
    "                         console otherwise tells) stays shut\n"
    "  --net-server           network-server mode (always quiet)\n"
    "  --dr-slave VALUE       the environment variable VantorDrSlave (\"SlaveMode\" for a render slave)\n"
    "  --gamma G              gamma correction on, with display, file-in and file-out gamma G (0.01 to 10)\n"
    "  --units NAME[:SCALE]   the system unit (inches, feet, miles, millimeters, centimeters, meters, kilometers)\n"
    "                         and SCALE of them per system unit (default 1)\n"
    "  --frame-rate N         frames per second, a whole number that divides 4800\n"
    "  --image-dir DIR        the images folder\n"
    "  --plugcfg-dir DIR      the plug-in configuration folder (default $XDG_CONFIG_HOME/maxhost/plugcfg,\n"
    "                         else ~/.config/maxhost/plugcfg)\n"
    "  --temp-dir DIR         the temporary folder (and TMPDIR for the run)\n"
    "Exit code 0 on success, 1 on a failure (one line on standard error), 2 when the command line is not understood.";

} // namespace MaxHost
