/*
 * Reads three-dimensional colour tables from .cube and .3dl text and looks colours up in them.
 * load picks the parser by extension; both parsers split the text into rows of words, check it and
 * return either a complete table or a message. Whatever the file's order, the table is stored with
 * red varying fastest and holds size cubed entries, with at least two per axis. map depends on
 * that and on a domain that is not empty.
 */
#include "vantor/post/Lut.h"

#include "tulmar/io/Files.h"

#include <charconv>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

// Limits a table to 256^3 = 16,777,216 entries, so the index arithmetic in map and parse3dl stays
// within 32 bits.
constexpr i32 MAX_SIZE = 256;

/// The whitespace-separated words of one line.
Stack<std::string_view> words(std::string_view line) {
    // The words are views into the caller's text, which has to outlive them.
    Stack<std::string_view> result;
    std::size_t position = 0;
    while (position < line.size()) {
        // Treating '\r' as a blank lets files with Windows line ends parse the same way.
        const std::size_t start = line.find_first_not_of(" \t\r", position);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        result.push(line.substr(start, end - start));
        position = end;
    }
    return result;
}

/// The lines of `text` without '#' comments, each split into words; blank lines are left out.
Stack<Stack<std::string_view>> rows(const std::string& text) {
    Stack<Stack<std::string_view>> result;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        // The last line may lack a newline; `end` is then the full size, and the bound keeps the
        // step from running past the text.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        line = line.substr(0, std::min(line.find('#'), line.size()));
        Stack<std::string_view> parts = words(line);
        if (!parts.empty()) {
            result.push(std::move(parts));
        }
    }
    return result;
}

// The whole word has to be consumed: "12a" is refused, and so is "1.5" when T is an integer.
// Infinities and NaN parse as floats but are refused too, so they never enter a table.
template <typename T> Optional<T> number(const std::string_view word) {
    T value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) {
        return NONE;
    }
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) {
            return NONE;
        }
    }
    return value;
}

/// Three numbers of type T from `parts`, starting at `first`.
template <typename T> Optional<Rgb> triple(const Stack<std::string_view>& parts, const i32 first) {
    // The count must match exactly, so extra words on a line are an error. `first` is 1 for lines
    // that begin with a keyword.
    if (parts.size() != first + 3) {
        return NONE;
    }
    Rgb result;
    for (i32 c = 0; c < 3; ++c) {
        const Optional<T> value = number<T>(parts[first + c]);
        if (!value) {
            return NONE;
        }
        result[c] = f32(*value);
    }
    return result;
}

Unexpected<String> failure(const char* what) {
    return Unexpected(String::fromAscii(what));
}

} // namespace

Expected<Lut3d> Lut3d::load(const Io::Path& path) {
    const Expected<std::string> bytes = Io::readWholeFile(path);
    if (!bytes) {
        return Unexpected(bytes.error());
    }
    const String extension = path.extension().toLower();
    if (extension == u"cube") {
        return parseCube(*bytes);
    }
    if (extension == u"3dl") {
        return parse3dl(*bytes);
    }
    return failure("The LUT file is neither a .cube nor a .3dl file.");
}

Expected<Lut3d> Lut3d::parseCube(const std::string& text) {
    Lut3d lut;
    for (const Stack<std::string_view>& parts : rows(text)) {
        // rows() leaves out blank lines, so there is always a first word.
        const std::string_view keyword = parts[0];
        if (keyword == "TITLE") {
            continue;
        }
        if (keyword == "LUT_1D_SIZE") {
            return failure("The LUT file holds a one-dimensional table, which is not supported.");
        }
        if (keyword == "LUT_3D_SIZE") {
            const Optional<i32> size = parts.size() == 2 ? number<i32>(parts[1]) : NONE;
            // map interpolates between two entries per axis, so a size of 1 is refused. A size
            // already set means a second such line, which would contradict rows read so far.
            if (!size || *size < 2 || *size > MAX_SIZE || lut.mSize != 0) {
                return failure("The LUT file has an invalid LUT_3D_SIZE line.");
            }
            lut.mSize = *size;
            continue;
        }
        if (keyword == "DOMAIN_MIN" || keyword == "DOMAIN_MAX") {
            const Optional<Rgb> bound = triple<f32>(parts, 1);
            if (!bound) {
                return failure("The LUT file has an invalid DOMAIN_MIN or DOMAIN_MAX line.");
            }
            (keyword == "DOMAIN_MIN" ? lut.mDomainMin : lut.mDomainMax) = *bound;
            continue;
        }
        if (keyword == "LUT_3D_INPUT_RANGE") {
            const Optional<f32> low = parts.size() == 3 ? number<f32>(parts[1]) : NONE;
            const Optional<f32> high = parts.size() == 3 ? number<f32>(parts[2]) : NONE;
            if (!low || !high) {
                return failure("The LUT file has an invalid LUT_3D_INPUT_RANGE line.");
            }
            lut.mDomainMin = Rgb(*low, *low, *low);
            lut.mDomainMax = Rgb(*high, *high, *high);
            continue;
        }
        const Optional<Rgb> value = triple<f32>(parts, 0);
        if (!value || lut.mSize == 0) {
            return failure("The LUT file has a line that is neither a keyword nor a row of three numbers after "
                           "LUT_3D_SIZE.");
        }
        // Checked before the push, so surplus rows cannot grow the table. The product is taken in
        // 64 bits.
        if (lut.mTable.size() == i64(lut.mSize) * lut.mSize * lut.mSize) {
            return failure("The LUT file holds more rows than its LUT_3D_SIZE says.");
        }
        // The file lists red fastest, which is the stored order, so rows are appended as they
        // come.
        lut.mTable.push(*value);
    }
    if (lut.mSize == 0 || lut.mTable.size() != i64(lut.mSize) * lut.mSize * lut.mSize) {
        return failure("The LUT file holds fewer rows than its LUT_3D_SIZE says.");
    }
    for (i32 c = 0; c < 3; ++c) {
        // map divides by the difference of the two bounds, so they have to be strictly ordered on
        // each channel.
        if (!(lut.mDomainMin[c] < lut.mDomainMax[c])) {
            return failure("The LUT file's DOMAIN_MIN is not below its DOMAIN_MAX.");
        }
    }
    return lut;
}

Expected<Lut3d> Lut3d::parse3dl(const std::string& text) {
    const Stack<Stack<std::string_view>> lines = rows(text);
    if (lines.empty() || lines[0].size() < 2 || lines[0].size() > MAX_SIZE) {
        return failure("The LUT file does not start with its input positions.");
    }
    Lut3d lut;
    // The number of positions gives the grid size: 17 positions mean 17^3 = 4913 rows must follow.
    lut.mSize = i32(lines[0].size());
    Optional<i32> previous;
    for (const std::string_view word : lines[0]) {
        const Optional<i32> position = number<i32>(word);
        if (!position || (previous && *position <= *previous)) {
            return failure("The LUT file's input positions are not increasing integers.");
        }
        previous = position;
    }
    const i64 count = i64(lut.mSize) * lut.mSize * lut.mSize;
    if (i64(lines.size()) - 1 != count) {
        return failure("The LUT file does not hold one row for every combination of its input positions.");
    }
    // Read with blue fastest, stored with red fastest.
    Stack<Rgb> values;
    f32 largest = 0.f;
    for (i64 i = 1; i <= count; ++i) {
        const Optional<Rgb> value = triple<i32>(lines[i], 0);
        if (!value || value->minComponent() < 0.f) {
            return failure("The LUT file has a row that is not three non-negative integers.");
        }
        largest = std::max(largest, value->maxComponent());
        values.push(*value);
    }
    // The depth is inferred from the largest value in the file: up to 1023 divides by 1023, 1024
    // to 4095 by 4095, and anything larger by 65535. A table that peaks at 1000 therefore ends at
    // about 0.98 and is not stretched to 1.
    const f32 scale = largest <= 1023.f ? 1023.f : largest <= 4095.f ? 4095.f : 65535.f;
    if (largest > scale) {
        return failure("The LUT file holds values beyond 16 bits.");
    }
    const i32 n = lut.mSize;
    lut.mTable.resize(count);
    for (i32 r = 0; r < n; ++r) {
        for (i32 g = 0; g < n; ++g) {
            for (i32 b = 0; b < n; ++b) {
                // For n = 2, red 1 with green and blue 0 is read from index 4 and stored at index
                // 1.
                lut.mTable[(b * n + g) * n + r] = values[(r * n + g) * n + b] / scale;
            }
        }
    }
    return lut;
}

Rgb Lut3d::map(const Rgb& input) const {
    i32 base[3];
    f32 fraction[3];
    for (i32 c = 0; c < 3; ++c) {
        const f32 t = (input[c] - mDomainMin[c]) / (mDomainMax[c] - mDomainMin[c]);
        // NaN reads as the domain's lower end.
        const f32 scaled = std::isnan(t) ? 0.f : std::clamp(t, 0.f, 1.f) * f32(mSize - 1);
        // The base stops one short of the last entry so that an upper neighbour exists. With size
        // 17 the top of the domain scales to 16, giving base 15 and fraction 1.
        base[c] = std::min(i32(scaled), mSize - 2);
        fraction[c] = scaled - f32(base[c]);
    }
    Rgb result;
    // Blends the eight entries around the input. Bit c of `corner` selects the upper neighbour on
    // channel c, so corner 5 is upper in red and blue; the eight weights add up to 1.
    for (i32 corner = 0; corner < 8; ++corner) {
        f32 weight = 1.f;
        i32 index[3];
        for (i32 c = 0; c < 3; ++c) {
            const bool upper = (corner >> c) & 1;
            index[c] = base[c] + (upper ? 1 : 0);
            weight *= upper ? fraction[c] : 1.f - fraction[c];
        }
        result += entry(index[0], index[1], index[2]) * weight;
    }
    // The sum ran over whole entries, so the input's alpha is put back here.
    result.a = input.a;
    return result;
}

} // namespace Tulmar::Vantor
