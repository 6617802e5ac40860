/*
 * Turns the text of a photometric file into an IesLight and a one-line description of it. The
 * loader reads the whole file and the parser scans it line by line up to the TILT line. After
 * that, line breaks no longer matter: a token reader with one forward cursor supplies each value,
 * so fields must be read in file order, even those whose values are dropped. Faults travel as
 * exceptions, and the loader puts the file name in front of those raised while parsing.
 */
#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "vantor/files/IesLight.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace Tulmar::Vantor::Io {

namespace {

/// The numbers that follow the TILT line, read in order. Every fault names what was being read.
class NumberReader {
public:
    // Splits the whole text up front, so remaining() can tell how many values are left before a
    // table is read. A run of separators counts as one: "1, 2" gives two tokens. The tokens are
    // views into the caller's text, which must outlive the reader.
    explicit NumberReader(const std::string_view text) {
        size_t at = 0;
        while (at < text.size()) {
            const size_t start = text.find_first_not_of(SEPARATORS, at);
            if (start == std::string_view::npos) {
                break;
            }
            const size_t end = std::min(text.find_first_of(SEPARATORS, start), text.size());
            mTokens.push(text.substr(start, end - start));
            at = end;
        }
    }

    i64 remaining() const { return mTokens.size() - mNext; }

    f32 number(const char16_t* what) {
        if (mNext >= mTokens.size()) {
            throw Exception(String(u"The file ends before its ") + what + u".");
        }
        const std::string_view token = mTokens[mNext++];
        f32 value = 0.f;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        // The end check refuses a token with trailing characters, such as "12abc", where parsing
        // stops after 12. The finite check is needed because from_chars accepts "inf" and "nan".
        if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) {
            throw Exception(String(u"The ") + what + u" holds \"" + String::fromUtf8(token) +
                            u"\", which is not a number.");
        }
        return value;
    }

    /// A count or code: a whole number within [low, high].
    i32 whole(const char16_t* what, const i32 low, const i32 high) {
        const f32 value = number(what);
        // The value arrives as a float, so "3.0" passes as 3 while "2.5" is refused. The range is
        // tested before the cast, because converting a float that does not fit an i32 is
        // undefined.
        if (value != std::floor(value) || value < f32(low) || value > f32(high)) {
            throw Exception(String(u"The ") + what + u" is " + String::fromFloat(value) + u", outside " +
                            String::fromInt(low) + u" to " + String::fromInt(high) + u".");
        }
        return i32(value);
    }

    // Reserves room for the full count before reading, so a count taken from the file should be
    // compared with remaining() first.
    Stack<f32> numbers(const i32 count, const char16_t* what) {
        Stack<f32> values;
        values.reserve(count);
        for (i32 i = 0; i < count; ++i) {
            values.push(number(what));
        }
        return values;
    }

private:
    static constexpr std::string_view SEPARATORS = " \t\r\n,";
    Stack<std::string_view> mTokens;
    i32 mNext = 0;
};

/// Largest angle count taken from a file; real profiles stay far below it.
constexpr i32 MAX_ANGLES = 100000;

std::pair<SharedPtr<IesLight>, String> parse(const std::string_view text, const Tulmar::Io::Path& path) {
    // Header and keyword lines come first; the photometric data start after the TILT line.
    std::string_view header;
    size_t lineStart = 0;
    std::string_view tilt;
    while (lineStart < text.size()) {
        const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        if (lineStart == 0) {
            header = line;
        }
        lineStart = lineEnd + 1;
        if (line.starts_with("TILT=")) {
            tilt = line.substr(5);
            break;
        }
    }
    // A bare "TILT=" with nothing after it ends up here too.
    if (tilt.empty()) {
        throw Exception(u"The file has no TILT line, so it is not an LM-63 photometric file.");
    }
    // When the TILT line is the last one and has no newline, lineStart is one past the size of the
    // text and substr would throw. The empty view lets the reader report the missing field
    // instead.
    NumberReader numbers(lineStart < text.size() ? text.substr(lineStart) : std::string_view());
    if (tilt == "INCLUDE") {
        numbers.whole(u"lamp-to-luminaire geometry", 1, 3);
        const i32 tiltCount = numbers.whole(u"tilt angle count", 0, MAX_ANGLES);
        if (2 * i64(tiltCount) > numbers.remaining()) {
            throw Exception(u"The tilt table is cut short.");
        }
        // Read only to move the cursor on to the lamp count; the tilt values do not change the
        // candela table.
        numbers.numbers(2 * tiltCount, u"tilt table");
    } else if (tilt != "NONE") {
        throw Exception(u"Tilt data in a separate file (TILT=" + String::fromUtf8(tilt) + u") are not supported.");
    }

    numbers.whole(u"lamp count", 1, 1000000);
    numbers.number(u"lumens per lamp");
    const f32 multiplier = numbers.number(u"candela multiplier");
    const i32 verticalCount = numbers.whole(u"vertical angle count", 1, MAX_ANGLES);
    const i32 horizontalCount = numbers.whole(u"horizontal angle count", 1, MAX_ANGLES);
    const i32 photometricType = numbers.whole(u"photometric type", 1, 3);
    numbers.whole(u"unit type", 1, 2);
    numbers.numbers(3, u"luminous opening");
    numbers.numbers(3, u"ballast and input power");
    if (photometricType != 1) {
        throw Exception(u"Only type C photometry is supported; the file has type " + String::fromInt(photometricType) +
                        u".");
    }
    if (multiplier < 0.f) {
        throw Exception(u"The candela multiplier is negative.");
    }
    // Worked out in 64 bits because two counts of 100000 multiply to ten billion, too many for an
    // i32. Once the total is known to fit the values left, the 32-bit product below is bounded as
    // well. With 19 vertical and 5 horizontal angles it is 19 + 5 + 95 = 119; values beyond that
    // are ignored.
    const i64 needed = i64(verticalCount) + horizontalCount + i64(verticalCount) * horizontalCount;
    if (needed > numbers.remaining()) {
        throw Exception(u"The file holds " + String::fromInt(numbers.remaining()) + u" values after its header, but " +
                        String::fromInt(verticalCount) + u" vertical and " + String::fromInt(horizontalCount) +
                        u" horizontal angles need " + String::fromInt(needed) + u".");
    }
    Stack<f32> vertical = numbers.numbers(verticalCount, u"vertical angles");
    Stack<f32> horizontal = numbers.numbers(horizontalCount, u"horizontal angles");
    Stack<f32> candela = numbers.numbers(verticalCount * horizontalCount, u"candela values");
    // Scaling comes before the table check, so a product that overflows to infinity is refused
    // there.
    for (f32& value : candela) {
        value *= multiplier;
    }
    if (const Optional<String> fault = IesLight::checkTable(vertical, horizontal, candela)) {
        throw Exception(*fault);
    }

    auto light = makeShared<IesLight>(std::move(vertical), std::move(horizontal), std::move(candela));
    light->data().set(light->data().filename, path);
    const String edition = header.starts_with("IESNA") ? String::fromUtf8(header) : String(u"LM-63-1986");
    // Uses the counts rather than the tables, which have been moved into the light by now.
    String description = edition + u", " + String::fromInt(verticalCount) + u" vertical and " +
                         String::fromInt(horizontalCount) + u" horizontal angles, peak " +
                         String::fromDouble(light->maxValue(), 1) + u" cd";
    return {std::move(light), std::move(description)};
}

} // namespace

std::pair<SharedPtr<IesLight>, String> createIesLightFromFile(const Tulmar::Io::Path& path) {
    const Expected<std::string> bytes = Tulmar::Io::readWholeFile(path);
    if (!bytes) {
        throw Exception(bytes.error());
    }
    try {
        return parse(*bytes, path);
    } catch (const Exception& e) {
        throw Exception(u"The IES file \"" + path.fileName() + u"\" was refused. " + e.message());
    }
}

} // namespace Tulmar::Vantor::Io
