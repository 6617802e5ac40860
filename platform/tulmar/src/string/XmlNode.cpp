/*
 * Builds a tree of XML elements in memory and writes it out as text. Nodes own their children by
 * value, and toText walks them depth first, with each level of write appending to the same string.
 */
#include "tulmar/string/XmlNode.h"

#include "tulmar/string/Escape.h"

namespace Tulmar {

XmlNode::XmlNode(String name, String text)
    : mName(std::move(name))
    , mText(std::move(text)) {}

// Setting a name again replaces its value in place, so names stay unique and keep the order in
// which they were first set.
XmlNode& XmlNode::setAttribute(const String& name, const String& value) {
    for (auto& attribute : mAttributes) {
        if (attribute.first == name) {
            attribute.second = value;
            return *this;
        }
    }
    mAttributes.push({name, value});
    return *this;
}

XmlNode& XmlNode::setText(String text) {
    mText = std::move(text);
    return *this;
}

// Hands back the result of the push and not this node, so calls chained after it do not go to the
// parent.
XmlNode& XmlNode::addChild(XmlNode child) {
    return mChildren.push(std::move(child));
}

XmlNode& XmlNode::addChild(String name, String text) {
    return addChild(XmlNode(std::move(name), std::move(text)));
}

String XmlNode::toText(const XmlLayout layout) const {
    String out;
    write(out, layout, 0);
    return out;
}

void XmlNode::write(String& out, const XmlLayout layout, const i32 depth) const {
    const bool indented = layout == XmlLayout::INDENTED;
    if (indented) {
        out += String(depth * 2, u' ');
    }
    out += u'<';
    out += mName;
    for (const auto& [name, value] : mAttributes) {
        out += String(u" ") + name + String(u"=\"") + Str::escapeXmlCharacters(value) + String(u"\"");
    }
    if (mText.isEmpty() && mChildren.empty()) {
        out += String(u"/>");
    } else {
        out += u'>';
        // The text comes before all children. An indented `a` with an empty child `b` gives `<a>`,
        // then `<b/>` two spaces in, then `</a>`, each ending its line.
        out += Str::escapeXmlCharacters(mText);
        if (!mChildren.empty()) {
            if (indented) {
                out += u'\n';
            }
            for (const XmlNode& child : mChildren) {
                child.write(out, layout, depth + 1);
            }
            if (indented) {
                out += String(depth * 2, u' ');
            }
        }
        out += String(u"</") + mName + String(u">");
    }
    if (indented) {
        out += u'\n';
    }
}

} // namespace Tulmar
