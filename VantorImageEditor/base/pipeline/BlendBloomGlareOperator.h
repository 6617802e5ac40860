#pragma once

#include "base/pipeline/OperatorMixins.h"

namespace Tulmar::Vantor::Pipeline {

/// Adds the bloom-and-glare layer (input 1) to the light-mix output (input 0) for the display, and offers the layer
/// itself as the element "Bloom and Glare Interactive".
class BlendBloomGlareOperator : public DependentMixin<2, IOperator> {
public:
    Stack<ElementInfo> getElements() override;
    OptionalColor computeColor(const String& element, const Bucket& region, f32 zoom,
                               ImageOperatorsFlags flags) override;
};

} // namespace Tulmar::Vantor::Pipeline
