#include "VantorMax/core/SystemSettingsFile.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "vantor/props/Conf.h"

#include <algorithm>
#include <string_view>

namespace Tulmar::Vantor {

namespace {

/// The lines of the file that the store does not hold after reading it: an entry this version does not know, a
/// line that cannot be read and a value the settings refuse. Every line is applied again in file order, so the
/// store ends as the file's single reading left it.
std::vector<std::string> unheldLines(const Io::Path& path, ISettings& settings) {
    const Expected<std::string> bytes = Io::readWholeFile(path);
    if (!bytes) {
        return {};
    }
    const std::string_view content =
        std::string_view(*bytes).starts_with("\xEF\xBB\xBF") ? std::string_view(*bytes).substr(3) : *bytes;
    std::vector<std::string> kept;
    for (size_t start = 0; start < content.size();) {
        const size_t end = std::min(content.find('\n', start), content.size());
        const std::string_view line = content.substr(start, end - start);
        start = end + 1;
        const Expected<String> text = String::fromUtf8Strict(line);
        if (!text || !Conf::parseLine(*text, settings)) {
            kept.emplace_back(line);
        }
    }
    return kept;
}

} // namespace

void loadSystemSettingsFile(const Io::Path& path, ISettings& settings, std::vector<std::string>* keptLines) {
    if (!Io::fileExists(path)) {
        return;
    }
    Stack<String> refused;
    // Entries this version does not know are not the file's fault: they are skipped in silence. Every entry the
    // settings know is read, so the user's default configuration file reaches a renderer's scene settings too.
    Conf::parse(
        path, 0, settings, [&refused](const String& text) { refused.push(text); }, nullptr,
        [](const String&, const String&) {});
    if (keptLines) {
        *keptLines = unheldLines(path, settings);
    }
    if (!refused.empty()) {
        throw Exception(String::join(refused, u"\n"));
    }
}

void saveSystemSettingsTo(const Io::Path& path, const ISettings& settings, const std::vector<std::string>& keptLines) {
    const auto isSystem = [&settings](const i32 id) { return settings.isSystemProperty(id); };
    if (keptLines.empty()) {
        Conf::save(settings, path, isSystem);
        return;
    }
    // The entries go to a scratch file beside the file first, so that the file itself is only replaced once, whole,
    // with the kept lines after the entries.
    const Io::Path folder = path.parentDirectory().isEmpty() ? Io::Path(u".") : path.parentDirectory();
    const Io::Path scratch = Io::createRandomNamedFile(folder, u"tmp");
    Expected<std::string> entries = [&] {
        try {
            Conf::save(settings, scratch, isSystem);
            return Io::readWholeFile(scratch);
        } catch (...) {
            (void)Io::deletePath(scratch);
            throw;
        }
    }();
    (void)Io::deletePath(scratch);
    if (!entries) {
        throw Exception(String(u"Cannot write the settings file ") + path.genericStr() + u": " + entries.error());
    }
    std::string bytes = std::move(*entries);
    for (const std::string& line : keptLines) {
        bytes += line;
        bytes += '\n';
    }
    if (const Expected<void> written = Io::rewriteWholeFile(path, bytes); !written) {
        throw Exception(String(u"Cannot write the settings file ") + path.genericStr() + u": " + written.error());
    }
}

Optional<Property> readSystemSetting(const ISettings& settings, const i32 id) {
    try {
        return settings.getProperty(id);
    } catch (const Exception&) {
        return {};
    }
}

bool writeSystemSetting(ISettings& settings, const i32 id, const Property& value) {
    try {
        settings.setProperty(id, value);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace Tulmar::Vantor
