#pragma once

#include "base/pipeline/OperatorMixins.h"
#include "vantor/post/ColorMapping.h"

namespace Tulmar::Vantor::Pipeline {

/// Applies the display colour mapping of the post-processing settings (exposure, white balance, tone mapping,
/// vignette, curves, LUT) to colour elements, rows in parallel on the high-priority scheduler. Elements flagged as
/// data rather than colour pass unchanged. `Mapping` is built per request from the post-processing record.
template <typename Mapping = ColorMapping> class ColorMapOperator : public DependentMixin<1, SettingsMixin<IOperator>> {
public:
    OptionalColor computeColor(const String& element, const Bucket& region, f32 zoom,
                               ImageOperatorsFlags flags) override;
};

extern template class ColorMapOperator<ColorMapping>;

} // namespace Tulmar::Vantor::Pipeline
