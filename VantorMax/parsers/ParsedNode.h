#pragma once

#include "max.h"

#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Stack.h"
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/AnimatedType.h"
#include "tulmar/math/OpaqueHandle.h"
#include "tulmar/math/Rgb.h"

#include <memory>

namespace Tulmar::Vantor {

/// What a scatter or instancer bridge knows of one of its instances.
struct InstanceDetails {
    /// "shadLib.wireCol".
    Rgb wireColor;
    /// The instance's own material; may be null.
    Mtl* material = nullptr;
    /// Written as "max.sourceNode".
    INode* sourceNode = nullptr;
    /// The instance's index within its scatter ("max.scatter.id"); hashed into the persistent id when the bridge
    /// gives none.
    i32 instanceIndex = 0;
    /// The scatter's per-instance data ("max.scatter.data"); may be empty.
    SharedPtr<OpaqueHandle> instanceData;
    Optional<i32> persistentId;
};

/// One entry of the scene parse's node list: a plain scene node, or one instance a bridge produced. Entries are
/// moved into the list, never copied.
struct ParsedNode {
    ParsedNode() = default;
    ParsedNode(INode* node, i32 index)
        : node(node)
        , index(index) {}
    ParsedNode(ParsedNode&&) = default;
    ParsedNode& operator=(ParsedNode&&) = default;
    ParsedNode(const ParsedNode&) = delete;
    ParsedNode& operator=(const ParsedNode&) = delete;

    /// Replaces the node's own transform; always present once the parse evaluated the entry for its conversion.
    Optional<AnimatedType<AffineTm>> transformOverride;
    /// The node whose object is converted (for an instance, the instanced source node).
    INode* node = nullptr;
    /// The running entry number; also the seed of the entry's geometry group.
    i32 index = 0;
    /// Null for a plain scene node. Held apart from the entry: most entries are plain nodes, and a parse of a large
    /// scene holds one entry per node.
    std::unique_ptr<InstanceDetails> instance;
};

/// The transform whose rows are the matrix's columns 0, 1 and 2.
AffineTm toAffineTm(const Matrix3& matrix);

/// A 3ds Max colour word (red in the lowest byte), each channel over 255, alpha 1.
Rgb wireColorToRgb(DWORD color);

} // namespace Tulmar::Vantor
