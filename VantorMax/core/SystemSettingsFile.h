#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/io/Path.h"
#include "vantor/props/ISettings.h"

#include <string>
#include <vector>

namespace Tulmar::Vantor {

/// Reads the file, when it exists, in the render core's `Conf` format into `settings`: every entry, so that the
/// user's default configuration file reaches a renderer's scene settings as well. A line that cannot be read or
/// whose value the settings refuse is skipped, so its entry keeps its default; once the whole file is read,
/// Tulmar::Exception names the file and every such line. A file that cannot be read throws. With `keptLines`, it
/// receives (before any throw) the file's lines that the settings do not hold, in file order: unknown entries and
/// refused lines, which the user wrote and a later save keeps.
void loadSystemSettingsFile(const Io::Path& path, ISettings& settings, std::vector<std::string>* keptLines = nullptr);
/// Writes the machine-wide entries of `settings` to the file in the `Conf` format, followed by `keptLines` as they
/// stand, replacing it whole. Throws Tulmar::Exception when it cannot be written.
void saveSystemSettingsTo(const Io::Path& path, const ISettings& settings,
                          const std::vector<std::string>& keptLines = {});

/// A system setting, or none when the settings do not know the id (the id belongs to a part of the renderer that
/// is not loaded).
Optional<Property> readSystemSetting(const ISettings& settings, i32 id);
/// Stores a system setting; false when the settings refuse it.
bool writeSystemSetting(ISettings& settings, i32 id, const Property& value);

} // namespace Tulmar::Vantor
