/*
 * Reads and writes the small part of XML that the layout files use. Parsing converts the UTF-8
 * text to wide characters and runs a recursive-descent parser over it, whose one cursor only moves
 * forward. A failure at any depth is passed up and ends in an empty result, never a partial tree.
 * Writing walks the tree recursively and escapes attribute values so that the parser's decoding
 * gives them back. Comments and text between tags are not in the tree, so they are lost when a
 * file is read and written again.
 */
#include "CuiXml.h"

#include "maxsdk/SceneText.h"

#include <cwctype>

namespace MaxStandIn::Detail {
namespace {

class Parser {
public:
    explicit Parser(std::wstring text)
        : mText(std::move(text)) {}

    std::optional<XmlElement> document() {
        skipMisc();
        XmlElement root;
        if (!element(root, 1)) {
            return std::nullopt;
        }
        skipMisc();
        // Only white space, comments and the like may follow the root, so a text with two roots,
        // or with stray characters at the end, is refused.
        return mAt == mText.size() ? std::optional<XmlElement>(std::move(root)) : std::nullopt;
    }

private:
    // The comparison stops at the end of the text, so a token cut off there is a mismatch and not
    // a read beyond it.
    bool starts(const wchar_t* s) const { return mText.compare(mAt, std::wcslen(s), s) == 0; }
    void skipSpace() {
        while (mAt < mText.size() && std::iswspace(wint_t(mText[mAt]))) {
            ++mAt;
        }
    }
    /// Skips to just after `end`; false when it never comes.
    bool skipPast(const wchar_t* end) {
        const size_t found = mText.find(end, mAt);
        if (found == std::wstring::npos) {
            return false;
        }
        mAt = found + std::wcslen(end);
        return true;
    }
    /// White space, comments, processing instructions and the document type.
    void skipMisc() {
        for (;;) {
            skipSpace();
            // This test must precede the general one for "<!", which a comment also matches;
            // otherwise the comment would end at the first ">" inside it.
            if (starts(L"<!--")) {
                // An unterminated comment leaves the cursor on it, and document then fails: before
                // the root no element name can be read there, and after it the end of the text is
                // not reached.
                if (!skipPast(L"-->")) {
                    return;
                }
            } else if (starts(L"<?")) {
                if (!skipPast(L"?>")) {
                    return;
                }
            } else if (starts(L"<!")) {
                if (!skipPast(L">")) {
                    return;
                }
            } else {
                return;
            }
        }
    }
    // Gives an empty string and leaves the cursor in place when no name character stands there;
    // the callers take that as an error.
    std::wstring name() {
        const size_t start = mAt;
        while (mAt < mText.size() && (std::iswalnum(wint_t(mText[mAt])) || std::wcschr(L"_-.:", mText[mAt]))) {
            ++mAt;
        }
        return mText.substr(start, mAt - start);
    }
    // Works in a single pass and does not look at decoded characters again, so an escaped
    // ampersand followed by "lt;" stays as those four characters. An unknown or unfinished entity
    // fails the whole document.
    static std::optional<std::wstring> decode(const std::wstring& raw) {
        std::wstring out;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != L'&') {
                out += raw[i];
                continue;
            }
            const size_t end = raw.find(L';', i);
            if (end == std::wstring::npos) {
                return std::nullopt;
            }
            const std::wstring entity = raw.substr(i + 1, end - i - 1);
            if (entity == L"amp") {
                out += L'&';
            } else if (entity == L"lt") {
                out += L'<';
            } else if (entity == L"gt") {
                out += L'>';
            } else if (entity == L"quot") {
                out += L'"';
            } else if (entity == L"apos") {
                out += L'\'';
            } else if (entity.size() > 1 && entity[0] == L'#') {
                // Base 16 follows "#x" and base 10 a plain "#": "#x41" is read from its third
                // character and "#65" from its second, and both give "A". Without digits stoul
                // throws.
                const bool hex = entity[1] == L'x';
                try {
                    out += wchar_t(std::stoul(entity.substr(hex ? 2 : 1), nullptr, hex ? 16 : 10));
                } catch (...) {
                    return std::nullopt;
                }
            } else {
                return std::nullopt;
            }
            // Moves to the semicolon, which the loop's own increment then steps over.
            i = end;
        }
        return out;
    }
    /// Nesting deeper than this is taken as a damaged (or hostile) file rather than risking the stack.
    static constexpr int MAX_DEPTH = 256;

    // Expects the cursor on "<" and on success leaves it just after the element. On failure the
    // cursor and out are left half-way, so callers must give up the whole parse. The root has
    // depth 1, so 256 nested levels pass and the next one fails.
    bool element(XmlElement& out, const int depth) {
        if (depth > MAX_DEPTH || !starts(L"<")) {
            return false;
        }
        ++mAt;
        out.name = name();
        if (out.name.empty()) {
            return false;
        }
        for (;;) {
            skipSpace();
            if (starts(L"/>")) {
                mAt += 2;
                return true;
            }
            if (starts(L">")) {
                ++mAt;
                break;
            }
            std::wstring key = name();
            skipSpace();
            if (key.empty() || !starts(L"=")) {
                return false;
            }
            ++mAt;
            skipSpace();
            if (mAt >= mText.size() || (mText[mAt] != L'"' && mText[mAt] != L'\'')) {
                return false;
            }
            // The value ends at the same kind of quote that opened it, so a value in double quotes
            // may hold single ones.
            const wchar_t quote = mText[mAt++];
            const size_t end = mText.find(quote, mAt);
            if (end == std::wstring::npos) {
                return false;
            }
            auto value = decode(mText.substr(mAt, end - mAt));
            if (!value) {
                return false;
            }
            out.attributes.emplace_back(std::move(key), std::move(*value));
            mAt = end + 1;
        }
        // Content: child elements, comments and text (dropped) up to the end tag.
        for (;;) {
            // Text before the next tag is passed over without decoding, so a bare ampersand there
            // does not fail the parse.
            const size_t next = mText.find(L'<', mAt);
            if (next == std::wstring::npos) {
                return false;
            }
            mAt = next;
            // End tags, comments and CDATA must be recognised before the child case, because
            // element finds no name after "</" or "<!" and would fail.
            if (starts(L"</")) {
                mAt += 2;
                const std::wstring closing = name();
                skipSpace();
                if (closing != out.name || !starts(L">")) {
                    return false;
                }
                ++mAt;
                return true;
            }
            if (starts(L"<!--")) {
                if (!skipPast(L"-->")) {
                    return false;
                }
                continue;
            }
            if (starts(L"<![CDATA[")) {
                if (!skipPast(L"]]>")) {
                    return false;
                }
                continue;
            }
            XmlElement childElement;
            if (!element(childElement, depth + 1)) {
                return false;
            }
            out.children.push_back(std::move(childElement));
        }
    }

    std::wstring mText;
    size_t mAt = 0;
};

// Builds a new string, so the ampersands it adds are not escaped again. Apostrophes can stay as
// they are because write encloses values in double quotes.
std::wstring escape(const std::wstring& text) {
    std::wstring out;
    for (const wchar_t c : text) {
        switch (c) {
        case L'&':
            out += L"&amp;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L'"':
            out += L"&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Only attribute values are escaped; element names and attribute keys go out unchanged, so they
// must already be valid names.
void write(const XmlElement& e, const int depth, std::wstring& out) {
    out += std::wstring(size_t(depth) * 2, L' ') + L"<" + e.name;
    for (const auto& [key, value] : e.attributes) {
        out += L" " + key + L"=\"" + escape(value) + L"\"";
    }
    if (e.children.empty()) {
        out += L"/>\n";
        return;
    }
    out += L">\n";
    for (const XmlElement& c : e.children) {
        write(c, depth + 1, out);
    }
    out += std::wstring(size_t(depth) * 2, L' ') + L"</" + e.name + L">\n";
}

} // namespace

// The parser keeps repeated attributes, and the first one wins here. The pointer is good only
// while this element lives and its attributes are unchanged.
const std::wstring* XmlElement::attribute(const std::wstring& key) const {
    for (const auto& [k, v] : attributes) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

const XmlElement* XmlElement::child(const std::wstring& childName) const {
    for (const XmlElement& c : children) {
        if (c.name == childName) {
            return &c;
        }
    }
    return nullptr;
}

std::optional<XmlElement> parseXml(const std::string& utf8) {
    std::string text = utf8;
    // A leading byte-order mark is removed, since it would otherwise stand before the first tag
    // and make document refuse the text.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return Parser(MaxStandIn::fromUtf8(text)).document();
}

std::string writeXml(const XmlElement& root) {
    std::wstring out = L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    write(root, 0, out);
    return MaxStandIn::toUtf8(out);
}

} // namespace MaxStandIn::Detail
