/*
 * Collects the plug-in files directly inside one folder, judged by extension, and reports a folder
 * that cannot be opened through the result's error field.
 */
#include "PluginFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace MaxHost {

namespace {

bool isPluginFile(const std::filesystem::path& path) {
    static constexpr std::array<const char*, 6> EXTENSIONS = {".dlr", ".dlt", ".dlo", ".dlm", ".bmi", ".gup"};
    std::string extension = path.extension().string();
    // The unsigned char parameter keeps tolower defined for bytes above 127, where char may be
    // negative.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return std::find(EXTENSIONS.begin(), EXTENSIONS.end(), extension) != EXTENSIONS.end();
}

} // namespace

PluginFiles findPluginFiles(const std::string& folder) {
    PluginFiles found;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        found.error = "cannot read the plug-in folder \"" + folder + "\": " + error.message();
        return found;
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        std::error_code kindError;
        // An entry whose kind cannot be determined counts as no regular file and is skipped.
        if (entry.is_regular_file(kindError) && isPluginFile(entry.path())) {
            found.paths.push_back(std::filesystem::absolute(entry.path()).string());
        }
    }
    // Directory iteration has no defined order; sorting makes the result independent of the file
    // system.
    std::sort(found.paths.begin(), found.paths.end(), [](const std::string& a, const std::string& b) {
        return std::filesystem::path(a).filename() < std::filesystem::path(b).filename();
    });
    return found;
}

} // namespace MaxHost
