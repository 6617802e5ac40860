// Writes the C++ source that registers a module's resources at load time (see ResourceSource.h).
//
// GenerateResources <output.cpp> <module file name> [--strings <table>] [--resource <type> <name> <file>]...
//                   [--dialogs <resource script>]...
// The output is replaced only when its content changes, so that an unchanged table rebuilds nothing.

#include "ResourceSource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using namespace Tulmar::WinApi::Detail;

namespace {
// Answers nullopt when the file cannot be opened or read, and an empty string for an empty file,
// so callers can tell the two apart. Binary mode keeps the bytes unchanged, which resources and
// the comparison in writeIfChanged need.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return content;
}

bool writeIfChanged(const std::string& path, const std::string& content) {
    // A missing file reads as nullopt, which equals no string, so it gets written even when the
    // content is empty.
    if (readFile(path) == content) {
        return true;
    }
    // The new content goes to a file beside the target and is then renamed over it, so a failed
    // write leaves the old output as it was.
    const std::string temporary = path + ".new";
    {
        // The inner scope closes the stream before the rename, since Windows can refuse to rename
        // a file that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

int usage() {
    std::cerr << "usage: GenerateResources <output.cpp> <module file name> [--strings <table>] "
                 "[--resource <type> <name> <file>]... [--dialogs <resource script>]...\n";
    // Exit code 2 marks a wrong command line; failure() answers 1 for input or output that could
    // not be processed.
    return 2;
}

int failure(const std::string& message) {
    std::cerr << "GenerateResources: " << message << "\n";
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 3) {
            return usage();
        }
        const std::string output = argv[1];
        const std::optional<std::u32string> moduleName = decodeUtf8(argv[2]);
        if (!moduleName || moduleName->empty()) {
            return failure("the module name must be non-empty UTF-8");
        }
        std::vector<StringEntry> strings;
        std::vector<NamedResource> resources;
        std::vector<DialogEntry> dialogs;
        // Options may repeat, and their entries add up in command line order. An option with too
        // few arguments behind it matches no branch and ends in usage().
        for (int i = 3; i < argc; ++i) {
            const std::string option = argv[i];
            if (option == "--strings" && i + 1 < argc) {
                const std::string path = argv[++i];
                const std::optional<std::string> content = readFile(path);
                if (!content) {
                    return failure("cannot read the string table " + path);
                }
                StringTable table = parseStringTable(*content, path);
                if (!table.error.empty()) {
                    return failure(table.error);
                }
                strings.insert(strings.end(), table.entries.begin(), table.entries.end());
            } else if (option == "--dialogs" && i + 1 < argc) {
                const std::string path = argv[++i];
                const std::optional<std::string> content = readFile(path);
                if (!content) {
                    return failure("cannot read the resource script " + path);
                }
                DialogScript script = parseDialogScript(*content, path);
                if (!script.error.empty()) {
                    return failure(script.error);
                }
                dialogs.insert(dialogs.end(), script.dialogs.begin(), script.dialogs.end());
            } else if (option == "--resource" && i + 3 < argc) {
                const std::optional<std::u32string> type = decodeUtf8(argv[i + 1]);
                const std::optional<std::u32string> name = decodeUtf8(argv[i + 2]);
                const std::string path = argv[i + 3];
                // Steps over the three arguments; with the option at index 3 they are 4 to 6, and
                // the loop goes on at 7.
                i += 3;
                if (!type || type->empty() || !name || name->empty()) {
                    return failure("resource types and names must be non-empty UTF-8 (file " + path + ")");
                }
                const std::optional<std::string> content = readFile(path);
                if (!content) {
                    return failure("cannot read the resource file " + path);
                }
                resources.push_back({*type, *name, std::vector<std::uint8_t>(content->begin(), content->end())});
            } else {
                return usage();
            }
        }
        // Writing comes last, so a fault in any input leaves the existing output untouched.
        if (!writeIfChanged(output, generateRegistrationSource(*moduleName, strings, resources, dialogs))) {
            return failure("cannot write " + output);
        }
        return 0;
    } catch (const std::exception& e) {
        // Catches what the readers do not turn into messages themselves, such as std::out_of_range
        // from std::stol for a number too large for long.
        return failure(e.what());
    }
}
