/*
 * Implements a text class stored as UTF-16 units, with conversions to and from UTF-8, wide text,
 * ASCII and numbers. UTF-8 and wide conversions run through code points: decoding splits large
 * ones into surrogate pairs, and a shared walker joins the pairs again for the encoders. The
 * strict UTF-8 conversions fail on malformed text, while the lenient ones put U+FFFD in its place.
 * Sizes, positions and searches count units, so a character above U+FFFF occupies two. Number
 * parsing uses from_chars and so does not depend on the locale.
 */
#include "tulmar/core/String.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

namespace Tulmar {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool isHighSurrogate(const char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(const char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

void appendCodePoint(std::u16string& out, char32_t cp) {
    // Values beyond Unicode's last code point have no UTF-16 form.
    if (cp > 0x10FFFF) {
        cp = REPLACEMENT;
    }
    if (cp >= 0x10000) {
        // A surrogate pair stores the 20 bits left after subtracting 0x10000, ten in each unit:
        // U+1F600 leaves 0xF600 and becomes D83D DE00.
        cp -= 0x10000;
        out.push_back(char16_t(0xD800 + (cp >> 10)));
        out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(char16_t(cp));
    }
}

void appendUtf8(std::string& out, const char32_t cp) {
    // The lead byte shows the sequence length and every following byte carries six bits: U+20AC
    // becomes E2 82 AC. Surrogates must be sorted out by the caller, since they would be encoded
    // here as three bytes.
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

/// Walks the code points of UTF-16 text; `onLone` is called for a lone surrogate at
/// index i and returns false to stop.
template <typename OnCodePoint, typename OnLone>
bool forEachCodePoint(const std::u16string& units, OnCodePoint onCodePoint, OnLone onLone) {
    for (size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        if (isHighSurrogate(u) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            // Reverses the split in appendCodePoint: D83D DE00 gives U+1F600. The second unit is
            // consumed as well, hence the extra step.
            onCodePoint(0x10000 + ((u - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            if (!onLone(i)) {
                return false;
            }
        } else {
            onCodePoint(u);
        }
    }
    return true;
}

/// Decodes UTF-8; returns false at the first invalid sequence when `strict`.
bool decodeUtf8(const std::string_view in, std::u16string& out, const bool strict) {
    size_t i = 0;
    while (i < in.size()) {
        const unsigned char lead = in[i];
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this length; a lower result is an overlong form, such
        // as C0 80 for zero, and is rejected.
        char32_t minimum = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            extra = -1;
        }
        // The sequence must end inside the input: with `extra` 2 and only two bytes left, i + 2
        // equals the size and the sequence is invalid.
        bool valid = extra >= 0 && i + size_t(extra) < in.size();
        if (valid) {
            for (int k = 1; k <= extra; ++k) {
                const unsigned char c = in[i + size_t(k)];
                if ((c & 0xC0) != 0x80) {
                    valid = false;
                    break;
                }
                cp = (cp << 6) | (c & 0x3F);
            }
        }
        if (valid && (cp < minimum || cp > 0x10FFFF || isHighSurrogate(cp) || isLowSurrogate(cp))) {
            valid = false;
        }
        if (!valid) {
            if (strict) {
                return false;
            }
            out.push_back(char16_t(REPLACEMENT));
            // Only the lead byte is skipped, so decoding picks up again at the very next byte; a
            // cut-off E2 82 at the end gives two U+FFFD, one for each byte.
            ++i;
            continue;
        }
        appendCodePoint(out, cp);
        i += size_t(extra) + 1;
    }
    return true;
}

char16_t foldCase(const char16_t u) {
    // 0xD7 is the multiplication sign, which sits among the Latin-1 capitals but has no lower
    // case. The mapping goes unit by unit, so the length of a text never changes.
    if ((u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) {
        return char16_t(u + 32);
    }
    if (u >= 0x410 && u <= 0x42F) { // Cyrillic capitals
        return char16_t(u + 32);
    }
    if (u >= 0x400 && u <= 0x40F) {
        return char16_t(u + 80);
    }
    return u;
}

char16_t upperCase(const char16_t u) {
    // 0xF7 is the division sign; 0xDF and 0xFF lie outside the range and stay as they are, because
    // their capitals are not in Latin-1.
    if ((u >= u'a' && u <= u'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) {
        return char16_t(u - 32);
    }
    if (u >= 0x430 && u <= 0x44F) {
        return char16_t(u - 32);
    }
    if (u >= 0x450 && u <= 0x45F) {
        return char16_t(u - 80);
    }
    return u;
}

bool isSpace(const char16_t u) {
    return u == u' ' || (u >= 9 && u <= 13) || u == 0xA0 || u == 0x2028 || u == 0x2029 || u == 0x3000;
}

template <typename T> Optional<T> parseNumber(const String& text) {
    // toAscii turns a non-ASCII character into '_' instead of dropping it, so "5€" becomes "5_"
    // and is refused, not read as 5.
    const std::string ascii = text.trim().toAscii();
    if (ascii.empty()) {
        return NONE;
    }
    const char* begin = ascii.data();
    const char* end = ascii.data() + ascii.size();
    if constexpr (std::is_unsigned_v<T>) {
        if (*begin == '-') {
            return NONE;
        }
    }
    if (*begin == '+') {
        // from_chars accepts no leading plus, so it is skipped by hand.
        ++begin;
        if (begin == end || *begin == '-' || *begin == '+') {
            return NONE; // from_chars would take the sign after '+' ("+-5")
        }
    }
    T value{};
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text must be used up: "12px" stops at 'p' and gives NONE, and so does a value
    // outside the range of T.
    if (ec != std::errc() || ptr != end) {
        return NONE;
    }
    return value;
}

/// Wide text (one code point a unit) appended as UTF-16.
void appendWide(std::u16string& units, const std::wstring_view wide) {
    // A lower bound only: a code point above U+FFFF adds two units.
    units.reserve(units.size() + wide.size());
    for (const wchar_t w : wide) {
        appendCodePoint(units, char32_t(w));
    }
}

} // namespace

String::String(const char16_t* units)
    : mUnits(units ? units : u"") {}

String::String(std::u16string units)
    : mUnits(std::move(units)) {}

String::String(const std::u16string_view units)
    : mUnits(units) {}

String::String(const wchar_t* wide) {
    // Converted in place, without a wide copy first: node and file names come this way by the thousand.
    if (wide != nullptr) {
        appendWide(mUnits, wide);
    }
}

String::String(const std::wstring& wide) {
    appendWide(mUnits, wide);
}

// A negative count gives an empty string.
String::String(const i32 count, const char16_t unit)
    : mUnits(size_t(std::max(count, 0)), unit) {}

String String::fromAscii(const std::string_view ascii) {
    std::u16string units;
    units.reserve(ascii.size());
    for (const char c : ascii) {
        units.push_back(char16_t(static_cast<unsigned char>(c)));
    }
    return String(std::move(units));
}

String String::fromUtf8(const std::string_view utf8) {
    std::u16string units;
    decodeUtf8(utf8, units, false);
    return String(std::move(units));
}

Expected<String> String::fromUtf8Strict(const std::string_view utf8) {
    std::u16string units;
    if (!decodeUtf8(utf8, units, true)) {
        return Unexpected(String(u"The text is not valid UTF-8."));
    }
    return String(std::move(units));
}

Expected<std::string> String::toUtf8() const {
    std::string out;
    size_t lone = 0;
    const bool ok = forEachCodePoint(
        mUnits, [&](const char32_t cp) { appendUtf8(out, cp); },
        [&](const size_t i) {
            // The position is kept for the error message, and returning false ends the walk at the
            // first lone surrogate.
            lone = i;
            return false;
        });
    if (!ok) {
        return Unexpected(String(u"The text cannot be encoded as UTF-8: lone surrogate at position ") + fromUInt(lone) +
                          u".");
    }
    return out;
}

std::string String::asUtf8() const {
    std::string out;
    forEachCodePoint(
        mUnits, [&](const char32_t cp) { appendUtf8(out, cp); },
        [&](size_t) {
            appendUtf8(out, REPLACEMENT);
            return true;
        });
    return out;
}

std::wstring String::toWide() const {
    std::wstring out;
    forEachCodePoint(
        mUnits, [&](const char32_t cp) { out.push_back(wchar_t(cp)); },
        [&](size_t) {
            out.push_back(wchar_t(REPLACEMENT));
            return true;
        });
    return out;
}

std::string String::toAscii() const {
    std::string out;
    out.reserve(mUnits.size());
    for (const char16_t u : mUnits) {
        // Replacing instead of dropping keeps one output character for each unit; a surrogate pair
        // gives two underscores.
        out.push_back(u < 128 ? char(u) : '_');
    }
    return out;
}

String& String::operator+=(const String& other) {
    mUnits += other.mUnits;
    return *this;
}

String& String::operator+=(const char16_t unit) {
    mUnits.push_back(unit);
    return *this;
}

bool String::lessCi(const String& a, const String& b) {
    const size_t n = std::min(a.mUnits.size(), b.mUnits.size());
    for (size_t i = 0; i < n; ++i) {
        // Folding goes to lower case, which decides the order against characters between the two
        // cases: '_' (0x5F) sorts before 'B', which folds to 0x62.
        const char16_t x = foldCase(a.mUnits[i]);
        const char16_t y = foldCase(b.mUnits[i]);
        if (x != y) {
            return x < y;
        }
    }
    return a.mUnits.size() < b.mUnits.size();
}

bool String::equalsCi(const String& other) const {
    // Folding keeps lengths, so texts of different size cannot be equal and the cheap size test
    // comes first.
    return mUnits.size() == other.mUnits.size() && !lessCi(*this, other) && !lessCi(other, *this);
}

i32 String::find(const String& needle, const i32 from) const {
    // `from` may equal the size: an empty needle is then found there, and any other gives -1.
    if (from < 0 || from > size()) {
        return -1;
    }
    const size_t at = mUnits.find(needle.mUnits, size_t(from));
    return at == std::u16string::npos ? -1 : i32(at);
}

i32 String::findLast(const String& needle) const {
    const size_t at = mUnits.rfind(needle.mUnits);
    return at == std::u16string::npos ? -1 : i32(at);
}

bool String::startsWith(const String& prefix) const {
    return mUnits.starts_with(prefix.mUnits);
}

bool String::endsWith(const String& suffix) const {
    return mUnits.ends_with(suffix.mUnits);
}

String String::substring(const i32 from, const i32 count) const {
    const size_t start = size_t(std::clamp(from, 0, size()));
    // A negative count means up to the end, and a count beyond the end is cut by substr; the
    // clamped start keeps substr from throwing.
    return String(mUnits.substr(start, count < 0 ? std::u16string::npos : size_t(count)));
}

String String::trim() const {
    size_t begin = 0;
    size_t end = mUnits.size();
    while (begin < end && isSpace(mUnits[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(mUnits[end - 1])) {
        --end;
    }
    return String(mUnits.substr(begin, end - begin));
}

String String::toLower() const {
    std::u16string out = mUnits;
    for (char16_t& u : out) {
        u = foldCase(u);
    }
    return String(std::move(out));
}

String String::toUpper() const {
    std::u16string out = mUnits;
    for (char16_t& u : out) {
        u = upperCase(u);
    }
    return String(std::move(out));
}

String String::replaceAll(const String& from, const String& to) const {
    // An empty search text would match at every position without moving `at` forward, and the loop
    // would not end.
    if (from.isEmpty()) {
        return *this;
    }
    std::u16string out;
    size_t at = 0;
    // The search resumes behind the hit in the source, so inserted text is not searched again:
    // replacing "aa" by "b" in "aaa" gives "ba".
    for (size_t hit; (hit = mUnits.find(from.mUnits, at)) != std::u16string::npos; at = hit + from.mUnits.size()) {
        out.append(mUnits, at, hit - at);
        out += to.mUnits;
    }
    out.append(mUnits, at);
    return String(std::move(out));
}

Stack<String> String::split(const String& separator, const SplitMode mode) const {
    Stack<String> parts;
    auto add = [&](std::u16string part) {
        if (mode == SplitMode::KEEP_EMPTY || !part.empty()) {
            parts.push(String(std::move(part)));
        }
    };
    if (separator.isEmpty()) {
        add(mUnits);
        return parts;
    }
    size_t at = 0;
    for (size_t hit; (hit = mUnits.find(separator.mUnits, at)) != std::u16string::npos;
         at = hit + separator.mUnits.size()) {
        add(mUnits.substr(at, hit - at));
    }
    // The rest after the last separator is a part too: ",a," split at "," gives "", "a" and ""
    // with KEEP_EMPTY, and just "a" otherwise.
    add(mUnits.substr(at));
    return parts;
}

String String::join(const Stack<String>& parts, const String& separator) {
    String out;
    for (i32 i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += parts[i];
    }
    return out;
}

String String::toIdentifier() const {
    std::u16string out;
    out.reserve(mUnits.size() + 1);
    for (const char16_t u : mUnits) {
        const bool keep = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
        out.push_back(keep ? u : u'_');
    }
    // An identifier may not start with a digit or be empty: "3d-view" gives "_3d_view", and empty
    // text gives "_".
    if (out.empty() || (out[0] >= u'0' && out[0] <= u'9')) {
        out.insert(out.begin(), u'_');
    }
    return String(std::move(out));
}

String String::quoted() const {
    return String(u"\"") + *this + String(u"\"");
}

String String::fromInt(const i64 value) {
    return fromAscii(std::to_string(value));
}

String String::fromUInt(const u64 value) {
    return fromAscii(std::to_string(value));
}

String String::fromFloat(const f32 value) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same value,
    // so 0.1f gives "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return fromAscii(std::string_view(buffer, size_t(result.ptr - buffer)));
}

String String::fromDouble(const f64 value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return fromAscii(std::string_view(buffer, size_t(result.ptr - buffer)));
}

String String::fromDouble(const f64 value, const i32 decimals) {
    // Room for the 309 integer digits of the largest double, sign, point and the decimals.
    std::string buffer(size_t(320 + std::max(decimals, 0)), '\0');
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    return fromAscii(std::string_view(buffer.data(), size_t(result.ptr - buffer.data())));
}

Optional<i64> String::toInt() const {
    return parseNumber<i64>(*this);
}

Optional<u64> String::toUInt() const {
    return parseNumber<u64>(*this);
}

Optional<f64> String::toDouble() const {
    return parseNumber<f64>(*this);
}

Optional<f32> String::toFloat() const {
    return parseNumber<f32>(*this);
}

std::wostream& operator<<(std::wostream& stream, const String& text) {
    return stream << text.toWide();
}

std::wistream& operator>>(std::wistream& stream, String& text) {
    std::wstring word;
    stream >> word;
    // Takes one whitespace-delimited word; when nothing can be read, the text becomes empty.
    text = String(word);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const String& text) {
    return stream << text.asUtf8();
}

} // namespace Tulmar
