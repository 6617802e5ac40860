#include "VantorMax/core/SystemSettingsFile.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "vantor/props/Conf.h"

namespace Tulmar::Vantor {

void loadSystemSettingsFile(const Io::Path& path, ISettings& settings) {
    if (!Io::fileExists(path)) {
        return;
    }
    Stack<String> refused;
    // Entries this version does not know are not the file's fault: they are skipped in silence. Every entry the
    // settings know is read, so the user's default configuration file reaches a renderer's scene settings too.
    Conf::parse(
        path, 0, settings, [&refused](const String& text) { refused.push(text); }, nullptr,
        [](const String&, const String&) {});
    if (!refused.empty()) {
        throw Exception(String::join(refused, u"\n"));
    }
}

void saveSystemSettingsTo(const Io::Path& path, const ISettings& settings) {
    Conf::save(settings, path, [&settings](const i32 id) { return settings.isSystemProperty(id); });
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
