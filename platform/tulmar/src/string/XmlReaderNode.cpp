/*
 * Parses an XML document into a tree of XmlReaderNode and looks up attributes and children by
 * name. The parser makes one forward pass: parseDocument skips what precedes the root, then
 * parseElement and parseContent call each other once per nesting level, all advancing the shared
 * mPosition. A syntax error is thrown as Failure from any depth and turned into an Unexpected in
 * parseDocument. The node returned on success is a nameless holder whose single child is the root
 * element.
 */
#include "tulmar/string/XmlReaderNode.h"

namespace Tulmar {

namespace Detail {

/// A recursive-descent reader of the XML subset that documents exchanged here use:
/// elements, attributes, text, CDATA, comments and processing instructions.
class XmlParser {
public:
    explicit XmlParser(const String& document)
        : mText(document.units()) {}

    Expected<XmlReaderNode> parseDocument() {
        try {
            XmlReaderNode document;
            // A byte order mark is accepted only as the very first unit.
            if (peek() == 0xFEFF) {
                ++mPosition;
            }
            skipMisc();
            // Without a document type no entities can be declared, so parseReference gets by with
            // the five predefined ones and numeric references.
            if (startsWith(u"<!DOCTYPE")) {
                fail(u"document type declarations are not supported");
            }
            if (peek() != u'<') {
                fail(atEnd() ? u"the document has no root element" : u"text before the root element");
            }
            document.mChildren.push(parseElement(1));
            // Comments, processing instructions and white space may also follow the root; a second
            // element or stray text may not.
            skipMisc();
            if (!atEnd()) {
                fail(u"content after the root element");
            }
            return document;
        } catch (const Failure& failure) {
            return Unexpected(failure.message);
        }
    }

private:
    /// Nesting deeper than this is taken as a damaged (or hostile) document rather than
    /// risking the reader's stack.
    static constexpr i32 MAX_DEPTH = 256;

    // Carries the finished message up through the recursion; parseDocument catches it.
    struct Failure {
        String message;
    };

    bool atEnd() const { return mPosition >= mText.size(); }
    // The 0 at the end matches none of the units tested for, so callers can look ahead without a
    // bounds check. The text could hold a real 0 as well, so only atEnd tells that the end is
    // reached.
    char16_t peek() const { return atEnd() ? char16_t(0) : mText[mPosition]; }
    bool startsWith(const std::u16string_view prefix) const {
        // `substr` shortens the piece near the end of the text, which then simply compares
        // unequal. It would throw if mPosition were beyond the size, so the position must never be
        // moved past the end.
        return std::u16string_view(mText).substr(mPosition, prefix.size()) == prefix;
    }

    [[noreturn]] void fail(const std::u16string_view reason) const {
        i64 line = 1;
        i64 column = 1;
        for (size_t i = 0; i < mPosition && i < mText.size(); ++i) {
            if (mText[i] == u'\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw Failure{String(u"XML error at line ") + String::fromInt(line) + String(u", column ") +
                      String::fromInt(column) + String(u": ") + String(std::u16string(reason)) + String(u".")};
    }

    void expect(const std::u16string_view token, const std::u16string_view reason) {
        if (!startsWith(token)) {
            fail(reason);
        }
        mPosition += token.size();
    }

    static bool isSpace(const char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r'; }

    // Every unit from 0x80 up is accepted without a closer look, which also lets both halves of a
    // surrogate pair through.
    static bool isNameStart(const char16_t unit) {
        return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || unit == u'_' || unit == u':' ||
               unit >= 0x80;
    }

    static bool isNameUnit(const char16_t unit) {
        return isNameStart(unit) || (unit >= u'0' && unit <= u'9') || unit == u'-' || unit == u'.';
    }

    void skipSpace() {
        while (!atEnd() && isSpace(peek())) {
            ++mPosition;
        }
    }

    /// Skips up to and including `terminator`.
    void skipPast(const std::u16string_view terminator, const std::u16string_view reason) {
        const size_t end = mText.find(terminator, mPosition);
        if (end == std::u16string::npos) {
            // mPosition has not moved yet, so the error points at the opening of the unterminated
            // part.
            fail(reason);
        }
        mPosition = end + terminator.size();
    }

    /// White space, comments and processing instructions (the XML declaration among them).
    void skipMisc() {
        while (true) {
            skipSpace();
            if (startsWith(u"<!--")) {
                skipPast(u"-->", u"unterminated comment");
            } else if (startsWith(u"<?")) {
                skipPast(u"?>", u"unterminated processing instruction");
            } else {
                return;
            }
        }
    }

    String parseName() {
        if (!isNameStart(peek())) {
            fail(u"expected a name");
        }
        const size_t begin = mPosition;
        while (!atEnd() && isNameUnit(peek())) {
            ++mPosition;
        }
        return String(std::u16string_view(mText).substr(begin, mPosition - begin));
    }

    void appendCodePoint(std::u16string& out, const u32 codePoint) {
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        if (codePoint == 0 || surrogate || codePoint > 0x10FFFF) {
            fail(u"character reference to an invalid character");
        }
        if (codePoint < 0x10000) {
            out += char16_t(codePoint);
        } else {
            // Above 0xFFFF a surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, whose upper
            // bits give 0xD83D and lower ten bits 0xDE00.
            out += char16_t(0xD800 + ((codePoint - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
    }

    /// Expands the reference that starts at '&'.
    void parseReference(std::u16string& out) {
        const size_t end = mText.find(u';', mPosition);
        // The search runs through the rest of the document, so a lone '&' could find a ';' far
        // away. The limit, which allows 31 units between the two, reports it as a stray '&'
        // instead.
        if (end == std::u16string::npos || end - mPosition > 32) {
            fail(u"'&' that does not start a reference (write it as &amp;)");
        }
        const std::u16string_view name = std::u16string_view(mText).substr(mPosition + 1, end - mPosition - 1);
        static const std::pair<std::u16string_view, char16_t> PREDEFINED[] = {
            {u"lt", u'<'}, {u"gt", u'>'}, {u"amp", u'&'}, {u"quot", u'"'}, {u"apos", u'\''}};
        bool known = false;
        for (const auto& [entity, unit] : PREDEFINED) {
            if (name == entity) {
                out += unit;
                known = true;
            }
        }
        if (!known) {
            // The size test also guarantees that `name[1]` exists below.
            if (name.size() < 2 || name[0] != u'#') {
                fail(u"unknown entity");
            }
            const bool hex = name[1] == u'x';
            const std::u16string_view digits = name.substr(hex ? 2 : 1);
            if (digits.empty()) {
                fail(u"empty character reference");
            }
            u32 codePoint = 0;
            for (const char16_t unit : digits) {
                // 16 marks a unit that is no digit, as it is out of range in both bases.
                u32 digit = 16;
                if (unit >= u'0' && unit <= u'9') {
                    digit = u32(unit - u'0');
                } else if (hex && unit >= u'a' && unit <= u'f') {
                    digit = u32(unit - u'a' + 10);
                } else if (hex && unit >= u'A' && unit <= u'F') {
                    digit = u32(unit - u'A' + 10);
                }
                if (digit >= (hex ? 16u : 10u)) {
                    fail(u"malformed character reference");
                }
                codePoint = codePoint * (hex ? 16 : 10) + digit;
                // Tested after every digit, so the value is at most 0x10FFFF before the next
                // multiplication and u32 cannot overflow, however many digits there are.
                if (codePoint > 0x10FFFF) {
                    fail(u"character reference to an invalid character");
                }
            }
            appendCodePoint(out, codePoint);
        }
        // Moved only at the end, so that the errors above point at the '&'.
        mPosition = end + 1;
    }

    String parseAttributeValue() {
        const char16_t quote = peek();
        if (quote != u'"' && quote != u'\'') {
            fail(u"attribute value without quotes");
        }
        ++mPosition;
        std::u16string value;
        while (true) {
            if (atEnd()) {
                fail(u"unterminated attribute value");
            }
            const char16_t unit = peek();
            // Only the kind of quote that opened the value closes it; the other kind is ordinary
            // text. A quote written as `&quot;` does not close it either, since parseReference
            // adds it directly to the value.
            if (unit == quote) {
                ++mPosition;
                return String(std::move(value));
            }
            if (unit == u'<') {
                fail(u"'<' inside an attribute value");
            }
            if (unit == u'&') {
                parseReference(value);
            } else {
                value += unit;
                ++mPosition;
            }
        }
    }

    XmlReaderNode parseElement(const i32 depth) {
        // The root has depth 1, so 256 levels pass and the 257th fails.
        if (depth > MAX_DEPTH) {
            fail(u"elements nested too deeply");
        }
        expect(u"<", u"expected '<'");
        XmlReaderNode node;
        node.mName = parseName();
        while (true) {
            // Noted before the space is skipped: an attribute needs white space in front of it,
            // while '>' and '/>' do not. `<a b="1"c="2">` is refused for this.
            const bool spaced = isSpace(peek());
            skipSpace();
            if (startsWith(u"/>")) {
                mPosition += 2;
                return node;
            }
            if (peek() == u'>') {
                ++mPosition;
                break;
            }
            if (atEnd()) {
                fail(u"unterminated start tag");
            }
            if (!spaced) {
                fail(u"expected white space, '>' or '/>' in a start tag");
            }
            String name = parseName();
            // Looks through the attributes gathered so far on the unfinished node.
            if (node.attribute(name)) {
                fail(u"duplicate attribute");
            }
            skipSpace();
            expect(u"=", u"expected '=' after an attribute name");
            skipSpace();
            node.mAttributes.push({std::move(name), parseAttributeValue()});
        }
        parseContent(node, depth);
        return node;
    }

    // Gathers all text of the element into one string, so where it stood between the children is
    // lost: `<a>x<b/>y</a>` gives the text "xy". White space is kept as written.
    void parseContent(XmlReaderNode& node, const i32 depth) {
        std::u16string text;
        while (true) {
            if (atEnd()) {
                fail(u"missing end tag");
            }
            if (startsWith(u"</")) {
                mPosition += 2;
                if (parseName() != node.mName) {
                    fail(u"end tag does not match its start tag");
                }
                skipSpace();
                expect(u">", u"expected '>' after an end tag name");
                node.mText = String(std::move(text));
                return;
            }
            // The order of these tests matters: `<!` also begins comments and CDATA sections, and
            // '<' begins every kind of markup, so the longer forms must be tried first.
            if (startsWith(u"<!--")) {
                skipPast(u"-->", u"unterminated comment");
            } else if (startsWith(u"<![CDATA[")) {
                mPosition += 9;
                const size_t end = mText.find(u"]]>", mPosition);
                if (end == std::u16string::npos) {
                    fail(u"unterminated CDATA section");
                }
                // Copied without looking at it, so '&' and '<' in a CDATA section are plain text.
                text.append(mText, mPosition, end - mPosition);
                mPosition = end + 3;
            } else if (startsWith(u"<?")) {
                skipPast(u"?>", u"unterminated processing instruction");
            } else if (startsWith(u"<!")) {
                fail(u"declarations are not allowed inside elements");
            } else if (peek() == u'<') {
                node.mChildren.push(parseElement(depth + 1));
            } else if (peek() == u'&') {
                parseReference(text);
            } else {
                text += peek();
                ++mPosition;
            }
        }
    }

    // A reference, so the document must outlive the parser; in XmlReaderNode::parse the parser is
    // a temporary that ends before the call returns.
    const std::u16string& mText;
    size_t mPosition = 0;
};

} // namespace Detail

Expected<XmlReaderNode> XmlReaderNode::parse(const String& document) {
    return Detail::XmlParser(document).parseDocument();
}

// NONE tells a missing attribute from one that is present but empty.
Optional<String> XmlReaderNode::attribute(const String& name) const {
    for (const auto& [key, value] : mAttributes) {
        if (key == name) {
            return value;
        }
    }
    return NONE;
}

// Looks at direct children only and returns the first match, or null. The pointer leads into this
// node's own children and must not be used after the node is gone.
const XmlReaderNode* XmlReaderNode::child(const String& name) const {
    for (const XmlReaderNode& node : mChildren) {
        if (node.mName == name) {
            return &node;
        }
    }
    return nullptr;
}

// Matches come in document order, as pointers into this node like those from child; without a
// match the stack is empty.
Stack<const XmlReaderNode*> XmlReaderNode::enumerateChildren(const String& name) const {
    Stack<const XmlReaderNode*> found;
    for (const XmlReaderNode& node : mChildren) {
        if (node.mName == name) {
            found.push(&node);
        }
    }
    return found;
}

} // namespace Tulmar
