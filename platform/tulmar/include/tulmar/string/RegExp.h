#pragma once

#include "tulmar/core/String.h"

#include <regex>

namespace Tulmar {

/// Where a search matched: positions and lengths in UTF-16 units of the searched text.
struct RegExpMatch {
    i32 position = 0;
    i32 length = 0;
    /// The whole match first, then each capture group (empty when the group took no part).
    Stack<String> groups;
};

/// An ECMAScript regular expression (lookahead included) over text.
class RegExp {
public:
    enum Flags : i32 {
        CASE_SENSITIVE = 0,
        /// Letters match regardless of case.
        CASE_INSENSITIVE = 1,
    };

    /// Throws Tulmar::Exception naming the pattern when it is not a valid expression.
    explicit RegExp(const String& pattern, i32 flags = CASE_SENSITIVE);

    /// The first match anywhere in `text`, if any.
    Optional<RegExpMatch> search(const String& text) const;
    /// Whether the whole of `text` matches.
    bool fullMatch(const String& text) const;

    const String& pattern() const { return mPattern; }

private:
    String mPattern;
    std::wregex mRegex;
};

} // namespace Tulmar
