#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/Types.h"

#include <compare>
#include <iosfwd>
#include <string>
#include <string_view>

namespace Tulmar {

/// Text as UTF-16 code units. Wide (`wchar_t`, 32-bit on Linux) and UTF-8 text is
/// converted at the boundary; a lone surrogate survives in a String and is reported
/// as unencodable when the text is turned into UTF-8 or wide form.
class String {
public:
    /// How `split` treats empty parts.
    enum class SplitMode { KEEP_EMPTY = 0, SKIP_EMPTY = 1 };

    String() = default;
    String(const char16_t* units);
    String(std::u16string units);
    String(std::u16string_view units);
    String(const wchar_t* wide);
    String(const std::wstring& wide);
    String(i32 count, char16_t unit);

    static String fromAscii(std::string_view ascii);
    /// Invalid UTF-8 sequences become U+FFFD.
    static String fromUtf8(std::string_view utf8);
    /// Fails on invalid UTF-8 instead of replacing it.
    static Expected<String> fromUtf8Strict(std::string_view utf8);

    /// Fails with a sentence when the text holds a lone surrogate.
    Expected<std::string> toUtf8() const;
    /// As toUtf8, with U+FFFD in place of lone surrogates (for logs and messages).
    std::string asUtf8() const;
    /// UTF-32 wide text; a lone surrogate becomes U+FFFD.
    std::wstring toWide() const;
    /// Every unit above 127 becomes '_'.
    std::string toAscii() const;

    i32 size() const { return i32(mUnits.size()); }
    bool isEmpty() const { return mUnits.empty(); }
    const char16_t* data() const { return mUnits.c_str(); }
    const std::u16string& units() const { return mUnits; }
    char16_t operator[](const i32 index) const { return mUnits[size_t(index)]; }

    String& operator+=(const String& other);
    String& operator+=(char16_t unit);
    friend String operator+(String a, const String& b) { return a += b; }

    friend bool operator==(const String& a, const String& b) { return a.mUnits == b.mUnits; }
    friend std::strong_ordering operator<=>(const String& a, const String& b) { return a.mUnits <=> b.mUnits; }
    /// Case-insensitive order (simple case folding of ASCII and Latin-1/Cyrillic letters).
    static bool lessCi(const String& a, const String& b);
    bool equalsCi(const String& other) const;

    /// Index of the first occurrence at or after `from`, or -1.
    i32 find(const String& needle, i32 from = 0) const;
    i32 findLast(const String& needle) const;
    bool contains(const String& needle) const { return find(needle) >= 0; }
    bool startsWith(const String& prefix) const;
    bool endsWith(const String& suffix) const;
    /// Up to `count` units from `from` (count < 0: to the end).
    String substring(i32 from, i32 count = -1) const;

    String trim() const;
    String toLower() const;
    String toUpper() const;
    String replaceAll(const String& from, const String& to) const;
    Stack<String> split(const String& separator, SplitMode mode = SplitMode::KEEP_EMPTY) const;
    static String join(const Stack<String>& parts, const String& separator);
    /// Letters, digits and '_' kept; every other unit becomes '_'; a leading digit gets a '_' prefix.
    String toIdentifier() const;
    /// The text in double quotes.
    String quoted() const;

    static String fromInt(i64 value);
    static String fromUInt(u64 value);
    /// Shortest text that reads back to the same float.
    static String fromFloat(f32 value);
    static String fromDouble(f64 value);
    /// Fixed notation with `decimals` digits after the point.
    static String fromDouble(f64 value, i32 decimals);
    /// The whole (trimmed) text must be a number in range.
    Optional<i64> toInt() const;
    Optional<u64> toUInt() const;
    Optional<f64> toDouble() const;
    Optional<f32> toFloat() const;

private:
    std::u16string mUnits;
};

/// Wide stream I/O of a String (through its wide form).
std::wostream& operator<<(std::wostream& stream, const String& text);
/// Reads one white-space separated word.
std::wistream& operator>>(std::wistream& stream, String& text);
/// For test output and logs: the UTF-8 form.
std::ostream& operator<<(std::ostream& stream, const String& text);

} // namespace Tulmar

template <> struct std::hash<Tulmar::String> {
    size_t operator()(const Tulmar::String& text) const noexcept { return std::hash<std::u16string>()(text.units()); }
};
