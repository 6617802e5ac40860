#pragma once

#include "base/pipeline/OperatorMixins.h"
#include "tulmar/thread/Locks.h"

namespace Tulmar::Vantor::Pipeline {

/// Recomposes the image from its light-select elements, each switched on or off and scaled by an intensity and a
/// colour (settings 381, 363 and 362, entry i for light select i), and offers the result as the extra element
/// "LightMix Interactive". Every other element passes through. Colours act in a fixed mixing space, so a coloured
/// light changes each component through that space rather than by a plain product.
class LightMixOperator : public DependentMixin<1, SettingsMixin<ImageInfoMixin<IOperator>>> {
public:
    /// The input's elements, then "LightMix Interactive" when the image has light selects.
    Stack<ElementInfo> getElements() override;
    OptionalColor computeColor(const String& element, const Bucket& region, f32 zoom,
                               ImageOperatorsFlags flags) override;

    /// The input's light-select elements, in the order the settings arrays index them.
    Stack<ElementInfo> getLightMixElements();

private:
    void refreshLightSelects();
    Stack<Rgb> computeMultipliers() const;
    /// The mix of the contributing lights read straight from the input's stored planes in one pass over the region's
    /// rows: the same sums, in the same order and arithmetic, as light by light. Empty when the input cannot lend
    /// them (another zoom, an element it does not store, an input without planes): the lights are then asked for one
    /// by one.
    OptionalColor mixFromPlanes(const Stack<String>& lights, const Stack<Rgb>& multipliers, const Bucket& region,
                                f32 zoom, ImageOperatorsFlags flags);

    SimpleLock mLock;
    Stack<String> mLightSelects;
    i64 mLightSelectsStamp = NO_STAMP;
};

} // namespace Tulmar::Vantor::Pipeline
