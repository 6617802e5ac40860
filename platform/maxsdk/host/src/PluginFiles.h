#pragma once

#include <string>
#include <vector>

namespace MaxHost {

/// The plug-in files of a folder, by name.
struct PluginFiles {
    /// Full paths, sorted by file name.
    std::vector<std::string> paths;
    /// Empty when the folder could be read.
    std::string error;
};

/// The files of `folder` whose extension (without case) is one of .dlr, .dlt, .dlo, .dlm, .bmi
/// and .gup; other entries and sub-folders are ignored.
PluginFiles findPluginFiles(const std::string& folder);

} // namespace MaxHost
