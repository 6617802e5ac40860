#pragma once

#include "base/pipeline/OperatorMixins.h"

namespace Tulmar::Vantor::Pipeline {

/// The blend of the undenoised image (input 0) with the denoised one (input 1) by the blend amount, when blending
/// is on.
class BlendDenoisedOperator : public DependentMixin<2, SettingsMixin<IOperator>> {
public:
    /// Input 0's elements, with the denoised flag (0x20) where input 1 has denoised data.
    Stack<ElementInfo> getElements() override;
    OptionalColor computeColor(const String& element, const Bucket& region, f32 zoom,
                               ImageOperatorsFlags flags) override;
};

} // namespace Tulmar::Vantor::Pipeline
