#include "ResourceSource.h"

#include <cstdio>
#include <set>

namespace Tulmar::WinApi::Detail {

std::optional<std::u32string> decodeUtf8(const std::string_view bytes) {
    std::u32string out;
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        const int length = lead < 0x80             ? 1
                           : (lead & 0xE0) == 0xC0 ? 2
                           : (lead & 0xF0) == 0xE0 ? 3
                           : (lead & 0xF8) == 0xF0 ? 4
                                                   : 0;
        if (length == 0 || i + size_t(length) > bytes.size()) {
            return std::nullopt;
        }
        char32_t c = length == 1 ? lead : char32_t(lead & (0x7F >> length));
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            c = (c << 6) | (next & 0x3F);
        }
        static constexpr char32_t MINIMUM[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < MINIMUM[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return std::nullopt;
        }
        out += c;
        i += size_t(length);
    }
    return out;
}

namespace {
constexpr unsigned MAX_STRING_ID = 65535;

bool unescape(const std::u32string& raw, std::u32string& out) {
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != U'\\') {
            out += raw[i];
            continue;
        }
        const char32_t next = i + 1 < raw.size() ? raw[i + 1] : U'\0';
        if (next == U'n') {
            out += U'\n';
        } else if (next == U't') {
            out += U'\t';
        } else if (next == U'\\') {
            out += U'\\';
        } else {
            return false;
        }
        ++i;
    }
    return true;
}

bool parseId(const std::string_view text, unsigned& id) {
    if (text.empty() || text.size() > 5) {
        return false;
    }
    id = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        id = id * 10 + unsigned(c - '0');
    }
    return id <= MAX_STRING_ID;
}

std::string asciiText(const std::string_view text) {
    std::string out;
    for (const char c : text) {
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return out;
}
} // namespace

StringTable parseStringTable(std::string_view content, const std::string_view fileName) {
    StringTable table;
    if (content.starts_with("\xEF\xBB\xBF")) {
        content.remove_prefix(3);
    }
    std::set<unsigned> seen;
    size_t lineNumber = 0;
    while (!content.empty()) {
        const size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        ++lineNumber;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto fail = [&](const std::string& why) {
            table.entries.clear();
            table.error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + why;
            return table;
        };
        const size_t comma = line.find(',');
        StringEntry entry;
        if (comma == std::string_view::npos || !parseId(line.substr(0, comma), entry.id)) {
            return fail("expected \"<id>,<text>\" with an id from 0 to 65535, found \"" +
                        asciiText(line.substr(0, 40)) + "\"");
        }
        if (!seen.insert(entry.id).second) {
            return fail("string id " + std::to_string(entry.id) + " appears twice");
        }
        const std::optional<std::u32string> raw = decodeUtf8(line.substr(comma + 1));
        if (!raw) {
            return fail("the text is not valid UTF-8");
        }
        // A string resource ends at its first NUL, so the rest would be lost without a word.
        if (raw->find(U'\0') != std::u32string::npos) {
            return fail("the text holds a NUL character");
        }
        if (!unescape(*raw, entry.text)) {
            return fail("unknown escape (only \\n, \\t and \\\\ are understood)");
        }
        table.entries.push_back(std::move(entry));
    }
    return table;
}

std::string wideLiteral(const std::u32string_view text) {
    std::string out = "L\"";
    char escape[16];
    for (const char32_t c : text) {
        if (c == U'"' || c == U'\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else if (c < 0xA0) {
            // Octal escapes end after three digits, so a following digit cannot join them.
            std::snprintf(escape, sizeof(escape), "\\%03o", unsigned(c));
            out += escape;
        } else if (c <= 0xFFFF) {
            std::snprintf(escape, sizeof(escape), "\\u%04X", unsigned(c));
            out += escape;
        } else {
            std::snprintf(escape, sizeof(escape), "\\U%08X", unsigned(c));
            out += escape;
        }
    }
    out += '"';
    return out;
}

std::string generateRegistrationSource(const std::u32string_view moduleName, const std::vector<StringEntry>& strings,
                                       const std::vector<NamedResource>& resources,
                                       const std::vector<DialogEntry>& dialogs) {
    std::string out =
        "// Generated at build time from the module's resource files; edits are lost at the next build.\n\n"
        "#include <windows.h>\n#include <winapi/UiStandIn.h>\n\nnamespace {\n";
    for (size_t r = 0; r < resources.size(); ++r) {
        const std::vector<std::uint8_t>& data = resources[r].data;
        if (data.empty()) {
            continue;
        }
        out += "const unsigned char resource" + std::to_string(r) + "[] = {";
        for (size_t i = 0; i < data.size(); ++i) {
            out += (i % 24 == 0) ? "\n    " : " ";
            out += std::to_string(unsigned(data[i])) + ",";
        }
        out += "\n};\n";
    }
    // Registration runs when the module loads. A registration that conflicts with an earlier one for the same module
    // keeps the earlier content, as the stand-in's resource table does.
    out += "\nstruct Registration {\n"
           "    Registration() {\n"
           "        static const char anchor = 0;\n"
           "        const HINSTANCE self = WinApiStandIn_RegisterModule(" +
           wideLiteral(moduleName) + ", &anchor);\n";
    for (const StringEntry& entry : strings) {
        out += "        WinApiStandIn_AddStringResource(self, " + std::to_string(entry.id) + ", " +
               wideLiteral(entry.text) + ");\n";
    }
    for (size_t r = 0; r < resources.size(); ++r) {
        const NamedResource& resource = resources[r];
        const std::string array = "resource" + std::to_string(r);
        const std::string data = resource.data.empty() ? "nullptr, 0" : array + ", sizeof(" + array + ")";
        out += "        WinApiStandIn_AddResource(self, " + wideLiteral(resource.type) + ", " +
               wideLiteral(resource.name) + ", " + data + ");\n";
    }
    out += dialogRegistrations(dialogs);
    out += "    }\n};\n\nconst Registration registration;\n} // namespace\n";
    return out;
}

} // namespace Tulmar::WinApi::Detail
