/*
 * Recovers the 3ds Max node of an instance from the pointer bytes stored in its attribute set, and
 * reads that node's name.
 */
#include "VantorMax/core/MaxSceneExportConfig.h"

#include "max.h"

#include "VantorMaxShared/maps/AttributeKeys.h"
#include "vantor/scene/Attributes.h"

#include <cstring>

namespace Tulmar::Vantor {

OpaqueHandle MaxSceneExportConfig::getSourceNode(const AttributeSet& attributes) const {
    const AttributeValue* const value = attributes.get(hashAttributeKey(AttributeKeys::SOURCE_NODE));
    // A value of any other size cannot be a node pointer and gives an empty handle.
    if (value == nullptr || value->bytes().size() != i32(sizeof(INode*))) {
        return OpaqueHandle();
    }
    INode* node = nullptr;
    // Copied bytewise, since the buffer need not be aligned for a pointer.
    std::memcpy(&node, value->bytes().data(), sizeof(node));
    return OpaqueHandle::of(node);
}

Optional<String> MaxSceneExportConfig::getNodeName(const OpaqueHandle& node) const {
    INode* const maxNode = node.get<INode>();
    if (maxNode == nullptr) {
        return NONE;
    }
    return String(maxNode->GetName());
}

} // namespace Tulmar::Vantor
