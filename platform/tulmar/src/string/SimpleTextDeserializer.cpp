/*
 * Reads values one after another from a text of items that may carry names. Each read starts in
 * valueStart, which steps over white space, a separator and, in VARIABLE_NAMES mode, `name=`,
 * using a cursor of its own. The reader then takes a word, a quoted string or a brace from there
 * and moves mPosition only once that has been accepted. A failed read throws and leaves both the
 * position and the caller's variable as they were. Items must be read in the order of the text,
 * since names are checked and not searched for.
 */
#include "tulmar/string/SimpleTextDeserializer.h"

#include "tulmar/core/Exception.h"

#include <charconv>
#include <string>

namespace Tulmar {

namespace {

bool isSpace(const char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

bool isNameUnit(const char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9') ||
           unit == u'_' || unit == u'.';
}

// The signs are needed for numbers such as "-5" and "1e-7". Any other unit, a comma or brace for
// example, ends the word.
bool isWordUnit(const char16_t unit) {
    return isNameUnit(unit) || unit == u'+' || unit == u'-';
}

} // namespace

SimpleTextDeserializer::SimpleTextDeserializer(String text, String separator, const VariableNamesMode mode)
    : mText(std::move(text))
    , mSeparator(std::move(separator))
    , mMode(mode) {}

void SimpleTextDeserializer::setPosition(const i32 position) {
    // The text's size itself is allowed and means that everything has been read.
    mPosition = std::clamp(position, 0, mText.size());
}

i32 SimpleTextDeserializer::valueStart(const String& name) const {
    i32 cursor = mPosition;
    const auto skipSpace = [&] {
        while (cursor < mText.size() && isSpace(mText[cursor])) {
            ++cursor;
        }
    };
    skipSpace();
    // White space around a separator is skipped anyway, so only its other units must match.
    const String separator = mSeparator.trim();
    // A missing separator is no error, so the first item needs no special case. With the separator
    // ", " and the text `a=1, b=2`, reading b from position 3 skips to 5, matches the name and
    // returns 7.
    if (!separator.isEmpty() && mText.substring(cursor, separator.size()) == separator) {
        cursor += separator.size();
        skipSpace();
    }
    if (mMode == VARIABLE_NAMES && !name.isEmpty()) {
        i32 end = cursor;
        while (end < mText.size() && isNameUnit(mText[end])) {
            ++end;
        }
        // The whole run of name units is compared, so `count2=` does not pass for `count`. The '='
        // must follow the name directly, and the bounds test has to come before `mText[end]` is
        // read.
        if (mText.substring(cursor, end - cursor) != name || end >= mText.size() || mText[end] != u'=') {
            throw Exception(String(u"Expected the value \"") + name + String(u"\" at position ") +
                            String::fromInt(cursor) + String(u"."));
        }
        cursor = end + 1;
    }
    return cursor;
}

// Leaves mPosition alone, so the caller can still reject the word. The word may be empty, for
// instance in front of a quote or at the end of the text.
SimpleTextDeserializer::Token SimpleTextDeserializer::nextWord(const String& name) const {
    Token token;
    token.start = valueStart(name);
    token.end = token.start;
    while (token.end < mText.size() && isWordUnit(mText[token.end])) {
        ++token.end;
    }
    token.text = mText.substring(token.start, token.end - token.start);
    return token;
}

void SimpleTextDeserializer::fail(const char* expected, const Token& token) const {
    // An empty token inside the text is shown as the one unit standing there, so the message names
    // what was in the way.
    const String found =
        token.end < mText.size() || !token.text.isEmpty()
            ? String(u"\"") + mText.substring(token.start, std::max(token.end - token.start, 1)) + String(u"\"")
            : String(u"the end of the text");
    throw Exception(String(u"Expected ") + String::fromAscii(expected) + String(u" at position ") +
                    String::fromInt(token.start) + String(u", found ") + found + String(u"."));
}

void SimpleTextDeserializer::checkCount(const i32 count) const {
    // Every item takes at least one character, so a larger count can only come from damaged text.
    if (count < 0 || count > mText.size() - mPosition) {
        throw Exception(String(u"Invalid item count ") + String::fromInt(count) + String(u" at position ") +
                        String::fromInt(mPosition) + String(u"."));
    }
}

template <typename N> void SimpleTextDeserializer::readNumber(const String& name, N& value, const char* expected) {
    const Token token = nextWord(name);
    const std::string ascii = token.text.toAscii();
    const char* end = ascii.data() + ascii.size();
    N parsed{};
    // `from_chars` ignores the locale and takes no leading '+'. It reports a value too large for
    // N, such as 70000 for an i16, through `ec`. Comparing `ptr` with the end refuses a word that
    // is only partly a number, such as "12abc".
    const auto result = std::from_chars(ascii.data(), end, parsed);
    if (ascii.empty() || result.ec != std::errc() || result.ptr != end) {
        fail(expected, token);
    }
    value = parsed;
    mPosition = token.end;
}

void SimpleTextDeserializer::readValue(const String& name, bool& value) {
    const Token token = nextWord(name);
    if (token.text == String(u"true")) {
        value = true;
    } else if (token.text == String(u"false")) {
        value = false;
    } else {
        fail("\"true\" or \"false\"", token);
    }
    mPosition = token.end;
}

void SimpleTextDeserializer::readValue(const String& name, i16& value) {
    readNumber(name, value, "a 16-bit integer");
}

void SimpleTextDeserializer::readValue(const String& name, u16& value) {
    readNumber(name, value, "an unsigned 16-bit integer");
}

void SimpleTextDeserializer::readValue(const String& name, i32& value) {
    readNumber(name, value, "a 32-bit integer");
}

void SimpleTextDeserializer::readValue(const String& name, u32& value) {
    readNumber(name, value, "an unsigned 32-bit integer");
}

void SimpleTextDeserializer::readValue(const String& name, i64& value) {
    readNumber(name, value, "a 64-bit integer");
}

void SimpleTextDeserializer::readValue(const String& name, u64& value) {
    readNumber(name, value, "an unsigned 64-bit integer");
}

void SimpleTextDeserializer::readValue(const String& name, f32& value) {
    readNumber(name, value, "a float");
}

void SimpleTextDeserializer::readValue(const String& name, f64& value) {
    readNumber(name, value, "a double");
}

void SimpleTextDeserializer::readValue(const String& name, String& value) {
    Token token;
    token.start = valueStart(name);
    token.end = token.start;
    if (token.end >= mText.size() || mText[token.end] != u'"') {
        fail("a quoted string", token);
    }
    std::u16string units;
    // Starts behind the opening quote. The unit after a backslash is taken as it stands, so `\"`
    // does not close the string and `\\` gives one backslash.
    for (++token.end; token.end < mText.size() && mText[token.end] != u'"'; ++token.end) {
        if (mText[token.end] == u'\\') {
            ++token.end;
            if (token.end >= mText.size()) {
                break;
            }
        }
        units += mText[token.end];
    }
    // Reached without a closing quote, also when the text ends in a backslash. Resetting the end
    // makes the message quote just the opening '"' and not the whole rest of the text.
    if (token.end >= mText.size()) {
        token.end = token.start;
        fail("a string closed by '\"'", token);
    }
    value = String(std::move(units));
    mPosition = token.end + 1;
}

i64 SimpleTextDeserializer::readEnum(const EnumSerializer& names, const String& name) {
    const Token token = nextWord(name);
    const Optional<i64> value = names.fromText(token.text);
    if (!value) {
        fail("an enumeration name", token);
    }
    mPosition = token.end;
    return *value;
}

// Goes through valueStart like any value, so a named group is read as `name={`.
void SimpleTextDeserializer::expectSymbol(const String& name, const char16_t symbol) {
    Token token;
    token.start = valueStart(name);
    token.end = token.start;
    if (token.start >= mText.size() || mText[token.start] != symbol) {
        fail(symbol == u'{' ? "'{'" : "'}'", token);
    }
    mPosition = token.start + 1;
}

void SimpleTextDeserializer::begin(const String& name) {
    expectSymbol(name, u'{');
}

void SimpleTextDeserializer::end() {
    // The empty name switches the name check off, so the closing brace stands alone in both modes.
    expectSymbol(String(), u'}');
}

} // namespace Tulmar
