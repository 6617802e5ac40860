#pragma once

#include "tulmar/core/String.h"

#include <utility>

namespace Tulmar {

namespace Detail {
class XmlParser;
}

/// An element of a parsed XML document. Only the five predefined entities and numeric
/// character references are expanded; a document type declaration is refused, so no
/// outside entity or definition is ever read.
class XmlReaderNode {
public:
    /// Parses a whole document. The answer is the document node: it has no name, and its one
    /// child is the root element. A damaged document gives a sentence naming the line, the
    /// column and the fault.
    static Expected<XmlReaderNode> parse(const String& document);

    /// The element name (empty for the document node).
    const String& name() const { return mName; }
    /// The character data directly inside this element, CDATA included, entities expanded.
    const String& text() const { return mText; }
    Optional<String> attribute(const String& name) const;

    /// The child elements in document order.
    const Stack<XmlReaderNode>& children() const { return mChildren; }
    /// The first child element named `name`, or null.
    const XmlReaderNode* child(const String& name) const;
    /// Every child element named `name`, in document order.
    Stack<const XmlReaderNode*> enumerateChildren(const String& name) const;

private:
    friend class Detail::XmlParser;
    XmlReaderNode() = default;

    String mName;
    String mText;
    Stack<std::pair<String, String>> mAttributes;
    Stack<XmlReaderNode> mChildren;
};

} // namespace Tulmar
