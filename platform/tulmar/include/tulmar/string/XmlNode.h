#pragma once

#include "tulmar/core/String.h"

#include <utility>

namespace Tulmar {

/// How `XmlNode::toText` lays the document out.
enum class XmlLayout {
    /// Everything on one line, nothing added between elements.
    UNFORMATTED,
    /// Each element on its own line, children indented by two blanks.
    INDENTED,
};

/// An element built in memory and written as XML text: a name, attributes in the order they
/// were set, a text and child elements (written after the text).
class XmlNode {
public:
    explicit XmlNode(String name, String text = String());

    /// Sets (or replaces) an attribute.
    XmlNode& setAttribute(const String& name, const String& value);
    XmlNode& setText(String text);
    /// Appends a child and returns it, for building nested elements in place (the reference
    /// holds until the next child is added).
    XmlNode& addChild(XmlNode child);
    XmlNode& addChild(String name, String text = String());

    const String& name() const { return mName; }
    const String& text() const { return mText; }
    const Stack<XmlNode>& children() const { return mChildren; }

    /// The element as XML (no declaration); names are written as given, attribute values and
    /// text escaped.
    String toText(XmlLayout layout = XmlLayout::INDENTED) const;

private:
    void write(String& out, XmlLayout layout, i32 depth) const;

    String mName;
    String mText;
    Stack<std::pair<String, String>> mAttributes;
    Stack<XmlNode> mChildren;
};

} // namespace Tulmar
