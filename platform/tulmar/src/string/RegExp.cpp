#include "tulmar/string/RegExp.h"

#include "tulmar/core/Exception.h"

namespace Tulmar {

namespace {

/// The UTF-16 length of the first `count` characters of `wide`.
i32 utf16Length(const std::wstring& wide, const size_t count) {
    i32 units = 0;
    for (size_t i = 0; i < count; ++i) {
        units += wide[i] > 0xFFFF ? 2 : 1;
    }
    return units;
}

} // namespace

RegExp::RegExp(const String& pattern, const i32 flags)
    : mPattern(pattern) {
    auto syntax = std::regex_constants::ECMAScript;
    if (flags & CASE_INSENSITIVE) {
        syntax |= std::regex_constants::icase;
    }
    try {
        mRegex = std::wregex(pattern.toWide(), syntax);
    } catch (const std::regex_error& e) {
        throw Exception(String(u"Invalid regular expression \"") + pattern + String(u"\": ") +
                        String::fromUtf8(e.what()));
    }
}

Optional<RegExpMatch> RegExp::search(const String& text) const {
    // The expression works on whole characters, so the text is matched in its wide form and
    // positions are turned back into UTF-16 units.
    const std::wstring wide = text.toWide();
    std::wsmatch found;
    if (!std::regex_search(wide, found, mRegex)) {
        return NONE;
    }
    RegExpMatch match;
    const size_t begin = size_t(found.position(0));
    match.position = utf16Length(wide, begin);
    match.length = utf16Length(wide, begin + size_t(found.length(0))) - match.position;
    for (const auto& group : found) {
        match.groups.push(String(group.str()));
    }
    return match;
}

bool RegExp::fullMatch(const String& text) const {
    return std::regex_match(text.toWide(), mRegex);
}

} // namespace Tulmar
