#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/String.h"
#include "tulmar/math/OpaqueHandle.h"

namespace Tulmar::Vantor {

class AttributeSet;

/// What the host tells a scene export about its objects.
class ISceneExportConfig : public Object {
public:
    /// Whether the file is to be written compressed.
    virtual bool isCompressed() const = 0;
    /// The host node an instance was made from, found in its attributes; a null handle when it names none.
    virtual OpaqueHandle getSourceNode(const AttributeSet& attributes) const = 0;
    /// The node's name; none for a null node.
    virtual Optional<String> getNodeName(const OpaqueHandle& node) const = 0;
};

} // namespace Tulmar::Vantor
