/*
 * Opens a log file for writing after cutting an overgrown one down to its newer part.
 * openLogFile() tries further names when one cannot be opened.
 */
#include "VantorMax/core/LogFiles.h"

#include "tulmar/io/Files.h"

namespace Tulmar::Vantor {

namespace {

void trimLogFile(const Io::Path& path) {
    const Expected<i64> size = Io::fileSize(path);
    if (!size || *size <= MAX_LOG_FILE_BYTES) {
        return;
    }
    const Expected<std::string> bytes = Io::readWholeFile(path);
    if (!bytes) {
        return;
    }
    const std::string& content = *bytes;
    // Searches back from the middle for a line end, so at least about half is kept and the rest
    // starts with a whole line: "aa\nbb\ncc\n" becomes "bb\ncc\n".
    for (size_t i = content.size() / 2; i >= 1; --i) {
        if (content[i] == '\n') {
            (void)Io::rewriteWholeFile(path, content.substr(i + 1));
            return;
        }
    }
}

} // namespace

bool trimAndOpenLogFile(Io::TextOutputStream& stream, const Io::Path& path) {
    trimLogFile(path);
    return bool(stream.open(path, true));
}

Expected<Io::Path> openLogFile(Io::TextOutputStream& stream, const Io::Path& folder, const String& base,
                               const String& extension) {
    // Tries ten names in turn: "log.txt", "log (1).txt" and so on to "log (9).txt".
    for (i32 i = 0; i <= 9; ++i) {
        const String name = i == 0 ? base + extension : base + u" (" + String::fromInt(i) + u")" + extension;
        const Io::Path path = folder / Io::Path(name);
        if (trimAndOpenLogFile(stream, path)) {
            return path;
        }
    }
    return Unexpected(String(u"No logfile can be opened"));
}

} // namespace Tulmar::Vantor
