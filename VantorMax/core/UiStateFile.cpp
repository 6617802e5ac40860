#include "VantorMax/core/UiStateFile.h"

#include "VantorMax/core/TextConversions.h"
#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "tulmar/string/ExportString.h"
#include "VantorMaxShared/maps/AttributeKeys.h"

#include <sstream>

namespace Tulmar::Vantor {

namespace {

/// Far above what the few states take; a larger file is no state file.
constexpr i64 MAX_UI_STATE_FILE_BYTES = i64(1) << 20;

struct UiStateEntry {
    i32 id;
    const char16_t* name;
};

constexpr UiStateEntry UI_STATES[] = {
    {UiStateId::ERROR_WINDOW_SHOW_WARNINGS, u"ErrorWindowShowWarnings"},
    {UiStateId::OPEN_RENDER_SETTINGS_TAB, u"OpenRenderSettingsTab"},
    {UiStateId::RENDER_ROLLUP_STATUS, u"RenderRollupStatus"},
    {UiStateId::VFB_TAB_STATE, u"VfbTabState"},
    {UiStateId::TOOLBAR_VERSION, u"ToolbarVersion"},
    {UiStateId::LAST_EXPORT_FOLDER, u"LastExportFolder"},
    {UiStateId::DISABLE_STARTUP_SCRIPTS_WARNING, u"DisableStartupScriptsWarning"},
};

Optional<i32> uiStateIdNamed(const String& name) {
    for (const UiStateEntry& entry : UI_STATES) {
        if (name == String(entry.name)) {
            return entry.id;
        }
    }
    return {};
}

std::string utf16LittleEndianBytes(const String& text) {
    std::string bytes;
    for (const char16_t unit : text.units()) {
        bytes.push_back(char(unit & 0xff));
        bytes.push_back(char(unit >> 8));
    }
    return bytes;
}

/// Key, "=" and value of one trimmed line; none when the key is unknown or the separator is not "=". Throws when
/// a quoted token is never closed.
Optional<std::pair<i32, String>> parseLine(const String& line) {
    std::wistringstream stream(line.toWide());
    const Optional<i32> id = uiStateIdNamed(readExportedToken(stream));
    wchar_t separator = 0;
    if (!(stream >> separator) || separator != L'=' || !id) {
        return {};
    }
    return std::make_pair(*id, readExportedToken(stream));
}

} // namespace

String uiStateName(const i32 id) {
    for (const UiStateEntry& entry : UI_STATES) {
        if (entry.id == id) {
            return entry.name;
        }
    }
    return {};
}

u32 uiStateFileNumber() {
    u64 a = 0x6a5fd4443eadull;
    for (const UiStateEntry& entry : UI_STATES) {
        a ^= hashAttributeKey(std::string_view(utf16LittleEndianBytes(entry.name)));
    }
    return u32((a ^ (a >> 16) ^ (a >> 32) ^ (a >> 48)) & 0xffffff);
}

void readUiStateFile(const Io::Path& path, UiStates& states) {
    // A missing, oversized, special or broken file leaves the states read so far; the users of each state have
    // their defaults.
    const Expected<std::string> bytes = Io::readWholeFile(path, MAX_UI_STATE_FILE_BYTES);
    if (!bytes) {
        return;
    }
    try {
        for (const String& read : String::fromUtf8(*bytes).split(u"\n")) {
            const String line = read.trim();
            if (line.isEmpty() || line.startsWith(u"#")) {
                continue;
            }
            if (const auto entry = parseLine(line)) {
                states[entry->first] = entry->second;
            }
        }
    } catch (const std::exception&) {
    }
}

Expected<void> writeUiStateFile(const Io::Path& path, const UiStates& states) {
    String text = u"# Vantor system-wide settings - dialog status, etc.\n";
    for (const auto& [id, value] : states) {
        if (!uiStateName(id).isEmpty()) {
            text += Str::getExportString(uiStateName(id)) + u" = " + Str::getExportString(value) + u"\n";
        }
    }
    return Io::rewriteWholeFile(path, text.asUtf8());
}

} // namespace Tulmar::Vantor
