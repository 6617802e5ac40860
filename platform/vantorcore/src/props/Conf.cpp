/*
 * Reads and writes settings as UTF-8 lines of the form "key = value". A line passes through
 * splitLine, which finds its descriptor, then readValue, which turns the text into a Property,
 * then store, which hands that to the settings. parseLine takes one line along this path and
 * returns a problem as its result, while parse takes a whole file along it and throws or warns.
 * save goes the opposite way, so the text it writes has to stay readable by the same steps.
 */
#include "vantor/props/Conf.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "vantor/props/ConfSerialization.h"
#include "vantor/props/PropertyRegistry.h"

#include <algorithm>
#include <string_view>

namespace Tulmar::Vantor {

namespace {

/// Settings files are a few kilobytes; a larger file is refused before it is read.
constexpr i64 MAX_FILE_BYTES = i64(16) << 20;

/// One line taken apart.
struct Line {
    enum class Kind { NOTHING, ENTRY, UNKNOWN_KEY };
    // ENTRY goes together with a non-null descriptor; for the other two kinds the descriptor is
    // null and must not be followed.
    Kind kind = Kind::NOTHING;
    // The key as written, without a leading type word.
    String key;
    // Trimmed and without its trailing comment, but with quotes and escapes still in place for the
    // value parser.
    String valueText;
    const PropertyDescriptor* descriptor = nullptr;
    /// Given by a "type key = value" line.
    PropertyType declaredType = PropertyType::NONE;
};

bool isDigit(const char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

/// Whether a trimmed line starting with '#' is an entry for an id: "#<digits>", blanks, "=".
bool isIdEntry(const String& line) {
    // The caller has already seen the '#' at index 0. For "#12 = 3" the cursor stops at 3 and the
    // rest trims to "= 3", an entry; "# 12 = 3" has no digit at index 1 and stays a comment.
    i32 cursor = 1;
    while (cursor < line.size() && isDigit(line[cursor])) {
        ++cursor;
    }
    return cursor > 1 && line.substring(cursor).trim().startsWith(u"=");
}

/// The value text up to a '#' that stands outside quoted text.
String withoutComment(const String& value) {
    bool quoted = false;
    for (i32 i = 0; i < value.size(); ++i) {
        // An escaped character is stepped over, so \" inside quoted text does not end it. For
        // "a#b" # note, the first '#' is kept and the second one cuts the value.
        if (quoted && value[i] == u'\\') {
            ++i;
        } else if (value[i] == u'"') {
            quoted = !quoted;
        } else if (!quoted && value[i] == u'#') {
            return value.substring(0, i);
        }
    }
    return value;
}

Expected<Line> splitLine(const String& text) {
    Line line;
    const String trimmed = text.trim();
    // Blank lines and comments return the default Line, whose kind is NOTHING.
    if (trimmed.isEmpty() || (trimmed.startsWith(u"#") && !isIdEntry(trimmed))) {
        return line;
    }
    // The first '=' divides the line, so a value may contain further ones but a key may not.
    const i32 equals = trimmed.find(u"=");
    if (equals < 0) {
        return Unexpected(String(u"Expected \"key = value\", found ") + trimmed.quoted() + u".");
    }
    const String left = trimmed.substring(0, equals).trim();
    line.valueText = withoutComment(trimmed.substring(equals + 1)).trim();
    line.key = left;
    // The whole left side is tried as a key first, so a key that contains a space wins over the
    // reading as "type key".
    line.descriptor = PropertyRegistry::findByConfKey(left);
    if (!line.descriptor) {
        // "type key": the first word may name the value's type.
        const i32 blank = left.find(u" ");
        const PropertyType type = blank > 0 ? propertyTypeFromName(left.substring(0, blank)) : PropertyType::NONE;
        if (type != PropertyType::NONE) {
            line.key = left.substring(blank + 1).trim();
            line.descriptor = PropertyRegistry::findByConfKey(line.key);
            line.declaredType = type;
        }
    }
    // Reached by a line such as "= 5". A type word alone is not split off, because the trimmed
    // left side then has no space in it.
    if (line.key.isEmpty()) {
        return Unexpected(String(u"The line ") + trimmed.quoted() + u" names no property.");
    }
    line.kind = line.descriptor ? Line::Kind::ENTRY : Line::Kind::UNKNOWN_KEY;
    return line;
}

/// The value of an entry, read by the serializer of an enumeration or by the property's type.
Expected<Property> readValue(const Line& line) {
    const PropertyDescriptor& descriptor = *line.descriptor;
    const String name = getConfKey(descriptor);
    // save leaves out properties of this type too, so a saved file does not run into this refusal.
    if (descriptor.type == PropertyType::NONE) {
        return Unexpected(String(u"The property ") + name.quoted() + u" names a scene reference and holds no value.");
    }
    // A declared type has to match exactly: Int and Float are not converted into each other here,
    // although the Property accessors would do so.
    if (line.declaredType != PropertyType::NONE && line.declaredType != descriptor.type) {
        return Unexpected(String(u"The property ") + name.quoted() + u" is of type " +
                          getPropertyTypeName(descriptor.type) + u", not " + getPropertyTypeName(line.declaredType) +
                          u".");
    }
    // Enumerations go through their serializer, which takes a name or a decimal number and returns
    // an empty Property for anything else.
    if (descriptor.serializer) {
        Property value = descriptor.serializer->fromText(line.valueText);
        if (value.isEmpty()) {
            return Unexpected(String(u"The value ") + line.valueText.quoted() + u" of " + name.quoted() +
                              u" is none of " + String::join(descriptor.serializer->getNames(), u", ") + u".");
        }
        return value;
    }
    Expected<Property> value = parseConfValue(descriptor.type, line.valueText);
    if (!value) {
        return Unexpected(String(u"The value of ") + name.quoted() + u" is not a valid " +
                          getPropertyTypeName(descriptor.type) + u": " + value.error());
    }
    return value;
}

/// Stores the value; the settings' refusal comes back as its text.
Expected<void> store(ISettings& settings, const PropertyDescriptor& descriptor, const Property& value) {
    // setProperty reports a refusal by throwing. Turning it into a result lets parse go on with
    // the next line when there is a warning callback.
    try {
        settings.setProperty(descriptor.id, value);
    } catch (const std::exception& e) {
        return Unexpected(tulmarExceptionToString(e));
    }
    return {};
}

String writeValue(const PropertyDescriptor& descriptor, const Property& value) {
    // The serializer's toText reads the value as an Int, so a value held in another type takes the
    // general text form.
    if (descriptor.serializer && value.getType() == PropertyType::INT) {
        return descriptor.serializer->toText(value);
    }
    return getConfSerialization(value);
}

} // namespace

String Conf::getDefaultFileName() {
    return u"VantorDefaults.conf";
}

// Stores the value of a single line. A blank line or a comment succeeds and changes nothing, while
// an unknown key is an error here, which it is not in parse.
Expected<void> Conf::parseLine(const String& text, ISettings& settings) {
    Expected<Line> line = splitLine(text);
    if (!line) {
        return Unexpected(line.error());
    }
    if (line->kind == Line::Kind::NOTHING) {
        return {};
    }
    if (line->kind == Line::Kind::UNKNOWN_KEY) {
        return Unexpected(String(u"There is no property ") + line->key.quoted() + u".");
    }
    const Expected<Property> value = readValue(*line);
    if (!value) {
        return Unexpected(value.error());
    }
    return store(settings, *line->descriptor, *value);
}

// Lines are stored one after another, so when a later line throws, the entries before it have
// already been set.
void Conf::parse(const Io::Path& path, const i32 flags, ISettings& settings, const WarningCallback& warning,
                 const IdFilter& filter, const UnknownEntryCallback& unknownEntry) {
    TULMAR_ASSERT(flags == 0);
    const Expected<std::string> bytes = Io::readWholeFile(path, MAX_FILE_BYTES);
    if (!bytes) {
        throw Exception(String(u"Cannot read the settings file ") + path.genericStr() + u": " + bytes.error());
    }
    // Without a warning callback the whole text is checked up front, so a bad byte in the last
    // line throws before the first entry is stored.
    if (!warning) {
        if (Expected<String> text = String::fromUtf8Strict(*bytes); !text) {
            throw Exception(String(u"The settings file ") + path.genericStr() + u" is not UTF-8 text: " +
                            text.error());
        }
    }
    // A UTF-8 byte order mark is dropped, as it would otherwise stand in front of the first line.
    // The view points into bytes, which has to outlive the loop.
    const std::string_view content =
        std::string_view(*bytes).starts_with("\xEF\xBB\xBF") ? std::string_view(*bytes).substr(3) : *bytes;
    i32 index = 0;
    // The last line needs no newline: end is then the content size and start moves one past it,
    // which ends the loop. Counting in the loop header keeps line numbers right when a line is
    // skipped by continue.
    for (size_t start = 0; start <= content.size(); ++index) {
        const size_t end = std::min(content.find('\n', start), content.size());
        const std::string_view bytesOfLine = content.substr(start, end - start);
        start = end + 1;
        const String where = path.genericStr() + u", line " + String::fromInt(index + 1) + u": ";
        // Without a warning callback every problem throws; with one, it is told and the line is skipped.
        const auto refuse = [&](const String& reason) {
            if (!warning) {
                throw Exception(where + reason);
            }
            warning(where + reason);
        };
        // Splitting at the newline byte before decoding cannot cut a character, since UTF-8 uses
        // that byte for nothing else. One undecodable line can thus be skipped alone.
        const Expected<String> text = String::fromUtf8Strict(bytesOfLine);
        if (!text) {
            refuse(u"the line is not UTF-8 text: " + text.error());
            continue;
        }
        const Expected<Line> line = splitLine(*text);
        if (!line) {
            refuse(line.error());
            continue;
        }
        if (line->kind == Line::Kind::NOTHING) {
            continue;
        }
        // An unknown key does not go through refuse and so does not throw. It goes to unknownEntry
        // if given, else to the warning callback, else it is dropped.
        if (line->kind == Line::Kind::UNKNOWN_KEY) {
            if (unknownEntry) {
                unknownEntry(line->key, line->valueText);
            } else if (warning) {
                warning(where + u"there is no property " + line->key.quoted() + u".");
            }
            continue;
        }
        // The filter comes before the value is read, so a malformed value of an unwanted property
        // goes unreported.
        if (filter && !filter(line->descriptor->id)) {
            continue;
        }
        const Expected<Property> value = readValue(*line);
        if (!value) {
            refuse(value.error());
            continue;
        }
        if (const Expected<void> stored = store(settings, *line->descriptor, *value); !stored) {
            refuse(stored.error());
        }
    }
}

void Conf::save(const ISettings& settings, const Io::Path& path, const IdFilter& filter) {
    // The text is collected in memory first, so a value that cannot be encoded throws before the
    // existing file is touched.
    std::string bytes = "# Vantor settings\n";
    for (const i32 id : PropertyRegistry::getIds()) {
        const PropertyDescriptor* descriptor = PropertyDescriptor::get(id);
        // An entry removed meanwhile (the application shut the core down) has nothing left to save.
        if (!descriptor || descriptor->type == PropertyType::NONE || (filter && !filter(id))) {
            continue;
        }
        const Property value = settings.getProperty(id);
        if (value.isEmpty()) {
            continue;
        }
        // A property without a key is written as "#<id> = value", which isIdEntry tells apart from
        // a comment on reading.
        const String line = getConfKey(*descriptor) + u" = " + writeValue(*descriptor, value) + u"\n";
        const Expected<std::string> utf8 = line.toUtf8();
        if (!utf8) {
            throw Exception(String(u"The value of ") + getConfKey(*descriptor).quoted() +
                            u" cannot be written to a settings file: " + utf8.error());
        }
        bytes += *utf8;
    }
    if (const Expected<void> written = Io::rewriteWholeFile(path, bytes); !written) {
        throw Exception(String(u"Cannot write the settings file ") + path.genericStr() + u": " + written.error());
    }
}

} // namespace Tulmar::Vantor
