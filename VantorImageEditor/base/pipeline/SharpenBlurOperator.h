#pragma once

#include "base/pipeline/OperatorMixins.h"

namespace Tulmar::Vantor::Pipeline {

/// Sharpens and blurs colour elements by the post-processing settings. The filter reads pixels around the region,
/// so the input is asked for a region widened by the filter's reach (inside the image) and the requested region is
/// cut out of the filtered result.
class SharpenBlurOperator : public DependentMixin<1, SettingsMixin<IOperator>> {
public:
    OptionalColor computeColor(const String& element, const Bucket& region, f32 zoom,
                               ImageOperatorsFlags flags) override;
};

} // namespace Tulmar::Vantor::Pipeline
