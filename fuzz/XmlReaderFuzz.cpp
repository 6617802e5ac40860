// The base library's strict XML reader.

#include "FuzzSupport.h"

#include "tulmar/string/XmlReaderNode.h"

#include <string_view>

namespace {

// Takes a node before its children, with one nested call per level of the document, so the stack
// use follows the deepest nesting that parse accepts.
void touchTree(const Tulmar::XmlReaderNode& node, const int depth) {
    Tulmar::Fuzz::touch(node.name().data(), size_t(node.name().size()) * 2);
    Tulmar::Fuzz::touch(node.text().data(), size_t(node.text().size()) * 2);
    for (const Tulmar::XmlReaderNode& child : node.children()) {
        touchTree(child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, const size_t size) {
    const Tulmar::String document =
        Tulmar::String::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    const Tulmar::Expected<Tulmar::XmlReaderNode> root = Tulmar::XmlReaderNode::parse(document);
    // A rejected document is a normal outcome and leaves no tree to walk.
    if (root) {
        touchTree(*root, 0);
    }
    return 0;
}
