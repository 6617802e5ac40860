#pragma once

#include "vantor/core/ISceneExportConfig.h"

namespace Tulmar::Vantor {

/// Tells the render core's scene export which 3ds Max node an instance was made from, and its name.
class MaxSceneExportConfig final : public ISceneExportConfig {
public:
    bool isCompressed() const override { return false; }
    OpaqueHandle getSourceNode(const AttributeSet& attributes) const override;
    Optional<String> getNodeName(const OpaqueHandle& node) const override;
};

} // namespace Tulmar::Vantor
