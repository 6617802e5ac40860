#pragma once

#include "base/pipeline/OperatorMixins.h"

namespace Tulmar::Vantor::Pipeline {

/// Makes RGB elements RGBA: the fourth component comes from the image's alpha element "A", or is 1 without one.
class IncludeAlphaOperator : public DependentMixin<1, IOperator> {
public:
    Stack<ElementInfo> getElements() override;
    OptionalColor computeColor(const String& element, const Bucket& region, f32 zoom,
                               ImageOperatorsFlags flags) override;
};

} // namespace Tulmar::Vantor::Pipeline
