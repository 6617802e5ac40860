/*
 * Reads .cube and .3dl colour tables into one common form and maps colours through it by linear
 * interpolation. The extension selects the parser; both parsers work on lines already stripped of
 * comments and blanks, and report bad input as a returned error with no table. What they accept
 * has at least two entries per axis, red running fastest in 3D tables, and a domain of positive
 * width in each channel. The mapping divides by that width and reads neighbouring entries without
 * checking again, so a new parser must keep the same rules.
 */
#include "tulmar/io/Lut.h"

#include "tulmar/io/Files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

namespace Tulmar {

namespace {

/// The text split into lines without comments ("#" to the end) and surrounding blanks; empty lines dropped.
Stack<std::string_view> contentLines(const std::string_view text) {
    // The views point into the text, which must outlive them.
    Stack<std::string_view> lines;
    size_t start = 0;
    // The bound is inclusive so that empty text and text ending in a newline still get a last,
    // empty line, which is dropped below; start then passes the size and ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // Without a comment, find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        // Trimming the carriage return as well makes files with Windows line ends read the same.
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos) {
            lines.push(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
        }
        start = end + 1;
    }
    return lines;
}

// Splits at runs of spaces and tabs, so no word is empty. A line from contentLines starts with a
// non-blank character and therefore yields at least one word.
Stack<std::string_view> words(const std::string_view line) {
    Stack<std::string_view> result;
    size_t start = line.find_first_not_of(" \t");
    while (start != std::string_view::npos) {
        const size_t end = line.find_first_of(" \t", start);
        result.push(line.substr(start, end == std::string_view::npos ? end : end - start));
        start = end == std::string_view::npos ? end : line.find_first_not_of(" \t", end);
    }
    return result;
}

template <typename T> Optional<T> number(const std::string_view word) {
    T value{};
    // Parsing does not depend on the locale. The whole word must be used up, so 12x is refused, as
    // are a leading plus sign and values out of range for the type.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) {
        return NONE;
    }
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars accepts inf and nan as floating-point words; neither may enter a table or a
        // domain.
        if (!std::isfinite(value)) {
            return NONE;
        }
    }
    return value;
}

/// Three numbers of a line, or none.
template <typename T> Optional<StaticArray<T, 3>> triple(const std::string_view line) {
    const Stack<std::string_view> parts = words(line);
    if (parts.size() != 3) {
        return NONE;
    }
    StaticArray<T, 3> values{};
    for (i32 i = 0; i < 3; ++i) {
        const Optional<T> value = number<T>(parts[i]);
        if (!value) {
            return NONE;
        }
        values[i] = *value;
    }
    return values;
}

Unexpected<String> lineError(const i32 line, const char16_t* what) {
    return Unexpected(u"Line " + String::fromInt(line + 1) + u" of the LUT file " + what);
}

f32 lerp(const f32 a, const f32 b, const f32 t) {
    return a + (b - a) * t;
}

Rgb lerp(const Rgb& a, const Rgb& b, const f32 t) {
    return a + (b - a) * t;
}

} // namespace

// Stores its arguments unchecked; the parsers establish the size, table length and domain
// beforehand.
Lut::Lut(const i32 size, const bool is3d, Stack<Rgb> table, const Rgb& domainMin, const Rgb& domainMax)
    : mSize(size)
    , mIs3d(is3d)
    , mTable(std::move(table))
    , mDomainMin(domainMin)
    , mDomainMax(domainMax) {}

Expected<Lut> Lut::load(const Io::Path& path) {
    // The largest table at a generous 64 bytes a line: no LUT file is longer.
    constexpr i64 MAX_FILE_BYTES = i64(MAX_SIZE_3D) * MAX_SIZE_3D * MAX_SIZE_3D * 64;
    const Expected<std::string> content = Io::readWholeFile(path, MAX_FILE_BYTES);
    if (!content) {
        return Unexpected(u"The LUT file " + path.nativeStr().quoted() + u" could not be opened: " + content.error());
    }
    // Lower case lets names such as LOOK.CUBE through as well.
    const String extension = path.extension().toLower();
    if (extension == u"cube") {
        return parseCube(*content);
    }
    if (extension == u"3dl") {
        return parse3dl(*content);
    }
    return Unexpected(u"The file " + path.nativeStr().quoted() + u" is not a LUT file (.cube or .3dl).");
}

// Keyword lines may come in any order, even after the table, except that the size must precede the
// first entry. The domain is therefore judged only at the end.
Expected<Lut> Lut::parseCube(const std::string_view text) {
    const Stack<std::string_view> lines = contentLines(text);
    i32 size = 0;
    bool is3d = false;
    Rgb domainMin(0.f), domainMax(1.f, 1.f, 1.f);
    Stack<Rgb> table;
    for (i32 i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const Stack<std::string_view> parts = words(line);
        // Safe to index, since contentLines drops empty lines.
        const std::string_view keyword = parts[0];
        if (keyword == "TITLE") {
            continue;
        }
        if (keyword == "LUT_1D_SIZE" || keyword == "LUT_3D_SIZE") {
            const bool threeD = keyword == "LUT_3D_SIZE";
            const Optional<i32> value = parts.size() == 2 ? number<i32>(parts[1]) : NONE;
            // A nonzero size means an earlier size line, so a file cannot declare both a 1D and a
            // 3D table. At least 2 entries are needed to interpolate between neighbours, and the
            // upper limit is checked before the size is ever cubed.
            if (size != 0 || !value || *value < 2 || *value > (threeD ? MAX_SIZE_3D : MAX_SIZE_1D)) {
                return lineError(i, u"has an invalid or repeated size.");
            }
            size = *value;
            is3d = threeD;
            continue;
        }
        if (keyword == "LUT_3D_INPUT_RANGE") {
            // The older writers' form of one domain shared by the three channels.
            const Optional<f32> low = parts.size() == 3 ? number<f32>(parts[1]) : NONE;
            const Optional<f32> high = parts.size() == 3 ? number<f32>(parts[2]) : NONE;
            if (!low || !high) {
                return lineError(i, u"has an invalid input range.");
            }
            domainMin = Rgb(*low, *low, *low);
            domainMax = Rgb(*high, *high, *high);
            continue;
        }
        if (keyword == "DOMAIN_MIN" || keyword == "DOMAIN_MAX") {
            // The line begins with its keyword, so cutting that many characters leaves just the
            // numbers.
            const Optional<StaticArray<f32, 3>> value = triple<f32>(line.substr(keyword.size()));
            if (!value) {
                return lineError(i, u"has an invalid domain.");
            }
            (keyword == "DOMAIN_MIN" ? domainMin : domainMax) = Rgb((*value)[0], (*value)[1], (*value)[2]);
            continue;
        }
        // Whatever is not a known keyword has to be an entry, so an unknown keyword ends the parse
        // with an error.
        const Optional<StaticArray<f32, 3>> value = triple<f32>(line);
        if (!value) {
            return lineError(i, u"is neither a keyword nor three numbers.");
        }
        if (size == 0) {
            return lineError(i, u"holds table data before the table size.");
        }
        table.push(Rgb((*value)[0], (*value)[1], (*value)[2]));
        // Stopping at the first surplus entry names the offending line and keeps the table from
        // growing past its declared size.
        if (table.size() > (is3d ? size * size * size : size)) {
            return lineError(i, u"is beyond the end of the table.");
        }
    }
    if (size == 0) {
        return Unexpected(String(u"The LUT file has no LUT_1D_SIZE or LUT_3D_SIZE line."));
    }
    // A 3D table has an entry for each combination of the three axes: size 33 needs 35937. Surplus
    // entries were refused in the loop, so only a table that is too short fails here.
    const i32 expected = is3d ? size * size * size : size;
    if (table.size() != expected) {
        return Unexpected(u"The LUT file holds " + String::fromInt(table.size()) + u" entries instead of " +
                          String::fromInt(expected) + u".");
    }
    for (i32 c = 0; c < 3; ++c) {
        // Strict order in each channel keeps the divisor in map above zero.
        if (!(domainMin[c] < domainMax[c])) {
            return Unexpected(String(u"The LUT file's domain is empty."));
        }
    }
    return Lut(size, is3d, std::move(table), domainMin, domainMax);
}

Expected<Lut> Lut::parse3dl(const std::string_view text) {
    const Stack<std::string_view> lines = contentLines(text);
    i32 first = 0;
    // Zero stands for no mesh line seen; a valid mesh line gives at least 1.
    f32 outputMax = 0.f;
    // Optional header lines of some writers: "3DMESH" and "Mesh <input bits> <output bits>".
    while (first < lines.size() && (lines[first] == "3DMESH" || lines[first].starts_with("Mesh"))) {
        const Stack<std::string_view> parts = words(lines[first]);
        if (parts[0] == "Mesh") {
            const Optional<i32> bits = parts.size() == 3 ? number<i32>(parts[2]) : NONE;
            if (!bits || *bits < 1 || *bits > 31) {
                return lineError(first, u"has an invalid mesh line.");
            }
            // The largest whole number of that many bits: 10 bits give 1023. The shift is done in
            // 64 bits because 31 bits would overflow a 32-bit one.
            outputMax = f32((i64(1) << *bits) - 1);
        }
        ++first;
    }
    // Guards the access to the positions line, for files that are empty or hold only headers.
    if (first >= lines.size()) {
        return Unexpected(String(u"The LUT file is empty."));
    }
    // The first line lists the input positions of one axis; their count is the table size.
    const Stack<std::string_view> positions = words(lines[first]);
    const i32 size = positions.size();
    if (size < 2 || size > MAX_SIZE_3D) {
        return lineError(first, u"does not list between 2 and 256 input positions.");
    }
    // The positions serve as a count and a plausibility check; their values are not kept.
    Optional<i64> previous;
    for (const std::string_view word : positions) {
        const Optional<i64> position = number<i64>(word);
        if (!position || (previous && *position <= *previous)) {
            return lineError(first, u"does not list increasing whole input positions.");
        }
        previous = position;
    }
    const i32 expected = size * size * size;
    // Checked before any entry is read: the reordering loop below indexes values up to expected -
    // 1. The headers and the positions line are not entries, hence first + 1 lines are taken off.
    if (lines.size() - first - 1 != expected) {
        return Unexpected(u"The LUT file holds " + String::fromInt(lines.size() - first - 1) + u" entries instead of " +
                          String::fromInt(expected) + u".");
    }
    Stack<StaticArray<i64, 3>> values;
    i64 largest = 0;
    for (i32 i = first + 1; i < lines.size(); ++i) {
        const Optional<StaticArray<i64, 3>> value = triple<i64>(lines[i]);
        if (!value || (*value)[0] < 0 || (*value)[1] < 0 || (*value)[2] < 0) {
            return lineError(i, u"is not three non-negative whole numbers.");
        }
        // The largest value of the whole file is needed before anything can be scaled, so the
        // entries are collected first and converted afterwards.
        largest = std::max({largest, (*value)[0], (*value)[1], (*value)[2]});
        values.push(*value);
    }
    if (outputMax == 0.f) {
        // Without a mesh line the bit depth is the smallest usual one that holds every value.
        if (largest > 65535) {
            return Unexpected(String(u"The LUT file holds values beyond 16 bits and no mesh line that allows them."));
        }
        // A largest value of 1000 selects 1023, 4000 selects 4095 and 4096 already selects 65535.
        outputMax = largest <= 1023 ? 1023.f : largest <= 4095 ? 4095.f : 65535.f;
    } else if (f32(largest) > outputMax) {
        return Unexpected(String(u"The LUT file holds values beyond the bit depth of its mesh line."));
    }
    // Entries run with blue fastest; the table keeps red fastest.
    Stack<Rgb> table;
    // Sized up front because the loop fills the entries out of order.
    table.resize(expected);
    for (i32 r = 0; r < size; ++r) {
        for (i32 g = 0; g < size; ++g) {
            for (i32 b = 0; b < size; ++b) {
                const StaticArray<i64, 3>& v = values[(r * size + g) * size + b];
                // With size 2, the file's second entry (r = 0, g = 0, b = 1) has index 1 and lands
                // at index 4 of the table.
                table[(b * size + g) * size + r] =
                    Rgb(f32(v[0]) / outputMax, f32(v[1]) / outputMax, f32(v[2]) / outputMax);
            }
        }
    }
    return Lut(size, true, std::move(table), Rgb(0.f), Rgb(1.f, 1.f, 1.f));
}

// Finds the cell around the colour on each axis, then blends its corners. Input outside the domain
// takes the value at the nearest edge.
Rgb Lut::map(const Rgb& color) const {
    StaticArray<f32, 3> position{};
    StaticArray<i32, 3> lower{};
    StaticArray<f32, 3> weight{};
    for (i32 c = 0; c < 3; ++c) {
        f32 t = (color[c] - mDomainMin[c]) / (mDomainMax[c] - mDomainMin[c]);
        // NaN passes through clamp unchanged, and converting it to an integer below would be
        // undefined, so it is sent to the start of the domain.
        t = std::isnan(t) ? 0.f : std::clamp(t, 0.f, 1.f);
        position[c] = t * f32(mSize - 1);
        // Capped at the last but one entry so that lower + 1 always exists. At the top of a
        // 33-entry axis the position is 32, lower is 31 and the weight is 1, which yields the last
        // entry.
        lower[c] = std::min(i32(position[c]), mSize - 2);
        weight[c] = position[c] - f32(lower[c]);
    }
    Rgb result;
    if (!mIs3d) {
        for (i32 c = 0; c < 3; ++c) {
            // A 1D table is three independent curves: each channel is looked up at its own
            // position and reads only its own component.
            result[c] = lerp(mTable[lower[c]][c], mTable[lower[c] + 1][c], weight[c]);
        }
    } else {
        // Trilinear interpolation over the 8 corners of the cell: four blends along red, two along
        // green and one along blue.
        const i32 r = lower[0], g = lower[1], b = lower[2];
        const auto alongRed = [&](const i32 gg, const i32 bb) {
            return lerp(entry(r, gg, bb), entry(r + 1, gg, bb), weight[0]);
        };
        const Rgb near = lerp(alongRed(g, b), alongRed(g + 1, b), weight[1]);
        const Rgb far = lerp(alongRed(g, b + 1), alongRed(g + 1, b + 1), weight[1]);
        result = lerp(near, far, weight[2]);
    }
    // Alpha is not part of the table and is carried over from the input.
    result.a = color.a;
    return result;
}

} // namespace Tulmar
