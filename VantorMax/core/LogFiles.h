#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/io/Path.h"
#include "tulmar/io/TextStreams.h"

namespace Tulmar::Vantor {

/// Log files are halved when they are opened and have grown past this size.
inline constexpr i64 MAX_LOG_FILE_BYTES = 1024 * 1024;

/// Opens `path` for appending. A file over MAX_LOG_FILE_BYTES is first cut to what follows the last line feed at or
/// before its middle byte (kept whole when its first half has none); a failure while cutting is ignored.
bool trimAndOpenLogFile(Io::TextOutputStream& stream, const Io::Path& path);

/// Opens folder/(base + extension), or when that fails the first of folder/(base + " (1)" + extension) to
/// " (9)" that opens. Answers the path opened, or "No logfile can be opened" with the stream left closed.
Expected<Io::Path> openLogFile(Io::TextOutputStream& stream, const Io::Path& folder, const String& base,
                               const String& extension);

} // namespace Tulmar::Vantor
