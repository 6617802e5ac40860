/*
 * Turns the arguments after the program name into Options, or into a one-line reason in the error
 * text, which is empty on success. parseCommandLine walks the arguments once: flags set a bool,
 * other options take the next argument as their value, and the first problem ends the walk with
 * whatever was read so far still in the options. Rules that tie options to each other are checked
 * after the walk, so the order on the command line does not matter to them. readFloat and
 * readUnits convert values and leave their output alone on failure.
 */
#include "CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <maxsdk/Interface.h>
#include <maxsdk/Time.h>

namespace MaxHost {

namespace {

/// A finite number and nothing after it.
bool readFloat(const std::string& text, float& value) {
    char* end = nullptr;
    const float number = std::strtof(text.c_str(), &end);
    // Empty text needs its own test, as strtof stops at its end just as it does after a full
    // number. The comparison of number with itself is false for NaN, and the bounds keep out
    // infinities, including the one strtof gives for a value too large for a float.
    if (text.empty() || *end != '\0' || !(number == number) || number > 1e30f || number < -1e30f) {
        return false;
    }
    value = number;
    return true;
}

/// "NAME" or "NAME:SCALE" with a unit name of the host and a positive scale.
bool readUnits(const std::string& text, Settings& settings) {
    static const std::pair<const char*, int> names[] = {
        {"inches", UNITS_INCHES},
        {"feet", UNITS_FEET},
        {"miles", UNITS_MILES},
        {"millimeters", UNITS_MILLIMETERS},
        {"centimeters", UNITS_CENTIMETERS},
        {"meters", UNITS_METERS},
        {"kilometers", UNITS_KILOMETERS},
    };
    const size_t colon = text.find(':');
    // Without a colon find gives npos, and substr takes the whole text as the name. "meters:0.01"
    // gives the name meters and the scale 0.01, while "meters:" fails because its scale text is
    // empty.
    const std::string name = text.substr(0, colon);
    float scale = 1.f;
    if (colon != std::string::npos && (!readFloat(text.substr(colon + 1), scale) || scale <= 0.f)) {
        return false;
    }
    for (const auto& [unitName, type] : names) {
        if (name == unitName) {
            settings.unitType = type;
            settings.unitScale = scale;
            return true;
        }
    }
    return false;
}

} // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    Options& options = parsed.options;
    Settings& settings = options.settings;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Returns at once without an error, so later arguments are not looked at and the rules
        // after the loop do not apply.
        if (arg == "--help") {
            options.help = true;
            return parsed;
        }
        if (arg == "--list" || arg == "--quiet" || arg == "--net-server" || arg == "--summary") {
            (arg == "--list"      ? options.list
             : arg == "--quiet"   ? settings.quiet
             : arg == "--summary" ? options.summary
                                  : settings.netServer) = true;
            continue;
        }
        // Points at the slot of an option whose value is stored as plain text, which lets one
        // branch below serve them all; null for every other argument.
        std::optional<std::string>* single = arg == "--scene"         ? &options.scene
                                             : arg == "--save"        ? &options.save
                                             : arg == "--render"      ? &options.render
                                             : arg == "--save-frame"  ? &options.saveFrame
                                             : arg == "--save-format" ? &options.saveFormat
                                             : arg == "--commands"    ? &options.commands
                                             : arg == "--answers"     ? &options.answers
                                             : arg == "--dr-slave"    ? &settings.drSlave
                                             : arg == "--image-dir"   ? &settings.imageDir
                                             : arg == "--plugcfg-dir" ? &settings.plugCfgDir
                                             : arg == "--temp-dir"    ? &settings.tempDir
                                                                      : nullptr;
        const bool numeric = arg == "--gamma" || arg == "--units" || arg == "--frame-rate" || arg == "--size";
        if (!single && !numeric && arg != "--plugins") {
            parsed.error = "unknown argument \"" + arg + "\"";
            return parsed;
        }
        // An empty argument counts as missing. Otherwise the next argument is the value whatever
        // it looks like: after --scene, "--quiet" is taken as a file name.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            parsed.error = arg + " needs a value";
            return parsed;
        }
        const std::string& value = args[++i];
        // The numeric options are not tested for repetition; the last value given wins.
        if (arg == "--gamma") {
            float gamma = 0.f;
            if (!readFloat(value, gamma) || gamma < 0.01f || gamma > 10.f) {
                parsed.error = "--gamma needs a number from 0.01 to 10";
                return parsed;
            }
            settings.gamma = gamma;
        } else if (arg == "--units") {
            if (!readUnits(value, settings)) {
                parsed.error = "--units needs a unit name (inches, feet, miles, millimeters, centimeters, meters, "
                               "kilometers), optionally with \":SCALE\"";
                return parsed;
            }
        } else if (arg == "--size") {
            int width = 0;
            int height = 0;
            char rest = 0;
            // The %c catches trailing text: 800x600 converts two items and passes, 800x600p
            // converts three and is refused.
            if (std::sscanf(value.c_str(), "%dx%d%c", &width, &height, &rest) != 2 || width < 1 || width > 65535 ||
                height < 1 || height > 65535) {
                parsed.error = "--size needs WIDTHxHEIGHT, each a whole number from 1 to 65535";
                return parsed;
            }
            options.size = std::pair(width, height);
        } else if (arg == "--frame-rate") {
            char* end = nullptr;
            const long rate = std::strtol(value.c_str(), &end, 10);
            // A frame must be a whole number of ticks.
            if (*end != '\0' || rate <= 0 || rate > TIME_TICKSPERSEC || TIME_TICKSPERSEC % rate != 0) {
                parsed.error = "--frame-rate needs a whole number of frames per second that divides " +
                               std::to_string(TIME_TICKSPERSEC);
                return parsed;
            }
            settings.frameRate = int(rate);
        } else if (!single) {
            // Only --plugins gets here, as unknown arguments were refused and the numeric options
            // handled above. Folders keep the order they were given in.
            options.pluginFolders.push_back(value);
        } else if (single->has_value()) {
            parsed.error = arg + " is given twice";
            return parsed;
        } else {
            *single = value;
        }
    }
    // One chain, so only the first broken rule is reported. The tests below for a missing --scene
    // can only fire together with --list, since this one has already refused a command line with
    // neither.
    if (!options.list && !options.scene) {
        parsed.error = "nothing to do: give --list or --scene";
    } else if ((options.render || options.commands || options.save) && !options.scene) {
        parsed.error = std::string(options.render     ? "--render"
                                   : options.commands ? "--commands"
                                                      : "--save") +
                       " needs --scene";
    } else if (options.answers && !options.scene) {
        parsed.error = "--answers needs --scene";
    } else if (options.saveFormat && !options.saveFrame) {
        parsed.error = "--save-format needs --save-frame";
    } else if ((options.saveFrame || options.size) && !options.render) {
        parsed.error = options.saveFrame ? "--save-frame needs --render" : "--size needs --render";
    } else if (options.summary && (options.list || !options.render)) {
        parsed.error = options.list ? "--summary and --list cannot be given together" : "--summary needs --render";
    } else if (options.list && options.pluginFolders.empty()) {
        parsed.error = "--list needs --plugins";
    }
    return parsed;
}

} // namespace MaxHost
