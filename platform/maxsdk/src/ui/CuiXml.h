#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace MaxStandIn::Detail {

/// An XML element of the layout files: name, attributes in order, child elements (text is dropped).
struct XmlElement {
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
    std::vector<XmlElement> children;

    /// Null when absent.
    const std::wstring* attribute(const std::wstring& key) const;
    const XmlElement* child(const std::wstring& childName) const;
};

/// The document's root element; empty for text that is no well-formed document.
std::optional<XmlElement> parseXml(const std::string& utf8);
/// The document with its declaration, indented by two spaces per level.
std::string writeXml(const XmlElement& root);

} // namespace MaxStandIn::Detail
