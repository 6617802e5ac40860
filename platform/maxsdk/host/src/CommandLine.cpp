#include "CommandLine.h"

namespace MaxHost {

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    Options& options = parsed.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--list") {
            options.list = true;
            continue;
        }
        std::optional<std::string>* single = arg == "--scene"      ? &options.scene
                                             : arg == "--render"   ? &options.render
                                             : arg == "--commands" ? &options.commands
                                                                   : nullptr;
        if (!single && arg != "--plugins") {
            parsed.error = "unknown argument \"" + arg + "\"";
            return parsed;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            parsed.error = arg + " needs a value";
            return parsed;
        }
        const std::string& value = args[++i];
        if (!single) {
            options.pluginFolders.push_back(value);
        } else if (single->has_value()) {
            parsed.error = arg + " is given twice";
            return parsed;
        } else {
            *single = value;
        }
    }
    if (!options.list && !options.scene) {
        parsed.error = "nothing to do: give --list or --scene";
    } else if ((options.render || options.commands) && !options.scene) {
        parsed.error = std::string(options.render ? "--render" : "--commands") + " needs --scene";
    }
    return parsed;
}

} // namespace MaxHost
