#pragma once

#include "base/pipeline/OperatorMixins.h"

namespace Tulmar::Vantor::Pipeline {

/// The display end of the graph: sampling factors of 1 and more pass through; a factor below 1 magnifies by
/// n = truncate(1 / factor), every source pixel filling an n × n block.
class ZoomOperator : public DependentMixin<1, IOperator> {
public:
    OptionalColor computeColor(const String& element, const Bucket& region, f32 zoom,
                               ImageOperatorsFlags flags) override;
    OptionalMono computeMono(const String& element, const Bucket& region, f32 zoom, ImageOperatorsFlags flags) override;
};

} // namespace Tulmar::Vantor::Pipeline
