#pragma once

#include "base/pipeline/OperatorMixins.h"

namespace Tulmar::Vantor::Pipeline {

/// Lets single-channel elements be shown: asked for colour, such an element comes out grey, all four components
/// equal to its value.
class MonoToColorOperator : public DependentMixin<1, IOperator> {
public:
    Stack<ElementInfo> getElements() override;
    OptionalColor computeColor(const String& element, const Bucket& region, f32 zoom,
                               ImageOperatorsFlags flags) override;
    OptionalMono computeMono(const String&, const Bucket&, f32, ImageOperatorsFlags) override { return NONE; }
};

} // namespace Tulmar::Vantor::Pipeline
