#pragma once

#include "base/pipeline/IColorPlanes.h"
#include "base/pipeline/OperatorMixins.h"

namespace Tulmar::Vantor::Pipeline {

/// The blend of the undenoised image (input 0) with the denoised one (input 1) by the blend amount, when blending
/// is on.
class BlendDenoisedOperator : public DependentMixin<2, SettingsMixin<IOperator>>, public IColorPlanes {
public:
    /// Input 0's elements, with the denoised flag (0x20) where input 1 has denoised data.
    Stack<ElementInfo> getElements() override;
    OptionalColor computeColor(const String& element, const Bucket& region, f32 zoom,
                               ImageOperatorsFlags flags) override;
    /// Input 0's planes while blending is off (the colours then pass through unchanged); none while it is on.
    bool withColorPlanes(const Stack<String>& elements, const Bucket& region, ImageOperatorsFlags flags,
                         const Use& use) override;
};

} // namespace Tulmar::Vantor::Pipeline
